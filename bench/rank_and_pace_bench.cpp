// The live ranking and the computer racers' pacing of an eight-racer field: one frame in which the
// rank manager runs its pass and each of the seven computer racers makes its pacing decision
// (frames of 0.21 s, so every frame holds both; the racers sample their progress every other frame
// and the boost checks come every third). Past the early race, the player second, everyone within
// catch-up distance, as in most of a race. No physics runs: only the ranking and the pacing are
// timed, with the frame loop that drives their routines.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/value.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/behaviours/zivo_trigger_zone.h"
#include "game/race/finish.h"
#include "game/race/race_rank_manager.h"
#include "game/race/racer.h"
#include "game/race/racer_feeling_controller.h"
#include "game/track/spline_trip_processor.h"

namespace {

constexpr int kRacers = 8;
constexpr float kFrame = 0.21f;  // just over the pacing's 0.2 s between decisions

// Keeps the pacing's log lines out of the console and out of memory.
class DiscardLog : public engine::LogSink {
 public:
  DiscardLog() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink(this);
  }
  ~DiscardLog() override {
    engine::Log::RemoveSink(this);
    engine::Log::SetConsoleEnabled(true);
  }
  void Write(const engine::LogEntry&) override {}
};

struct Field {
  skate::RaceRankManager* manager = nullptr;
  std::vector<skate::RacerFeelingController*> pacing;
};

// A racer under the manager's object as the racer templates lay it out: body with mover, track
// follower, zone and finish; the rank holder with label and icon on a child.
skate::Racer& AddRacer(engine::World& world, engine::SceneObject& race, const std::string& name, float t,
                       float x) {
  engine::SceneObject& root = world.CreateObject(name, &race);
  root.SetActive(false);
  root.transform().setPosition(engine::Vec3(x, 0, 0));
  auto* trip = root.AddComponent<skate::SplineTripProcessor>();
  trip->type()->FindField("cachedNearestT")->set(trip, engine::Box(t));
  auto* mover = root.AddComponent<ZIVOMoveWithAccelerationRB>();
  mover->baseSpeed = 80;
  mover->isPause = false;
  auto* zone = root.AddComponent<ZIVOTriggerZone>();
  zone->useAsTrigger = false;
  auto* finish = root.AddComponent<skate::Finish>();
  finish->mover = mover;
  finish->triggerZone = zone;
  engine::SceneObject& holder = world.CreateObject("Racer", &root);
  engine::SceneObject& tag = world.CreateObject("RankTag", &holder);
  tag.AddComponent<engine::RectTransform>();
  auto* racer = holder.AddComponent<skate::Racer>();
  racer->finish = finish;
  racer->trip = trip;
  racer->mover = mover;
  racer->rank_txt = tag.AddComponent<engine::Text>();
  racer->top_icon = &world.CreateObject("TopIcon", &holder);
  return *racer;
}

Field MakeField(engine::World& world) {
  Field f;
  engine::SceneObject& race = world.CreateObject("Race");
  f.manager = race.AddComponent<skate::RaceRankManager>();
  // Progress in no particular order of the hierarchy; the player second.
  const float progress[kRacers] = {0.41f, 0.52f, 0.47f, 0.38f, 0.50f, 0.44f, 0.36f, 0.49f};
  skate::Racer& player = AddRacer(world, race, "Player", 0.51f, 0);
  player.sceneObject().parent()->SetActive(true);
  for (int i = 1; i < kRacers; ++i) {
    skate::Racer& racer = AddRacer(world, race, "AI " + std::to_string(i), progress[i], 3.0f * static_cast<float>(i));
    engine::SceneObject& root = *racer.sceneObject().parent();
    auto* pacing = root.AddComponent<skate::RacerFeelingController>();
    pacing->player = &player;
    pacing->mRacer = &racer;
    pacing->mMover = root.GetComponent<ZIVOMoveWithAccelerationRB>();
    pacing->rankManager = f.manager;
    root.GetComponent<skate::Finish>()->racerFeelingController = pacing;
    f.pacing.push_back(pacing);
    root.SetActive(true);
  }
  return f;
}

}  // namespace

static void BM_RankAndPace8(benchmark::State& state) {
  DiscardLog quiet;
  engine::World world;
  engine::Time::setFixedDeltaTime(1e9f);  // this world's: no physics step within the run
  const Field field = MakeField(world);
  for (int i = 0; i < 110; ++i) world.Step(kFrame);  // past the early race
  for (auto _ : state) world.Step(kFrame);
  if (field.manager->racers.size() != kRacers) state.SkipWithError("the field is not ranked");
  if (field.pacing.front()->originalBaseSpeed != 80) state.SkipWithError("the pacing did not start");
}
BENCHMARK(BM_RankAndPace8);
