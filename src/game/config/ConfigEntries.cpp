/*
 * Parses the encoded text columns of the configuration tables. SplitConfigEntries cuts a text into
 * key and value strings, ParseConfigInt turns those into numbers on demand, and CropGrowTimeMs
 * combines both to pick a time for an order level.
 */
#include "game/config/ConfigEntries.h"

#include <charconv>

bool ParseConfigInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // Requiring p == e rejects trailing characters: "12x" fails, though out already holds 12, so
  // callers must test the result.
  return ec == std::errc() && p == e;
}

int ConfigEntry::KeyInt() const {
  int v = 0;
  return ParseConfigInt(key, v) ? v : 0;
}

int ConfigEntry::ValueInt() const {
  int v = 0;
  return ParseConfigInt(value, v) ? v : 0;
}

std::vector<ConfigEntry> SplitConfigEntries(std::string_view text) {
  std::vector<ConfigEntry> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    std::string_view piece = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    ConfigEntry entry;
    std::size_t us = piece.find('_');
    if (us == std::string_view::npos) {
      entry.key = std::string(piece);
    } else {
      entry.key = std::string(piece.substr(0, us));
      entry.value = std::string(piece.substr(us + 1));
    }
    out.push_back(std::move(entry));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

int CropGrowTimeMs(std::string_view cropTime, int orderLevel, bool singleEntryCounts) {
  if (!singleEntryCounts && cropTime.find('|') == std::string_view::npos) return 0;
  auto entries = SplitConfigEntries(cropTime);
  // Searching from the back relies on ascending levels: with "1_5000|3_4000", level 2 skips 3 and
  // gives 5000.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    int level = 0;
    if (ParseConfigInt(it->key, level) && level <= orderLevel) return it->ValueInt();
  }
  return 0;
}
