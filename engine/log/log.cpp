/*
 * Every line funnels through one write call, which checks the master switch, prints to stderr if
 * the console is on and the level is high enough, then hands the entry to the registered sinks.
 * The switches and the sink list sit in one state shared by the whole process. The list holds bare
 * pointers and owns nothing, so a sink has to be removed before it dies; a capture does this
 * itself, registering on construction and unregistering on destruction.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  bool enabled = true;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<LogSink*> sinks;
};

// Built on first use, so logging from another source's static initializer works whatever the
// initialization order.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  LogState& s = State();
  if (!s.enabled) return;
  // The entry owns a copy of the text: a capture can keep it after the caller's view is gone, and
  // c_str() gives the terminated string that a string_view does not promise.
  LogEntry entry{level, std::string(text), context};
  // The threshold holds for stderr only; with it at Error, an Info line still reaches the sinks.
  if (s.console && level >= s.consoleLevel) {
    std::fprintf(stderr, "[%s] %s\n", LevelTag(level), entry.text.c_str());
  }
  // A sink may remove itself while writing; walk a copy.
  std::vector<LogSink*> sinks = s.sinks;
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool on) { State().console = on; }

void Log::AddSink(LogSink* sink) { State().sinks.push_back(sink); }
// Drops every registration of this sink, and does nothing if it was never added.
void Log::RemoveSink(LogSink* sink) {
  auto& v = State().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

LogCapture::LogCapture(bool muteConsole) : mutedConsole_(muteConsole) {
  // Read before muting, so that nested captures, destroyed in reverse order, each put back what
  // they found.
  consoleWasEnabled_ = State().console;
  if (muteConsole) State().console = false;
  Log::AddSink(this);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (mutedConsole_) State().console = consoleWasEnabled_;
}

void LogCapture::Write(const LogEntry& entry) { entries_.push_back(entry); }

bool LogCapture::Has(std::string_view exact) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == exact; });
}
bool LogCapture::Has(LogLevel level, std::string_view exact) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == exact; });
}
bool LogCapture::Contains(std::string_view part) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(part) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view part) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(part) != std::string::npos;
  });
}
size_t LogCapture::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}
std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}
std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace engine
