/*
 * Turns template data into the game's widgets. The Make functions add a component to the object,
 * fill it from the JSON and return it, leaving the common button, toggle and text fields to the
 * engine's own readers. RegisterGameWidgets ties them to the type names used in templates, so it
 * has to run before a template with such a name is built.
 */
#include "game/ui/widgets/GameWidgets.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/ui/UIComponents.h"
#include "game/ui/widgets/AdaptiveCanvas.h"
#include "game/ui/widgets/AdaptivePanel.h"
#include "game/ui/widgets/ButtonEx.h"
#include "game/ui/widgets/OutlineSelector.h"
#include "game/ui/widgets/RichTextLabelEx.h"
#include "game/ui/widgets/Rotate.h"
#include "game/ui/widgets/ToggleEx.h"

namespace {

using nlohmann::json;
using namespace eng::json_read;
using eng::BuildContext;
using eng::Component;
using eng::SceneObject;

Component* MakeAdaptiveCanvas(SceneObject& o, const json& d, BuildContext&) {
  auto* a = o.AddComponent<AdaptiveCanvas>();
  a->referenceResolutoin = Vec2(d, "referenceResolutoin", a->referenceResolutoin);
  // If Awake has already run, it gave the canvas the default size, so the template's size is
  // passed on here. If not, the ref is still empty and Awake copies the field itself.
  if (eng::Canvas* c = a->canvasScaler.Get()) c->referenceResolution = a->referenceResolutoin;
  return a;
}

Component* MakeOutlineSelector(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* s = o.AddComponent<OutlineSelector>();
  int font = Int(d, "fontType", 0), out = Int(d, "outType", 0);
  // The font has no upper limit here because GetFontUnit checks it against the loaded table; 4 is
  // the last OutlineStyleType.
  if (font < 0 || out < 0 || out > 4) ctx.Fail("fontType must be 0 or more and outType 0..4");
  s->fontType = static_cast<FontStyleType>(font);
  s->outType = static_cast<OutlineStyleType>(out);
  return s;
}

Component* MakeToggleEx(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* t = o.AddComponent<ToggleEx>();
  for (const char* key : {"normalColor", "changeColor"}) {
    // The first letter is enough to tell the two keys apart. One colour is added per array entry,
    // so positions keep lining up with the labels.
    auto& list = key[0] == 'n' ? t->normalColor : t->changeColor;
    if (auto it = d.find(key); it != d.end() && it->is_array())
      for (const auto& c : *it) list.push_back(ColorOf(c, eng::Color::White()));
  }
  eng::ToggleFromData(*t, d, ctx);
  json names = d.contains("text") ? d["text"] : json::array();
  // The labels are given by name and may not exist yet while this toggle is being made, so they
  // are bound once the tree is built. The callback keeps its own copy of the names and a Ref to
  // the toggle, as this function's locals are gone by then.
  if (!names.empty()) {
    eng::Ref<ToggleEx> self(t);
    ctx.AfterBuild([self, names](eng::Binder& b) {
      b.BindList(self->text, "text", self->Owner(), json{{"text", names}});
    });
  }
  return t;
}

Component* MakeButtonEx(SceneObject& o, const json& d, BuildContext&) {
  auto* b = o.AddComponent<ButtonEx>();
  eng::ButtonFromData(*b, d);
  return b;
}

// The fields of a Text, with number shortening.
Component* MakeRichTextLabelEx(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* label = o.AddComponent<RichTextLabelEx>();
  eng::TextFromData(*label, d, ctx);
  return label;
}

}  // namespace

void RegisterGameWidgets() {
  static bool done = false;
  // Repeated calls return here, so callers need not track whether the types are already
  // registered.
  if (done) return;
  done = true;
  eng::RegisterUIComponents();
  eng::ComponentRegistry::Register("AdaptiveCanvas", MakeAdaptiveCanvas);
  eng::ComponentRegistry::Register("AdaptivePanel", [](SceneObject& o, const json&, BuildContext&) -> Component* {
    return o.AddComponent<AdaptivePanel>();
  });
  eng::ComponentRegistry::Register("OutlineSelector", MakeOutlineSelector);
  eng::ComponentRegistry::Register("ToggleEx", MakeToggleEx);
  eng::ComponentRegistry::Register("ButtonEx", MakeButtonEx);
  eng::ComponentRegistry::Register("RichTextLabelEx", MakeRichTextLabelEx);
  eng::ComponentRegistry::Register(
      "Rotate", [](SceneObject& o, const json&, BuildContext&) -> Component* { return o.AddComponent<Rotate>(); });
}
