/*
 * Lays out, draws and hit-tests the UI canvases and turns pointer events into calls on handlers.
 * Layout sets the rects from the root down; drawing and raycasting then walk the same trees in
 * opposite orders, so what is drawn last is hit first. Both rely on the rects of the latest
 * layout. EventSystem carries a single press from Down through Move to Up and holds its targets as
 * Refs.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/PointerHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TapTrigger.h"

namespace eng {

namespace {

// Lists the canvases from lowest to highest sortOrder; the stable sort keeps equal ones in the
// order of Canvas::All(). A canvas below another is left out even when the outer one is disabled.
std::vector<Canvas*> ActiveCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::All()) {
    // A canvas below another canvas is part of that tree.
    bool nested = false;
    for (SceneObject* p = c->Owner()->Parent(); p; p = p->Parent())
      if (p->GetComponent<Canvas>()) nested = true;
    if (!nested && c->Enabled() && c->Owner()->ActiveInHierarchy()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// Works from parent to child, because Place needs the parent's finished rect and transforms. The
// group arranges first, then the safe area and the fitter adjust the child, and Place fixes its
// rect before the grandchildren are handled.
void LayoutChildren(SceneObject* obj) {
  RectTransform* rt = RectOf(obj);
  if (auto* g = obj->GetComponent<LayoutGroup>(); g && g->Enabled()) g->Arrange(rt->Rect());
  for (SceneObject* child : obj->Children()) {
    if (!child->ActiveSelf()) continue;
    RectTransform* crt = RectOf(child);
    if (!crt) {
      crt = child->AddComponent<RectTransform>();
      crt->Stretch();
    }
    if (auto* sa = child->GetComponent<SafeArea>()) sa->Apply();
    if (auto* f = child->GetComponent<ContentSizeFitter>(); f && f->Enabled()) f->Fit();
    crt->Place(rt->Rect(), rt->LocalToUI(), rt->VisualToUI());
    LayoutChildren(child);
  }
}

SDL_Rect ClipOf(const RectTransform* rt) {
  SDL_FRect f = ScreenRectOf(rt);
  int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
  int x1 = static_cast<int>(std::ceil(f.x + f.w)), y1 = static_cast<int>(std::ceil(f.y + f.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// An object's own graphics come first, then its children in order, so later siblings cover earlier
// ones. The mask is pushed after the own graphics and so clips only the children.
void DrawTree(SceneObject* obj, UIDrawContext& ctx) {
  if (!obj->ActiveSelf()) return;
  for (const auto& c : obj->Components()) {
    auto* g = dynamic_cast<UIGraphic*>(c.get());
    if (g && g->Enabled()) g->Draw(ctx);
  }
  bool clip = false;
  if (auto* m = obj->GetComponent<RectMask>(); m && m->Enabled() && RectOf(obj)) {
    ctx.renderer->PushClip(ClipOf(RectOf(obj)));
    clip = true;
  }
  for (SceneObject* child : obj->Children()) DrawTree(child, ctx);
  if (clip) ctx.renderer->PopClip();
}

// Tries the last child first and the object itself after all its children. Outside an enabled
// mask's rect the whole subtree is passed over. A refusing filter rules out this object only, so
// the search goes on with earlier siblings and the parent.
SceneObject* RaycastTree(SceneObject* obj, Point2 screen, Point2 ui) {
  if (!obj->ActiveSelf()) return nullptr;
  if (auto* m = obj->GetComponent<RectMask>(); m && m->Enabled() && RectOf(obj)) {
    RectTransform* rt = RectOf(obj);
    Affine2 inv = rt->LocalToUI().Inverse();
    if (!rt->Rect().Contains(inv.Apply(ui))) return nullptr;
  }
  const auto& kids = obj->Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (SceneObject* hit = RaycastTree(*it, screen, ui)) return hit;
  }
  bool hitHere = false;
  for (const auto& c : obj->Components()) {
    auto* g = dynamic_cast<UIGraphic*>(c.get());
    if (g && g->Enabled() && g->raycastTarget && g->HitTest(ui)) hitHere = true;
  }
  if (!hitHere) return nullptr;
  for (const auto& c : obj->Components()) {
    auto* f = dynamic_cast<HitFilter*>(c.get());
    if (f && c->Enabled() && !f->IsRaycastLocationValid(screen)) return nullptr;
  }
  return obj;
}

}  // namespace

// On a 1080 by 1920 screen the top left corner (0, 0) becomes (-540, 960) and the centre (540,
// 960) becomes (0, 0).
Point2 UISystem::ScreenToUI(Point2 s) { return {s.x - Screen::Width() * 0.5f, Screen::Height() * 0.5f - s.y}; }

void UISystem::LayoutCanvas(Canvas* canvas) {
  SceneObject* root = canvas->Owner();
  // Adapt comes first, as it gives the canvas the screen size before its scale, width and height
  // are read below.
  canvas->Adapt(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  RectTransform* rt = RectOf(root);
  if (!rt) rt = root->AddComponent<RectTransform>();
  float s = canvas->ScaleFactor();
  // The root's transform carries the scale so world positions of UI objects agree with the rects.
  Transform& t = root->GetTransform();
  t.localPosition = {0, 0, t.localPosition.z};
  t.localScale = {s, s, 1};
  rt->PlaceRoot(canvas->Width(), canvas->Height(), Affine2::Scale(s, s));
  LayoutChildren(root);
}

void UISystem::Layout() {
  for (Canvas* c : ActiveCanvases()) LayoutCanvas(c);
}

void UISystem::DrawCanvas(Canvas* canvas, UIDrawContext& ctx) { DrawTree(canvas->Owner(), ctx); }

SceneObject* UISystem::Raycast(Point2 screen) {
  Point2 ui = ScreenToUI(screen);
  auto canvases = ActiveCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (SceneObject* hit = RaycastTree((*it)->Owner(), screen, ui)) return hit;
  }
  return nullptr;
}

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}

namespace {
// Climbs from the hit object to the first enabled handler that pred accepts, so a tap on a label
// reaches the button around it. It returns the Component because the press stores a Ref to that.
template <class Pred>
Component* FindHandler(SceneObject* obj, Pred pred) {
  for (SceneObject* o = obj; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->Enabled() && pred(*h)) return c.get();
    }
  }
  return nullptr;
}
PointerHandler* AsHandler(const Ref<Component>& r) { return r ? dynamic_cast<PointerHandler*>(r.Get()) : nullptr; }
}  // namespace

int EventSystem::AddInterceptor(Interceptor fn) {
  interceptors_.emplace_back(++nextInterceptor_, std::move(fn));
  return nextInterceptor_;
}

void EventSystem::RemoveInterceptor(int id) {
  std::erase_if(interceptors_, [id](const auto& e) { return e.first == id; });
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& e : events) {
    bool taken = false;
    // Loops over a copy so that an interceptor may add or remove interceptors while it runs. Once
    // one has taken the event the rest are not called.
    for (const auto& [id, fn] : std::vector(interceptors_)) taken = taken || fn(e);
    if (taken) {
      // A press in progress ends without a click.
      if (e.phase == PointerPhase::Up && press_.active && e.id == press_.id) {
        if (auto* h = AsHandler(press_.pressed)) h->OnPointerUp(e);
        // Without this reset the press would stay active and Down would ignore later presses.
        press_ = {};
      }
      continue;
    }
    switch (e.phase) {
      case PointerPhase::Down:
        Down(e);
        break;
      case PointerPhase::Move:
        Move(e);
        break;
      case PointerPhase::Up:
        Up(e);
        break;
      case PointerPhase::Scroll:
        if (SceneObject* hit = UISystem::Raycast(e.position)) {
          if (auto* h =
                  dynamic_cast<PointerHandler*>(FindHandler(hit, [](PointerHandler& p) { return p.HandlesDrag(); })))
            h->OnScroll(e);
        }
        break;
    }
  }
}

void EventSystem::Down(const PointerEvent& e) {
  if (press_.active) return;  // one pointer at a time drives the UI
  SceneObject* hit = UISystem::Raycast(e.position);
  if (!hit) {
    // Nothing in the UI: world tap triggers, top-most sprite first.
    Camera* cam = Camera::World();
    if (!cam) return;
    Point2 world = cam->ScreenToWorldPoint(e.position);
    auto sprites = SpriteRenderer::Sorted();
    std::vector<TapTrigger*> candidates;
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
      if (auto* t = (*it)->Owner()->GetComponent<TapTrigger>()) candidates.push_back(t);
    }
    for (TapTrigger* t : candidates) {
      if (t->Enabled() && t->Owner()->ActiveInHierarchy() && t->HitTest(world)) {
        t->Fire(TriggerEvent::PointerDown, e);
        return;
      }
    }
    return;
  }
  press_ = {};
  press_.active = true;
  press_.id = e.id;
  press_.pressed = Ref<Component>(FindHandler(hit, [](PointerHandler& h) { return h.HandlesPress(); }));
  press_.dragger = Ref<Component>(FindHandler(hit, [](PointerHandler& h) { return h.HandlesDrag(); }));
  if (auto* h = AsHandler(press_.pressed)) h->OnPointerDown(e);
}

void EventSystem::Move(const PointerEvent& e) {
  if (!press_.active || e.id != press_.id) return;
  if (!press_.dragging) {
    float dx = e.position.x - e.pressPosition.x, dy = e.position.y - e.pressPosition.y;
    PointerHandler* d = AsHandler(press_.dragger);
    // A move of (6, 8) is 10 long and starts a drag at a threshold of 10, since only shorter moves
    // are held back. With no dragger the press stays a press however far it goes.
    if (!d || std::sqrt(dx * dx + dy * dy) < dragThreshold) return;
    press_.dragging = true;
    // A drag that starts on a button belongs to the scroll view: the button is not clicked.
    if (auto* p = AsHandler(press_.pressed); p && press_.pressed.Get() != press_.dragger.Get()) {
      p->OnPointerUp(e);
      press_.pressed = {};
    }
    d->OnBeginDrag(e);
  }
  if (auto* d = AsHandler(press_.dragger)) d->OnDrag(e);
}

void EventSystem::Up(const PointerEvent& e) {
  if (!press_.active || e.id != press_.id) return;
  // Copied and cleared before the handlers run, so they find no press in progress.
  Press p = press_;
  press_ = {};
  if (p.dragging) {
    if (auto* d = AsHandler(p.dragger)) d->OnEndDrag(e);
    if (auto* h = AsHandler(p.pressed)) h->OnPointerUp(e);
    return;
  }
  PointerHandler* h = AsHandler(p.pressed);
  if (!h) return;
  h->OnPointerUp(e);
  // A click needs the release over the same control.
  SceneObject* hit = UISystem::Raycast(e.position);
  // Climbing from the hit object lets a release over a child of the control count as a click. The
  // handler is looked up again because OnPointerUp may have removed it.
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (p.pressed && o == p.pressed->Owner()) {
      if (auto* again = AsHandler(p.pressed)) again->OnPointerClick(e);
      return;
    }
  }
}

}  // namespace eng
