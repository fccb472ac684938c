/*
 * Stores calls and answers as entries and turns them into text for tests and logs. One mutex
 * guards the list and the sequence counter, so worker threads can record while the main thread
 * reads. Queries return copies, which stay valid after later records or a Clear.
 */
#include "engine/services/scripted/service_journal.h"

#include <fmt/format.h>

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(ServiceKind, Ads, Attribution, Analytics, RemoteConfig, Push, SecondAnalytics, Store, Vibration,
                  Reachability, Memory, Build, App)

const char* ServiceName(ServiceKind kind) {
  // Indexed by the enum's value, so the order must match ServiceKind. An extra name fails to
  // compile, but a missing one leaves a null pointer at the end.
  static constexpr const char* kNames[kServiceKindCount] = {
      "ads", "attribution", "analytics", "remoteConfig", "push", "secondAnalytics",
      "store", "vibration", "reachability", "memory", "build", "app"};
  int i = static_cast<int>(kind);
  return i >= 0 && i < kServiceKindCount ? kNames[i] : "?";
}

std::string JournalEntry::Name() const { return std::string(ServiceName(service)) + "." + method; }

std::string JournalEntry::Arg(std::string_view name) const {
  for (const JournalArg& a : args)
    if (a.name == name) return a.value;
  return {};
}

// Tells an absent argument from one whose value is empty, since Arg returns an empty string for
// both.
bool JournalEntry::HasArg(std::string_view name) const {
  for (const JournalArg& a : args)
    if (a.name == name) return true;
  return false;
}

std::string JournalEntry::ToString() const {
  std::string text = fmt::format("f{} {} {} {}(", frame, mainThread ? "main" : "worker",
                                 kind == JournalKind::Call ? "call" : "answer", Name());
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i].name + "=" + args[i].value;
  text += ")";
  // A call without arguments that threw "boom" ends in "() threw: boom".
  if (!threw.empty()) text += " threw: " + threw;
  return text;
}

void ServiceJournal::Record(JournalEntry entry) {
  std::lock_guard lock(mutex_);
  // Numbered under the same lock as the append, so list order and seq agree across threads; a seq
  // set by the caller is overwritten.
  entry.seq = nextSeq_++;
  entries_.push_back(std::move(entry));
}

std::vector<JournalEntry> ServiceJournal::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<JournalEntry> ServiceJournal::Find(std::string_view name, std::optional<JournalKind> kind) const {
  std::lock_guard lock(mutex_);
  std::vector<JournalEntry> found;
  for (const JournalEntry& e : entries_)
    if ((!kind || e.kind == *kind) && e.Name() == name) found.push_back(e);
  return found;
}

size_t ServiceJournal::Count(std::string_view name, std::optional<JournalKind> kind) const {
  // Find takes the lock; locking here too would deadlock, as std::mutex is not recursive.
  return Find(name, kind).size();
}

std::optional<JournalEntry> ServiceJournal::Last(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // The test runs before the decrement takes effect in the body: three entries are visited as 2,
  // 1, 0, and an empty list is skipped.
  for (size_t i = entries_.size(); i-- > 0;)
    if (entries_[i].Name() == name) return entries_[i];
  return std::nullopt;
}

std::string ServiceJournal::Text() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const JournalEntry& e : entries_) text += e.ToString() + "\n";
  return text;
}

void ServiceJournal::Clear() {
  std::lock_guard lock(mutex_);
  // nextSeq_ is kept, so numbering continues: after five entries and a Clear, the next one gets 6.
  entries_.clear();
}

}  // namespace engine
