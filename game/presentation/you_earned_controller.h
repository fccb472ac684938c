#pragma once
// The end-of-race coins-earned panel: the race's bonus coins plus a fixed base, five more for every
// ranking row the player passed, paid into the player's coins as coin particles flying to the coin
// counter, in chunks of at most five (CoinPayout). The total can also be handed to the multiplier
// wheel, whose result this panel then pays.
//
// The panel pulls its record (the race's bonus coins) from the race data center when enabled; the data
// center hands the bonus out once, so a second enable shows the base alone. Every refresh starts again
// from the record: claims counted before it are dropped. Disabled while a payout runs, the panel pays
// the rest at once before hiding its emitter.

#include <memory>

#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_particle_emitter.h"
#include "game/foundation/data_controller/data_controller.h"

namespace skate {

class you_earned_controller : public DataController {
  SKATE_TYPE(you_earned_controller, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    Data() = default;
    explicit Data(int bonus_coin) : bonus_coin(bonus_coin) {}

    int bonus_coin = 0;  // bonus coins collected during the race

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  static constexpr int kBaseCoins = 50;   // every finished race earns this much
  static constexpr int kClaimCoins = 5;   // each ranking row the player passes adds this much

  std::shared_ptr<Data> _default = std::make_shared<Data>(0);
  engine::Ref<engine::Text> txt_total;
  engine::Ref<engine::UIParticleEmitter> coinParticles;  // flies the coins to the coin counter
  int target_coin = 0;                                    // the total shown
  engine::WiredEvent<int> event_showXX;                   // the total, for the multiplier wheel
  engine::WiredEvent<int> _takeReward;                    // one paid chunk
  int _reward = 0;                                        // coins still to pay plus 5

  using DataController::UpdateStats;

  void claimCoin();
  void showXXX();
  void reward();
  void rewardXXXXXXX(int coin);
  void takeReward();

  static void Bind(engine::TypeBuilder<you_earned_controller>& t);

 protected:
  void UpdateStats() override;
  void OnDisable() override;
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }

 private:
  void ShowTotal();
};

}  // namespace skate
