#pragma once
// Where a pooled object asks to be parented when it is spawned: under the back canvas, under the
// parent named by the spawn request, or under the front canvas.

#include <cstdint>

#include "engine/reflect/type_macros.h"

enum class DisplayLayer : int32_t {
  UI_Back = 0,
  MainObject = 1,
  UI_Front = 2,
};
SKATE_DECLARE_ENUM(DisplayLayer)
