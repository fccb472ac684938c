/*
 * Implements the scene graph node: lookup by name and path, reparenting, sibling order and
 * components made from registered types. A node is owned by one list, its parent's children or its
 * scene's roots, and moves pass the unique_ptr between lists. Components enter through Attach,
 * which links them to the node and then reports them to the world. The world is also called after
 * switch changes and reparenting to refresh activation.
 */
#include "engine/core/scene_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SceneObject::SceneObject() { setName("New Object"); }

SceneObject::~SceneObject() {
  // Children first, then own components (the transform last), each leaving the world's lists.
  children_.clear();
  for (size_t i = components_.size(); i-- > 0;) {
    // The world must hear of it before the reset, because it receives a reference to the
    // component.
    if (world_) world_->NotifyDetached(*components_[i]);
    components_[i].reset();
  }
  components_.clear();
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Called after the switch is stored, so the refresh sees the new value.
  if (world_) world_->RefreshActivation(*this);
}

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Error(fmt::format("A scene object's layer must be in the range [0...31]; {} was given", layer), this);
    return;
  }
  layer_ = layer;
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  for (std::string_view segment : SplitText(path, "/")) {
    if (segment.empty()) continue;
    cur = cur->FindChild(segment);
    if (!cur) return nullptr;
  }
  // An empty path, or one made only of slashes, never leaves this object and counts as not found.
  return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string SceneObject::HierarchyPath(const SceneObject* below) const {
  // Names gathered bottom-up and joined once: prepending each parent would copy the path again for
  // every level, quadratic in the depth.
  std::vector<const SceneObject*> chain;
  size_t length = 0;
  // The `o == this` test keeps the own name even when `below` is this object. For Top/Middle/This
  // with `below` at Top, the chain is This, Middle.
  for (const SceneObject* o = this; o && (o == this || o != below); o = o->parent_) {
    chain.push_back(o);
    length += o->name().size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (size_t i = chain.size(); i-- > 0;) {
    path += chain[i]->name();
    if (i > 0) path += '/';
  }
  return path;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walks up from the new parent, itself included. Meeting this object means the move would close
  // a loop in which objects own each other; a null parent skips the check.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error(fmt::format("Cannot make '{}' a child of its own descendant '{}'", name(), newParent->name()), this);
      return;
    }
  }
  // The world pose is computed through parent_, so it has to be read before the relinking below.
  Vec3 pos = transform_->position();
  Quat rot = transform_->rotation();
  Vec3 scale = transform_->lossyScale();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  // Ownership is taken out before the erase; erasing the entry while it still held the pointer
  // would destroy this object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);

  Scene* newScene = newParent ? newParent->scene_ : scene_;
  auto& to = newParent ? newParent->children_ : newScene->roots_;
  to.push_back(std::move(self));
  parent_ = newParent;
  // Each descendant stores its own scene pointer, so a move to another scene has to update the
  // whole subtree.
  if (newScene != scene_) {
    auto setScene = [&](auto& selfFn, SceneObject& o) -> void {
      o.scene_ = newScene;
      for (auto& c : o.children_) selfFn(selfFn, *c);
    };
    setScene(setScene, *this);
  }
  // The setters convert through the new parent, which is why parent_ is already changed. Without
  // this block the local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    transform_->setPosition(pos);
    transform_->setRotation(rot);
    Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
    Vec3 local = scale;
    // Divides per axis: a world scale of 6 under a parent scale of 2 becomes 3. Where the parent
    // scale is 0, the old world scale is used as the local one.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    transform_->setLocalScale(local);
  }
  world_->RefreshActivation(*this);
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  // Clamped after the removal, so the index counts the other siblings only. Moving A to 1 in A, B,
  // C gives B, A, C, and a huge index means last.
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

Component* SceneObject::AddComponent(const TypeInfo* type) {
  if (!type || !type->IsA(Component::StaticType()) || !type->canCreate()) {
    Log::Error(fmt::format("Cannot add a component of type '{}' to '{}'", type ? type->name() : "null", name()),
               this);
    return nullptr;
  }
  if (type == Transform::StaticType()) {
    Log::Error(fmt::format("'{}' already has a transform", name()), this);
    return transform_;
  }
  std::unique_ptr<Reflected> r = type->Create();
  auto* c = dynamic_cast<Component*>(r.get());
  if (!c) return nullptr;
  // Released only once the cast has succeeded; until then `r` still frees the object on the early
  // return.
  r.release();
  Attach(std::unique_ptr<Component>(c));
  return c;
}

Component* SceneObject::GetComponent(const TypeInfo* type, int index) const {
  if (!type) return nullptr;
  for (const auto& c : components_)
    if (c->type()->IsA(type) && index-- == 0) return c.get();
  return nullptr;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type()->IsA(typeName)) return c.get();
  return nullptr;
}

bool SceneObject::isTemplateObject() const { return scene_ && scene_->kind() == SceneKind::TemplateStorage; }

// Both AddComponent forms end here. The owner, the list entry and transform_ are set before the
// world is notified, so the component is fully linked by then. The first Transform attached
// becomes the object's transform.
void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
  if (world_) world_->NotifyAttached(*raw);
}

void SceneObject::Bind(TypeBuilder<SceneObject>& t) {
  t.Method("SetActive", &SceneObject::SetActive, {"value"});
  t.Property("activeSelf", &SceneObject::activeSelf);
  t.Property("activeInHierarchy", &SceneObject::activeInHierarchy);
  t.Property("layer", &SceneObject::layer);
}

SKATE_REGISTER_TYPE(SceneObject)

}  // namespace engine
