// Writing scenes, templates and data assets back as documents (the format is described in
// data_files.h). Ids are given in document order; a field is written when its value differs from
// that of a new instance of its type, and an object placed from a template file is written as that
// instance with the fields its file overrode, read from the live objects.

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/reflect/data_files.h"
#include "engine/reflect/json_record.h"
#include "engine/reflect/template_instances.h"

namespace engine {
namespace {

// The state an object entry is compared with. A value equal to it is left out of the file, so
// these defaults must match what the reader's newly created objects start with.
struct Pose {
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  bool isStatic = false;
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};

// The braces fill Pose by position, so the order here must follow the order of its fields.
Pose PoseOf(const SceneObject& o) {
  const Transform& t = o.transform();
  return {o.activeSelf(), o.layer(), o.tag(), o.isStatic(), t.localPosition(), t.localRotation(), t.localScale()};
}

// Works in two steps: Number fills ids_ for a whole tree, then WriteEntry builds the JSON. While
// fields are written, codec_ turns object references into JSON through Write, which looks them up
// in ids_, so numbering must be complete before the first entry is written.
class FileWriter final : public JsonReferences {
 public:
  FileWriter() : codec_(*this, {}, JsonWriteOptions{true}) {}

  // Gives ids to an object and to everything written below it, in document order.
  void Number(const SceneObject& o) {
    // An object with a transform, one other component and one child gives 1 to the object, 2 to
    // the component and 3 to the child.
    ids_[&o] = next_++;
    // An instance gets an id for its root alone, because its inner objects have no entries; Write
    // reaches them by path.
    if (TemplateInstances::Find(o)) return;
    // The transform has no entry in "components", since its pose goes into the object's own entry;
    // references to it use the object's id plus "component".
    for (const auto& c : o.components())
      if (c.get() != &o.transform()) ids_[c.get()] = next_++;
    for (const auto& ch : o.children()) Number(*ch);
  }

  Json WriteEntry(const SceneObject& o) {
    Json j = Json::object();
    // at() throws std::out_of_range for an object that Number has not visited.
    j["id"] = ids_.at(&o);
    if (const TemplateInstanceInfo* info = TemplateInstances::Find(o)) {
      j["template"] = info->templatePath;
      j["name"] = o.name();
      auto* source = dynamic_cast<Template*>(o.world().assets().Find(info->templatePath));
      // The baseline is the template's root: a layer 3 inherited from it is omitted, while an
      // instance moved back to layer 0 writes that layer. When the template is not found, the
      // plain defaults serve instead.
      WriteCommon(j, o, source ? PoseOf(source->root()) : Pose{});
      WriteOverrides(j, o, *info);
      return j;
    }
    j["name"] = o.name();
    WriteCommon(j, o, Pose{});
    Json components = Json::array();
    for (const auto& c : o.components()) {
      if (c.get() == &o.transform()) continue;
      Json cj = Json::object();
      cj["id"] = ids_.at(c.get());
      cj["type"] = c->type()->name();
      Json fields = codec_.WriteFields(*c);
      if (!fields.empty()) cj["fields"] = std::move(fields);
      components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& ch : o.children()) children.push_back(WriteEntry(*ch));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  }

  JsonCodec& codec() { return codec_; }

  Json Write(const Object* target) override {
    if (!target) return nullptr;
    if (auto* a = dynamic_cast<const DataAsset*>(target)) {
      // An asset without a path cannot be named in a file, so the reference becomes null.
      return a->assetPath().empty() ? Json(nullptr) : Json{{"asset", a->assetPath()}};
    }
    if (auto* t = dynamic_cast<const Template*>(target)) {
      return t->assetPath().empty() ? Json(nullptr) : Json{{"asset", t->assetPath()}};
    }
    if (auto it = ids_.find(target); it != ids_.end()) return Json{{"ref", it->second}};
    if (auto* c = dynamic_cast<const Component*>(target)) {
      // A component without an id is a transform, lies inside an instance or is outside the
      // document. It is named through its object, and a null for the object makes the whole
      // reference null.
      Json base = Write(&c->sceneObject());
      if (base.is_null()) return base;
      base["component"] = c->type()->name();
      int index = 0;
      for (const auto& other : c->sceneObject().components()) {
        if (other.get() == c) break;
        // Counts earlier components of the same or a derived type, so the second match gets index
        // 1. Index 0 is omitted, which the reader takes as the default.
        if (other->type()->IsA(c->type())) ++index;
      }
      if (index > 0) base["index"] = index;
      return base;
    }
    if (auto* so = dynamic_cast<const SceneObject*>(target)) {
      // An object inside a written instance: the instance's id and the path below it.
      std::string path = so->name();
      // Climbs to the nearest numbered ancestor, whose own name stays out of the path. "Hand"
      // below "Arm" below instance 7 becomes {"ref": 7, "path": "Arm/Hand"}.
      for (const SceneObject* p = so->parent(); p; p = p->parent()) {
        if (auto it = ids_.find(p); it != ids_.end()) return Json{{"ref", it->second}, {"path", path}};
        path = p->name() + "/" + path;
      }
    }
    return nullptr;  // outside the document
  }

  Object* Read(const Json&, const TypeInfo*) override { throw JsonValueError("the writer reads no references"); }

 private:
  void WriteCommon(Json& j, const SceneObject& o, const Pose& def) {
    Pose p = PoseOf(o);
    if (p.active != def.active) j["active"] = p.active;
    if (p.layer != def.layer) {
      const std::string& name = Layers::Name(p.layer);
      // A layer without a name falls back to its number; the reader accepts both forms.
      j["layer"] = name.empty() ? Json(p.layer) : Json(name);
    }
    if (p.tag != def.tag) j["tag"] = p.tag;
    if (p.isStatic != def.isStatic) j["static"] = p.isStatic;
    if (p.position != def.position) j["position"] = codec_.Write(Value(p.position), types::Vector3());
    if (p.rotation != def.rotation) j["rotation"] = codec_.Write(Value(p.rotation), types::Quaternion());
    if (p.scale != def.scale) j["scale"] = codec_.Write(Value(p.scale), types::Vector3());
  }

  // The recorded overrides say which fields to write; the values come from the live components.
  // Targets are looked up as the reader does it, by path, type and index.
  void WriteOverrides(Json& j, const SceneObject& root, const TemplateInstanceInfo& info) {
    Json list = Json::array();
    for (const TemplateOverride& ov : info.overrides) {
      const SceneObject* target = ov.path.empty() ? &root : root.Find(ov.path);
      const TypeInfo* type = TypeRegistry::Get().Find(ov.component);
      Component* c = target && type ? target->GetComponent(type, ov.index) : nullptr;
      // An override whose object or component no longer exists is dropped.
      if (!c) continue;
      Json fields = Json::object();
      for (const std::string& name : ov.fields)
        if (const FieldInfo* f = c->type()->FindField(name)) fields[name] = codec_.Write(f->get(c), f->type);
      Json entry = Json::object();
      if (!ov.path.empty()) entry["path"] = ov.path;
      entry["component"] = ov.component;
      if (ov.index != 0) entry["index"] = ov.index;
      entry["fields"] = std::move(fields);
      list.push_back(std::move(entry));
    }
    if (!list.empty()) j["overrides"] = std::move(list);
  }

  JsonCodec codec_;
  std::unordered_map<const Object*, int64_t> ids_;
  int64_t next_ = 1;
};

}  // namespace

Json DataFiles::WriteScene(const Scene& scene) {
  FileWriter w;
  std::vector<SceneObject*> roots = scene.rootObjects();
  // All roots are numbered before the first is written, so an object in the first root can refer
  // to one in the last.
  for (SceneObject* r : roots) w.Number(*r);
  Json objects = Json::array();
  for (SceneObject* r : roots) objects.push_back(w.WriteEntry(*r));
  Json doc = Json::object();
  doc["objects"] = std::move(objects);
  return doc;
}

Json DataFiles::WriteTemplate(const Template& source) {
  FileWriter w;
  w.Number(source.root());
  Json doc = Json::object();
  doc["root"] = w.WriteEntry(source.root());
  return doc;
}

// Nothing is numbered here, so a field that refers to a scene object is written as null, while
// assets keep their paths.
Json DataFiles::WriteDataAsset(const DataAsset& asset) {
  FileWriter w;
  Json doc = Json::object();
  doc["type"] = asset.type()->name();
  doc["name"] = asset.name();
  Json fields = w.codec().WriteFields(asset);
  if (!fields.empty()) doc["fields"] = std::move(fields);
  return doc;
}

namespace {
// Two-space indentation, with arrays of plain values (vectors, number lists) kept on one line.
void DumpInto(const Json& j, std::string& out, int indent) {
  // The replace handler substitutes invalid UTF-8 in a string, where the default handler would
  // throw and abort the dump.
  auto scalar = [](const Json& x) { return x.dump(-1, ' ', false, Json::error_handler_t::replace); };
  auto newline = [&](int depth) {
    out.push_back('\n');
    out.append(static_cast<size_t>(depth) * 2, ' ');
  };
  if (j.is_object() && !j.empty()) {
    out.push_back('{');
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out.push_back(',');
      first = false;
      newline(indent + 1);
      // The key passes through the JSON dump to gain its quotes and escapes.
      out += scalar(Json(it.key()));
      out += ": ";
      DumpInto(it.value(), out, indent + 1);
    }
    newline(indent);
    out.push_back('}');
  } else if (j.is_array() && !j.empty()) {
    // Empty arrays and objects count as plain, as they print as [] or {}. For [[1, 2], [3, 4]] the
    // outer array breaks into lines and each inner one stays on its own line.
    bool flat = std::none_of(j.begin(), j.end(), [](const Json& x) { return x.is_structured() && !x.empty(); });
    out.push_back('[');
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out.push_back(',');
      if (flat) {
        if (i) out.push_back(' ');
      } else {
        newline(indent + 1);
      }
      DumpInto(j[i], out, indent + 1);
    }
    if (!flat) newline(indent);
    out.push_back(']');
  } else {
    // Empty objects and arrays also end up here, besides plain values.
    out += scalar(j);
  }
}
}  // namespace

std::string DataFiles::Dump(const Json& doc) {
  std::string out;
  DumpInto(doc, out, 0);
  out.push_back('\n');
  return out;
}

}  // namespace engine
