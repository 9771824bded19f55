#pragma once

#include <nlohmann/json.hpp>

namespace eng {

class BuildContext;
class Button;
class Text;
class Toggle;

// Registers the engine's template component types (Image, Text, Button, …). Idempotent.
void RegisterUIComponents();

// Template fields shared with game subclasses (ButtonEx, ToggleEx).
void ButtonFromData(Button& b, const nlohmann::json& d);
void TextFromData(Text& t, const nlohmann::json& d, BuildContext& ctx);
void ToggleFromData(Toggle& t, const nlohmann::json& d, BuildContext& ctx);

}  // namespace eng
