/*
 * Passes each line to an optional sink and then to stderr, under one process-wide mutex.
 * LogCapture installs itself as that sink and puts the previous one back when it dies, so nested
 * captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message:
      return "message";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// The sink runs with the lock held and the mutex is not recursive, so a sink must not log or call
// SetSink itself.
void Log::Write(LogLevel level, std::string_view text) {
  // One lock around sink and print, so lines from several threads never interleave.
  std::lock_guard lock(SinkMutex());
  auto& sink = CurrentSink();
  if (sink && !sink(level, text)) return;
  // A string_view need not end in a null character, hence the explicit length.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  auto previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture(bool echo) {
  // The replaced sink is kept but not called while the capture lives.
  previous_ = Log::SetSink([this, echo](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
    return echo;
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  // An empty fragment is found at position 0, so Count(level) counts every line of that level.
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace eng
