#pragma once
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

// A label: CJK text through SDL2_ttf, wrapping, alignment, outline and shadow, and (when `rich`)
// colour, size, bold and inline sprite tags. The picture is rebuilt only when something that shows
// changes; alpha alone (a fade) does not rebuild it.
class Text : public UIGraphic {
 public:
  Text() { raycastTarget = false; }

  const std::string& GetText() const { return text_; }
  virtual void SetText(const std::string& s) { text_ = s; }

  std::string font;
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool rich = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  int outlineWidth = 0;  // design units
  Color outlineColor = Color::Black();
  int shadowOffset = 0;
  Color shadowColor = Color{0, 0, 0, 0.35f};
  // Shrinks the size (not below minSize) until the text fits its rect.
  bool bestFit = false;
  int minSize = 14;

  // Marks the label for redrawing (after font or style changes from code).
  void SetAllDirty() { cacheKey_.clear(); }
  // Size the text wants without wrapping (or wrapped at `width` when given), in UI units.
  float PreferredWidth() const;
  float PreferredHeight(float width = 0) const;

  void Draw(UIDrawContext& ctx) override;

 private:
  TextStyle Style(float scale) const;
  std::string text_;
  std::string cacheKey_;
  TexturePtr texture_;
  float texW_ = 0, texH_ = 0;  // in UI units
};

// Inline sprite pictures for rich text: `<sprite name=coin>` and `<sprite=1>` (Settings/RichTextSprites).
SpriteResolver RichTextSprites();

}  // namespace eng
