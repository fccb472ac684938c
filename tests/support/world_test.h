#pragma once
// A fresh world per test, with the log captured (and kept off the console), an empty event bus and
// the data folder in a temporary folder of the test's own.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "tests/support/temp_data_folder.h"

namespace skate::testing {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return *world_; }
  // Runs n frames of dt seconds.
  void Frames(int n, float dt = 1.0f / 60.0f);
  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return world_->CreateObject(name, parent);
  }

  engine::LogCapture log;
  TempDataFolder dataFolder;  // outlives the world, whose teardown may still write saved data
  std::unique_ptr<engine::World> world_;
};

}  // namespace skate::testing
