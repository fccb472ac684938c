/*
 * Pays out a coin gift through the shared CoinPayout helpers, with _reward as the balance they
 * work on. getCoin starts the payout, takeReward passes one chunk on to _takeReward, and Reset or
 * disabling settles what is left. Nothing is credited here: the amounts go to whatever is wired to
 * _takeReward.
 */
#include "game/presentation/get_coin_controller.h"

#include "engine/reflect/type_builder.h"
#include "game/presentation/coin_payout.h"

namespace skate {

void get_coin_controller::getCoin() { CoinPayout::Start(_reward, bonus_coin, coinParticles.get()); }

// The ad itself is asked for by the scene's wiring of the same button.
void get_coin_controller::watchAdsToGet200Coin() { onWatchAdsToGet200CoinDone.Invoke(); }

void get_coin_controller::takeReward() { _takeReward.Invoke(CoinPayout::TakeChunk(_reward)); }

void get_coin_controller::Reset() {
  CoinPayout::PayRest(_reward, _takeReward);
  CoinPayout::HideEmitter(coinParticles.get());
}

// Unlike Reset, this does not touch the emitter; it only settles the balance, so a gift switched
// off halfway still pays out.
void get_coin_controller::OnDisable() { CoinPayout::PayRest(_reward, _takeReward); }

void get_coin_controller::Bind(engine::TypeBuilder<get_coin_controller>& t) {
  t.Field("bonus_coin", &get_coin_controller::bonus_coin);
  t.Field("coinParticles", &get_coin_controller::coinParticles);
  t.Field("onWatchAdsToGet200CoinDone", &get_coin_controller::onWatchAdsToGet200CoinDone);
  t.Field("_takeReward", &get_coin_controller::_takeReward);
  t.Field("_reward", &get_coin_controller::_reward).Private();
  t.Method("setBonusCoin", &get_coin_controller::setBonusCoin, {"value"});
  t.Method("getCoin", &get_coin_controller::getCoin);
  t.Method("watchAdsToGet200Coin", &get_coin_controller::watchAdsToGet200Coin);
  t.Method("takeReward", &get_coin_controller::takeReward);
  t.Method("Reset", &get_coin_controller::Reset);
}

SKATE_REGISTER_TYPE(get_coin_controller)

}  // namespace skate
