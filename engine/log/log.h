#pragma once
// The engine's log: three levels, an on/off switch and replaceable sinks. Game code writes its texts
// exactly as the players and maintainers read them; tests capture the lines and assert on them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  const Object* context = nullptr;  // the object the line is about, when the caller gives one
};

// Receives every line that passes the switch.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  // fmt-style helpers: Log::InfoF("speed {}", v).
  template <class... A>
  static void InfoF(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void WarningF(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
  template <class... A>
  static void ErrorF(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

  // The master switch: while off, nothing reaches any sink.
  static void SetEnabled(bool on);
  static bool Enabled();

  // The console sink writes to stderr; it shows lines of this level and above.
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool on);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

// Collects lines while alive; used by tests (and by tools that report what happened).
class LogCapture : public LogSink {
 public:
  explicit LogCapture(bool muteConsole = true);
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;
  const std::vector<LogEntry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  // True when some line of that level (any level when omitted) equals / contains the text.
  bool Has(std::string_view exact) const;
  bool Has(LogLevel level, std::string_view exact) const;
  bool Contains(std::string_view part) const;
  bool Contains(LogLevel level, std::string_view part) const;
  size_t Count(LogLevel level) const;
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;

 private:
  std::vector<LogEntry> entries_;
  bool mutedConsole_;
  bool consoleWasEnabled_ = true;
};

}  // namespace engine
