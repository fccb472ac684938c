// The configuration applier: replacements at once and field values a frame later, from its own lists
// and from a cloned configuration asset; its timings; child replacement rules; a failing entry not
// ending the list; and the configuration asset's editing operations.

#include "game/foundation/apply/apply_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/value_traits.h"
#include "tests/game/foundation/apply/apply_test_kit.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using FieldApplyKit::ApplyKitBuddy;
using FieldApplyKit::ApplyKitTarget;

// Racer / Model (with a placement of its own) / Wheel, and Racer / Tail.
class ApplyDataTest : public skate::testing::WorldTest {
 protected:
  // The racer is switched off before the applier is added, so a test can still fill the lists and
  // change the timing before any callback runs. Manual timing then leaves explicit Apply calls as
  // the only trigger.
  void SetUp() override {
    WorldTest::SetUp();
    board = &world().CreateTemplate("Board");
    board->root().AddComponent<ApplyKitTarget>();
    // Deck exists only under the template, so finding it below a child shows that the child is a
    // fresh copy. The name cannot show this, because a copy may keep the name of the child it
    // replaced.
    world().CreateObject("Deck", &board->root());

    racer = &Make("Racer");
    racer->SetActive(false);  // set up as a scene would, before anything runs
    applier = racer->AddComponent<ApplyData>();
    applier->applyTiming = ApplyTiming::Manual;
    model = &Make("Model", racer);
    // Height 1 and scale 2 differ from the template's own position 0 and scale 1, so a test can
    // tell a carried-over placement from the template's.
    model->transform().setLocalPosition(engine::Vec3(0, 1, 0));
    model->transform().setLocalScale(engine::Vec3(2));
    Make("Wheel", model);
    Make("Tail", racer);
  }

  void Activate() { racer->SetActive(true); }

  static std::shared_ptr<FieldApplyEntry> Field(const std::string& path, const std::string& field,
                                                const std::string& value) {
    return std::make_shared<FieldApplyEntry>(path, "ApplyKitTarget", field, value);
  }
  // Entries made here keep their default flags and share the one board template; a test that needs
  // other naming or placement rules changes the flags on the returned entry.
  std::shared_ptr<ReplaceChildEntry> Replace(const std::string& child) {
    return std::make_shared<ReplaceChildEntry>(child, board);
  }
  // The world's asset store takes ownership, and the returned reference points at the stored
  // object. Tests must not delete it.
  ApplyDataConfig& MakeConfig(const std::string& name) {
    auto config = std::make_unique<ApplyDataConfig>();
    config->setName(name);
    return *static_cast<ApplyDataConfig*>(world().assets().Add("configs/" + name, std::move(config)));
  }
  // Counts whole lines that match exactly, for tests where the number of applies matters and not
  // just that one happened.
  size_t CountLines(const std::string& text) const {
    const auto texts = log.Texts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }

  // These pointers do not own anything; the objects belong to the world. After a replacement of
  // Model, the model pointer is good only for comparing addresses, since the old child goes away
  // with the next frame.
  engine::Template* board = nullptr;
  SceneObject* racer = nullptr;
  SceneObject* model = nullptr;
  ApplyData* applier = nullptr;
};

TEST_F(ApplyDataTest, ReplacesAtOnceAndSetsFieldsOnTheNextFrame) {
  applier->replaceEntries = {Replace("Model")};
  applier->fieldEntries = {Field("Model", "count", "7")};
  Activate();

  applier->Apply(racer, false);
  // The copy already stands at index 0, the place Model had, before Apply returns. Only the field
  // values are left for the next frame.
  SceneObject* copy = racer->child(0);
  ASSERT_NE(copy, model);
  EXPECT_EQ(copy->name(), "Model");
  EXPECT_NE(copy->FindChild("Deck"), nullptr);
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(0, 1, 0));
  EXPECT_EQ(copy->transform().localScale(), engine::Vec3(2));
  // This pointer is taken before the frame and read again after it, so the later value 7 must have
  // been written to this very copy and not to another replacement.
  auto* fields = copy->GetComponent<ApplyKitTarget>();
  EXPECT_EQ(fields->count, 0);  // not yet
  EXPECT_TRUE(log.Has("[📦ApplyData] ===== APPLY START on 'Racer' | forceReplace=False ====="));
  EXPECT_TRUE(log.Has("[📦ApplyData] Using local fieldEntries (1) and replaceEntries (1)"));
  EXPECT_TRUE(log.Has("[ReplaceChildEntry] ✅ Replaced 'Model' → 'Model' (keepName=True, usePrefabName=False)"));
  EXPECT_TRUE(log.Has("[📦ApplyData] Waiting 1 frame before applying fields on 'Racer'..."));
  // Positions in the log stand for time: the replacement pass has to be finished before Apply
  // reports its end.
  const auto texts = log.Texts();
  auto end = std::find(texts.begin(), texts.end(), "[📦ApplyData] --- ApplyEntries END on root 'Racer' ---");
  auto done = std::find(texts.begin(), texts.end(), "[📦ApplyData] ===== APPLY END on 'Racer' =====");
  EXPECT_LT(end, done);

  Frames(1);
  EXPECT_EQ(fields->count, 7);        // the entry found the fresh copy
  EXPECT_EQ(racer->childCount(), 2);  // the old child is gone
  EXPECT_TRUE(log.Has("[📦ApplyData] Applying fields after delay on 'Racer'"));
  EXPECT_TRUE(log.Has("[📦ApplyData] ==== ApplyFieldList START (1 entries) on 'Racer' ===="));
  EXPECT_TRUE(log.Has("[📦ApplyData] ▶️ Applying Entry[0] field='count' comp='ApplyKitTarget' path=''"));
  EXPECT_TRUE(log.Has("[📦ApplyData] → ApplyFieldEntry: 'count' on root 'Racer'"));
  EXPECT_TRUE(log.Has("[📦ApplyData] ==== ApplyFieldList END (1) on 'Racer' ===="));
}

TEST_F(ApplyDataTest, AClonedAssetIsAppliedInsteadOfTheLocalLists) {
  ApplyDataConfig& shared = MakeConfig("Level1_Racer");
  // The fourth argument of AddFieldEntry is a value as text and the fifth is the path of an object
  // to refer to. Speed is thus parsed from 2.5, while target is filled by looking up Tail.
  shared.AddReplaceEntry("Model", board);
  shared.AddFieldEntry("Model", "ApplyKitTarget", "speed", "2.5", "");
  shared.AddFieldEntry("Model", "ApplyKitTarget", "target", "", "Tail");
  applier->fieldEntries = {Field("Model", "count", "99")};  // ignored while an asset is set

  // The level loader gives each placed entity a private copy of its configuration.
  ApplyDataConfig& clone = world().InstantiateAsset(shared);
  // Cloning is deep for the entries but not for what they point at: the clone has its own field
  // entry objects, yet its replace entry still refers to the same board template.
  ASSERT_EQ(clone.fieldEntries.size(), 2u);
  EXPECT_NE(clone.fieldEntries[0], shared.fieldEntries[0]);
  EXPECT_EQ(clone.replaceEntries.at(0)->prefab.get(), board);
  applier->configAsset = &clone;
  Activate();

  applier->Apply(racer, false);
  EXPECT_TRUE(log.Has("[📦ApplyData] Using config asset 'Level1_Racer(Clone)'"));
  auto* fields = racer->child(0)->GetComponent<ApplyKitTarget>();
  EXPECT_EQ(fields->speed, 0.0f);
  Frames(1);
  EXPECT_EQ(fields->speed, 2.5f);
  // Tail is a child of the racer and not of Model, so the reference path is resolved from the root
  // being applied, not from the object that holds the field.
  EXPECT_EQ(fields->target.get(), &racer->FindChild("Tail")->transform());
  // The local entry would have written 99. A count of 0 shows that the asset replaces the local
  // lists and is not merged with them.
  EXPECT_EQ(fields->count, 0);
  // Entries carry a running state of their own, which is why the work is done on the clone and the
  // shared asset is checked for being untouched.
  EXPECT_FALSE(shared.fieldEntries[0]->IsApplying());
  EXPECT_EQ(shared.fieldEntries[0]->stringValue, "2.5");
}

TEST_F(ApplyDataTest, AFailingEntryDoesNotEndTheList) {
  racer->FindChild("Model")->AddComponent<ApplyKitTarget>();
  // Entries 1 to 5 each go wrong differently: a template field pointed at a scene object, a null
  // entry, a missing component name, text that is no number, and a child that does not exist.
  // Entries 0 and 6 are good and enclose them, so both values arrive only if the pass runs through
  // to the end.
  applier->fieldEntries = {Field("Model", "count", "1"),
                           std::make_shared<FieldApplyEntry>("Model", "ApplyKitTarget", "prefab", "", "Model/Wheel"),
                           nullptr,
                           std::make_shared<FieldApplyEntry>("Model", "", "count", "5"),
                           Field("Model", "speed", "abc"),
                           Field("Nowhere", "count", "2"),
                           Field("Model", "flag", "true")};
  Activate();
  applier->Apply(racer, false);
  Frames(1);

  auto* fields = model->GetComponent<ApplyKitTarget>();
  EXPECT_EQ(fields->count, 1);
  EXPECT_TRUE(fields->flag);  // the last entry still ran
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "[LoadObject] Type 'Template' is not a component type; cannot take it from 'Wheel'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] ⚠️ Entry[2] is NULL"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] ⚠️ Entry[3] Invalid for field 'count'"));
  // The 7 is the length of the list, with null and failed entries counted, not the number of
  // fields that were set.
  EXPECT_TRUE(log.Has("[📦ApplyData] ==== ApplyFieldList END (7) on 'Racer' ===="));
  // An entry must drop its applying mark however its run ended, failure included. The null entry
  // is skipped because it has no state to check.
  for (const auto& e : applier->fieldEntries) {
    if (e) {
      EXPECT_FALSE(e->IsApplying());
    }
  }
}

// The three counts are running totals over the whole log, not new applies per step. OnEnable reads
// 1, 1, 2: one apply at switch-on, none from the first frame, and one more after switching off and
// on.
struct TimingCase {
  const char* label;
  ApplyTiming timing;
  int atCreation;     // applies once the object is switched on
  int afterStart;     // after its first frame
  int afterReenable;  // after it is switched off and on again
};
// Googletest finds this function by overload and prints the label in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.label; }

class ApplyTimingTest : public ApplyDataTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ApplyTimingTest, AppliesByItselfAtItsTiming) {
  const TimingCase& c = GetParam();
  applier->applyTiming = c.timing;
  // Each apply writes this line once when it begins, so counting it counts applies.
  const std::string start = "[📦ApplyData] ===== APPLY START on 'Racer' | forceReplace=False =====";
  Activate();
  EXPECT_EQ(CountLines(start), static_cast<size_t>(c.atCreation));
  Frames(1);
  EXPECT_EQ(CountLines(start), static_cast<size_t>(c.afterStart));
  // No frame follows the switch back on, so the last count sees only what the toggle itself
  // triggers. Awake and Start belong to a component's first run and do not repeat, which leaves
  // OnEnable as the one timing that applies again.
  racer->SetActive(false);
  racer->SetActive(true);
  EXPECT_EQ(CountLines(start), static_cast<size_t>(c.afterReenable));
  // The expected text takes its name from the reflected enum. All three callbacks log their line
  // whatever the timing is, Manual included; the timing decides only which of them applies.
  const std::string timingName = engine::TypeOf<ApplyTiming>()->EnumName(static_cast<int64_t>(c.timing));
  EXPECT_TRUE(log.Has("[📦ApplyData] Awake() on Racer, timing = " + timingName));
  EXPECT_TRUE(log.Has("[📦ApplyData] Start() on Racer, timing = " + timingName));
  EXPECT_TRUE(log.Has("[📦ApplyData] OnEnable() on Racer, timing = " + timingName));
}

INSTANTIATE_TEST_SUITE_P(Timings, ApplyTimingTest,
                         ::testing::Values(TimingCase{"Awake", ApplyTiming::Awake, 1, 1, 1},
                                           TimingCase{"Start", ApplyTiming::Start, 0, 1, 1},
                                           TimingCase{"OnEnable", ApplyTiming::OnEnable, 1, 1, 2},
                                           TimingCase{"Manual", ApplyTiming::Manual, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(ApplyDataTest, EmptyFieldListWarnsOncePerApply) {
  Activate();
  // Both calls come before a single frame, and each still gets its own delayed field pass. A
  // second Apply neither cancels nor absorbs the one that is waiting, hence two warnings.
  applier->Apply(racer, true);
  applier->Apply(racer, true);
  Frames(1);
  EXPECT_EQ(CountLines("[📦ApplyData] ⚠️ No field entries to apply on 'Racer'"), 2u);
  EXPECT_TRUE(log.Has("[📦ApplyData] No ReplaceChildEntries to process"));
  EXPECT_TRUE(log.Has("[📦ApplyData] ===== APPLY START on 'Racer' | forceReplace=True ====="));

  applier->Apply(nullptr, false);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] ⚠️ Target GameObject is null!"));
}

TEST_F(ApplyDataTest, FieldsWaitForNothingWhenTheRootIsGone) {
  applier->fieldEntries = {Field("", "count", "1")};
  Activate();
  // The target is a separate object so that destroying it leaves the applier alive. The applier's
  // waiting step then still runs and has to notice by itself that its root is gone.
  SceneObject& other = Make("Other");
  applier->Apply(&other, false);
  world().Destroy(&other);
  Frames(1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] Root destroyed before field apply"));
}

TEST_F(ApplyDataTest, ReplacementFollowsNestedPathsAndNamingRules) {
  Activate();
  // A slash steps down one child at a time. In the second path the first step already fails, which
  // costs a warning for that entry and leaves the rest of the list to run.
  auto nested = Replace("Model/Wheel");
  auto missingMiddle = Replace("Nope/Wheel");
  auto renamed = Replace("Tail");
  // With keepName off and usePrefabName on, the copy of Tail is called Board after the template.
  renamed->keepName = false;
  renamed->usePrefabName = true;
  auto invalid = std::make_shared<ReplaceChildEntry>("Model", nullptr);
  // The two unusable entries come last, and the one that names Model has no template, so Model has
  // to survive this pass. The checks below and the later replacement of Model rely on that.
  applier->replaceEntries = {nested, missingMiddle, renamed, invalid, nullptr};
  applier->Apply(racer, false);

  EXPECT_EQ(racer->child(0), model);  // only the grandchild was replaced
  ASSERT_NE(model->FindChild("Wheel"), nullptr);
  EXPECT_NE(model->FindChild("Wheel")->FindChild("Deck"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ReplaceChildEntry] ❌ Target not found: Nope/Wheel"));
  EXPECT_NE(racer->FindChild("Board"), nullptr);
  EXPECT_TRUE(log.Has("[ReplaceChildEntry] ✅ Replaced 'Tail' → 'Board' (keepName=False, usePrefabName=True)"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] ⚠️ Invalid ReplaceChildEntry for 'Model'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[📦ApplyData] ⚠️ Null replace entry"));

  // keepName wins over usePrefabName; without copyTransform and matchSiblingIndex the copy keeps the
  // template's own placement and goes last.
  auto plain = Replace("Model");
  plain->usePrefabName = true;
  plain->copyTransform = plain->keepTransform = false;
  plain->matchSiblingIndex = false;
  // Execute is called on the entry directly with the root's transform, without the applier, its
  // lists or its timing.
  plain->Execute(&racer->transform());
  SceneObject* last = racer->child(racer->childCount() - 1);
  EXPECT_EQ(last->name(), "Model");
  EXPECT_EQ(last->transform().localPosition(), engine::Vec3(0));
  EXPECT_EQ(last->transform().localScale(), engine::Vec3(1));
}

TEST_F(ApplyDataTest, InstanceCopiesTheObjectWithItsEntries) {
  applier->fieldEntries = {Field("Model", "count", "3")};
  model->AddComponent<ApplyKitTarget>();
  racer->transform().setRotation(engine::math::Euler(0, 90, 0));
  Activate();

  SceneObject* copy = applier->Instance(engine::Vec3(5, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<ApplyData>();
  ASSERT_EQ(copied->fieldEntries.size(), 1u);
  // The copied object gets entry objects of its own, so applying on the copy does not touch the
  // state of the original's entries.
  EXPECT_NE(copied->fieldEntries[0], applier->fieldEntries[0]);
  EXPECT_EQ(copy->transform().position(), engine::Vec3(5, 0, 0));
  EXPECT_TRUE(log.Has("[📦ApplyData] Cloning local entries (fieldEntries=1, replaceEntries=0)"));
  Frames(1);
  // The applier is set to Manual, yet Instance applies the fields to the new object on its own.
  // The path Model is resolved below the copy, so the original's count stays 0.
  EXPECT_EQ(copy->FindChild("Model")->GetComponent<ApplyKitTarget>()->count, 3);
  EXPECT_EQ(model->GetComponent<ApplyKitTarget>()->count, 0);
  EXPECT_TRUE(log.Has("[📦ApplyData] ✅ Instance created and applied: 'Racer(Clone)'"));
}

TEST_F(ApplyDataTest, AnApplierInsideATemplateAppliesFieldsAtOnce) {
  // Configuration tools apply authored data to templates, which never run.
  engine::Template& authored = world().CreateTemplate("Authored");
  authored.root().AddComponent<ApplyKitTarget>();
  auto* templateApplier = authored.root().AddComponent<ApplyData>();
  templateApplier->fieldEntries = {Field("", "count", "4")};
  // No frame is run and nothing is switched on here: a step put off to the next frame would not
  // come for an object that never runs, so the value must be there when Apply returns.
  templateApplier->Apply(&authored.root(), false);
  EXPECT_TRUE(log.Has("[📦ApplyData] Fallback: ApplyFieldList immediately (not playing)"));
  EXPECT_EQ(authored.root().GetComponent<ApplyKitTarget>()->count, 4);
}

// ---------------------------------------------------------------------------------------------
// The configuration asset

TEST_F(ApplyDataTest, CopyFromCopiesEveryStoredFieldOfBothLists) {
  ApplyDataConfig& source = MakeConfig("Source");
  source.AddFieldEntry("Model", "ApplyKitTarget", "target", "", "Tail",
                       FieldApplyEntry::ReferencePathMode::AbsoluteScenePath);
  source.AddReplaceEntry("Model", board);
  // The name flags are the reverse of a fresh entry's keepName=True and usePrefabName=False, so a
  // flag forgotten in the copy would show up as its default.
  ReplaceChildEntry& flags = *source.replaceEntries[0];
  flags.copyTransform = false;
  flags.matchSiblingIndex = false;
  flags.usePrefabName = true;
  flags.keepName = false;
  flags.keepTransform = false;
  source.description = "racer set-up";
  source.version = "2.1";

  ApplyDataConfig& target = MakeConfig("Target");
  // The target starts with an entry of its own. Finding one field entry afterwards, and not two,
  // shows that CopyFrom replaces the lists and does not append.
  target.AddFieldEntry("Old", "ApplyKitTarget", "count", "1", "");
  target.CopyFrom(&source);
  ASSERT_EQ(target.fieldEntries.size(), 1u);
  ASSERT_EQ(target.replaceEntries.size(), 1u);
  const FieldApplyEntry& f = *target.fieldEntries[0];
  EXPECT_NE(&f, source.fieldEntries[0].get());
  EXPECT_EQ(f.relativePath, "Model");
  EXPECT_EQ(f.objectReferencePath, "Tail");
  EXPECT_EQ(f.referencePathMode, FieldApplyEntry::ReferencePathMode::AbsoluteScenePath);
  const ReplaceChildEntry& r = *target.replaceEntries[0];
  EXPECT_EQ(r.prefab.get(), board);
  EXPECT_FALSE(r.copyTransform);
  EXPECT_FALSE(r.matchSiblingIndex);
  EXPECT_TRUE(r.usePrefabName);
  EXPECT_FALSE(r.keepName);
  EXPECT_FALSE(r.keepTransform);
  // The version and description come from the source, but the asset keeps its own name, Target.
  EXPECT_EQ(target.GetSummary(),
            "ApplyDataConfig 'Target' v2.1\nField Entries: 1\nReplace Entries: 1\nDescription: racer set-up");

  // Copying from itself needs care, since clearing the lists before reading them would lose every
  // entry. A null source likewise leaves the contents as they are.
  target.CopyFrom(&target);  // from itself: unchanged
  EXPECT_EQ(target.fieldEntries.size(), 1u);
  target.CopyFrom(nullptr);
  EXPECT_EQ(target.replaceEntries.size(), 1u);
  target.Clear();
  EXPECT_TRUE(target.fieldEntries.empty());
  EXPECT_TRUE(target.replaceEntries.empty());
}

TEST_F(ApplyDataTest, ValidationWarnsForEachInvalidEntry) {
  ApplyDataConfig& config = MakeConfig("Checked");
  config.AddFieldEntry("Model", "ApplyKitTarget", "count", "1", "");
  EXPECT_TRUE(config.ValidateEntries());
  // Adding does not reject a bad entry; only ValidateEntries judges it. One field entry without a
  // component and one replace entry without a child name both get a warning from the same call, so
  // the check does not stop at the first bad entry.
  config.AddFieldEntry("Model", "", "count", "1", "");
  config.AddReplaceEntry("", board);
  EXPECT_FALSE(config.ValidateEntries());
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "Invalid field entry: FieldApplyEntry(path='Model', component='', field='count')"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Invalid replace entry: ReplaceChildEntry(childName='', prefab='Board')"));
}

}  // namespace
