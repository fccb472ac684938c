/*
 * Converts the mission state to compact JSON and back. Read checks the nesting, parses, and then
 * passes each member through a typed reader that leaves the default, stores a checked value or
 * throws. The result is built in a local record, so a refusal never hands the caller a half-filled
 * state. Member names in Write and Read must match, because a name that differs is read as absent
 * and silently falls back to its default.
 */
#include "game/presentation/missions/mission_state_json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/reflect/json_limits.h"
#include "engine/reflect/json_record.h"

namespace skate {
namespace {

using engine::Json;

// The longest piece of the parser's own message a failure quotes (it may repeat the text it read).
constexpr size_t kMaxParserMessage = 160;

// The member's name leads the message, as in 'setIndex' is out of range. Since this never returns,
// the readers can go straight on to the conversion after a check.
[[noreturn]] void Refuse(std::string_view member, std::string_view what) {
  throw MissionStateFormatError(fmt::format("'{}' {}", member, what));
}

// The member's value, or nullptr when it is absent or null (the field keeps its default).
const Json* Member(const Json& object, const char* name) {
  // The returned pointer refers into the document, so it is usable only while that document lives
  // unchanged.
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// The target is written only once every check has passed. Whole numbers may arrive as unsigned,
// signed or floating values, and each kind needs its own range check before narrowing.
void ReadInt(const Json& object, const char* name, int& into) {
  const Json* v = Member(object, name);
  if (!v) return;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (v->is_number_integer()) {
    // Unsigned values are handled first because they also count as integers. Read as signed
    // 64-bit, 18446744073709551615 would become -1 and pass the range check below.
    if (v->is_number_unsigned()) {
      if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) Refuse(name, "is out of range");
      into = static_cast<int>(v->get<uint64_t>());
      return;
    }
    int64_t n = v->get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Refuse(name, "is out of range");
    into = static_cast<int>(n);
    return;
  }
  if (v->is_number_float()) {
    double d = v->get<double>();
    // A whole number written as a float is accepted: 150.0 reads as 150, while 150.5 is refused
    // here.
    if (!std::isfinite(d) || d != std::trunc(d)) Refuse(name, "is not a whole number");
    // This has to precede the cast, since converting a double outside int's range is undefined.
    // 3e9 is whole but stops here.
    if (d < kLow || d > kHigh) Refuse(name, "is out of range");
    into = static_cast<int>(d);
    return;
  }
  Refuse(name, "is not a number");
}

void ReadBool(const Json& object, const char* name, bool& into) {
  const Json* v = Member(object, name);
  if (!v) return;
  if (!v->is_boolean()) Refuse(name, "is not true or false");
  into = v->get<bool>();
}

void ReadString(const Json& object, const char* name, std::string& into) {
  const Json* v = Member(object, name);
  if (!v) return;
  if (!v->is_string()) Refuse(name, "is not a text");
  into = v->get<std::string>();
}

void ReadRewardType(const Json& object, const char* name, RewardType& into) {
  // Starting from the current value lets an absent member pass the check below and keep its
  // default. A stored 2 is refused before the cast, so the enum only ever holds one of its two
  // values.
  int n = static_cast<int>(into);
  ReadInt(object, name, n);
  if (n != static_cast<int>(RewardType::Coin) && n != static_cast<int>(RewardType::Booster))
    Refuse(name, fmt::format("is {}, not a reward type (0 or 1)", n));
  into = static_cast<RewardType>(n);
}

SubMissionRuntime ReadSub(const Json& j) {
  SubMissionRuntime sub;
  // A null element becomes a default sub-mission instead of being dropped, so the later ones keep
  // their positions.
  if (j.is_null()) return sub;
  if (!j.is_object()) Refuse("subs", "holds an element that is not an object");
  ReadString(j, "missionId", sub.missionId);
  ReadString(j, "description", sub.description);
  ReadInt(j, "targetCount", sub.targetCount);
  ReadRewardType(j, "rewardType", sub.rewardType);
  ReadInt(j, "rewardCoin", sub.rewardCoin);
  ReadInt(j, "rewardBooster", sub.rewardBooster);
  ReadInt(j, "currentCount", sub.currentCount);
  ReadBool(j, "isCompleted", sub.isCompleted);
  ReadBool(j, "isClaimed", sub.isClaimed);
  return sub;
}

}  // namespace

std::string MissionStateJson::Write(const MissionSetRuntime& state) {
  Json subs = Json::array();
  for (const SubMissionRuntime& s : state.subs) {
    Json j = Json::object();
    j["missionId"] = s.missionId;
    j["description"] = s.description;
    j["targetCount"] = s.targetCount;
    // Written as a number because ReadRewardType goes through ReadInt, which would refuse the
    // enum's name as text.
    j["rewardType"] = static_cast<int>(s.rewardType);
    j["rewardCoin"] = s.rewardCoin;
    j["rewardBooster"] = s.rewardBooster;
    j["currentCount"] = s.currentCount;
    j["isCompleted"] = s.isCompleted;
    j["isClaimed"] = s.isClaimed;
    subs.push_back(std::move(j));
  }
  Json j = Json::object();
  j["setIndex"] = state.setIndex;
  j["subs"] = std::move(subs);
  j["mainRewardType"] = static_cast<int>(state.mainRewardType);
  j["mainRewardCoin"] = state.mainRewardCoin;
  j["mainRewardBooster"] = state.mainRewardBooster;
  j["mainClaimed"] = state.mainClaimed;
  j["waitingForAds"] = state.waitingForAds;
  return engine::DumpJson(j, engine::JsonStyle::Compact);
}

MissionSetRuntime MissionStateJson::Read(std::string_view text) {
  // Runs on the raw text before the parse, so text that nests too deep is refused before a
  // document is built from it.
  if (engine::JsonNestsDeeperThan(text, engine::kMaxJsonNesting))
    throw MissionStateFormatError("the text's " + engine::TooDeepMessage(engine::kMaxJsonNesting));
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Parser failures are turned into the format error, so a caller handles a single exception
    // type for malformed text and wrong members alike.
    throw MissionStateFormatError(engine::TextExcerpt(e.what(), kMaxParserMessage));
  }
  if (!doc.is_object()) throw MissionStateFormatError("the text is not a JSON object");
  MissionSetRuntime state;
  ReadInt(doc, "setIndex", state.setIndex);
  // An absent or null list leaves the state without sub-missions, which AllSubsClaimed counts as
  // fully claimed.
  if (const Json* subs = Member(doc, "subs")) {
    if (!subs->is_array()) Refuse("subs", "is not an array");
    state.subs.reserve(subs->size());
    for (const Json& s : *subs) state.subs.push_back(ReadSub(s));
  }
  ReadRewardType(doc, "mainRewardType", state.mainRewardType);
  ReadInt(doc, "mainRewardCoin", state.mainRewardCoin);
  ReadInt(doc, "mainRewardBooster", state.mainRewardBooster);
  ReadBool(doc, "mainClaimed", state.mainClaimed);
  ReadBool(doc, "waitingForAds", state.waitingForAds);
  return state;
}

}  // namespace skate
