#pragma once
// Field binder of the world position of its parent object's transform. Every GetAll also logs how
// many listeners its getter event has, listeners or not.

#include "engine/core/transform.h"
#include "game/race/binders/component_member_binder.h"

namespace skate {

class TransformpositionBinder : public ComponentMemberBinder<engine::Transform, engine::Vec3> {
  SKATE_TYPE(TransformpositionBinder, engine::Behaviour)

 public:
  static void Bind(engine::TypeBuilder<TransformpositionBinder>& t);

 protected:
  engine::Vec3 Read(const engine::Transform& b) const override { return b.position(); }
  void Write(engine::Transform& b, const engine::Vec3& value) override { b.setPosition(value); }
  void AfterGet() override;
};

}  // namespace skate
