#pragma once
// A world per test with a service scenario made in code, installed on demand, and frames of a fixed
// 0.02 s so that delays in seconds land on whole frames.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/scripted/scripted_services.h"
#include "engine/services/services.h"
#include "tests/support/world_test.h"

namespace skate::testing {

class ServicesTest : public WorldTest {
 protected:
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    WorldTest::SetUp();
    scenario = std::make_unique<engine::ServiceScenario>();
  }
  void TearDown() override {
    scenario.reset();
    WorldTest::TearDown();
  }

  engine::Services& hub() { return engine::Services::Of(world()); }
  engine::ScriptedServices& Install() { return engine::ScriptedServices::Install(world(), *scenario); }
  int64_t Frame() { return world().time().frameCount; }
  void Step(int n = 1) { Frames(n, kDt); }
  // Steps until `done` holds (at most `limit` frames); false when it never did.
  template <class F>
  bool StepUntil(F done, int limit = 1000) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  // The frames of a journal's entries of that name, as offsets from `from`.
  std::vector<int64_t> FramesOf(engine::ScriptedServices& s, const std::string& name, int64_t from) {
    std::vector<int64_t> out;
    for (const engine::JournalEntry& e : s.journal().Find(name)) out.push_back(e.frame - from);
    return out;
  }

  std::unique_ptr<engine::ServiceScenario> scenario;
};

}  // namespace skate::testing
