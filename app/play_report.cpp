/*
 * Turns the state of the running game into lines of text by comparing each frame with what the
 * previous one left in the members. AfterFrame stays quiet until the main scene is active, then
 * looks up the scene's objects and follows the level load, the race and the advertisement, in that
 * order. The level watch fills in the racers and the player that the race watch reads. The race
 * watch appends to results_, whose size tells the main job how many levels are done.
 */
#include "app/play_report.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/scripted/scripted_services.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/demo_race_report.h"
#include "game/race/finish.h"
#include "game/race/race_data_center.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/runtime_level_loader.h"
#include "game/services/max_instances.h"
#include "game/track/spline_trip_processor.h"

namespace skate::app {
namespace {

constexpr const char* kMainScene = "MainGame";
constexpr const char* kPlayerName = "Player";
constexpr const char* kStartGrid = "Racers";  // the level entity holding the racers

std::string Fixed(double v, int decimals) { return DemoRaceReport::Fixed(v, decimals); }

// Progress along the track; 0 without a trip processor. A negative cached value is raised to 0, so
// racers at -0.2 and 0 tie when the leader is picked.
float TrackT(const Racer& r) {
  const SplineTripProcessor* trip = r.trip.get();
  return trip ? std::max(trip->GetCachedNearestT(), 0.0f) : 0.0f;
}

// Gives 0 when the mover or its body is missing, which also keeps the speed test in WatchRace from
// starting a race.
float Speed(const Racer& r) {
  const ZIVOMoveWithAccelerationRB* mover = r.mover.get();
  const engine::Rigidbody* body = mover ? mover->GetComponent<engine::Rigidbody>() : nullptr;
  return body ? engine::math::Magnitude(body->velocity()) : 0.0f;
}

}  // namespace

PlayReport::PlayReport(engine::World& world, Print print) : world_(world), print_(std::move(print)) {}

double PlayReport::now() const { return world_.time().realtimeSinceStartup; }

Racer* PlayReport::player() const { return player_.get(); }

int PlayReport::coins() const { return dataCenter_ ? dataCenter_->coin : 0; }

// The list keeps the bare text and only the printed line gets the time, so the main job can quote
// the last stage as it stands.
void PlayReport::Stage(const std::string& text) {
  stages_.push_back(text);
  print_(fmt::format("[stage {:>7}s] {}", Fixed(now(), 2), text));
}

void PlayReport::AfterFrame() {
  // A negative time means the main scene has not been seen yet; mainGameActive() tests the same
  // sign. The frame that activates it goes on to the watchers below.
  if (mainGameAt_ < 0) {
    if (world_.activeScene().name() != kMainScene) return;
    mainGameAt_ = now();
    Stage("MainGame activated");
  }
  FindSceneParts();
  // Must run before WatchRace: on the frame a load begins it clears the player, so the race watch
  // returns at once instead of reading the racer of the previous level.
  WatchLevel();
  WatchRace();
  WatchAds();
}

void PlayReport::FindSceneParts() {
  // Each part is searched for only while its reference is empty, and again every frame until it
  // turns up.
  if (!dataCenter_) dataCenter_ = world_.FindObjectOfType<RaceDataCenter>();
  if (!loader_) loader_ = world_.FindObjectOfType<RuntimeLevelLoader>();
  if (!rankManager_) rankManager_ = world_.FindObjectOfType<RaceRankManager>();
}

void PlayReport::WatchLevel() {
  RuntimeLevelLoader* loader = loader_.get();
  if (!loader) return;
  const bool loading = loader->isLoading();
  // Acts on the change, not the state: a load lasting 40 frames resets the race flags once.
  // Clearing raceDone_ here is what allows the next race to be noticed.
  if (loading && !wasLoading_) {
    player_ = nullptr;
    racing_ = false;
    rankedAll_ = false;
    raceDone_ = false;
    levelName_ = loader->levelConfig ? loader->levelConfig->name() : std::string("(none)");
  }
  if (!loading && wasLoading_) {
    racers_.clear();
    // Without a grid the list stays empty and the stage line reports 0 racers. Without a racer of
    // the player's name player_ stays empty, and WatchRace does nothing for this level.
    if (engine::SceneObject* grid = RuntimeLevelLoader::FindInstanceByName(loader->AllInstances(), kStartGrid))
      for (Racer* r : grid->GetComponentsInChildren<Racer>()) {
        racers_.emplace_back(r);
        if (r->RacerObjectName() == kPlayerName) player_ = r;
      }
    Stage(fmt::format("{} placed ({} racers, {} coins)", levelName_, racers_.size(), coins()));
  }
  wasLoading_ = loading;
}

void PlayReport::WatchRace() {
  Racer* player = player_.get();
  if (!player) return;
  const ZIVOMoveWithAccelerationRB* mover = player->mover.get();
  // raceDone_ keeps a finished race from starting again while the start flag is still set or the
  // player still rolls. Either sign is enough: the data center's flag, or an unpaused mover faster
  // than 0.5 m/s.
  if (!racing_ && !raceDone_) {
    const bool started = dataCenter_ ? dataCenter_->isStart : false;
    if (started || (mover && !mover->isPause && Speed(*player) > 0.5f)) {
      racing_ = true;
      nitroSeen_ = 0;
      raceStart_ = now();
      nextSecond_ = raceStart_ + 1.0;
      Stage("race started");
    }
  }
  if (!racing_) return;
  // The racers of the grid the rank manager ranks (the coin spawners' trial riders come and go).
  if (RaceRankManager* ranks = rankManager_.get(); !rankedAll_ && ranks) {
    size_t ranked = 0;
    for (const engine::Ref<Racer>& r : racers_)
      ranked += r && std::find(ranks->racers.begin(), ranks->racers.end(), r) != ranks->racers.end();
    // An empty reference counts as not ranked, so the line waits until every racer of the grid is
    // in the manager's list; rankedAll_ then limits it to once a level.
    if (ranked == racers_.size()) {
      rankedAll_ = true;
      Stage(fmt::format("{} racers ranked", ranked));
    }
  }
  // Compares running counts, so two charges spent within one frame give one line.
  if (const RaceDataCenter* dc = dataCenter_.get(); dc && dc->nitroUsedInLevel > nitroSeen_) {
    nitroSeen_ = dc->nitroUsedInLevel;
    Stage(fmt::format("nitro used ({} left), {}", dc->nitro_count,
                      mover && mover->IsBoosting() ? "boosting" : "no boost"));
  }
  // The small tolerance keeps a sum of frame times that lands just short of the mark from slipping
  // a frame. Adding 1.0 to the mark, not to the current time, avoids drift: a race begun at 3.45
  // reports from 4.45, then 5.45.
  if (now() + 1e-9 >= nextSecond_) {
    RaceSecond();
    nextSecond_ += 1.0;
  }
  const Finish* finish = player->finish.get();
  if (finish && finish->IsFinished()) {
    racing_ = false;
    raceDone_ = true;
    // The race's pick-ups wait in the data center until the result screen asks for them.
    const int picked = dataCenter_ ? dataCenter_->bonus_coin : 0;
    // This raises levelsCompleted(), on which the main job's loop ends.
    results_.push_back({levelName_, finish->rank, picked});
    Stage(fmt::format("Player finished {} of {} on {} in {}s, {} coins picked", finish->rank, racers_.size(),
                      levelName_, Fixed(now() - raceStart_, 2), picked));
  }
}

bool PlayReport::AdvertisementOnScreen() {
  const MaxInstances* ads = MaxInstances::Ins();
  return ads && ads->showingAds;
}

void PlayReport::WatchAds() {
  const bool onScreen = AdvertisementOnScreen();
  // adOnScreen_ begins false, so the first line can only be a show, and each later one marks a
  // change.
  if (onScreen == adOnScreen_) return;
  adOnScreen_ = onScreen;
  Stage(onScreen ? "advertisement shown" : "advertisement closed");
}

void PlayReport::RaceSecond() {
  const Racer* player = player_.get();
  std::vector<const Racer*> racers;
  for (const engine::Ref<Racer>& r : racers_)
    if (r) racers.push_back(r.get());
  if (!player || racers.empty()) return;
  // The leader is the one the rank manager put first; before its first pass, the furthest.
  const Racer* leader = *std::min_element(racers.begin(), racers.end(), [](const Racer* a, const Racer* b) {
    // A lower rank wins; equal ranks fall back to the larger track position, so of two racers both
    // ranked 0 at t 0.12 and 0.13 the second leads.
    if (a->GetRank() != b->GetRank()) return a->GetRank() < b->GetRank();
    return TrackT(*a) > TrackT(*b);
  });
  print_(fmt::format("[race  {:>7}s] Player rank {}/{} t={} speed={}m/s | leader {} t={}", Fixed(now(), 2),
                     player->GetRank(), racers.size(), Fixed(TrackT(*player), 4), Fixed(Speed(*player), 2),
                     leader->RacerObjectName(), Fixed(TrackT(*leader), 4)));
}

// Ranks are joined as "Level_1: 2, Level_2: 1", or "-" when no level was finished. Advertisements
// are counted from the scripted services' journal, 0 without those services, and not from the
// stages seen.
std::string PlayReport::Summary(int upgradesBought) const {
  std::string ranks;
  int picked = 0;
  for (const LevelResult& r : results_) {
    ranks += fmt::format("{}{}: {}", ranks.empty() ? "" : ", ", r.level, r.rank);
    picked += r.coinsPicked;
  }
  int adsShown = 0;
  if (engine::ScriptedServices* services = engine::ScriptedServices::Of(world_))
    adsShown = static_cast<int>(services->journal().Find("ads.Displayed", engine::JournalKind::Answer).size());
  const RaceDataCenter* dc = dataCenter_.get();
  return fmt::format(
      "[summary] levels {} | ranks {} | coins {} | coins picked {} | level index {} | upgrades bought {} | ads shown {}",
      results_.size(), ranks.empty() ? "-" : ranks, dc ? dc->coin : 0, picked, dc ? dc->current_lvl : 0,
      upgradesBought, adsShown);
}

}  // namespace skate::app
