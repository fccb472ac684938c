// The data center's settings (and what they switch on the sound player and the haptics), its nitro
// charges, the race state with the player-data pushes that stop and release the racers, and the
// pause panel's three buttons.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/vibrate_controller.h"
#include "game/presentation/visibility/object_visibility_handler.h"
#include "game/race/level_config_so.h"
#include "game/race/pause_ui_controller.h"
#include "game/race/runtime_level_loader.h"
#include "tests/game/race/race_data_center_fixture.h"
#include "tests/support/named_members.h"

namespace skate::testing {
namespace {

using Lines = std::vector<std::string>;

class RaceSettingsTest : public RaceDataCenterTest {
 protected:
  // A loaded data center (one board, one character) with the authored sound player and the haptics
  // set, its start-up frames run and the trace and log emptied.
  RaceDataCenter& Loaded() {
    // Each call adds one more board and character to the fixture's lists, so a test that calls
    // this more than once has to empty them in between.
    AddBoard("Street");
    AddCharactor("Kai");
    auto* sounds = world().assets().Load<engine::Template>("audio/AudioManager.json");
    audio = world().Instantiate(*sounds).GetComponent<AudioManager>();
    vib = Make("VibrateController").AddComponent<VibrateController>();
    // The callback sets both references while the data center is being set up, before the frames
    // below are run.
    RaceDataCenter& dc = Center([&](RaceDataCenter& d) {
      d.audioManager = audio;
      d.vib = vib;
    });
    world().Run(0.1f);  // past the load, the start-up frame and the sound player's first silent 0.05 s
    trace.Clear();
    log.Clear();
    return dc;
  }
  // The trace since the last look.
  Lines Take() {
    // Copies the lines before clearing, so each call returns only the events since the previous
    // one. A second call in a row gives an empty list.
    Lines out = trace.lines();
    trace.Clear();
    return out;
  }

  AudioManager* audio = nullptr;
  VibrateController* vib = nullptr;
};

// Mixes the toggles with the explicit setters: the first half takes all three settings from on to
// off, the second half back on, each by the other kind of call.
TEST_F(RaceSettingsTest, EachSwitchSetsOrInvertsItsSettingAndAnnouncesIt) {
  RaceDataCenter& dc = Loaded();
  dc.toggleMusic();
  dc.onOffSound(false);
  dc.toggleHaptic();
  EXPECT_FALSE(dc.isMusic || dc.isSound || dc.isHaptic);
  EXPECT_FALSE(audio->IsSFXEnabled());
  EXPECT_FALSE(vib->enableVibration);
  // The order follows the three calls above, and each event carries the new value, not the old
  // one.
  EXPECT_EQ(Take(),
            (Lines{"onToggleMusicChanged(False)", "onToggleSoundChanged(False)", "onToggleHapticChanged(False)"}));

  dc.onOffMusic(true);
  EXPECT_TRUE(log.Has("isMusic_True"));
  dc.onOffHaptic(true);
  EXPECT_TRUE(vib->enableVibration);
  dc.toggleSound();
  EXPECT_TRUE(audio->IsSFXEnabled());
  dc.onOnOffMusicChanged();  // announces the setting as it stands
  EXPECT_EQ(Take(), (Lines{"onToggleMusicChanged(True)", "onToggleHapticChanged(True)", "onToggleSoundChanged(True)",
                           "onToggleMusicChanged(True)"}));
  EXPECT_TRUE(audio->IsMusicEnabled()) << "the data center itself does not touch the music";
}

// Toggling twice comes back to the old setting, and each toggle reached the sound player: the
// first stopped what was playing.
TEST_F(RaceSettingsTest, ToggleSoundTwiceSwitchesTheSoundEffectsOffAndOnAgain) {
  RaceDataCenter& dc = Loaded();
  audio->PlayCoin();
  // Fatal, because the check that the sound has stopped would mean nothing if it had never
  // started.
  ASSERT_TRUE(audio->IsPlaying("Coin"));
  dc.toggleSound();
  EXPECT_FALSE(audio->IsPlaying("Coin"));
  EXPECT_FALSE(audio->IsSFXEnabled());
  dc.toggleSound();
  EXPECT_TRUE(dc.isSound);
  EXPECT_TRUE(audio->IsSFXEnabled());
  // Of picks out the lines of one event by its name, so other events in between would not disturb
  // the comparison.
  EXPECT_EQ(trace.Of("onToggleSoundChanged"), (Lines{"onToggleSoundChanged(False)", "onToggleSoundChanged(True)"}));
}

// The music announcement joined to the sound player's music switch, as the game scene joins them:
// switched off the playing track stops, and switched on again it plays once more.
TEST_F(RaceSettingsTest, TheMusicAnnouncementDrivesTheMusicSwitch) {
  RaceDataCenter& dc = Loaded();
  // Connects by method name, with the event's Boolean as the argument. Without this listener the
  // music goes on playing, since the data center only announces the setting.
  dc.onToggleMusicChanged.AddPersistentListener(audio, "SetMusicEnabled");
  audio->PlayRacebg();
  audio->PlayCoin();
  dc.onOffMusic(false);
  EXPECT_FALSE(audio->IsPlaying("race_bg"));
  EXPECT_TRUE(audio->IsPlaying("Coin")) << "sound effects go on";
  audio->PlayGaragebg();  // asked for while the music is off: held back
  EXPECT_FALSE(audio->IsPlaying("garage_bg"));
  // Lets time pass while the music is off, so the tracks have to come back after a real pause and
  // not within the same frame.
  world().Run(0.1f);
  dc.toggleMusic();
  EXPECT_TRUE(audio->IsMusicEnabled());
  EXPECT_TRUE(audio->IsPlaying("race_bg"));
  // The track asked for during the silence was kept, so it starts along with the one that had been
  // stopped.
  EXPECT_TRUE(audio->IsPlaying("garage_bg"));
  // A listener whose method could not be found or called might log an error, so the count is
  // checked and the lines are printed on failure.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

// One row of the table: the state to set up, the member function to call, and the counters, flag
// and events expected afterwards.
struct NitroCase {
  const char* what;
  bool inRace;
  int charges;
  void (RaceDataCenter::*op)();
  int chargesAfter;
  int usedInLevel;
  bool booster;
  Lines events;
};

TEST_F(RaceSettingsTest, NitroChargesAndTheirEventsInOrder) {
  RaceDataCenter& dc = Loaded();
  // Two rules stand out. A use lowers the count anywhere but is counted for the level only during
  // a race, and reaching 0 adds onNitroCountZero as the last event. addOneNitro also sets the
  // booster flag, while AddNitro adds two (1 becomes 3) and leaves it alone. Watching an ad only
  // announces and adds no charge itself.
  const NitroCase cases[] = {
      {"the last charge in a race", true, 1, &RaceDataCenter::useNitro, 0, 1, false,
       {"onUseNitro()", "onNitroDataChanged(nitro(0, 0), False)", "onNitroCountZero()"}},
      {"one of two in a race", true, 2, &RaceDataCenter::useNitro, 1, 1, false,
       {"onUseNitro()", "onNitroDataChanged(nitro(1, 0), False)"}},
      {"the last charge outside a race", false, 1, &RaceDataCenter::useNitro, 0, 0, false,
       {"onUseNitro()", "onNitroDataChanged(nitro(0, 0), False)", "onNitroCountZero()"}},
      {"no charge", true, 0, &RaceDataCenter::useNitro, 0, 0, false, {}},
      {"one added at 0", false, 0, &RaceDataCenter::addOneNitro, 1, 0, true,
       {"onNitroDataChanged(nitro(1, 0), False)"}},
      {"two added at 1", false, 1, &RaceDataCenter::AddNitro, 3, 0, false, {"onNitroDataChanged(nitro(3, 0), False)"}},
      {"an ad watched", false, 1, &RaceDataCenter::watchAdsToGetNitro, 1, 0, false, {"onWatchAdsToGetNitroDone()"}},
      {"the ad offer with charges", false, 2, &RaceDataCenter::checkNeedToHideNitroWatchAds, 2, 0, false,
       {"needToHideNitroWatchAds()"}},
      {"the ad offer without", false, 0, &RaceDataCenter::checkNeedToHideNitroWatchAds, 0, 0, false, {}},
  };
  for (const NitroCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The race is started before the charges are set and the trace is cleared, so its events do
    // not count as those of the operation.
    if (c.inRace) dc.startGame();
    dc.nitro_count = c.charges;
    dc.isUnlockedBooster = false;
    log.Clear();
    trace.Clear();
    (dc.*c.op)();
    EXPECT_EQ(Take(), c.events);
    EXPECT_EQ(dc.nitro_count, c.chargesAfter);
    EXPECT_EQ(dc.nitroUsedInLevel, c.usedInLevel);
    EXPECT_EQ(dc.isUnlockedBooster, c.booster);
    // The line must appear exactly when the use was counted, so its absence is checked too, as for
    // the charge used outside a race.
    EXPECT_EQ(log.Has("[Nitro] Used in level: 1"), c.usedInLevel == 1);
    // Ends the race so that the next row begins outside one. A start during a running race does
    // nothing, so a race left open would spoil the rows with inRace set to false.
    dc.finishGame();
    dc.nitroUsedInLevel = 0;
  }
}

TEST_F(RaceSettingsTest, ChargesStopAtTheIntLimit) {
  RaceDataCenter& dc = Loaded();
  // One below the limit: adding two must stop at the maximum and not overflow, which is undefined
  // for a signed int. The single charge added next starts from the maximum and must leave it
  // there.
  dc.nitro_count = std::numeric_limits<int>::max() - 1;
  dc.AddNitro();
  dc.addOneNitro();
  EXPECT_EQ(dc.nitro_count, std::numeric_limits<int>::max());
}

// The three race flags expected after the operation, in the order in which the rows list them.
struct Flags {
  bool start, finish, pause;
};

struct RaceCase {
  const char* what;
  std::vector<void (RaceDataCenter::*)()> before;  // run first, their events not checked
  void (RaceDataCenter::*op)();
  Flags after;
  Lines events;
};

// Runs each row on a freshly loaded data center and compares the flags and the exact order of
// events. The player-data push comes first, before the event that names the change.
TEST_F(RaceSettingsTest, TheRaceStateAndThePlayerDataPushes) {
  using C = RaceDataCenter;
  // A push tells the racers to stop unless a race is started and not paused. So resuming before
  // any race still sends pause=True, and so does starting while paused, although isStart becomes
  // true.
  const std::string stopped = "onPlayerDataChanged(player(pause=True), False)";
  const std::string released = "onPlayerDataChanged(player(pause=False), False)";
  const std::string levelStart = "onAnalytics_LevelStart(1, 0, 0)";
  // A finish leaves the pause flag as it was, so finishing a paused race ends with both set. No
  // row here finishes a running race, which would also report a win. A second start is ignored and
  // sends nothing.
  const RaceCase cases[] = {
      {"start", {}, &C::startGame, {true, false, false}, {released, "onGameStart()", levelStart}},
      {"start during a race", {&C::startGame}, &C::startGame, {true, false, false}, {}},
      {"start while paused", {&C::Pause}, &C::startGame, {true, false, true}, {stopped, "onGameStart()", levelStart}},
      {"pause in a race", {&C::startGame}, &C::Pause, {true, false, true}, {stopped, "onGamePause()"}},
      {"resume in a race", {&C::startGame, &C::Pause}, &C::UnPause, {true, false, false},
       {released, "onGameUnPause()"}},
      {"resume before any race", {}, &C::UnPause, {false, true, false}, {stopped, "onGameUnPause()"}},
      {"pause before any race", {}, &C::Pause, {false, true, true}, {stopped, "onGamePause()"}},
      {"finish a paused race", {&C::startGame, &C::Pause}, &C::finishGame, {false, true, true},
       {stopped, "onGameFinish()"}},
      {"finish with no race", {}, &C::finishGame, {false, true, false}, {stopped, "onGameFinish()"}},
      {"resume after a paused finish", {&C::startGame, &C::Pause, &C::finishGame}, &C::UnPause, {false, true, false},
       {stopped, "onGameUnPause()"}},
  };
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Restart and the two cleared lists come before Loaded, which adds Street and Kai again.
    // Otherwise boards and characters would pile up from row to row, along with the flags left by
    // the last one.
    Restart();
    boards.clear();
    charactors.clear();
    RaceDataCenter& dc = Loaded();
    for (auto op : c.before) (dc.*op)();
    // Drops the events of the preparing calls, so that only those of the operation are compared.
    trace.Clear();
    (dc.*c.op)();
    EXPECT_EQ(dc.isStart, c.after.start);
    EXPECT_EQ(dc.isFinish, c.after.finish);
    EXPECT_EQ(dc.isPause, c.after.pause);
    EXPECT_EQ(Take(), c.events);
  }
}

TEST_F(RaceSettingsTest, AStartResetsTheRaceCountersAndARunningFinishIsReportedAsWon) {
  // All counters are given values that differ from what a start sets, so each check below proves a
  // reset and not just an untouched default.
  RaceDataCenter& dc = Loaded();
  dc.coin = 40;
  dc.current_lvl = 2;
  dc.levelDisplayOrigin = 7;
  dc.nitroUsedInLevel = dc.rewardCountInLevel = 5;
  dc.nextMilestone = 60;
  dc.lastCheckedProgress = 55;
  dc.current_level_process = 0.5f;
  dc.startGame();
  // The displayed level is current_lvl plus one, so 2 is shown as 3, while the origin is logged as
  // it stands.
  EXPECT_TRUE(log.Has("[Analytics] Level Start - Display: 3, Origin: 7, Gold: 40"));
  // No frame has run since the start, so the stored time must equal the current time exactly.
  EXPECT_EQ(dc.levelStartTime, engine::Time::time());
  EXPECT_EQ(dc.nitroUsedInLevel + dc.rewardCountInLevel + dc.lastCheckedProgress, 0);
  // The milestone does not go back to 0 like the other counters but to 20.
  EXPECT_EQ(dc.nextMilestone, 20);
  EXPECT_EQ(dc.current_level_process, 0);

  dc.nitro_count = 1;
  // Used during the race, so it counts for the level and gives the "Booster Used: 1" in the win
  // line.
  dc.useNitro();
  // These two seconds are the whole race and become "Time: 2s", measured from levelStartTime.
  world().Run(2.0f);
  trace.Clear();
  dc.finishGame();
  // The start had set the progress to 0. Finishing a race that is running and not paused sets it
  // to 1 and reports the win.
  EXPECT_EQ(dc.current_level_process, 1);
  ASSERT_EQ(trace.Of("onAnalytics_LevelWin").size(), 1u);
  // The finish event must come after the win report, so listeners to it run when the win has
  // already been announced.
  EXPECT_EQ(trace.lines().back(), "onGameFinish()");
  EXPECT_TRUE(log.Has("[Analytics] Level Win - Display: 3, Origin: 7, Time: 2s, Rewards: 0, Booster Used: 1, Gold: 40"))
      << ::testing::PrintToString(log.Texts());
}

class PausePanelTest : public RaceSettingsTest {
 protected:
  void SetUp() override {
    RaceSettingsTest::SetUp();
    dc = &Loaded();
    panelView = &Make("PausePanel");
    // Hidden from the start, so that a visible panel in a test can only come from show_pause_ui.
    panelView->SetActive(false);
    // The handler sits on an object other than the view it switches, so hiding the view does not
    // deactivate the handler or the pause controller beside it.
    auto* handler = Make("PauseUI").AddComponent<ObjectVisibilityHandler>();
    handler->targetObject = panelView;
    auto level = std::make_unique<LevelConfigSO>();
    level->setName("Level_1");
    auto* loader = Make("Level").AddComponent<RuntimeLevelLoader>();
    // Keeps the loader from loading in its first frame, so that loads counts only what a replay
    // asks for.
    loader->loadOnStart = false;
    // Keep takes over the ownership and returns a pointer to a more general type, hence the cast.
    // The config stays with the world's assets after the unique_ptr has been moved from.
    loader->levelConfig = static_cast<LevelConfigSO*>(world().assets().Keep(std::move(level)));
    loader->onLevelOnStart += [this] { ++loads; };
    panel = handler->sceneObject().AddComponent<pause_ui_controller>();
    panel->handler = handler;
    panel->dataCenter = dc;
    panel->runtimeLevelLoader = loader;
    // The controller's three references are set before this first frame, so its start-up finds
    // them in place.
    Frames(1);
    trace.Clear();
  }

  RaceDataCenter* dc = nullptr;
  engine::SceneObject* panelView = nullptr;
  pause_ui_controller* panel = nullptr;
  int loads = 0;
};

TEST_F(PausePanelTest, PauseShowsThePanelAndPlayHidesItAgain) {
  dc->startGame();
  // Drops the events of the start, so the final comparison holds only the pause and the resume.
  trace.Clear();
  panel->show_pause_ui();
  EXPECT_TRUE(dc->isPause);
  EXPECT_TRUE(panelView->activeSelf());
  panel->play();
  EXPECT_FALSE(dc->isPause);
  EXPECT_FALSE(panelView->activeSelf());
  // Each button sends a push first and its event second. The race is still on, so play releases
  // the racers with pause=False.
  EXPECT_EQ(Take(), (Lines{"onPlayerDataChanged(player(pause=True), False)", "onGamePause()",
                           "onPlayerDataChanged(player(pause=False), False)", "onGameUnPause()"}));
}

// Mended: the abandoned race is finished while still paused, so it is not reported as won.
TEST_F(PausePanelTest, ReplayMidRaceReloadsTheLevelWithoutAWin) {
  dc->startGame();
  world().Run(1.0f);
  panel->show_pause_ui();
  trace.Clear();
  panel->replay();
  EXPECT_FALSE(panelView->activeSelf());
  // Checked before Take below, which empties the trace and would make this pass whatever had
  // happened.
  EXPECT_TRUE(trace.Of("onAnalytics_LevelWin").empty());
  EXPECT_FALSE(log.Contains("Level Win"));
  EXPECT_TRUE(dc->isFinish);
  EXPECT_FALSE(dc->isStart || dc->isPause);
  // The finish comes first, while the race is still paused, and the resume second. The other order
  // would finish a running race and report a win. The second push still says pause=True, because
  // no race is running any more.
  EXPECT_EQ(Take(), (Lines{"onPlayerDataChanged(player(pause=True), False)", "onGameFinish()",
                           "onPlayerDataChanged(player(pause=True), False)", "onGameUnPause()"}));
  // Exactly one load: the loader did not load by itself, and the replay asks for it once.
  EXPECT_EQ(loads, 1);
  // The reloaded level starts a fresh race.
  dc->startGame();
  // The replay leaves the data center ready for another start. Had isStart remained set, this
  // start would have been ignored.
  EXPECT_TRUE(dc->isStart);
}

// The switches, charges and race-state operations the scene and the node adapters reach by name.
TEST(RaceStateMembers, AreReachableByName) {
  using K = MemberKind;
  // These names are used as plain strings elsewhere, as in the AddPersistentListener call above,
  // so the C++ compiler would not notice a renamed member. Events held as fields are listed as
  // Field, with no parameter types.
  const NamedMember members[] = {
      {"RaceDataCenter", K::Method, "toggleMusic", ""},
      {"RaceDataCenter", K::Method, "toggleSound", ""},
      {"RaceDataCenter", K::Method, "toggleHaptic", ""},
      {"RaceDataCenter", K::Method, "onOffMusic", "Boolean"},
      {"RaceDataCenter", K::Method, "onOffSound", "Boolean"},
      {"RaceDataCenter", K::Method, "onOffHaptic", "Boolean"},
      {"RaceDataCenter", K::Method, "onOnOffMusicChanged", ""},
      {"RaceDataCenter", K::Method, "addOneNitro", ""},
      {"RaceDataCenter", K::Method, "AddNitro", ""},
      {"RaceDataCenter", K::Method, "useNitro", ""},
      {"RaceDataCenter", K::Method, "watchAdsToGetNitro", ""},
      {"RaceDataCenter", K::Method, "checkNeedToHideNitroWatchAds", ""},
      {"RaceDataCenter", K::Method, "OnNitroDataChanged", ""},
      {"RaceDataCenter", K::Method, "startGame", ""},
      {"RaceDataCenter", K::Method, "Pause", ""},
      {"RaceDataCenter", K::Method, "UnPause", ""},
      {"RaceDataCenter", K::Field, "onToggleMusicChanged", ""},
      {"RaceDataCenter", K::Field, "onUseNitro", ""},
      {"pause_ui_controller", K::Method, "show_pause_ui", ""},
      {"pause_ui_controller", K::Method, "play", ""},
      {"pause_ui_controller", K::Method, "replay", ""},
      {"pause_ui_controller", K::Field, "handler", ""},
      {"pause_ui_controller", K::Field, "dataCenter", ""},
      {"pause_ui_controller", K::Field, "runtimeLevelLoader", ""},
  };
  for (const NamedMember& m : members) ExpectReachableByName(m);
}

}  // namespace
}  // namespace skate::testing
