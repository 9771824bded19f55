#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/Text.h"

// One outline style of a font ("material" of the style table).
struct OutlineMaterial {
  std::string name;
  int outlineWidth = 0;
  eng::Color outlineColor = eng::Color::Clear();
  int shadowOffset = 0;
  eng::Color shadowColor = eng::Color::Clear();
};

struct FontUnit {
  std::string tAsset;  // font name (Settings/Fonts.json)
  std::vector<OutlineMaterial> outlineList;
};

// The style table, the settings asset "OutlineAsset".
struct FontOutlineAssetCreate {
  std::vector<FontUnit> fontUnitList;
};

enum class FontStyleType { Font1 = 0 };
enum class OutlineStyleType { DEFAULT = 0, NUM_1 = 1, NUM_2 = 2, NUM_3 = 3, NUM_4 = 4 };

class FontStyleManager {
 public:
  // Loaded on first use and kept for the run.
  static const FontOutlineAssetCreate& fontAsset();
  // The unit at index, or none when the index is outside the list.
  static const FontUnit* GetFontUnit(int index);
  // Forget the loaded table (tests switching asset folders).
  static void Reset();

 private:
  static inline std::optional<FontOutlineAssetCreate> fontOutlineAsset;
};

// Applies a font and outline style from the table to the label on the same object.
class OutlineSelector : public eng::Component {
 public:
  FontStyleType fontType = FontStyleType::Font1;
  OutlineStyleType outType = OutlineStyleType::DEFAULT;
  eng::Ref<eng::Text> text;

  void Start() override { Init(); }
  void Init();
  void Apply() { Init(); }
};
