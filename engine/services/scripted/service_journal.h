#pragma once
// The journal of a scripted run: every call the game makes to a scripted service (with its
// arguments, the frame and the thread) and every answer the service delivers, in order. Tests read
// it to check what the game asked and when; it is also what a maintainer reads to follow a run.
//
// Secret arguments (keys, tokens) are journaled as "<secret>": the journal may be printed.
//
//   journal.Find("ads.Load")                      // calls and answers of that name
//   journal.Find("ads.Displayed", JournalKind::Answer)
//   journal.Last("store.InitiatePurchase")->Arg("productId")

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_macros.h"

namespace engine {

// The services of a set, and the application itself (pause and resume around a shown ad).
enum class ServiceKind {
  Ads,
  Attribution,
  Analytics,
  RemoteConfig,
  Push,
  SecondAnalytics,
  Store,
  Vibration,
  Reachability,
  Memory,
  Build,
  App,
};
SKATE_DECLARE_ENUM(ServiceKind)
inline constexpr int kServiceKindCount = 12;
// "ads", "attribution", "analytics", "remoteConfig", "push", "secondAnalytics", "store",
// "vibration", "reachability", "memory", "build", "app".
const char* ServiceName(ServiceKind kind);

enum class JournalKind { Call, Answer };

struct JournalArg {
  std::string name;
  std::string value;

  static constexpr const char* kSecretText = "<secret>";
  static JournalArg Secret(std::string name) { return {std::move(name), kSecretText}; }
};

struct JournalEntry {
  uint64_t seq = 0;  // order in the journal, from 1
  ServiceKind service = ServiceKind::Ads;
  std::string method;  // the call or the answer ("Load", "Loaded")
  JournalKind kind = JournalKind::Call;
  std::vector<JournalArg> args;
  int64_t frame = 0;       // the world's frame count when it happened
  bool mainThread = true;  // false: on a worker thread
  std::string threw;       // the text of a failure armed with throwNext, when the call threw it

  std::string Name() const;  // "ads.Load"
  // The argument's value; empty when the entry has no argument of that name.
  std::string Arg(std::string_view name) const;
  bool HasArg(std::string_view name) const;
  // "f12 main call ads.Load(format=Interstitial, adUnitId=a1c3e5b7d9f20486)"
  std::string ToString() const;
};

class ServiceJournal {
 public:
  // Thread-safe.
  void Record(JournalEntry entry);

  std::vector<JournalEntry> Entries() const;
  std::vector<JournalEntry> Find(std::string_view name, std::optional<JournalKind> kind = std::nullopt) const;
  size_t Count(std::string_view name, std::optional<JournalKind> kind = std::nullopt) const;
  std::optional<JournalEntry> Last(std::string_view name) const;
  // Every entry, one a line.
  std::string Text() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<JournalEntry> entries_;
  uint64_t nextSeq_ = 1;
};

}  // namespace engine
