/*
 * Loads the font and outline table from settings on first use and copies one of its styles onto a
 * label. OutlineSelector's fontType picks the font unit by position and its outType picks the
 * style within it. A missing label, unit or style leaves the label as it was.
 */
#include "game/ui/widgets/OutlineSelector.h"

#include "engine/assets/JsonRead.h"
#include "engine/assets/Settings.h"

const FontOutlineAssetCreate& FontStyleManager::fontAsset() {
  if (!fontOutlineAsset) {
    using namespace eng::json_read;
    // Filled as a local and stored only when complete, so an exception while reading leaves the
    // cache empty and the next call loads again.
    FontOutlineAssetCreate table;
    const auto& j = eng::Settings::Get("OutlineAsset");
    if (auto list = j.find("fontUnitList"); list != j.end() && list->is_array()) {
      for (const auto& u : *list) {
        FontUnit unit;
        unit.tAsset = String(u, "tAsset");
        if (auto ol = u.find("outlineList"); ol != u.end() && ol->is_array()) {
          for (const auto& m : *ol) {
            OutlineMaterial mat;
            mat.name = String(m, "name");
            mat.outlineWidth = Int(m, "outlineWidth", 0);
            mat.outlineColor = ColorField(m, "outlineColor", eng::Color::Clear());
            mat.shadowOffset = Int(m, "shadowOffset", 0);
            mat.shadowColor = ColorField(m, "shadowColor", eng::Color::Clear());
            unit.outlineList.push_back(mat);
          }
        }
        table.fontUnitList.push_back(std::move(unit));
      }
    }
    fontOutlineAsset = std::move(table);
  }
  return *fontOutlineAsset;
}

const FontUnit* FontStyleManager::GetFontUnit(int index) {
  const auto& list = fontAsset().fontUnitList;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[index];
}

// References and pointers handed out earlier by fontAsset and GetFontUnit dangle after this.
void FontStyleManager::Reset() { fontOutlineAsset.reset(); }

void OutlineSelector::Init() {
  eng::Text* label = Owner()->GetComponent<eng::Text>();
  text = eng::Ref<eng::Text>(label);
  if (!label) return;
  const FontUnit* unit = FontStyleManager::GetFontUnit(static_cast<int>(fontType));
  if (!unit) return;
  int out = static_cast<int>(outType);
  if (out < 0 || out >= static_cast<int>(unit->outlineList.size())) return;
  // Order in the settings list matters, not the style's name: NUM_2 takes the third entry.
  const OutlineMaterial& m = unit->outlineList[out];
  label->font = unit->tAsset;
  label->outlineWidth = m.outlineWidth;
  label->outlineColor = m.outlineColor;
  label->shadowOffset = m.shadowOffset;
  label->shadowColor = m.shadowColor;
  // The fields above are written directly, so the label has to be told that it changed.
  label->SetAllDirty();
}
