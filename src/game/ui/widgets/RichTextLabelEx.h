#pragma once
#include <optional>
#include <string>

#include "engine/ui/Text.h"

// A label for balances: a text that reads as a number shows its short form (12.35K) and keeps the
// number in `d`; any other text shows as it is. GetText returns what is shown.
class RichTextLabelEx : public eng::Text {
 public:
  double d = 0;
  void SetText(const std::string& s) override;

  // A plain decimal number ("12345", "-3.5", "1,280", "2e3"), or none.
  static std::optional<double> ParseNumber(const std::string& s);
};
