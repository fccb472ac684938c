/*
 * Logs the warning for a missing reference once per slot number.
 */
#include "game/race/reference_warnings.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace skate {

void ReferenceWarnings::WarnOnce(int slot, std::string_view prefix, std::string_view owner, std::string_view field,
                                 std::string_view skipped, const engine::Object* context) {
  // Masking keeps the shift within 32 bits: slot 3 gives 8, and slot 35 would share that bit.
  const uint32_t bit = 1u << (static_cast<unsigned>(slot) & 31u);
  if (warned_ & bit) return;
  warned_ |= bit;
  engine::Log::Warning(fmt::format("{}{}: no {} set; {}", prefix, owner, field, skipped), context);
}

}  // namespace skate
