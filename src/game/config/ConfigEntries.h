#pragma once
// Encoded text columns: entries separated by "|", the two parts of an entry joined by "_".
#include <string>
#include <string_view>
#include <vector>

struct ConfigEntry {
  std::string key;       // the part before "_" (an item id, an order level)
  std::string value;     // the part after "_" as written (a count, milliseconds); "" when there is no "_"
  int KeyInt() const;    // 0 when not a decimal integer
  int ValueInt() const;  // 0 when not a decimal integer
};

// Splits "20001_5|20002_3" into entries; a text without "|" is one entry, an empty text none.
std::vector<ConfigEntry> SplitConfigEntries(std::string_view text);

// Parses a whole decimal integer (optional sign, no blanks); false when the text is anything else.
bool ParseConfigInt(std::string_view text, int& out);

// Growth time in milliseconds of a crop at `orderLevel`, from its crop_time column: the last entry
// whose level is at most `orderLevel`; 0 when none qualifies. The plot controls treat a text without
// "|" as having no schedule (0); pass singleEntryCounts = false for that reading.
int CropGrowTimeMs(std::string_view cropTime, int orderLevel, bool singleEntryCounts = true);
