#pragma once
// The parameters of one analytics event as the game builds them: an ordered map from parameter name
// to value, written for the second analytics service as one compact JSON object (members in the
// map's order, integers as JSON integers, floating values always with a fraction or an exponent, so
// 2 is written 2.0, texts with the standard escapes, an absent value as null). No map, or an empty
// one, is "{}".
//
// Also the purchase revenue in micro-units, which both the second-analytics manager and the
// purchase manager report.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skate {

// Absent, a 32- or 64-bit integer, a float or double, a bool or a text.
using AnalyticsValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

struct AnalyticsEntry {
  std::string name;
  AnalyticsValue value;
};
using AnalyticsMap = std::vector<AnalyticsEntry>;

std::string AnalyticsJson(const AnalyticsMap* data);
inline std::string AnalyticsJson(const AnalyticsMap& data) { return AnalyticsJson(&data); }

// The payload as an event's log line quotes it: whole for every event the game sends, cut short
// when a text in it is unusually long.
std::string LoggedPayload(std::string_view json);

// The amount times 1,000,000 in double arithmetic, truncated toward zero: 2.01 gives 2009999, as
// 2.01e6 lies just below that whole number, and 1.99 gives 1990000. An amount that is not a number
// or whose micro-units do not fit in 64 bits throws std::out_of_range.
int64_t PurchaseMicros(double amount);

}  // namespace skate
