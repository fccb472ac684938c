// Copies of templates, scene objects and data assets.
//
// A copy is made the way the data files describe objects: every component is made new and then
// given the serialized fields of its original, so run-time state is not copied. References that point
// into the copied tree are turned into references to the copies, also inside lists and records.

#include <fmt/format.h>

#include <unordered_map>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"

namespace engine {
namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

// Declared ahead because Remap and RemapRecord call each other: a record can hold a list whose
// elements are records again.
Value Remap(const Value& v, const CloneMap& map);

// Starts from a clone of the whole record and overwrites just the fields whose remapped value
// differs, so skipped fields keep what CloneRecord gave them. Returns null if no clone was made,
// and Remap then keeps the original value.
std::shared_ptr<Record> RemapRecord(const Record& r, const CloneMap& map) {
  std::shared_ptr<Record> copy = r.type()->CloneRecord(r);
  if (!copy) return nullptr;
  for (const FieldInfo* f : r.type()->Fields()) {
    if (f->readOnly || !f->set) continue;
    Value before = f->get(&r);
    Value after = Remap(before, map);
    if (!(after == before)) f->set(copy.get(), after);
  }
  return copy;
}

Value Remap(const Value& v, const CloneMap& map) {
  switch (v.kind()) {
    case TypeKind::Object: {
      auto it = map.find(v.asObject());
      // With A mapped to A', a reference to A becomes A'. A reference to an object outside the
      // copied tree has no entry and stays as it is.
      return it == map.end() ? v : Value(it->second);
    }
    case TypeKind::List: {
      const ValueArray& list = v.asList();
      auto out = std::make_shared<ValueList>();
      out->reserve(list->size());
      bool changed = false;
      for (const Value& e : *list) {
        out->push_back(Remap(e, map));
        changed = changed || !(out->back() == e);
      }
      // With only A mapped, the list [A, X] becomes a new list [A', X] of the same type. If no
      // element changed, the original value is passed on.
      return changed ? Value::List(v.type(), std::move(out)) : v;
    }
    case TypeKind::Record: {
      std::shared_ptr<Record> copy = RemapRecord(*v.asRecord(), map);
      return copy ? Value::FromRecord(std::move(copy)) : v;
    }
    default: return v;
  }
}

// Each field has its own try block, so a getter or setter that throws a std::exception costs that
// one field and the rest are still copied. The context object only serves the warning.
void CopyFields(const Reflected& from, Reflected& to, const CloneMap& map, const Object& context) {
  for (const FieldInfo* f : from.type()->Fields()) {
    if (!f->serialized || f->readOnly || !f->set) continue;
    try {
      f->set(&to, Remap(f->get(&from), map));
    } catch (const std::exception& e) {
      Log::Warning(fmt::format("Copying field {}.{} failed: {}", from.type()->name(), f->name, e.what()), &context);
    }
  }
}

struct ComponentPair {
  const Component* from;
  Component* to;
};

std::unique_ptr<SceneObject> CopyStructure(World& world, const SceneObject& src, CloneMap& map,
                                           std::vector<ComponentPair>& pairs) {
  auto o = std::make_unique<SceneObject>();
  SceneObject* raw = o.get();
  // Not yet in any scene: nothing runs until the copy is placed.
  o->setName(src.name());
  o->setTag(src.tag());
  o->setLayer(src.layer());
  o->setStatic(src.isStatic());
  // Entered for every object of the tree, so that a field referring to the original object can
  // later be led to its copy.
  map[&src] = raw;
  (void)world;
  (void)pairs;
  return o;
}

}  // namespace

SceneObject& World::CloneTree(const SceneObject& source, SceneObject* parent, const Vec3* position,
                              const Quat* rotation) {
  CloneMap map;
  std::vector<ComponentPair> pairs;
  // A lambda cannot name itself, so it receives itself as the first argument to recurse into the
  // children. This pass only builds objects and components and fills map and pairs; no field is
  // copied yet.
  auto build = [&](auto& self, const SceneObject& src) -> std::unique_ptr<SceneObject> {
    std::unique_ptr<SceneObject> o = CopyStructure(*this, src, map, pairs);
    o->world_ = this;
    o->activeSelf_ = src.activeSelf();
    for (const auto& c : src.components()) {
      if (dynamic_cast<const Transform*>(c.get())) {
        Transform* t = o->AddComponent<Transform>();
        map[c.get()] = t;
        pairs.push_back({c.get(), t});
        continue;
      }
      Component* nc = o->AddComponent(c->type());
      // A component that was not made gets neither a map entry nor a pair, so the field pass skips
      // it.
      if (!nc) continue;
      map[c.get()] = nc;
      pairs.push_back({c.get(), nc});
    }
    for (const auto& ch : src.children()) {
      std::unique_ptr<SceneObject> copy = self(self, *ch);
      copy->parent_ = o.get();
      o->children_.push_back(std::move(copy));
    }
    return o;
  };
  std::unique_ptr<SceneObject> root = build(build, source);
  // Runs after the whole tree exists: a component on the root may refer to a child, whose map
  // entry is missing until that child is built.
  for (const ComponentPair& p : pairs) CopyFields(*p.from, *p.to, map, source);
  root->setName(source.name() + "(Clone)");
  if (position && rotation) {
    Transform* pt = parent ? &parent->transform() : nullptr;
    // The given pose is in world space, the Transform stores it relative to the parent. Under an
    // unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0, 0). This
    // must follow the field copy, which would overwrite it with the source's pose.
    root->transform().SetLocalPositionAndRotation(pt ? pt->InverseTransformPoint(*position) : *position,
                                                  pt ? math::Inverse(pt->rotation()) * *rotation : *rotation);
  }
  // Placing comes last, so whatever starts to run then finds fields, name and pose complete.
  return Place(std::move(root), parent);
}

SceneObject& World::Instantiate(const Template& source, SceneObject* parent) {
  return CloneTree(source.root(), parent, nullptr, nullptr);
}
SceneObject& World::Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  return CloneTree(source.root(), parent, &position, &rotation);
}
SceneObject& World::Instantiate(const SceneObject& source, SceneObject* parent) {
  return CloneTree(source, parent, nullptr, nullptr);
}
SceneObject& World::Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  return CloneTree(source, parent, &position, &rotation);
}

DataAsset& World::InstantiateAsset(const DataAsset& source) {
  std::unique_ptr<Reflected> made = source.type()->Create();
  auto* copy = dynamic_cast<DataAsset*>(made.get());
  // Also reached when Create() gave null. The object, if there is one, is still owned by made and
  // is destroyed as the exception leaves.
  if (!copy) throw std::logic_error("Data asset type " + source.type()->name() + " cannot be created");
  made.release();
  std::unique_ptr<Object> owned(copy);
  // The asset is the only entry: a reference to itself follows the copy, while references to other
  // objects stay shared with the source.
  CloneMap map{{&source, copy}};
  CopyFields(source, *copy, map, source);
  // Set after the field copy, so that no copied field can replace the suffixed name.
  copy->setName(source.name() + "(Clone)");
  copy->isCopy_ = true;
  assets_.Keep(std::move(owned));
  return *copy;
}

}  // namespace engine
