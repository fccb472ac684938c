#include "game/presentation/coin_payout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_particle_emitter.h"

namespace skate {

void CoinPayout::Start(int& reward, int amount, engine::UIParticleEmitter* emitter) {
  int64_t owed = Running(reward) ? reward : kChunk;
  owed = std::min<int64_t>(owed + std::max(amount, 0), std::numeric_limits<int>::max());
  reward = static_cast<int>(owed);
  if (!emitter) return;
  emitter->setRate(static_cast<float>(reward / kChunk));
  engine::SceneObject& o = emitter->sceneObject();
  // Showing an emitter that is already shown (a payout running, or one that ended without the panel
  // being hidden) would not start it again.
  if (o.activeSelf())
    emitter->Play();
  else
    o.SetActive(true);
}

int CoinPayout::TakeChunk(int& reward) {
  int n = std::clamp(reward - kChunk, 0, kChunk);
  reward -= n;
  return n;
}

void CoinPayout::PayRest(int& reward, const engine::WiredEvent<int>& pay) {
  while (Running(reward)) pay.Invoke(TakeChunk(reward));
}

void CoinPayout::HideEmitter(engine::UIParticleEmitter* emitter) {
  if (emitter) emitter->sceneObject().SetActive(false);
}

}  // namespace skate
