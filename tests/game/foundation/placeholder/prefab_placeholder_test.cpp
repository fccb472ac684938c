// The template-object placeholder: replacement at its first frame or after a delay, keeping the
// replaced object's placement, its two events, re-spawning and its refusals.

#include "game/foundation/placeholder/prefab_placeholder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;

// Track (moved, turned, scaled) / [Start, Slot, Finish]; the placeholder sits on Slot.
class PrefabPlaceholderTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    crate = &world().CreateTemplate("Crate");
    // The child marks a copy of the template, since the slot itself has no Lid.
    world().CreateObject("Lid", &crate->root());
    crate->root().transform().setLocalScale(Vec3(9));  // the instance takes the slot's scale instead

    track = &Make("Track");
    // The parent is moved, turned and scaled, so a replacement that wrote the slot's world values
    // as local ones would land somewhere else.
    track->transform().setPosition(Vec3(10, 0, 0));
    track->transform().setRotation(engine::math::Euler(0, 90, 0));
    track->transform().setLocalScale(Vec3(2));
    // Creation order fixes the sibling order: the slot gets index 1, and a replacement merely
    // appended after Finish would be noticed.
    Make("Start", track);
    slot = &Make("Slot", track);
    slot->SetActive(false);  // configured as a scene would be, before it runs
    slot->transform().setLocalPosition(Vec3(1, 2, 3));
    slot->transform().setLocalRotation(engine::math::Euler(30, 0, 0));
    slot->transform().setLocalScale(Vec3(0.5f, 1, 1.5f));
    Make("Finish", track);
    placeholder = slot->AddComponent<PrefabPlaceholder>();
    placeholder->prefabReference = crate;
    // Both listeners write to the same list, which pins their order: the success event with the
    // instance comes before the plain one.
    placeholder->onReplaceSuccess.AddListener([this](SceneObject* instance) {
      events.push_back("success:" + instance->name());
      // Read while the event runs, this tells whether the old object still exists at that moment,
      // although it is gone once the frame is over.
      slotAliveDuringEvents = slotRef != nullptr;
    });
    placeholder->onReplaced.AddListener([this] { events.push_back("replaced"); });
    // A Ref compares equal to null once its object is destroyed, whereas the raw slot pointer
    // would dangle.
    slotRef = slot;
    // The world placement is captured now because the slot no longer exists when an instance is
    // compared with it.
    slotWorldPosition = slot->transform().position();
    slotWorldRotation = slot->transform().rotation();
  }

  std::vector<std::string> ChildNames(const SceneObject& o) const {
    std::vector<std::string> names;
    for (const auto& c : o.children()) names.push_back(c->name());
    return names;
  }

  // Position and rotation are compared in world space with a tolerance, since they pass through
  // the turned and scaled parent. The local scale must match exactly, so the template's own scale
  // of 9 may not show through.
  void ExpectSlotPlacement(SceneObject& instance) const {
    EXPECT_EQ(instance.parent(), track);
    EXPECT_EQ(instance.siblingIndex(), 1);
    EXPECT_LT(engine::math::Distance(instance.transform().position(), slotWorldPosition), 1e-4f);
    EXPECT_LT(engine::math::Angle(instance.transform().rotation(), slotWorldRotation), 1e-2f);
    EXPECT_EQ(instance.transform().localScale(), Vec3(0.5f, 1, 1.5f));
    EXPECT_TRUE(instance.activeSelf());
  }

  engine::Template* crate = nullptr;
  SceneObject* track = nullptr;
  SceneObject* slot = nullptr;
  engine::Ref<SceneObject> slotRef;
  PrefabPlaceholder* placeholder = nullptr;
  Vec3 slotWorldPosition{0};
  engine::Quat slotWorldRotation{1, 0, 0, 0};
  std::vector<std::string> events;
  bool slotAliveDuringEvents = false;
};

TEST_F(PrefabPlaceholderTest, ReplacesItselfAtItsFirstFrameKeepingThePlacement) {
  slot->SetActive(true);
  EXPECT_TRUE(events.empty());  // nothing before the first frame
  Frames(1);

  ASSERT_EQ(track->childCount(), 3);
  SceneObject& instance = *track->child(1);
  // The template's child proves that this is a copy of Crate, even though it carries the slot's
  // name in the list below.
  EXPECT_NE(instance.FindChild("Lid"), nullptr);
  EXPECT_EQ(ChildNames(*track), (std::vector<std::string>{"Start", "Slot", "Finish"}));
  ExpectSlotPlacement(instance);
  EXPECT_EQ(slotRef, nullptr);  // the placeholder went with its object
  EXPECT_EQ(events, (std::vector<std::string>{"success:Slot", "replaced"}));
  EXPECT_TRUE(slotAliveDuringEvents);
  EXPECT_TRUE(log.Has(LogLevel::Info, "✅ Runtime replaced 'Slot' with prefab 'Crate'"));
}

TEST_F(PrefabPlaceholderTest, ADelayedReplacementWaitsItsScaledSeconds) {
  // Set while the slot is still inactive, so the delay is already in force at the first frame.
  placeholder->replaceDelay = 1.5f;
  slot->SetActive(true);
  Frames(85);  // about 1.42 s
  EXPECT_NE(slotRef, nullptr);
  EXPECT_TRUE(events.empty());
  // That makes 95 frames, about 1.58 s at 60 frames a second, which is past the 1.5 s delay.
  Frames(10);
  ASSERT_EQ(slotRef, nullptr);
  ExpectSlotPlacement(*track->child(1));
  EXPECT_EQ(events, (std::vector<std::string>{"success:Slot", "replaced"}));
}

TEST_F(PrefabPlaceholderTest, ADestroyedPlaceholderNeverReplaces) {
  placeholder->replaceDelay = 1.5f;
  slot->SetActive(true);
  // About 0.5 s, so the replacement is still pending when the slot is destroyed; the 120 frames
  // after that are 2 s and run well past the moment it was due.
  Frames(30);
  world().Destroy(slot);
  Frames(120);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ChildNames(*track), (std::vector<std::string>{"Start", "Finish"}));
}

TEST_F(PrefabPlaceholderTest, ATargetCanBeRespawnedWhenAllowed) {
  SceneObject& holder = Make("Holder");
  // Inactive while its fields are filled, since the automatic replacement happens at the first
  // frame after activation.
  holder.SetActive(false);
  auto* spawner = holder.AddComponent<PrefabPlaceholder>();
  spawner->prefabReference = crate;
  // The slot stays inactive in this test, so its own placeholder does not compete for the same
  // object.
  spawner->replaceTarget = slot;
  spawner->allowMultipleReplace = true;
  std::vector<SceneObject*> raised;
  spawner->onReplaceSuccess.AddListener([&](SceneObject* s) { raised.push_back(s); });
  holder.SetActive(true);
  Frames(1);

  SceneObject* first = spawner->SpawnedInstance();
  ASSERT_NE(first, nullptr);
  // The target moves on to the new instance, which gives the next Replace something to replace.
  EXPECT_EQ(spawner->replaceTarget.get(), first);
  EXPECT_NE(holder.GetComponent<PrefabPlaceholder>(), nullptr);  // the holder stays
  EXPECT_TRUE(log.Has("✅ Runtime replaced target 'Slot' with prefab 'Crate'  (triggered by 'Holder')"));

  // Taken before the second Replace, because that call destroys the first instance and leaves the
  // raw pointer dangling.
  engine::Ref<SceneObject> firstRef(first);
  SceneObject* second = spawner->Replace();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(firstRef, nullptr);
  EXPECT_EQ(spawner->replaceTarget.get(), second);
  EXPECT_EQ(track->child(1), second);
  EXPECT_EQ(second->name(), "Slot");
  // Only addresses are compared; the first instance is already destroyed and must not be
  // dereferenced.
  EXPECT_EQ(raised, (std::vector<SceneObject*>{first, second}));
  EXPECT_TRUE(log.Has("✅ Runtime replaced target 'Slot' with prefab 'Crate' (re-spawned) (triggered by 'Holder')"));
}

TEST_F(PrefabPlaceholderTest, ASecondReplaceWithoutPermissionReturnsTheFirstInstance) {
  SceneObject& holder = Make("Holder");
  auto* spawner = holder.AddComponent<PrefabPlaceholder>();
  // Switched off before any frame runs, so both replacements come from the explicit calls below.
  spawner->autoReplaceAtRuntime = false;
  spawner->prefabReference = crate;
  spawner->replaceTarget = slot;
  slot->SetActive(true);  // its own placeholder replaces it at the first frame... so it is not automatic here
  placeholder->autoReplaceAtRuntime = false;
  Frames(1);

  SceneObject* first = spawner->Replace();
  ASSERT_NE(first, nullptr);
  // The refused call hands back the existing instance rather than null, so a caller can go on
  // using the result.
  EXPECT_EQ(spawner->Replace(), first);
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "⚠️ [Holder] Already replaced! Enable 'Allow Multiple Replace' or use SpawnedInstance to get "
                      "reference."));
  // Start, the first instance and Finish: the refused call added no further copy.
  EXPECT_EQ(track->childCount(), 3);
}

TEST_F(PrefabPlaceholderTest, AMissingTemplateWarnsAndRaisesNothing) {
  placeholder->prefabReference = nullptr;
  slot->SetActive(true);
  Frames(1);
  EXPECT_TRUE(events.empty());
  // A refused replacement leaves the slot where it was instead of removing it with nothing in its
  // place.
  EXPECT_NE(slotRef, nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ [Slot] Cannot replace: prefabReference is null!"));
}

TEST_F(PrefabPlaceholderTest, ReplaceVoidWaitsForTheEndOfTheFrame) {
  placeholder->autoReplaceAtRuntime = false;
  slot->SetActive(true);
  Frames(1);
  // The call only requests the replacement: the list is still empty straight after it and filled
  // once the next frame has run.
  placeholder->ReplaceVoid();
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"success:Slot", "replaced"}));

  // A placeholder inside a template does not run.
  engine::Template& authored = world().CreateTemplate("Authored");
  authored.root().AddComponent<PrefabPlaceholder>()->ReplaceVoid();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "⚠️ [Authored] ReplaceVoid only works in Play mode!"));
}

}  // namespace
