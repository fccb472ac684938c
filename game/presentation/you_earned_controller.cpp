/*
 * Keeps one running coin total and pays it out through CoinPayout. UpdateStats sets the total from
 * the record, claimCoin raises it, and both redraw the label. From there it goes to showXXX, which
 * passes it to listeners, or to reward, which starts paying it; rewardXXXXXXX pays an amount given
 * by the caller instead. Both payouts share the _reward balance, which takeReward draws down chunk
 * by chunk.
 */
#include "game/presentation/you_earned_controller.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/presentation/coin_payout.h"

namespace skate {

// Without a record the old total and label stay. A bonus of 12 gives 12 + 50 = 62, and one
// claimCoin then makes it 67.
void you_earned_controller::UpdateStats() {
  std::shared_ptr<Data> d = GetData<Data>();
  if (!d) return;
  target_coin = CoinPayout::Add(d->bonus_coin, kBaseCoins);
  ShowTotal();
}

void you_earned_controller::claimCoin() {
  target_coin = CoinPayout::Add(target_coin, kClaimCoins);
  ShowTotal();
}

void you_earned_controller::showXXX() { event_showXX.Invoke(target_coin); }

void you_earned_controller::reward() {
  engine::Log::Info("reward_" + std::to_string(target_coin));
  CoinPayout::Start(_reward, target_coin, coinParticles.get());
}

// Pays coin as given and leaves target_coin and the label as they were.
void you_earned_controller::rewardXXXXXXX(int coin) {
  engine::Log::Info("rewardXXX" + std::to_string(coin));
  CoinPayout::Start(_reward, coin, coinParticles.get());
}

// The chunk is taken before Invoke runs, so listeners are called with _reward already updated.
void you_earned_controller::takeReward() { _takeReward.Invoke(CoinPayout::TakeChunk(_reward)); }

void you_earned_controller::OnDisable() {
  CoinPayout::PayRest(_reward, _takeReward);
  CoinPayout::HideEmitter(coinParticles.get());
}

void you_earned_controller::ShowTotal() {
  if (txt_total) txt_total->setText(std::to_string(target_coin));
}

void you_earned_controller::Data::Bind(engine::TypeBuilder<Data>& t) { t.Field("bonus_coin", &Data::bonus_coin); }

void you_earned_controller::Bind(engine::TypeBuilder<you_earned_controller>& t) {
  t.Field("_default", &you_earned_controller::_default);
  t.Field("txt_total", &you_earned_controller::txt_total);
  t.Field("coinParticles", &you_earned_controller::coinParticles);
  t.Field("target_coin", &you_earned_controller::target_coin);
  t.Field("event_showXX", &you_earned_controller::event_showXX);
  t.Field("_takeReward", &you_earned_controller::_takeReward);
  t.Field("_reward", &you_earned_controller::_reward).Private();
  t.Method("claimCoin", &you_earned_controller::claimCoin);
  t.Method("showXXX", &you_earned_controller::showXXX);
  t.Method("reward", &you_earned_controller::reward);
  t.Method("rewardXXXXXXX", &you_earned_controller::rewardXXXXXXX, {"coin"});
  t.Method("takeReward", &you_earned_controller::takeReward);
}

SKATE_REGISTER_TYPE(you_earned_controller)
SKATE_REGISTER_TYPE_NAMED(you_earned_controller::Data, "you_earned_controller::Data")

}  // namespace skate
