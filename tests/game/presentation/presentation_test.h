#pragma once
// The presentation tests' common names: a component world with frames of 1/60 s, vector checks and
// callback recorders.

#include "engine/core/math.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/component_test.h"
#include "tests/support/expect_math.h"

namespace presentation_test {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using skate::testing::ExpectRotation;
using skate::testing::ExpectVec;
using skate::testing::RaiseCounter;
using skate::testing::Recorder;
using PresentationTest = skate::testing::ComponentTest;

}  // namespace presentation_test
