/*
 * Draws one of a fixed list of preset names and returns it in a new scenario.
 */
#include "game/race/ai_scenario.h"

#include <array>

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"

namespace skate {

namespace {
constexpr std::array<const char*, 4> kPresets = {"Wild Card", "Momentum Racer", "Burst Racer", "Aggressive Chaser"};
}  // namespace

AIScenario AIScenario::GetRandomScenario() {
  AIScenario s;
  // Range leaves out its upper bound: with four presets it gives 0 to 3, so the index stays inside
  // the array and follows its size.
  s.name = kPresets[static_cast<size_t>(engine::Random::Shared().Range(0, static_cast<int>(kPresets.size())))];
  return s;
}

void AIScenario::Bind(engine::TypeBuilder<AIScenario>& t) { t.Field("name", &AIScenario::name); }

SKATE_REGISTER_TYPE(AIScenario)

}  // namespace skate
