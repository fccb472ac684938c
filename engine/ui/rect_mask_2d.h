#pragma once
// Clips the user-interface subtree below it to its own rectangle: what lies outside is neither drawn
// nor hit by pointer rays (a scroll view's viewport uses it, so rows scrolled away cannot be tapped).

#include "engine/core/behaviour.h"

namespace engine {

class RectMask2D final : public Behaviour {
  SKATE_TYPE(RectMask2D, Behaviour)
};

}  // namespace engine
