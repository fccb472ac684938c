/*
 * Answers a component's transform, world and name through the scene object that owns it.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

Component::~Component() = default;

// Needs an attached component, as does world().
Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

const std::string& Component::name() const {
  // Static, so the returned reference stays valid.
  static const std::string kDetached;
  return object_ ? object_->name() : kDetached;
}

void Component::setName(std::string name) {
  if (object_) object_->setName(std::move(name));
}

void Component::Bind(TypeBuilder<Component>&) {}

SKATE_REGISTER_TYPE(Component)

}  // namespace engine
