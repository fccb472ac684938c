#include "app/player_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/play_report.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raycast.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/racer.h"
#include "game/track/spline_trip_processor.h"

namespace skate::app {
namespace {

constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;

// Where the authored screens keep what the player presses and reads.
constexpr const char* kRewardTotal = "ResultLayer/Leaderboard/Panel/YouEarned/Total";
constexpr const char* kMultiplyButton = "ResultLayer/Leaderboard/Panel/YouEarned/Multiply";
constexpr const char* kWheelStop = "ResultLayer/Roulette/Stop";
constexpr const char* kWheelTotal = "ResultLayer/Roulette/Total";
// Seconds the player waits for a reward that does not come before leaving the board anyway.
constexpr double kRewardPatience = 20.0;
constexpr const char* kClaimButton = "ResultLayer/Leaderboard/Panel/YouEarned/Claim";
constexpr const char* kLeaveBoardButton = "ResultLayer/Leaderboard/Panel/NoThanks";
constexpr const char* kGarage = "GarageLayer/Garage";
constexpr const char* kGarageCoins = "GarageLayer/Garage/TopBar/Coins/Label";
constexpr const char* kUpgradeRows = "GarageLayer/Garage/UpgradeTab/";
constexpr const char* kGarageBack = "GarageLayer/Garage/TopBar/BackButton";
constexpr const char* kNitroButton = "RaceScreen/NitroButton/Button";
constexpr const char* kNitroCount = "RaceScreen/NitroButton/Button/Count/Label";
constexpr const char* kNitroWatchAds = "RaceScreen/NitroButton/Button/WatchAds";
// A stick held this close to its centre sideways is a straight.
constexpr float kStraightStick = 0.1f;

}  // namespace

PlayerDriver::PlayerDriver(engine::World& world, PlayReport& report, uint32_t seed)
    : world_(world), report_(report), choices_(seed), raceChoices_(seed ^ 0x9e3779b9u) {
  if (const int obstacle = engine::Layers::NameToLayer("Obstacle"); obstacle >= 0)
    steeringSettings_.obstacleLayer = engine::LayerMask::Of(obstacle);
}

double PlayerDriver::now() const { return world_.time().realtimeSinceStartup; }

void PlayerDriver::Next(Step step, double waitSeconds) {
  step_ = step;
  notBefore_ = now() + waitSeconds;
}

void PlayerDriver::AfterFrame() {
  const bool gift = ClaimBoosterGift();
  if (report_.racing()) {
    if (step_ != Step::Race) {
      // A moment of its own, some seconds into each race, from which it looks for a straight.
      nitroAt_ = now() + std::uniform_real_distribution<double>(3.0, 10.0)(raceChoices_);
      nitroUsed_ = false;
      nitroAdAsked_ = false;
    }
    step_ = Step::Race;
    const engine::Vec2 steering = Steer();
    if (!gift) UseNitro(steering);
    return;
  }
  ReleaseStick();
  if (step_ == Step::Race && report_.playerFinished()) {
    totalSeen_ = -1;
    Next(Step::Result, 1.0);
  }
  if (now() < notBefore_) return;
  switch (step_) {
    case Step::Result: AtResult(); break;
    case Step::Wheel: AtWheel(); break;
    case Step::WheelStopped: AtWheelStopped(); break;
    case Step::Reward: AtReward(); break;
    case Step::Garage: AtGarage(); break;
    case Step::Leaving:
      // The garage is left; the next level's load ends the play of this one.
      if (report_.levelLoading()) Next(Step::Idle);
      break;
    default: break;
  }
}

void PlayerDriver::AtResult() {
  // The board climbs to the player's row first; the reward waits until the board is up and its
  // total (the race's bonus, then each row claimed on the way) has stood still a moment.
  if (!Visible(kClaimButton)) return;
  if (const int total = NumberShown(kRewardTotal); total != totalSeen_) {
    totalSeen_ = total;
    totalSteadySince_ = now();
    return;
  }
  if (now() - totalSteadySince_ < 0.5) return;
  coinsSeen_ = -1;
  coinsAtClaim_ = report_.coins();
  claimedAt_ = now();
  // On some levels the player tries the multiplier wheel, stopping it after a moment of its own.
  if (std::uniform_int_distribution<int>(0, 2)(choices_) == 0 && Tap(kMultiplyButton)) {
    report_.Stage("wheel spun");
    Next(Step::Wheel, std::uniform_real_distribution<double>(0.5, 2.5)(choices_));
    return;
  }
  const int shown = NumberShown(kRewardTotal);
  if (Tap(kClaimButton)) {
    report_.Stage(fmt::format("reward claimed: {} shown", shown));
    Next(Step::Reward, 0.5);
  }
}

void PlayerDriver::AtWheel() {
  if (!Visible(kWheelStop)) return;
  wheelShown_ = NumberShown(kWheelTotal);
  // The tap stops the wheel when the game next reads the touch; it may still move on a segment.
  if (Tap(kWheelStop)) Next(Step::WheelStopped, 0.1);
}

void PlayerDriver::AtWheelStopped() {
  // The multiplied total comes with the rewarded advertisement that stopping the wheel asks for; the
  // wheel leaves once it has paid.
  if (const int shown = NumberShown(kWheelTotal); shown >= 0) wheelShown_ = shown;
  report_.Stage(fmt::format("reward claimed: {} shown", wheelShown_));
  claimedAt_ = now();
  Next(Step::Reward, 0.4);
}

void PlayerDriver::AtReward() {
  // The coins fly in chunk by chunk (after the advertisement, for the wheel); the board is left once
  // the count has risen and stood still a while, or when nothing has come for a long time.
  const int coins = report_.coins();
  if (coins == coinsAtClaim_ && now() - claimedAt_ < kRewardPatience) return;
  if (coins != coinsSeen_) {
    coinsSeen_ = coins;
    coinsSteadySince_ = now();
    return;
  }
  if (now() - coinsSteadySince_ < 1.5) return;
  if (Tap(kLeaveBoardButton)) {
    report_.Stage(fmt::format("result board left: {} paid", coins - coinsAtClaim_));
    shopped_ = false;
    Next(Step::Garage, 1.0);
  }
}

void PlayerDriver::AtGarage() {
  if (!Visible(kGarage)) return;
  if (shopped_) {
    if (Tap(kGarageBack)) {
      report_.Stage("garage left for the next level");
      Next(Step::Leaving);
    }
    return;
  }
  shopped_ = true;
  Next(Step::Garage, 0.8);
  // Some visits buy nothing; the others try the rows in an order of their own.
  std::vector<std::string> rows = {"SpeedRow", "AccRow", "HandleRow"};
  std::shuffle(rows.begin(), rows.end(), choices_);
  const bool wantsUpgrade = std::uniform_int_distribution<int>(0, 3)(choices_) != 0;
  const int coins = NumberShown(kGarageCoins);
  for (const std::string& row : rows) {
    const std::string base = std::string(kUpgradeRows) + row;
    const int price = NumberShown(base + "/UpgradeButton/Price");
    if (!wantsUpgrade || price < 0 || coins < price) continue;
    if (Tap(base + "/UpgradeButton")) {
      ++upgradesBought_;
      report_.Stage(fmt::format("upgrade bought: {} for {}", row, price));
      break;
    }
  }
}

bool PlayerDriver::ClaimBoosterGift() {
  // Nothing is pressed while an advertisement covers the screen.
  if (PlayReport::AdvertisementOnScreen()) return false;
  // A tap is read at the next frame: the notice is still up just after one.
  if (now() < giftTappedAt_ + 0.5) return false;
  const engine::SceneObject* claim = Visible(kBoosterGiftClaim);
  if (!claim || !OnTop(*claim) || !Tap(kBoosterGiftClaim)) return false;
  giftTappedAt_ = now();
  report_.Stage("booster gift claimed");
  return true;
}

bool PlayerDriver::OnTop(const engine::SceneObject& object) const {
  std::vector<engine::RaycastResult> hits;
  engine::RaycastCanvases(world_, ScreenCentre(object), hits);
  if (hits.empty() || !hits.front().object) return false;
  for (const engine::SceneObject* o = hits.front().object.get(); o; o = o->parent())
    if (o == &object) return true;
  return false;
}

engine::SceneObject* PlayerDriver::Visible(const std::string& path) const {
  engine::SceneObject* o = world_.FindObject(path);
  if (!o || !o->activeInHierarchy()) return nullptr;
  if (const auto* button = o->GetComponent<engine::Button>(); button && !button->interactable()) return nullptr;
  return o;
}

bool PlayerDriver::Tap(const std::string& path) {
  const engine::SceneObject* o = Visible(path);
  if (!o || !o->GetComponent<engine::Button>()) return false;
  const engine::Vec2 at = ScreenCentre(*o);
  engine::Input::TouchDown(kTapFinger, at);
  engine::Input::TouchUp(kTapFinger, at);
  return true;
}

int PlayerDriver::NumberShown(const std::string& path) const {
  const engine::SceneObject* o = Visible(path);
  const auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
  if (!label) return -1;
  // A gain reads "+50": the sign is part of the look, not of the number.
  std::string_view text = label->text();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

engine::Vec2 PlayerDriver::ScreenCentre(const engine::SceneObject& object) const {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return engine::Vec2(0.0f);
  const auto corners = rect->GetWorldCorners();
  return engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

void PlayerDriver::UseNitro(const engine::Vec2& steering) {
  if (nitroUsed_ || now() < nitroAt_ || steering == engine::Vec2(0.0f) || std::fabs(steering.x) > kStraightStick)
    return;
  // The count is shown only on the levels where nitro can be used.
  const int charges = NumberShown(kNitroCount);
  if (charges > 0) {
    nitroUsed_ = Tap(kNitroButton);
    return;
  }
  // Without charges the button offers two for an advertisement, once a race.
  if (charges == 0 && !nitroAdAsked_ && Tap(kNitroWatchAds)) {
    nitroAdAsked_ = true;
    report_.Stage("nitro advertisement asked for");
  }
}

engine::Vec2 PlayerDriver::Steer() {
  Racer* player = report_.player();
  ZIVOMoveWithAccelerationRB* mover = player ? player->mover.get() : nullptr;
  const SplineTripProcessor* follower = player ? player->trip.get() : nullptr;
  if (!mover || !follower || !follower->IsDataValid()) return engine::Vec2(0.0f);
  if (!stick_ || !stick_->isActiveAndEnabled()) {
    stick_ = world_.FindObjectOfType<engine::Joystick>();
    if (!stick_) return engine::Vec2(0.0f);
    const auto corners = stick_->background() ? stick_->background()->GetWorldCorners()
                                              : stick_->sceneObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    stickCentre_ = engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    stickRadius_ = std::max(1.0f, (corners[2].x - corners[0].x) * 0.5f);
  }
  const engine::Vec2 direction = steering_.Steer(steeringSettings_, *mover, *follower);
  const engine::Vec2 at = stickCentre_ + direction * (stickRadius_ * 0.7f);
  if (!stickHeld_) {
    engine::Input::TouchDown(kStickFinger, stickCentre_);
    stickHeld_ = true;
  }
  engine::Input::TouchMove(kStickFinger, at);
  return direction;
}

void PlayerDriver::ReleaseStick() {
  if (!stickHeld_) return;
  engine::Input::TouchUp(kStickFinger, stickCentre_);
  stickHeld_ = false;
  steering_.Reset();
}

}  // namespace skate::app
