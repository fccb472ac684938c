#pragma once
// The coin payout shared by the end-of-race panels: an amount paid into the player's coins in chunks
// of at most five, one chunk per coin particle that reaches the coin counter.
//
// A panel keeps the coins still to pay plus 5 (`reward`): the extra 5 makes the arrivals after the
// last chunk pay 0 instead of going below zero. The emitter gives off one particle per five coins of
// that, so the chunks 5, 5, ... and a last remainder add up to the amount exactly. A payout started
// while one runs adds its amount to what is still unpaid, and a panel that must stop early pays the
// rest at once: coins owed are never lost.

#include <climits>

#include "engine/reflect/wired_event.h"

namespace engine {
class UIParticleEmitter;
}

namespace skate {

class CoinPayout {
 public:
  static constexpr int kChunk = 5;  // most coins one particle brings

  // Starts paying `amount` (a negative amount pays nothing): sets the emitter's rate to the whole
  // particles `reward` needs and shows the emitter's object, which starts it (or starts it again
  // when it is already shown).
  static void Start(int& reward, int amount, engine::UIParticleEmitter* emitter);
  // One particle arrived: takes the next chunk from `reward` and returns it (0 once all is paid).
  static int TakeChunk(int& reward);
  // Pays all that is still owed now, chunk by chunk, through `pay`.
  static void PayRest(int& reward, const engine::WiredEvent<int>& pay);
  static bool Running(int reward) { return reward > kChunk; }
  // Coin sums stop at the int limit instead of wrapping around.
  static int Add(int a, int b) {
    int r;
    return __builtin_add_overflow(a, b, &r) ? (b > 0 ? INT_MAX : INT_MIN) : r;
  }
  // Hides the emitter's object, which stops it and clears the coins in flight.
  static void HideEmitter(engine::UIParticleEmitter* emitter);
};

}  // namespace skate
