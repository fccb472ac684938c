#pragma once
// Reshapes a 3D steering input before it reaches a mover: reduces it to its part along a tangent
// axis, keeps it from leading away from a guide line once the position is outside a corridor around
// that line, and turns it back toward the guide direction when it deviates by more than a maximum
// angle. Every frame it applies the limit to its own fields and raises the result.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"

// Inspector marker: a field shown in the inspector but not editable there.
struct ReadOnlyAttribute {
  static constexpr const char* kName = "ReadOnly";
};

class ZIVOInputLimiter : public engine::Behaviour {
  SKATE_TYPE(ZIVOInputLimiter, engine::Behaviour)

 public:
  engine::Vec3 origin{0.0f};        // a point of the guide line
  engine::Vec3 dir{0, 0, 1};        // direction of the guide line
  engine::Vec3 tangent{1, 0, 0};    // the axis the input is reduced to
  engine::Vec3 input{0, 0, 1};      // the raw input direction
  engine::Vec3 pos{0.0f};           // the current position
  float radius = 2;                 // m: corridor radius around the guide line
  float maxAngle = 45;              // degrees between guide direction and result
  engine::Vec3 resultDir{0.0f};     // last result
  float currentDist = 0;            // m: last distance of pos from the guide line
  float currentAngle = 0;           // degrees between guide direction and the last result

  engine::Callback<engine::Vec3> OnLimitedInput;

  // The limited unit direction; raises OnLimitedInput with it.
  engine::Vec3 LimitInput(const engine::Vec3& origin, const engine::Vec3& dir, const engine::Vec3& tangent,
                          const engine::Vec3& input, const engine::Vec3& pos, float radius, float maxAngle);
  // The limit of the component's own fields, written to resultDir, currentDist and currentAngle.
  void ApplyLimit();

  static void Bind(engine::TypeBuilder<ZIVOInputLimiter>& t);

 protected:
  void OnUpdate() override;
};
