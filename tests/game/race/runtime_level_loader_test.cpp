#include "game/race/runtime_level_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "game/race/config_copy_owner.h"
#include "tests/game/race/level_loader_fixture.h"

namespace skate::testing {

// A configuration the world cannot copy: it has no constructor without arguments.
class UncopyableConfig : public ApplyDataConfig {
  SKATE_TYPE(UncopyableConfig, ApplyDataConfig)
 public:
  explicit UncopyableConfig(int) {}
};

namespace {

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;

// How far a load has got: instances placed, given their own copy, switched on, and applied in the
// fourth step, with the events of that frame.
struct Progress {
  int frame;
  size_t placed, copied, enabled, applied;
  std::string events;
  friend bool operator==(const Progress&, const Progress&) = default;
};

void PrintTo(const Progress& p, std::ostream* os) {
  *os << "frame " << p.frame << ": placed " << p.placed << ", copied " << p.copied << ", enabled " << p.enabled
      << ", applied " << p.applied << " [" << p.events << "]";
}

class LoaderScheduleTest : public LevelLoaderTest {
 protected:
  Progress Now(size_t eventsBefore) const {
    Progress p{frame, loader->AllInstances().size(), 0, 0, 0, ""};
    for (const std::string& line : log.Texts())
      if (line.starts_with("  ✅ Config applied successfully to: ")) ++p.applied;
    for (const auto& instance : loader->AllInstances()) {
      if (!instance) continue;
      auto* applier = instance->GetComponent<ApplyData>();
      if (applier && applier->configAsset && applier->configAsset->isCopy()) ++p.copied;
      if (instance->activeSelf()) ++p.enabled;
    }
    for (size_t i = eventsBefore; i < events.size(); ++i) p.events += (p.events.empty() ? "" : " ") + events[i];
    return p;
  }
  // The progress after the call and after each of `frames` frames.
  std::vector<Progress> Run(int frames) {
    std::vector<Progress> out{Now(0)};
    for (int i = 0; i < frames; ++i) {
      size_t before = events.size();
      Step();
      out.push_back(Now(before));
    }
    return out;
  }
};

struct ScheduleCase {
  const char* label;
  int batchSize;
  int frames;                      // to run after the call
  std::vector<Progress> expected;  // the rows of these frames
};

std::string ScheduleName(const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.label; }

class LoaderSchedule : public LoaderScheduleTest, public ::testing::WithParamInterface<ScheduleCase> {};

// Twelve entities of one template, each named and configured. Events carry the frame they came in.
TEST_P(LoaderSchedule, TwelveEntitiesComeOnTheseFrames) {
  const ScheduleCase& c = GetParam();
  engine::Template& crate = MakeTemplate("Crate");
  ApplyDataConfig& config = ProbeConfig("Heavy", 7);
  LevelConfigSO& level = MakeLevel("Level_1");
  for (int i = 0; i < 12; ++i) Add(level, &crate, "Crate " + std::to_string(i + 1), &config);
  loader->batchSize = c.batchSize;

  loader->LoadLevelSO(&level);
  std::vector<Progress> rows = Run(c.frames);

  for (const Progress& want : c.expected) {
    ASSERT_LT(static_cast<size_t>(want.frame), rows.size());
    EXPECT_EQ(rows[static_cast<size_t>(want.frame)], want);
  }
  EXPECT_FALSE(loader->isLoading());
  EXPECT_EQ(PowerOf("Crate 12"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    BatchSizes, LoaderSchedule,
    ::testing::Values(
        ScheduleCase{"Five",
                     5,
                     15,
                     {{0, 0, 0, 0, 0, "onLevelOnStart@0 onLevelOnStartObj@0"},
                      {1, 0, 0, 0, 0, ""},
                      {2, 5, 0, 0, 0, ""},
                      {3, 10, 0, 0, 0, ""},
                      {4, 12, 0, 0, 0, ""},
                      {5, 12, 5, 0, 0, ""},
                      {6, 12, 10, 0, 0, ""},
                      {7, 12, 12, 0, 0, ""},
                      {8, 12, 12, 5, 0, ""},
                      {9, 12, 12, 10, 0, ""},
                      {10, 12, 12, 12, 0, ""},
                      {11, 12, 12, 12, 5, ""},
                      {12, 12, 12, 12, 10, ""},
                      {13, 12, 12, 12, 12, "onLevelStart@13"},
                      {14, 12, 12, 12, 12, "onLevelStarted@14 onLevelStartedObj@14"},
                      {15, 12, 12, 12, 12, ""}}},
        ScheduleCase{"Zero",
                     0,
                     7,
                     {{0, 0, 0, 0, 0, "onLevelOnStart@0 onLevelOnStartObj@0"},
                      {1, 0, 0, 0, 0, ""},
                      {2, 12, 0, 0, 0, ""},
                      {3, 12, 12, 0, 0, ""},
                      {4, 12, 12, 12, 0, ""},
                      {5, 12, 12, 12, 12, "onLevelStart@5"},
                      {6, 12, 12, 12, 12, "onLevelStarted@6 onLevelStartedObj@6"}}},
        // One item a frame, and after each step's last item its batch wait and its end wait.
        ScheduleCase{"MinusOne",
                     -1,
                     55,
                     {{2, 1, 0, 0, 0, ""},
                      {13, 12, 0, 0, 0, ""},
                      {14, 12, 0, 0, 0, ""},
                      {15, 12, 1, 0, 0, ""},
                      {26, 12, 12, 0, 0, ""},
                      {28, 12, 12, 1, 0, ""},
                      {39, 12, 12, 12, 0, ""},
                      {41, 12, 12, 12, 1, ""},
                      {52, 12, 12, 12, 12, ""},
                      {53, 12, 12, 12, 12, "onLevelStart@53"},
                      {54, 12, 12, 12, 12, "onLevelStarted@54 onLevelStartedObj@54"}}},
        // Its magnitude is beyond any int: no step ever fills a batch.
        ScheduleCase{"SmallestInt",
                     INT_MIN,
                     6,
                     {{2, 12, 0, 0, 0, ""}, {5, 12, 12, 12, 12, "onLevelStart@5"}}},
        // Ten is a multiple of five: the last batch wait and the step's end wait are two frames.
        ScheduleCase{"Two", 2, 40, {{7, 12, 0, 0, 0, ""}, {8, 12, 0, 0, 0, ""}, {9, 12, 2, 0, 0, ""}}}),
    ScheduleName);

TEST_F(LevelLoaderTest, ALoadLogsEachStepAndTheEntityCount) {
  engine::Template& crate = MakeTemplate("Crate");
  ApplyDataConfig& config = ProbeConfig("Heavy", 3);
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box", &config);
  Add(level, nullptr, "Ghost");
  Make("Leftover 1", root);
  Make("Leftover 2", root);

  loader->LoadLevelSO(&level);
  Step(8);

  EXPECT_TRUE(log.Has(LogLevel::Info, "🗑️ Clearing old children..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "🗑️ Cleared 2 old children from Level"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "  ✓ Spawned (inactive): Crate → Box"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "  ⚠️ Entity 1 'Ghost' has no prefab; skipped"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "🔧 STEP 2: Cloning and remapping configs..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "  🔧 Cloning and remapping config for: Box"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "✅ STEP 3: Enabling all objects..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "  ✓ Enabled: Box"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "🔧 STEP 4: Applying configs to active objects..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "  🔧 Applying config 'Heavy(Clone)' to: Box"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "  ✅ Config applied successfully to: Box"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "✅ Loaded level with 2 entities"));
  EXPECT_EQ(root->childCount(), 1);
  EXPECT_EQ(PowerOf("Box"), 3);
}

TEST_F(LevelLoaderTest, AnInstanceIsPlacedAsAuthoredAndNamedAfterItsEntityOrTemplate) {
  engine::Template& crate = MakeTemplate("Crate");
  LevelConfigSO& level = MakeLevel("Level_1");
  LevelConfigSO::LevelEntity& turned = Add(level, &crate, "Turned");
  turned.position = {4, 1, -2};
  turned.rotation = engine::math::Euler(0, 90, 0);
  turned.scale = {2, 2, 2};
  Add(level, &crate).position = {1, 0, 0};
  crate.root().setName("  Crate(Clone) ");  // the marks of a copy and blanks do not stay in a name

  loader->batchSize = 0;
  loader->LoadLevelSO(&level);
  Step(6);

  SceneObject* a = Placed("Turned");
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->transform().position().x, 4, 1e-5f);
  EXPECT_NEAR(a->transform().position().z, -2, 1e-5f);
  EXPECT_NEAR(a->transform().forward().x, 1, 1e-5f);
  EXPECT_EQ(a->transform().localScale(), engine::Vec3(2, 2, 2));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_NE(Placed("Crate"), nullptr);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "⚠️ Entity"));
}

// An entity as authored by default has a rotation of all zeros: it is placed unrotated, never as a
// broken pose.
TEST_F(LevelLoaderTest, AnAllZeroRotationIsPlacedAsTheIdentityWithAWarning) {
  engine::Template& crate = MakeTemplate("Crate");
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Flat").rotation = engine::Quat(0, 0, 0, 0);
  Add(level, &crate, "Long").rotation = engine::Quat(0, 0, 0, 2);  // a 180° turn about z, not unit

  loader->batchSize = 0;
  loader->LoadLevelSO(&level);
  Step(6);

  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "  ⚠️ Entity 0 'Flat' has no rotation (all components near 0); placed unrotated"));
  const engine::Quat flat = Placed("Flat")->transform().rotation();
  EXPECT_EQ(flat, engine::math::kIdentity);
  EXPECT_NEAR(Placed("Long")->transform().up().y, -1, 1e-5f);
  EXPECT_NEAR(glm::length(Placed("Long")->transform().rotation()), 1, 1e-6f);
}

TEST_F(LevelLoaderTest, AMissingConfigurationClearsNothingAndRaisesNothing) {
  Make("Kept", root);
  loader->LoadLevel();
  loader->LoadLevelSO(nullptr);
  Step(3);

  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"❌ Missing LevelConfigSO!", "❌ Missing LevelConfigSO!"}));
  EXPECT_TRUE(events.empty());
  EXPECT_NE(root->FindChild("Kept"), nullptr);
  EXPECT_FALSE(loader->isLoading());
}

TEST_F(LevelLoaderTest, LoadOnStartLoadsTheSetConfigurationAtTheFirstFrame) {
  engine::Template& crate = MakeTemplate("Crate");
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box");
  SceneObject& other = Make("Other");
  other.SetActive(false);
  auto* second = other.AddComponent<RuntimeLevelLoader>();
  second->levelConfig = &level;
  other.SetActive(true);

  Step(7);
  EXPECT_NE(other.FindChild("Box"), nullptr);
}

TEST_F(LevelLoaderTest, ASpawnParentTakesThePlacedInstances) {
  engine::Template& crate = MakeTemplate("Crate");
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box");
  SceneObject& holder = Make("Holder");
  loader->spawnParent = &holder.transform();

  loader->LoadLevelSO(&level);
  Step(7);
  EXPECT_NE(holder.FindChild("Box"), nullptr);
  EXPECT_EQ(root->childCount(), 0);
}

// A new load stops the running one where it stands: none of its end events come, and the clearing
// of the new one removes what the old one had placed.
TEST_F(LevelLoaderTest, ALoadDuringALoadStartsOverWithoutTheFirstOnesEndEvents) {
  engine::Template& crate = MakeTemplate("Crate");
  engine::Template& barrel = MakeTemplate("Barrel");
  LevelConfigSO& first = MakeLevel("Level_1");
  LevelConfigSO& second = MakeLevel("Level_2");
  for (int i = 0; i < 12; ++i) Add(first, &crate, "Crate " + std::to_string(i));
  Add(second, &barrel, "Barrel");

  loader->LoadLevelSO(&first);
  Step(6);  // in the middle of the second step
  ASSERT_EQ(root->childCount(), 12);
  loader->LoadLevelSO(&second);
  EXPECT_EQ(events, (std::vector<std::string>{"onLevelOnStart@0", "onLevelOnStartObj@0", "onLevelOnStart@6",
                                              "onLevelOnStartObj@6"}));
  Step(20);

  EXPECT_EQ(events, (std::vector<std::string>{"onLevelOnStart@0", "onLevelOnStartObj@0", "onLevelOnStart@6",
                                              "onLevelOnStartObj@6", "onLevelStart@11", "onLevelStarted@12",
                                              "onLevelStartedObj@12"}));
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_NE(Placed("Barrel"), nullptr);
  EXPECT_EQ(loader->levelConfig.get(), &second);
}

// A load started by the events of the running one takes over in the same way.
TEST_F(LevelLoaderTest, ALoadStartedFromTheStartEventTakesOver) {
  engine::Template& crate = MakeTemplate("Crate");
  LevelConfigSO& first = MakeLevel("Level_1");
  LevelConfigSO& second = MakeLevel("Level_2");
  Add(first, &crate, "First");
  Add(second, &crate, "Second");
  bool again = true;
  loader->onLevelStart.Subscribe([&] {
    if (std::exchange(again, false)) loader->LoadLevelSO(&second);
  });

  loader->LoadLevelSO(&first);
  Step(14);
  EXPECT_EQ(events, (std::vector<std::string>{"onLevelOnStart@0", "onLevelOnStartObj@0", "onLevelStart@5",
                                              "onLevelOnStart@5", "onLevelOnStartObj@5", "onLevelStart@10",
                                              "onLevelStarted@11", "onLevelStartedObj@11"}));
  EXPECT_NE(Placed("Second"), nullptr);
  EXPECT_EQ(Placed("First"), nullptr);
  EXPECT_FALSE(loader->isLoading());
}

TEST_F(LevelLoaderTest, AnImmediateLoadRunsEveryStepInTheCall) {
  engine::Template& crate = MakeTemplate("Crate");
  ApplyDataConfig& config = ProbeConfig("Heavy", 5);
  LevelConfigSO& level = MakeLevel("Level_1");
  for (int i = 0; i < 12; ++i) Add(level, &crate, "Crate " + std::to_string(i), &config);
  Make("Leftover", root);

  loader->LoadLevelImmediate(&level);
  EXPECT_EQ(events, (std::vector<std::string>{"onLevelOnStart@0", "onLevelOnStartObj@0", "onLevelStart@0",
                                              "onLevelStarted@0", "onLevelStartedObj@0"}));
  EXPECT_EQ(root->childCount(), 12);  // the leftover is gone at once
  EXPECT_TRUE(Placed("Crate 11")->activeSelf());
  EXPECT_FALSE(loader->isLoading());
  Step();
  EXPECT_EQ(PowerOf("Crate 11"), 5);  // field values follow a frame later, as always
}

// ---------------------------------------------------------------------------------------------
// Configuration copies

// Two entities of the template "Crate" with the configurations "Light" (power 1) and "Heavy" (9),
// loaded.
class TwoEntitiesTest : public LevelLoaderTest {
 protected:
  void Load(const std::string& first, const std::string& second) {
    crate = &MakeTemplate("Crate");
    light = &ProbeConfig("Light", 1);
    LevelConfigSO& level = MakeLevel("Level_1");
    Add(level, crate, first, light);
    Add(level, crate, second, &ProbeConfig("Heavy", 9));
    loader->LoadLevelSO(&level);
    Step(8);
  }
  engine::Template* crate = nullptr;
  ApplyDataConfig* light = nullptr;
};

TEST_F(TwoEntitiesTest, TwoNamedEntitiesOfOneTemplateEachGetTheirOwnCopy) {
  Load("A", "B");

  ApplyDataConfig* a = Placed("A")->GetComponent<ApplyData>()->configAsset.get();
  ApplyDataConfig* b = Placed("B")->GetComponent<ApplyData>()->configAsset.get();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->isCopy() && b->isCopy());
  EXPECT_NE(a->fieldEntries.front(), light->fieldEntries.front());  // the entries are copied too
  EXPECT_EQ(PowerOf("A"), 1);
  EXPECT_EQ(PowerOf("B"), 9);
}

// Without names both entities find the template's first instance: each copy goes to it in turn,
// and the second instance keeps the template's own (none).
TEST_F(TwoEntitiesTest, TwoUnnamedEntitiesOfOneTemplateBothActOnTheFirstInstance) {
  Load("", "");

  const auto instances = loader->InstancesOf(crate);
  ASSERT_EQ(instances.size(), 2u);
  auto* first = instances[0]->GetComponent<ApplyData>();
  EXPECT_EQ(first->configAsset->name(), "Heavy(Clone)");
  EXPECT_EQ(instances[0]->GetComponent<ConfigCopyOwner>()->Count(), 2u);
  EXPECT_EQ(instances[1]->GetComponent<ApplyData>()->configAsset.get(), nullptr);
  size_t applies = 0;
  for (const std::string& line : log.Texts())
    if (line == "  ✅ Config applied successfully to: Crate") ++applies;
  EXPECT_EQ(applies, 2u);
}

TEST_F(LevelLoaderTest, ATemplatesOwnConfigurationIsAppliedWithoutACopy) {
  engine::Template& crate = MakeTemplate("Crate");
  ApplyDataConfig& own = ProbeConfig("CrateDefaults", 4);
  crate.root().GetComponent<ApplyData>()->configAsset = &own;
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box");

  loader->LoadLevelSO(&level);
  Step(8);

  EXPECT_EQ(Placed("Box")->GetComponent<ApplyData>()->configAsset.get(), &own);
  EXPECT_EQ(Placed("Box")->GetComponent<ConfigCopyOwner>(), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Info, "  🔧 Applying config 'CrateDefaults' to: Box"));
  EXPECT_EQ(PowerOf("Box"), 4);
}

// The applier at its default timing applies its copy by itself at its first frame, the frame after
// the third step, and the fourth step applies it again; one applied only by call applies once.
TEST_F(LevelLoaderTest, ConfigurationsAreAppliedTwiceAtTheAppliersDefaultTiming) {
  engine::Template& crate = MakeTemplate("Crate");
  engine::Template& manual = MakeTemplate("Manual");
  manual.root().GetComponent<ApplyData>()->applyTiming = ApplyTiming::Manual;
  ApplyDataConfig& config = ProbeConfig("Heavy", 6);
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box", &config);
  Add(level, &manual, "Held", &config);

  loader->batchSize = 0;
  loader->LoadLevelSO(&level);
  Step(4);  // the third step has switched the instances on
  log.Clear();
  Step();   // their first frame, and the fourth step
  const std::vector<std::string> lines = log.Texts();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[📦ApplyData] ===== APPLY START on 'Box' | forceReplace=False ====="), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[📦ApplyData] ===== APPLY START on 'Held' | forceReplace=False ====="), 1);
  Step();
  EXPECT_EQ(PowerOf("Box"), 6);
  EXPECT_EQ(PowerOf("Held"), 6);
}

TEST_F(LevelLoaderTest, AnInstancesCopiesAreFreedWithIt) {
  engine::Template& crate = MakeTemplate("Crate");
  ApplyDataConfig& config = ProbeConfig("Heavy", 2);
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box", &config);

  loader->LoadLevelSO(&level);
  Step(8);
  Ref<ApplyDataConfig> copy = Placed("Box")->GetComponent<ApplyData>()->configAsset;
  ASSERT_TRUE(copy);

  loader->LoadLevelSO(&level);  // its clearing destroys the old instance
  Step(2);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(static_cast<bool>(Ref<ApplyDataConfig>(&config)));
}

// The copy of a configuration cannot be made: the load ends in its second step, logged, with no end
// event, and counts as under way until the next load.
TEST_F(LevelLoaderTest, AFailureInsideAStepEndsTheLoadWithoutEndEvents) {
  engine::Template& crate = MakeTemplate("Crate");
  auto broken = std::make_unique<UncopyableConfig>(0);
  broken->setName("Broken");
  auto* config = static_cast<ApplyDataConfig*>(world().assets().Keep(std::move(broken)));
  LevelConfigSO& level = MakeLevel("Level_1");
  Add(level, &crate, "Box", config);

  loader->LoadLevelSO(&level);
  Step(10);

  EXPECT_TRUE(log.Contains(LogLevel::Error, "Routine failed: "));
  EXPECT_EQ(events, (std::vector<std::string>{"onLevelOnStart@0", "onLevelOnStartObj@0"}));
  EXPECT_FALSE(Placed("Box")->activeSelf());
  EXPECT_TRUE(loader->isLoading());

  level.entities.front().configAsset = nullptr;
  loader->LoadLevelSO(&level);
  Step(8);
  EXPECT_TRUE(Placed("Box")->activeSelf());
  EXPECT_FALSE(loader->isLoading());
}

}  // namespace
}  // namespace skate::testing

SKATE_REGISTER_TYPE_NAMED(skate::testing::UncopyableConfig, "UncopyableConfig")
