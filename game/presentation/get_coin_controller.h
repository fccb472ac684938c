#pragma once
// The gift of coins offered for watching a rewarded ad (200 unless set): the scene wires the ad's
// reward to getCoin, which pays the gift as coin particles in chunks of at most five (CoinPayout).
// Reset, or disabling the gift while it pays, pays the rest at once before hiding the emitter.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/reflect/wired_event.h"
#include "engine/ui/ui_particle_emitter.h"

namespace skate {

class get_coin_controller : public engine::Behaviour {
  SKATE_TYPE(get_coin_controller, engine::Behaviour)

 public:
  int bonus_coin = 200;  // the gift
  engine::Ref<engine::UIParticleEmitter> coinParticles;
  engine::WiredEvent<> onWatchAdsToGet200CoinDone;
  engine::WiredEvent<int> _takeReward;  // one paid chunk
  int _reward = 0;                      // coins still to pay plus 5

  void setBonusCoin(int value) { bonus_coin = value; }
  void getCoin();
  void watchAdsToGet200Coin();
  void takeReward();
  void Reset();

  static void Bind(engine::TypeBuilder<get_coin_controller>& t);

 protected:
  void OnDisable() override;
};

}  // namespace skate
