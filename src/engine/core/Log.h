#pragma once
// The one logger of the engine and the game: three levels, one line each to stderr.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Message, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Receives every line before it is printed; returning false keeps it off stderr. Thread-safe.
  using Sink = std::function<bool(LogLevel, std::string_view)>;
  static Sink SetSink(Sink sink);
};

// Collects log lines while alive (tests). Lines are kept off stderr unless echo is asked for.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Number of lines of this level whose text contains the fragment.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace eng
