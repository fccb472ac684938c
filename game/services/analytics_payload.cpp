#include "game/services/analytics_payload.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/reflect/json_limits.h"
#include "engine/reflect/json_record.h"

namespace skate {
namespace {

// Far longer than any event's payload; only an outside text of unusual length reaches it.
constexpr size_t kMaxLoggedPayload = 1000;

}  // namespace

std::string AnalyticsJson(const AnalyticsMap* data) {
  if (!data || data->empty()) return "{}";
  engine::Json j = engine::Json::object();
  for (const AnalyticsEntry& e : *data) {
    engine::Json& member = j[e.name];
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>)
            member = nullptr;
          else if constexpr (std::is_same_v<T, float>)
            member = static_cast<double>(v);
          else
            member = v;
        },
        e.value);
  }
  return engine::DumpJson(j, engine::JsonStyle::Compact);
}

std::string LoggedPayload(std::string_view json) { return engine::TextExcerpt(json, kMaxLoggedPayload); }

int64_t PurchaseMicros(double amount) {
  const double micros = std::trunc(amount * 1'000'000.0);
  // 2^63 is exactly representable; every double below it and at or above -2^63 converts.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(micros >= -kLimit && micros < kLimit))
    throw std::out_of_range(fmt::format("the amount {} has no 64-bit micro-unit value", amount));
  return static_cast<int64_t>(micros);
}

}  // namespace skate
