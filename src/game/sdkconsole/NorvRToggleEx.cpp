/*
 * Shows a test's state on one row, with the setters passing a text and a colour to Show.
 */
#include "game/sdkconsole/NorvRToggleEx.h"

#include "engine/render/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

void NorvRToggleEx::SetIsOn(bool on) {
  if (eng::Toggle* t = tog.Get()) t->SetIsOn(on, false);
}

bool NorvRToggleEx::IsOn() const { return tog && tog->IsOn(); }

void NorvRToggleEx::Show(const std::string& text, const char* colour) {
  // Stored before the label is looked up, so Result answers even on a row without one.
  result_ = text;
  if (eng::Text* t = txtResult.Get()) {
    t->SetText(text);
    if (auto c = eng::Color::FromHex(colour)) t->SetColor(*c);
  }
}

void NorvRToggleEx::SetResult(const std::string& text) { Show(text, "#9A9A9A"); }
void NorvRToggleEx::SetPass() { Show(kPass, "#2EBD4E"); }
void NorvRToggleEx::SetUnPass() { Show(kUnPass, "#E53935"); }
void NorvRToggleEx::SetUnTest() { Show(kUnTest, "#FFFFFF"); }
