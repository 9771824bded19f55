/*
 * Turns the JSON data of template nodes into live UI, sprite and camera components. A factory adds
 * its component to the given object, copies the fields with a fallback for absent keys and returns
 * it; RegisterUIComponents files the factories under the type names that templates use. Links to
 * other nodes are given by name and wait in AfterBuild callbacks until the tree stands. An
 * unusable value is either reported through the build context or replaced by a default, depending
 * on the field.
 */
#include "engine/ui/UIComponents.h"

#include <cmath>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAnimation.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TapTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICircularScrollView.h"

namespace eng {

namespace {

using nlohmann::json;
using namespace json_read;

// The index in kNames is cast straight to TextAnchor, so the table must keep the order of that
// enum: "middle-center" is found at 4 and becomes the anchor with value 4. An unknown name leaves
// *out alone, so the caller's earlier value stays.
bool ParseAnchor(const std::string& s, TextAnchor* out) {
  static const char* kNames[] = {"upper-left",   "upper-center", "upper-right",  "middle-left", "middle-center",
                                 "middle-right", "lower-left",   "lower-center", "lower-right"};
  for (int i = 0; i < 9; ++i) {
    if (s == kNames[i]) {
      *out = static_cast<TextAnchor>(i);
      return true;
    }
  }
  return false;
}

// Absent color and raycastTarget keep what the graphic already has. An absent enabled is
// different: it switches the graphic on, whatever its state was.
void GraphicFields(UIGraphic& g, const json& d) {
  g.SetColor(ColorField(d, "color", g.GetColor()));
  g.raycastTarget = Bool(d, "raycastTarget", g.raycastTarget);
  g.SetEnabled(Bool(d, "enabled", true));
}

// The array order is left, right, top, bottom, unlike a slice border. [10, 20, 5, 0] gives left
// 10, right 20, top 5 and bottom 0, and a plain 8 gives 8 on all four sides. Any other shape is
// passed over and the defaults of Padding stay.
Padding ReadPadding(const json& d) {
  Padding p;
  auto it = d.find("padding");
  if (it != d.end() && it->is_array() && it->size() == 4) {
    p.left = (*it)[0].get<float>();
    p.right = (*it)[1].get<float>();
    p.top = (*it)[2].get<float>();
    p.bottom = (*it)[3].get<float>();
  } else if (it != d.end() && it->is_number()) {
    p.left = p.right = p.top = p.bottom = it->get<float>();
  }
  return p;
}

// Art records the 9-slice borders of its pictures in UI/slices.json; a template may override them.
SliceBorder DefaultSliceBorder(const std::string& address) {
  // Read once, on the first call, so later edits to the file are not seen. The false argument
  // makes the parser return a discarded value instead of throwing; a missing or broken file then
  // counts as an empty table.
  static const json slices = [] {
    std::ifstream in(AssetPaths::Root() / "UI" / "slices.json");
    json j = in ? json::parse(in, nullptr, false) : json::object();
    return j.is_discarded() ? json::object() : j;
  }();
  auto it = slices.find(address);
  if (it == slices.end() || !it->is_array() || it->size() != 4) return {};
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

Component* MakeImage(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* img = o.AddComponent<Image>();
  GraphicFields(*img, d);
  std::string type = String(d, "imageType", "simple");
  if (type == "sliced")
    img->type = ImageType::Sliced;
  else if (type == "filled")
    img->type = ImageType::Filled;
  else if (type != "simple")
    ctx.Fail("imageType must be simple, sliced or filled");
  // The table is consulted only for a sliced image without a border key of its own. Both sources
  // use the order left, bottom, right, top.
  if (img->type == ImageType::Sliced && !d.contains("border")) img->border = DefaultSliceBorder(String(d, "sprite"));
  if (auto b = d.find("border"); b != d.end()) {
    if (!b->is_array() || b->size() != 4) {
      ctx.Fail("border is [left, bottom, right, top]");
    } else {
      img->border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>()};
    }
  }
  std::string method = String(d, "fillMethod", "horizontal");
  img->fillMethod = method == "vertical"    ? FillMethod::Vertical
                    : method == "radial360" ? FillMethod::Radial360
                                            : FillMethod::Horizontal;
  img->fillOrigin = Int(d, "fillOrigin", 0);
  img->fillClockwise = Bool(d, "fillClockwise", true);
  img->fillAmount = Float(d, "fillAmount", 1);
  img->preserveAspect = Bool(d, "preserveAspect", false);
  img->nativeSizeOnLoad = Bool(d, "nativeSize", false);
  std::string sprite = String(d, "sprite");
  if (!sprite.empty()) img->LoadSprite(sprite);
  return img;
}

// Builds an ordinary image first and then replaces its type, fillMethod, fillOrigin and
// fillClockwise; fillAmount, sprite and color still come from MakeImage. The static_cast holds
// because MakeImage returns the Image it has just added.
Component* MakeFilledArc(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* img = static_cast<Image*>(MakeImage(o, d, ctx));
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Radial360;
  // startAngle in degrees from 3 o'clock, anticlockwise; 90 is 12 o'clock.
  float start = Float(d, "startAngle", 90);
  // Rounds to the nearest quarter turn and wraps it into 0 to 3. 90 gives 1, which the table maps
  // to origin 2; -90 gives -1, and -1 & 3 is 3, the same as for 270, which maps to origin 0.
  int origin = static_cast<int>(std::lround(start / 90.f)) & 3;
  static const int kOrigin[4] = {1, 2, 3, 0};  // 0 deg right, 90 top, 180 left, 270 bottom
  img->fillOrigin = kOrigin[origin];
  img->fillClockwise = Bool(d, "clockwise", true);
  return img;
}

Component* MakeRawImage(SceneObject& o, const json& d, BuildContext&) {
  auto* raw = o.AddComponent<RawImage>();
  GraphicFields(*raw, d);
  std::string tex = String(d, "texture");
  if (!tex.empty()) {
    // The callback can run after this component is gone, so it holds a Ref and checks it instead
    // of keeping the raw pointer.
    Ref<RawImage> self(raw);
    // A picture set by code before the template's own arrives (a downloaded avatar) is kept.
    TextureCache::Get().Load(tex, [self](TexturePtr t) {
      if (RawImage* r = self.Get(); r && !r->texture) r->texture = t;
    });
  }
  if (auto uv = d.find("uvRect"); uv != d.end() && uv->is_array() && uv->size() == 4)
    raw->uvRect = {(*uv)[0].get<float>(), (*uv)[1].get<float>(), (*uv)[2].get<float>(), (*uv)[3].get<float>()};
  return raw;
}

Component* MakeText(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* t = o.AddComponent<Text>();
  TextFromData(*t, d, ctx);
  return t;
}

}  // namespace

// Many fields are overwritten even when their key is absent, so calling this on a text set up by
// code resets them: the size goes back to 28 and wrap to true.
void TextFromData(Text& text, const json& d, BuildContext& ctx) {
  Text* t = &text;
  GraphicFields(*t, d);
  t->font = String(d, "font");
  t->fontSize = Int(d, "size", 28);
  t->wrap = Bool(d, "wrap", true);
  t->rich = Bool(d, "rich", true);
  t->bold = Bool(d, "bold", false);
  t->lineSpacing = Float(d, "lineSpacing", 1);
  t->bestFit = Bool(d, "bestFit", false);
  t->minSize = Int(d, "minSize", 14);
  std::string align = String(d, "alignment", "middle-center");
  if (!ParseAnchor(align, &t->alignment)) ctx.Fail("unknown alignment \"" + align + "\"");
  // The outline is touched only when its key holds an object. An empty object is enough for a
  // width of 2 in black; an empty shadow gives an offset of 2 and keeps the component's own shadow
  // colour.
  if (auto ol = d.find("outline"); ol != d.end() && ol->is_object()) {
    t->outlineWidth = Int(*ol, "width", 2);
    t->outlineColor = ColorField(*ol, "color", Color::Black());
  }
  if (auto sh = d.find("shadow"); sh != d.end() && sh->is_object()) {
    t->shadowOffset = Int(*sh, "offset", 2);
    t->shadowColor = ColorField(*sh, "color", t->shadowColor);
  }
  t->SetText(String(d, "text"));
}

// An unknown transition becomes scale without a report, as there is no build context here to
// report to.
void ButtonFromData(Button& b, const json& d) {
  b.interactable = Bool(d, "interactable", true);
  std::string tr = String(d, "transition", "scale");
  b.transition = tr == "none"   ? ButtonTransition::None
                 : tr == "tint" ? ButtonTransition::Tint
                                : ButtonTransition::Scale;
  b.pressedColor = ColorField(d, "pressedColor", b.pressedColor);
  b.disabledColor = ColorField(d, "disabledColor", b.disabledColor);
}

void ToggleFromData(Toggle& t, const json& d, BuildContext& ctx) {
  t.interactable = Bool(d, "interactable", true);
  bool on = Bool(d, "isOn", false);
  std::string graphic = String(d, "graphic"), group = String(d, "group");
  Ref<Toggle> self(&t);
  // The graphic and the group are other nodes, which may not exist yet while this component is
  // being made, so the links wait for the whole tree.
  ctx.AfterBuild([self, on, graphic, group](Binder& b) {
    Toggle* tg = self.Get();
    if (!graphic.empty()) {
      SceneObject* g = Binder::FindNode(tg->Owner(), graphic);
      if (!g) b.Fail("graphic", "no node named \"" + graphic + "\"");
      tg->graphic = Ref<SceneObject>(g);
    }
    if (!group.empty()) {
      // The group is searched for from the root, since it may sit outside the toggle's subtree;
      // the graphic is searched for from the toggle's own object.
      SceneObject* g = Binder::FindNode(b.Root(), group);
      ToggleGroup* tgp = g ? g->GetComponent<ToggleGroup>() : nullptr;
      if (!tgp) b.Fail("group", "no ToggleGroup named \"" + group + "\"");
      tg->SetGroup(tgp);
    }
    // Comes last so that the starting state is applied with the graphic and the group already
    // linked.
    tg->SetIsOn(on, false);
  });
}

namespace {

Component* MakeButton(SceneObject& o, const json& d, BuildContext&) {
  auto* b = o.AddComponent<Button>();
  ButtonFromData(*b, d);
  return b;
}

Component* MakeToggle(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* t = o.AddComponent<Toggle>();
  ToggleFromData(*t, d, ctx);
  return t;
}

Component* MakeToggleGroup(SceneObject& o, const json& d, BuildContext&) {
  auto* g = o.AddComponent<ToggleGroup>();
  g->allowSwitchOff = Bool(d, "allowSwitchOff", false);
  return g;
}

// A slider is not interactable unless the template says so, unlike buttons and toggles. Any
// direction other than bottom-to-top makes it horizontal.
Component* MakeSlider(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* s = o.AddComponent<Slider>();
  s->minValue = Float(d, "minValue", 0);
  s->maxValue = Float(d, "maxValue", 1);
  s->interactable = Bool(d, "interactable", false);
  s->vertical = String(d, "direction", "left-to-right") == "bottom-to-top";
  float value = Float(d, "value", 0);
  std::string fill = String(d, "fill"), handle = String(d, "handle");
  Ref<Slider> self(s);
  ctx.AfterBuild([self, fill, handle, value](Binder& b) {
    Slider* sl = self.Get();
    if (!fill.empty()) {
      SceneObject* f = Binder::FindNode(sl->Owner(), fill);
      if (!f) b.Fail("fill", "no node named \"" + fill + "\"");
      sl->fillRect = Ref<RectTransform>(RectOf(f));
    }
    if (!handle.empty()) {
      SceneObject* h = Binder::FindNode(sl->Owner(), handle);
      if (!h) b.Fail("handle", "no node named \"" + handle + "\"");
      sl->handleRect = Ref<RectTransform>(RectOf(h));
    }
    // The value goes in after the range and both rects are set, so the starting position can
    // follow from them.
    sl->SetValue(value, false);
  });
  return s;
}

Component* MakeScrollRect(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* s = o.AddComponent<ScrollRect>();
  s->horizontal = Bool(d, "horizontal", false);
  s->vertical = Bool(d, "vertical", true);
  s->inertia = Bool(d, "inertia", true);
  s->elastic = Bool(d, "elastic", true);
  std::string content = String(d, "content");
  Ref<ScrollRect> self(s);
  // Without a content key the link is left for code to make.
  ctx.AfterBuild([self, content](Binder& b) {
    if (content.empty()) return;
    SceneObject* c = Binder::FindNode(self->Owner(), content);
    if (!c)
      b.Fail("content", "no node named \"" + content + "\"");
    else
      self->content = Ref<RectTransform>(RectOf(c));
  });
  return s;
}

// Builds the recycling list from one child node that serves as the pattern for its cells. The
// layout fields are filled before Setup and ShowList, which come last.
Component* MakeCircular(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* v = o.AddComponent<UICircularScrollView>();
  v->cellSize = Vec2(d, "cellSize", v->cellSize);
  v->spacing = Vec2(d, "spacing", v->spacing);
  v->columns = Int(d, "columns", 1);
  v->vertical = Bool(d, "vertical", true);
  Padding p = ReadPadding(d);
  v->padLeft = p.left, v->padRight = p.right, v->padTop = p.top, v->padBottom = p.bottom;
  std::string cell = String(d, "cell", "Cell");
  const TemplateNode* cellNode = nullptr;
  // Only direct children are looked at, and the loop runs on after a match, so of two children
  // with the same name the later one is used.
  for (const auto& c : ctx.Node().children)
    if (c.name == cell) cellNode = &c;
  if (!cellNode) {
    ctx.Fail("no child node named \"" + cell + "\" to use as the cell");
    return v;
  }
  // The prototype is kept out of the normal build of children, otherwise it would also appear as a
  // fixed object beside the list's cells. Setup gets the template together with the node because
  // cellNode is only a raw pointer to it.
  ctx.SkipChild(cell);
  v->Setup(ctx.Source(), cellNode);
  // Cells to show before code calls ShowList (screenshots of a template alone).
  if (int preview = Int(d, "previewCount", 0); preview > 0) v->ShowList(preview);
  return v;
}

void GroupFields(LayoutGroup& g, const json& d, BuildContext& ctx) {
  g.padding = ReadPadding(d);
  std::string a = String(d, "childAlignment", "upper-left");
  if (!ParseAnchor(a, &g.childAlignment)) ctx.Fail("unknown childAlignment \"" + a + "\"");
}

// One body serves both the horizontal and the vertical group. Spacing is a single number here,
// where the grid takes one for each axis.
template <class T>
Component* MakeLinear(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* g = o.AddComponent<T>();
  GroupFields(*g, d, ctx);
  g->spacing = Float(d, "spacing", 0);
  g->controlWidth = Bool(d, "controlWidth", false);
  g->controlHeight = Bool(d, "controlHeight", false);
  g->expandWidth = Bool(d, "expandWidth", false);
  g->expandHeight = Bool(d, "expandHeight", false);
  return g;
}

Component* MakeGrid(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* g = o.AddComponent<GridLayoutGroup>();
  GroupFields(*g, d, ctx);
  g->cellSize = Vec2(d, "cellSize", g->cellSize);
  g->spacing = Vec2(d, "spacing", g->spacing);
  g->columns = Int(d, "columns", 0);
  return g;
}

Component* MakeCanvas(SceneObject& o, const json& d, BuildContext& ctx) {
  auto* c = o.AddComponent<Canvas>();
  c->referenceResolution = Vec2(d, "referenceResolution", c->referenceResolution);
  std::string mode = String(d, "scaleMode", "match");
  c->scaleMode = mode == "expand"     ? ScaleMode::Expand
                 : mode == "shrink"   ? ScaleMode::Shrink
                 : mode == "constant" ? ScaleMode::ConstantPixelSize
                                      : ScaleMode::MatchWidthOrHeight;
  // The choice above turns an unknown mode into match, so the name is checked again here to report
  // a misspelling.
  if (mode != "match" && mode != "expand" && mode != "shrink" && mode != "constant")
    ctx.Fail("scaleMode must be match, expand, shrink or constant");
  c->matchWidthOrHeight = Float(d, "match", 0);
  c->sortOrder = Int(d, "sortOrder", 0);
  return c;
}

// With no color key the sprite turns white, whereas GraphicFields keeps the colour it finds.
Component* MakeSprite(SceneObject& o, const json& d, BuildContext&) {
  auto* s = o.AddComponent<SpriteRenderer>();
  s->SetColor(ColorField(d, "color", Color::White()));
  s->sortingLayer = Int(d, "sortingLayer", 0);
  s->sortingOrder = Int(d, "sortingOrder", 0);
  s->flipX = Bool(d, "flipX", false);
  s->flipY = Bool(d, "flipY", false);
  s->pixelsPerUnit = Float(d, "pixelsPerUnit", 100);
  s->pivot = Vec2(d, "pivot", s->pivot);
  s->fillAmount = Float(d, "fillAmount", 1);
  s->fillClockwise = Bool(d, "fillClockwise", true);
  s->SetEnabled(Bool(d, "enabled", true));
  std::string sprite = String(d, "sprite");
  if (!sprite.empty()) s->LoadSprite(sprite);
  return s;
}

// EventSystem::Down finds triggers through the sorted sprite renderers, so a trigger must share
// its object with a SpriteRenderer to get taps from there.
Component* MakeTap(SceneObject& o, const json& d, BuildContext&) {
  auto* t = o.AddComponent<TapTrigger>();
  t->size = Vec2(d, "size", {0, 0});
  t->SetEnabled(Bool(d, "enabled", true));
  return t;
}

// Any kind other than "ui", including a misspelt one, makes a world camera.
Component* MakeCamera(SceneObject& o, const json& d, BuildContext&) {
  auto* c = o.AddComponent<Camera>();
  c->kind = String(d, "kind", "world") == "ui" ? CameraKind::UI : CameraKind::World;
  c->orthographicSize = Float(d, "orthographicSize", 8.12f);
  c->background = ColorField(d, "background", c->background);
  return c;
}

Component* MakeCutout(SceneObject& o, const json& d, BuildContext&) {
  auto* c = o.AddComponent<CutoutOverlay>();
  GraphicFields(*c, d);
  // GraphicFields keeps the component's own raycastTarget when the key is absent; this second read
  // makes it true, so the overlay is a tap target by default.
  c->raycastTarget = Bool(d, "raycastTarget", true);
  return c;
}

}  // namespace

// Templates refer to these strings, so renaming one breaks the templates that use it. The static
// flag makes a second call return before anything is registered twice.
void RegisterUIComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Register("Image", MakeImage);
  ComponentRegistry::Register("FilledArc", MakeFilledArc);
  ComponentRegistry::Register("RawImage", MakeRawImage);
  ComponentRegistry::Register("Text", MakeText);
  // Both names share one factory, and rich defaults to true for either, so they behave the same.
  ComponentRegistry::Register("RichText", MakeText);
  ComponentRegistry::Register("Button", MakeButton);
  ComponentRegistry::Register("Toggle", MakeToggle);
  ComponentRegistry::Register("ToggleGroup", MakeToggleGroup);
  ComponentRegistry::Register("Slider", MakeSlider);
  ComponentRegistry::Register("ScrollRect", MakeScrollRect);
  ComponentRegistry::Register("UICircularScrollView", MakeCircular);
  ComponentRegistry::Register(
      "RectMask", [](SceneObject& o, const json&, BuildContext&) -> Component* { return o.AddComponent<RectMask>(); });
  ComponentRegistry::Register("HorizontalLayoutGroup", MakeLinear<HorizontalLayoutGroup>);
  ComponentRegistry::Register("VerticalLayoutGroup", MakeLinear<VerticalLayoutGroup>);
  ComponentRegistry::Register("GridLayoutGroup", MakeGrid);
  ComponentRegistry::Register("ContentSizeFitter", [](SceneObject& o, const json& d, BuildContext&) -> Component* {
    auto* f = o.AddComponent<ContentSizeFitter>();
    f->horizontal = Bool(d, "horizontal", false);
    f->vertical = Bool(d, "vertical", false);
    return f;
  });
  ComponentRegistry::Register("LayoutElement", [](SceneObject& o, const json& d, BuildContext&) -> Component* {
    auto* e = o.AddComponent<LayoutElement>();
    e->ignoreLayout = Bool(d, "ignoreLayout", false);
    e->preferredWidth = Float(d, "preferredWidth", -1);
    e->preferredHeight = Float(d, "preferredHeight", -1);
    return e;
  });
  ComponentRegistry::Register("Canvas", MakeCanvas);
  ComponentRegistry::Register(
      "SafeArea", [](SceneObject& o, const json&, BuildContext&) -> Component* { return o.AddComponent<SafeArea>(); });
  ComponentRegistry::Register("SpriteRenderer", MakeSprite);
  ComponentRegistry::Register("TapTrigger", MakeTap);
  ComponentRegistry::Register("Camera", MakeCamera);
  ComponentRegistry::Register("CutoutOverlay", MakeCutout);
  ComponentRegistry::Register("SpriteAnimation", [](SceneObject& o, const json& d, BuildContext& ctx) -> Component* {
    auto* a = o.AddComponent<SpriteAnimation>();
    // A non-string entry ends the factory early: the frames before it stay, and fps, loop and
    // playing are not read.
    if (auto f = d.find("frames"); f != d.end() && f->is_array()) {
      for (const auto& x : *f) {
        if (!x.is_string()) {
          ctx.Fail("frames is a list of picture addresses");
          return a;
        }
        a->frames.push_back(x.get<std::string>());
      }
    }
    a->fps = Float(d, "fps", 6);
    a->loop = Bool(d, "loop", true);
    if (!Bool(d, "playing", true)) a->Stop();
    return a;
  });
}

}  // namespace eng
