// The character unlock screens: the meter's eased animation toward the share of clears made, its
// drawing (fill, scan line, percent with halves to the even neighbour, the last-clear offer, full or
// not), show and Done, and the unlock dialog's model stage and ad request.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/presentation/charactor.h"
#include "game/presentation/child_prefab_replacer.h"
#include "game/presentation/unlock_charactor_ui_controller.h"
#include "game/presentation/unlock_dialog_controller.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "tests/game/presentation/presentation_test.h"
#include "tests/support/named_members.h"

namespace presentation_test {
namespace {

using engine::LogLevel;
using skate::Charactor;
using skate::UnlockCharactorUIController;
using skate::UnlockDialogController;

// Drives the unlock meter and its dialog frame by frame and compares what they draw, log and
// raise. A test makes a character with a number of clears left, hands it to the meter together
// with its index, calls show and then startAnim, and steps frames until start_anim drops. The
// meter keeps last_progress between runs, so the order of show and startAnim, and whether the
// index changed, decide where the next animation begins. The dialog tests reuse the same meter as
// the source of the character and index, and the last suite looks members up by name.
constexpr float kMaskHeight = 240;  // the portrait mask's rectangle

// Wires a complete meter while its object is inactive and activates it last, so the component
// starts with its parts and listeners present. The listeners write to ends and animEnds, which the
// tests read afterwards.
class UnlockMeterTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    engine::SceneObject& o = Make("UnlockMeter");
    o.SetActive(false);
    meter = o.AddComponent<UnlockCharactorUIController>();
    meter->bg = Make("Portrait", &o).AddComponent<engine::Image>();
    engine::SceneObject& mask = Make("Mask", &o);
    // The scan line travels over this height: a progress of 0.25 puts it at 0.25 * 240 = 60.
    engine::RectTransform::Of(mask).setSizeDelta(Vec2(200, kMaskHeight));
    meter->value = mask.AddComponent<engine::Image>();
    meter->txt = Make("Percent", &o).AddComponent<engine::Text>();
    meter->scan = Make("Scan", &o).AddComponent<engine::Image>();
    meter->scan_zone = Make("ScanZone", &o).AddComponent<engine::Image>();
    meter->scan_wrapper = &Make("ScanLine", &o);
    // Non-zero x and z let the tests show that the animation changes y alone.
    meter->scan_wrapper->transform().setLocalPosition(Vec3(7, 0, 3));
    meter->tick = &Make("Tick", &o);
    meter->lastObj = &Make("LastClear", &o);
    meter->last_text = Make("LastClearText", meter->lastObj.get()).AddComponent<engine::Text>();
    // Both outcomes go into one list, so a wrong, repeated or additional event shows up in a
    // single comparison.
    meter->unlockFull.AddListener([this] { ends.push_back("full"); });
    meter->unlockNotFull.AddListener([this] { ends.push_back("not full"); });
    meter->onAnimEnd.AddListener([this] { ++animEnds; });
    o.SetActive(true);
  }
  // The first number is what is still to do, not what is done: Character(3, 4) has made one clear
  // of four, a share of 0.25. The world's assets take ownership, so the reference stays usable
  // after the unique_ptr is gone.
  Charactor& Character(int clearsLeft, int clears) {
    auto c = std::make_unique<Charactor>();
    c->setName("Zoe");
    c->clear_count = clearsLeft;
    c->max_clear_count = clears;
    return static_cast<Charactor&>(*world().assets().Keep(std::move(c)));
  }
  engine::Sprite* Sprite(const std::string& name) {
    auto s = std::make_unique<engine::Sprite>();
    s->setName(name);
    return static_cast<engine::Sprite*>(world().assets().Keep(std::move(s)));
  }
  // Hands the character over as the ranking board does, shows the meter and animates it to its end.
  void Count(Charactor& c, int index = 3) {
    // The character and its index belong together and must both be set before show, which fails
    // when either is missing.
    meter->current_need_to_unlock_charactor = &c;
    meter->current_need_to_unlock_charactor_index = index;
    meter->show();
    meter->startAnim();
    frames = 0;
    // The cap turns an animation that never finishes into a failed expectation instead of a
    // hanging test.
    while (meter->start_anim && frames < 1000) {
      Frame();
      ++frames;
      seen.push_back(meter->last_progress);
    }
  }

  UnlockCharactorUIController* meter = nullptr;
  std::vector<std::string> ends;
  // Holds last_progress after each animated frame. Count appends without clearing, so a test that
  // counts twice has to empty it in between.
  std::vector<float> seen;
  int animEnds = 0;
  int frames = 0;
};

// One row of inputs and the drawing expected at the end of the animation. lastText is compared
// just for rows with lastOffer set.
struct MeterCase {
  int clearsLeft;
  int clears;
  float progress;
  const char* percent;
  bool lastOffer;
  const char* lastText;
  const char* end;
};

class UnlockMeterEnds : public UnlockMeterTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(UnlockMeterEnds, AtTheShareOfClearsMade) {
  const MeterCase& m = GetParam();
  Count(Character(m.clearsLeft, m.clears));
  EXPECT_FALSE(meter->start_anim);
  EXPECT_EQ(animEnds, 1);
  EXPECT_FLOAT_EQ(meter->last_progress, m.progress);
  EXPECT_EQ(meter->txt->text(), m.percent);
  // The mask covers the part still to earn, so its fill shrinks as progress grows: 0.25 done
  // leaves 0.75 filled.
  EXPECT_FLOAT_EQ(meter->value->fillAmount(), 1 - m.progress);
  EXPECT_FLOAT_EQ(meter->scan_zone->fillAmount(), 1 - m.progress);
  ExpectVec(meter->scan_wrapper->transform().localPosition(), Vec3(7, m.progress * kMaskHeight, 3));
  // The offer appears with exactly one clear left, and its text is the share that clear is worth:
  // 1 of 4 gives 25%, 1 of 8 gives 12.5, drawn as 12%.
  EXPECT_EQ(meter->lastObj->activeSelf(), m.lastOffer);
  if (m.lastOffer) {
    EXPECT_EQ(meter->last_text->text(), m.lastText);
  }
  EXPECT_EQ(ends, std::vector<std::string>{m.end});
  EXPECT_EQ(meter->scan->sceneObject().activeSelf(), std::string(m.end) != "full");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Eighths are exact in binary floating point, so 12.5, 37.5 and 87.5 are true ties and test the
// rounding rule rather than float noise.
INSTANTIATE_TEST_SUITE_P(
    Meter, UnlockMeterEnds,
    ::testing::Values(MeterCase{3, 4, 0.25f, "25%", false, "", "not full"},
                      MeterCase{1, 4, 0.75f, "75%", true, "25%", "not full"},
                      MeterCase{0, 4, 1.0f, "100%", false, "", "full"},
                      MeterCase{7, 8, 0.125f, "12%", false, "", "not full"},   // 12.5 to the even 12
                      MeterCase{5, 8, 0.375f, "38%", false, "", "not full"},   // 37.5 to the even 38
                      MeterCase{1, 8, 0.875f, "88%", true, "12%", "not full"},
                      MeterCase{0, 0, 1.0f, "100%", false, "", "full"}));     // no clears: full at once

TEST_F(UnlockMeterTest, EachFrameClosesATenthOfTheGapAndTheNextClearGoesOnFromThere) {
  Charactor& zoe = Character(3, 4);
  Count(zoe);
  // Guards the indexing below, including size() - 2, against a run that ended too early.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0], 0.025f);
  // The first step is a tenth of 0.25. That leaves 0.225, whose tenth is 0.0225.
  EXPECT_FLOAT_EQ(seen[1], 0.025f + 0.0225f);
  // The last entry is already the exact target, so the one before it is examined. A frame leaves
  // nine tenths of the gap, so a gap ending under 0.01 was under about 0.0111 one frame earlier.
  EXPECT_LT(0.25f - seen[seen.size() - 2], 0.01f * 10 / 9 + 1e-6f) << "stops once the gap is under 0.01";
  EXPECT_EQ(meter->txt->text(), "25%");

  zoe.clear_count = 2;  // the following race
  // Otherwise seen[0] would still be the 0.025 of the first race.
  seen.clear();
  Count(zoe);
  EXPECT_FLOAT_EQ(seen[0], 0.25f + 0.025f) << "the same character keeps what was drawn";
  EXPECT_EQ(meter->txt->text(), "50%");
}

TEST_F(UnlockMeterTest, ACharacterWithoutClearsToCountEndsFullInOneFrame) {
  Count(Character(0, 0));
  EXPECT_EQ(frames, 1);
  // A plain float division of 0 by 0 gives NaN, which would spread into the fill amounts and the
  // scan line's position.
  EXPECT_FALSE(std::isnan(meter->last_progress));
}

TEST_F(UnlockMeterTest, AnotherCharacterStartsFromAnEmptyMeter) {
  Count(Character(1, 4));
  ASSERT_EQ(meter->txt->text(), "75%");
  // Count used index 3, so index 2 makes this a different character to the meter. No startAnim
  // follows, which leaves the reset drawing in view.
  meter->current_need_to_unlock_charactor = &Character(2, 4);
  meter->current_need_to_unlock_charactor_index = 2;
  meter->show();
  EXPECT_EQ(meter->last_index, 2);
  EXPECT_EQ(meter->txt->text(), "0%");
  EXPECT_FLOAT_EQ(meter->value->fillAmount(), 1.0f);
  // The offer raised for the previous character, who had one clear left, is withdrawn as well.
  EXPECT_FALSE(meter->lastObj->activeSelf());
}

TEST_F(UnlockMeterTest, ATargetBelowTheDrawnProgressEndsAtOnceAtTheLowerValue) {
  Count(Character(1, 4));
  // A show with a new index would empty the meter. Skipping it keeps 0.75 drawn against a target
  // of 0.25, a gap of -0.5 that counts as closed.
  meter->current_need_to_unlock_charactor = &Character(3, 4);  // no show in between
  meter->startAnim();
  Frame();
  EXPECT_FALSE(meter->start_anim);
  EXPECT_FLOAT_EQ(meter->last_progress, 0.25f);
}

TEST_F(UnlockMeterTest, NoCharacterInProgressFailsTheShowAndChangesNothingElse) {
  int failed = 0, ok = 0;
  meter->show_failed.AddListener([&failed] { ++failed; });
  meter->show_ok.AddListener([&ok] { ++ok; });
  // -1 means that no character is in progress.
  meter->current_need_to_unlock_charactor_index = -1;
  // A marker text: any redraw by the failed show would overwrite it.
  meter->txt->setText("before");
  meter->show();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(meter->last_index, -1);
  EXPECT_EQ(meter->txt->text(), "before");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Show_EndOfFrame"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Show_EndOfFrame_faild"));

  meter->current_need_to_unlock_charactor_index = 2;  // an index without its character
  meter->show();
  EXPECT_EQ(failed, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "show: character 2 is in progress but none was handed over."));
}

TEST_F(UnlockMeterTest, StartAnimWithTheScanLineHiddenAnimatesNothing) {
  Charactor& c = Character(1, 4);
  meter->current_need_to_unlock_charactor = &c;
  meter->current_need_to_unlock_charactor_index = 1;
  // startAnim checks this object first and returns before it logs or sets start_anim.
  meter->scan_wrapper->SetActive(false);
  meter->startAnim();
  EXPECT_FALSE(meter->start_anim);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "startAnim"));
  meter->show();  // draws the stored progress without animating
  // Gives an animation started by mistake time to move towards 0.75.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(meter->last_progress, 0.0f);
  EXPECT_EQ(meter->txt->text(), "0%");
}

TEST_F(UnlockMeterTest, ShowPutsThePortraitUpAndDoneTicksAnUnlockedCharacter) {
  Charactor& c = Character(0, 3);
  c.charactor_thumbnail = Sprite("Zoe");
  c.charactor_thumbnail_mask = Sprite("ZoeMask");
  meter->current_need_to_unlock_charactor = &c;
  meter->current_need_to_unlock_charactor_index = 3;
  meter->show();
  EXPECT_EQ(meter->bg->sprite(), c.charactor_thumbnail.get());
  EXPECT_EQ(meter->value->sprite(), c.charactor_thumbnail_mask.get());
  EXPECT_TRUE(meter->scan->sceneObject().activeSelf());
  // No clears are left, yet the tick stays hidden: it depends on isUnlocked and on Done being
  // called, not on the clear count.
  EXPECT_FALSE(meter->tick->activeSelf());
  EXPECT_TRUE(meter->txt->sceneObject().activeSelf());
  c.isUnlocked = true;
  meter->Done();
  EXPECT_TRUE(meter->tick->activeSelf());
  EXPECT_FALSE(meter->txt->sceneObject().activeSelf());
}

// Inherits the meter fixture because the dialog takes its character and index from a meter.
class UnlockDialogTest : public UnlockMeterTest {};

TEST_F(UnlockDialogTest, PutsTheMetersCharacterOnTheStageAndAsksForTheAdWithItsIndex) {
  engine::SceneObject& o = Make("UnlockDialog");
  engine::SceneObject& panel = Make("Panel", &o);
  panel.SetActive(false);
  engine::SceneObject& stage = Make("Stage", &o);
  engine::SceneObject& placeholder = Make("Model", &stage);
  auto* dialog = o.AddComponent<UnlockDialogController>();
  dialog->unlockCharactorUIController = meter;
  dialog->objectVisibilityHandler = o.AddComponent<skate::ObjectVisibilityHandler>();
  dialog->objectVisibilityHandler->SetTarget(&panel);
  dialog->childPrefabReplacer = stage.AddComponent<skate::ChildPrefabReplacer>();
  // Sets the child to be replaced through reflection, by the field's registered name.
  dialog->childPrefabReplacer->type()->FindField("targetChild")->set(dialog->childPrefabReplacer.get(),
                                                                     engine::Value(&placeholder));
  Charactor& zoe = Character(1, 4);
  zoe.charactor_prefab = &world().CreateTemplate("Character_Zoe");
  meter->current_need_to_unlock_charactor = &zoe;
  meter->current_need_to_unlock_charactor_index = 3;

  dialog->show();
  EXPECT_TRUE(panel.activeSelf());
  dialog->replaceCharactor();
  Frame();
  ASSERT_EQ(stage.children().size(), 1u);
  EXPECT_EQ(stage.children()[0]->name(), "Model") << "the copy takes the old child's place and name";
  // The copy is named like the placeholder, so the log line is what shows that it came from Zoe's
  // template.
  EXPECT_TRUE(log.Contains("bằng prefab 'Character_Zoe'"));

  std::vector<int> asked;
  dialog->_watchAdToUnlockCharactor.AddListener([&asked](int i) { asked.push_back(i); });
  int declined = 0;
  dialog->nothanks.AddListener([&declined] { ++declined; });
  dialog->watchAdToUnlockCharactor();
  dialog->Nothanks();
  // The dialog passes on the meter's index, 3, and raises each event once per call.
  EXPECT_EQ(asked, std::vector<int>{3});
  EXPECT_EQ(declined, 1);
}

TEST_F(UnlockDialogTest, WithoutItsPartsItWarnsAndDoesNothing) {
  auto* dialog = Make("UnlockDialog").AddComponent<UnlockDialogController>();
  dialog->show();
  dialog->replaceCharactor();
  dialog->watchAdToUnlockCharactor();
  // One warning for each of the three calls, with none of the missing parts dereferenced.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[UnlockDialogController] replaceCharactor: no model stage is set."));
}

using skate::testing::MemberKind;
using skate::testing::NamedMember;

class UnlockScreensReachedByName : public ::testing::TestWithParam<NamedMember> {};

TEST_P(UnlockScreensReachedByName, WithItsParameterTypes) { skate::testing::ExpectReachableByName(GetParam()); }

// Members are listed as strings, so a rename that still compiles fails here. Test names join type
// and member because gtest needs them unique and several rows share a type.
INSTANTIATE_TEST_SUITE_P(
    UnlockScreens, UnlockScreensReachedByName,
    ::testing::Values(NamedMember{"UnlockCharactorUIController", MemberKind::Method, "show", ""},
                      NamedMember{"UnlockCharactorUIController", MemberKind::Method, "Done", ""},
                      NamedMember{"UnlockCharactorUIController", MemberKind::Method, "startAnim", ""},
                      NamedMember{"UnlockCharactorUIController", MemberKind::Field, "unlockFull", ""},
                      NamedMember{"UnlockCharactorUIController", MemberKind::Field, "show_failed", ""},
                      NamedMember{"UnlockDialogController", MemberKind::Method, "replaceCharactor", ""},
                      NamedMember{"UnlockDialogController", MemberKind::Method, "watchAdToUnlockCharactor", ""},
                      NamedMember{"UnlockDialogController", MemberKind::Field, "_watchAdToUnlockCharactor", ""},
                      NamedMember{"unlock_booster_controller", MemberKind::Field, "enabled", ""}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.name; });

}  // namespace
}  // namespace presentation_test
