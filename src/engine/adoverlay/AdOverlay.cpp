/*
 * Shows adverts and SDK pages over the game and tells the Java advert manager what became of them.
 * Java's calls to present0 and remove0 only append to pending_ under a lock; Update moves that
 * queue into ads_, reports "show" and runs the count-downs. Pointer events come in through
 * Intercept or HandleEvent and end in Tap, which searches ads_ from the top down and reports what
 * was hit. Draw walks the same list from the bottom up, using the same rectangle helpers as Tap.
 * ads_ itself has no lock, so all but the request side must stay on the main thread.
 */
#include "engine/adoverlay/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/java/JavaClass.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UISystem.h"

namespace eng {
namespace {

// Guards gCurrent and is held for the whole of a native call, so the destructor cannot finish
// while Java is still inside Request or RequestRemove. The lock order is gCurrentMu first, then
// the overlay's mu_.
std::mutex gCurrentMu;
AdOverlay* gCurrent = nullptr;

// Runs on a Java thread. False tells the caller that no overlay exists to show the advert; true
// means only that the request was queued, and "show" is reported once Update has taken it.
jboolean JNICALL Present0(JNIEnv* env, jclass, jstring kind, jstring id, jint x, jint y, jint w, jint h, jint seconds) {
  std::lock_guard lock(gCurrentMu);
  if (!gCurrent) return JNI_FALSE;
  OverlayAd ad;
  ad.kind = jni::ToUtf8(env, kind);
  ad.id = jni::ToUtf8(env, id);
  ad.area = SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  ad.total = ad.left = seconds;
  gCurrent->Request(std::move(ad));
  return JNI_TRUE;
}

void JNICALL Remove0(JNIEnv* env, jclass, jstring id) {
  std::lock_guard lock(gCurrentMu);
  if (gCurrent) gCurrent->RequestRemove(jni::ToUtf8(env, id));
}

// The right and bottom edges are outside, so a rectangle of zero size contains no point. Tap
// relies on this for pages without a declining button.
bool Inside(const SDL_FRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// An identity transform: the rectangles here are already in screen pixels.
const Affine2 kScreen = Affine2::Translate(0, 0);

}  // namespace

AdOverlay::AdOverlay(Engine& engine, Renderer* renderer, std::string adManagerClass)
    : engine_(engine), renderer_(renderer), adManagerClass_(std::move(adManagerClass)) {
  // The natives belong to the process, not to one overlay, so they are registered once and find
  // the live overlay through gCurrent. The flag stays false when there is no VM or registration
  // fails, so the next overlay tries again.
  static bool registered = false;
  if (!registered && !Jvm::IsRunning()) {
    Log::Warning("advert overlay: no Java VM, adverts are not drawn");
  } else if (!registered) {
    try {
      Jvm::RegisterNatives(adManagerClass_, {NativeMethod("present0", &Present0), NativeMethod("remove0", &Remove0)});
      registered = true;
    } catch (const JavaError& e) {
      // Without the natives the advert manager plays its adverts by itself.
      Log::Warning(std::string("advert overlay not connected: ") + e.what());
    }
  }
  {
    std::lock_guard lock(gCurrentMu);
    // Set after the natives are registered; a call arriving in between finds null and returns
    // false.
    gCurrent = this;
  }
  // Taps on an advert (and every tap under a full-screen one) never reach the game's UI or world.
  interceptor_ = EventSystem::Get().AddInterceptor([this](const PointerEvent& e) { return Intercept(e); });
  hooks_.push_back(engine_.AddPhaseHook(Phase::Update, [this] { Update(); }));
  hooks_.push_back(engine_.AddPhaseHook(Phase::RenderUI, [this] { Draw(); }));
}

// gCurrent is cleared only if it still names this overlay, so a newer one is not cut off. The
// hooks and the interceptor capture this and must be removed before the members go.
AdOverlay::~AdOverlay() {
  {
    std::lock_guard lock(gCurrentMu);
    if (gCurrent == this) gCurrent = nullptr;
  }
  for (Engine::HookId h : hooks_) engine_.RemovePhaseHook(h);
  EventSystem::Get().RemoveInterceptor(interceptor_);
}

// True keeps the event from the game. Releases are the taps; other phases are only blocked. Under
// a feed banner the game stays playable, so just the banner's area blocks them, while any other
// kind on top blocks the whole screen.
bool AdOverlay::Intercept(const PointerEvent& e) {
  if (ads_.empty()) return false;
  if (e.phase == PointerPhase::Up) return Tap(e.position.x, e.position.y);
  const OverlayAd& top = ads_.back();
  if (top.kind != "feed") return true;
  SDL_FRect r = CardOf(top);
  return Inside(r, e.position.x, e.position.y);
}

void AdOverlay::Request(OverlayAd ad) {
  std::lock_guard lock(mu_);
  pending_.push_back({false, std::move(ad)});
}

// Goes through the same queue as Request, so a show followed by a remove is handled in that order
// even when both arrive within one frame.
void AdOverlay::RequestRemove(const std::string& id) {
  std::lock_guard lock(mu_);
  Pending p;
  p.remove = true;
  p.ad.id = id;
  pending_.push_back(std::move(p));
}

// Without a renderer the size falls back to 750 x 1624, so layout and taps still give usable
// numbers.
float AdOverlay::W() const { return renderer_ ? static_cast<float>(renderer_->Width()) : 750.f; }
float AdOverlay::H() const { return renderer_ ? static_cast<float>(renderer_->Height()) : 1624.f; }
// Pixels per design pixel: the pages and adverts are laid out for a 750-wide portrait screen and grow with it.
float AdOverlay::U() const { return W() / 750.f; }

// Calls into Java, so neither mutex may be held here: a handler that calls present0 or remove0 on
// this same thread would lock them again. A Java error is logged and goes no further; the
// overlay's own state has already changed by then.
void AdOverlay::Report(const std::string& id, const char* event) {
  try {
    JavaClass(adManagerClass_).CallStatic("hostEvent", id, event);
  } catch (const JavaError& e) {
    Log::Error(std::string("advert overlay could not report ") + event + ": " + e.what());
  }
}

void AdOverlay::Update() {
  std::vector<Pending> in;
  {
    std::lock_guard lock(mu_);
    // Swapping keeps the lock short and leaves the reports below outside it. Requests that arrive
    // during those reports wait for the next Update.
    in.swap(pending_);
  }
  for (auto& p : in) {
    if (p.remove) {
      // Removal asked for by Java sends no "dismiss" back. An id that is not on screen removes
      // nothing, and one used several times removes every match.
      std::erase_if(ads_, [&](const OverlayAd& a) { return a.id == p.ad.id; });
      continue;
    }
    if (p.ad.kind == "feed" && (p.ad.area.w <= 0 || p.ad.area.h <= 0))
      p.ad.area = SDL_FRect{0, H() - 220 * U(), W(), 200 * U()};  // a banner at the foot when no area is given
    ads_.push_back(p.ad);
    Report(p.ad.id, "show");
  }
  // Unscaled time, so pausing or slowing the game does not hold up an advert.
  const double dt = Clock::Current().unscaledDeltaTime();
  for (size_t i = 0; i < ads_.size();) {
    OverlayAd& a = ads_[i];
    // An advert added above already loses this frame's time. A reward given 0 seconds is granted,
    // and a splash given 0 seconds dismissed, in the same Update that shows them.
    if (a.total > 0 && a.left > 0) a.left = std::max(0.0, a.left - dt);
    // The rewarded flag makes this fire once. The video stays open until the player closes it, so
    // "dismiss" still follows "reward".
    if (a.kind == "reward" && a.left <= 0 && !a.rewarded) {
      a.rewarded = true;
      Report(a.id, "reward");
    }
    if (a.kind == "splash" && a.left <= 0) {
      // The id is copied because a refers to the element about to be erased. Skipping ++i then
      // visits the advert that moved into this place.
      std::string id = a.id;
      ads_.erase(ads_.begin() + static_cast<long>(i));
      Report(id, "dismiss");
      continue;
    }
    ++i;
  }
}

bool AdOverlay::IsPage(const OverlayAd& a) {
  return a.kind == "wechat" || a.kind == "aboutUs" || a.kind == "help" || a.kind == "cancleAccount";
}

// The whole area of an advert or page in screen pixels. A splash and a reward video match no case
// and fill the screen.
SDL_FRect AdOverlay::CardOf(const OverlayAd& a) const {
  if (a.kind == "feed") return a.area;
  if (IsPage(a)) return SDL_FRect{W() * 0.08f, H() * 0.3f, W() * 0.84f, H() * 0.4f};
  if (a.kind == "interstitial") {
    // The card's picture is 600 x 750; it keeps that shape on every screen.
    const float w = W() * 0.8f, h = std::min(w * 1.25f, H() * 0.8f);
    return SDL_FRect{(W() - w) / 2, (H() - h) / 2, w, h};
  }
  return SDL_FRect{0, 0, W(), H()};
}

SDL_FRect AdOverlay::BannerOf(const OverlayAd& a) const {
  // The banner picture is 750 x 200 and keeps that shape inside whatever area the placement asked for.
  const SDL_FRect c = a.area;
  // The smaller ratio makes the picture fit in both directions, and what is left over is split
  // evenly. An area of 375 x 200 gives a scale of 0.5, so a 375 x 100 banner starts 50 pixels
  // below the area's top.
  const float scale = std::min(c.w / 750.f, c.h / 200.f);
  return SDL_FRect{c.x + (c.w - 750 * scale) / 2, c.y + (c.h - 200 * scale) / 2, 750 * scale, 200 * scale};
}

SDL_FRect AdOverlay::CloseOf(const OverlayAd& a) const {
  SDL_FRect c = CardOf(a);
  const float u = U();
  // Tucked into the card's top right corner: 72 units wide and 12 from both edges.
  if (a.kind == "interstitial") return SDL_FRect{c.x + c.w - 84 * u, c.y + 12 * u, 72 * u, 72 * u};
  if (a.kind == "feed") {
    const SDL_FRect b = BannerOf(a);
    return SDL_FRect{b.x + b.w - 62 * u, b.y + 12 * u, 48 * u, 48 * u};  // inside the banner's frame
  }
  // The wide skip or close button of full-screen adverts. On a 750-wide screen it spans x 420 to
  // 720 and y 60 to 136.
  return SDL_FRect{W() - 330 * u, 60 * u, 300 * u, 76 * u};
}

static bool HasDecline(const OverlayAd& a) { return a.kind == "wechat" || a.kind == "cancleAccount"; }

// A lone button is centred at half the card's width. With a declining one beside it, the card is
// split: decline covers 7% to 47% of the width, accept 53% to 93%.
SDL_FRect AdOverlay::AcceptOf(const OverlayAd& a) const {
  SDL_FRect c = CardOf(a);
  float y = c.y + c.h - 130 * U();
  if (!HasDecline(a)) return SDL_FRect{c.x + c.w * 0.25f, y, c.w * 0.5f, 96 * U()};
  return SDL_FRect{c.x + c.w * 0.53f, y, c.w * 0.4f, 96 * U()};
}

SDL_FRect AdOverlay::DeclineOf(const OverlayAd& a) const {
  if (!HasDecline(a)) return SDL_FRect{0, 0, 0, 0};
  SDL_FRect c = CardOf(a);
  return SDL_FRect{c.x + c.w * 0.07f, c.y + c.h - 130 * U(), c.w * 0.4f, 96 * U()};
}

std::optional<SDL_FRect> AdOverlay::CloseButton() const {
  if (ads_.empty()) return std::nullopt;
  return CloseOf(ads_.back());
}

// Looks for the topmost page even when an advert lies over it. Nothing is returned when no page is
// open or the page has no declining button.
std::optional<SDL_FRect> AdOverlay::PageButton(bool accept) const {
  for (size_t k = ads_.size(); k-- > 0;)
    if (IsPage(ads_[k])) {
      SDL_FRect r = accept ? AcceptOf(ads_[k]) : DeclineOf(ads_[k]);
      if (r.w <= 0) return std::nullopt;
      return r;
    }
  return std::nullopt;
}

bool AdOverlay::Tap(float x, float y) {
  for (size_t k = ads_.size(); k-- > 0;) {
    // A copy, because the element may be erased before its id is reported.
    OverlayAd a = ads_[k];
    SDL_FRect card = CardOf(a);
    if (IsPage(a)) {
      bool accept = Inside(AcceptOf(a), x, y), decline = Inside(DeclineOf(a), x, y);
      if (accept || decline) {
        ads_.erase(ads_.begin() + static_cast<long>(k));
        Report(a.id, accept ? "accept" : "decline");
      }
      return true;  // pages are modal
    }
    // Tested before the card, since the button lies inside it and a close would otherwise count as
    // a click.
    if (Inside(CloseOf(a), x, y)) {
      ads_.erase(ads_.begin() + static_cast<long>(k));
      // Closing a rewarded video before its count-down ends earns nothing.
      Report(a.id, "dismiss");
      return true;
    }
    if (Inside(card, x, y)) {
      Report(a.id, "click");
      return true;
    }
    // A tap that misses a feed banner goes on to whatever lies below it. A tap beside an
    // interstitial's card is swallowed without a report.
    if (a.kind != "feed") return true;  // full-screen adverts are modal
  }
  return false;
}

bool AdOverlay::HandleEvent(const SDL_Event& e) {
  if (ads_.empty()) return false;
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
    float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
    // Window coordinates differ from the renderer's logical ones when the picture is scaled, and
    // the rectangles here use the logical ones.
    if (renderer_ && renderer_->Sdl()) SDL_RenderWindowToLogical(renderer_->Sdl(), e.button.x, e.button.y, &x, &y);
    return Tap(x, y);
  }
  // SDL gives finger positions as fractions from 0 to 1, so they are multiplied by the screen
  // size.
  if (e.type == SDL_FINGERUP) return Tap(e.tfinger.x * W(), e.tfinger.y * H());
  // Presses and moves under a modal advert do not reach the game either.
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERDOWN ||
      e.type == SDL_FINGERMOTION)
    return ads_.back().kind != "feed";
  return false;
}

// Centres the text on cx, cy. The size is in design pixels and is scaled by U() before it becomes
// part of the cache key, so a resized screen gets freshly made text rather than a stretched
// texture.
void AdOverlay::DrawText(const std::string& text, float cx, float cy, int size, Color color, bool bold) {
  size = std::max(1, static_cast<int>(std::lround(size * U())));
  std::string key = text + "|" + std::to_string(size) + "|" + std::to_string(static_cast<int>(color.r * 255)) + "," +
                    std::to_string(static_cast<int>(color.g * 255)) + "," +
                    std::to_string(static_cast<int>(color.b * 255)) + (bold ? "b" : "");
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextStyle style;
    style.pixelSize = size;
    style.color = color;
    style.bold = bold;
    style.rich = false;
    style.wrap = false;
    SDL_Surface* s = ComposeText(LayoutText(text, style, 0), style);
    TexturePtr tex = renderer_->CreateTexture(s, "adoverlay:" + key);
    if (s) SDL_FreeSurface(s);
    // Count-down labels change every second, so the cache would keep growing. It is emptied before
    // the new entry goes in, which keeps that entry alive for the draw below.
    if (texts_.size() > 256) texts_.clear();
    it = texts_.emplace(key, tex).first;
  }
  // A text that could not be made into a texture stays cached as null and is skipped without
  // another attempt.
  if (!it->second) return;
  float w = static_cast<float>(it->second->Width()), h = static_cast<float>(it->second->Height());
  renderer_->DrawRect(it->second.get(), nullptr, SDL_FRect{cx - w / 2, cy - h / 2, w, h}, kScreen, Color::White());
}

// The overlay keeps ownership; the pointer is good for as long as the overlay is. A failed load is
// stored as null too, so the warning appears once per address and not every frame.
const Texture* AdOverlay::Picture(const std::string& address) {
  auto it = pictures_.find(address);
  if (it == pictures_.end()) {
    // Decoded once (the cache keeps the surface) and made a texture of this overlay's renderer.
    SDL_Surface* s = TextureCache::Get().SurfaceNow(address);
    it = pictures_.emplace(address, s ? renderer_->CreateTexture(s, "adoverlay:" + address) : nullptr).first;
    TextureCache::Get().Release(address);  // the texture has it now
    if (!it->second) Log::Warning("advert overlay: no picture " + address + ", drawing a plain card");
  }
  return it->second.get();
}

void AdOverlay::Draw() {
  if (!renderer_ || !renderer_->Draws()) return;
  // Oldest first, so the newest advert ends up on top, the reverse of the order in which Tap
  // searches.
  for (const OverlayAd& a : ads_) {
    if (IsPage(a)) {
      DrawPage(a);
      continue;
    }
    SDL_FRect card = CardOf(a);
    SDL_FRect close = CloseOf(a);
    const float u = U();
    if (a.kind == "feed") {
      if (const Texture* pic = Picture("Ads/feed.png")) {
        // From here the label follows the banner picture instead of the requested area. The close
        // button was already placed by BannerOf.
        card = BannerOf(a);
        renderer_->DrawRect(pic, nullptr, card, kScreen, Color::White());
      } else {
        renderer_->FillRect(SDL_FRect{card.x - 3 * u, card.y - 3 * u, card.w + 6 * u, card.h + 6 * u}, kScreen,
                            Color{0.75f, 0.6f, 0.35f, 1});
        renderer_->FillRect(card, kScreen, Color{1, 0.97f, 0.9f, 1});
        DrawText("丰收种子礼包", card.x + card.w * 0.55f, card.y + card.h * 0.38f, 34, Color{0.3f, 0.2f, 0.1f, 1},
                 true);
      }
      DrawText("广告", card.x + card.w - 95 * u, card.y + card.h - 24 * u, 20, Color{0.55f, 0.45f, 0.35f, 1});
      renderer_->FillRect(close, kScreen, Color{0, 0, 0, 0.25f});
      DrawText("×", close.x + close.w / 2, close.y + close.h / 2, 32, Color::White(), true);
      continue;
    }
    renderer_->FillRect(SDL_FRect{0, 0, W(), H()}, kScreen,
                        a.kind == "interstitial" ? Color{0, 0, 0, 0.6f} : Color{0.08f, 0.1f, 0.14f, 1});
    // The advert's own picture, which carries its call to action; a plain card when it is missing.
    const char* address =
        a.kind == "interstitial" ? "Ads/interstitial.png" : (a.kind == "splash" ? "Ads/splash.png" : "Ads/video.png");
    if (const Texture* pic = Picture(address)) {
      if (a.kind == "interstitial") {
        renderer_->DrawRect(pic, nullptr, card, kScreen, Color::White());
      } else {
        // Full screen, shape kept: cropped at the sides or the top and bottom.
        const float pw = static_cast<float>(pic->Width()), ph = static_cast<float>(pic->Height());
        // The larger ratio covers the screen in both directions, and src cuts out the visible
        // middle. A 750 x 1334 picture on a 750 x 1624 screen has a scale of about 1.217, so about
        // 616 of its 750 columns are used, starting at column 67.
        const float scale = std::max(W() / pw, H() / ph);
        const float sw = W() / scale, sh = H() / scale;
        const SDL_FRect src{(pw - sw) / 2, (ph - sh) / 2, sw, sh};
        renderer_->DrawRect(pic, &src, SDL_FRect{0, 0, W(), H()}, kScreen, Color::White());
      }
    } else {
      SDL_FRect box = a.kind == "interstitial" ? card : SDL_FRect{40 * u, H() * 0.2f, W() - 80 * u, H() * 0.52f};
      renderer_->FillRect(box, kScreen, Color{1, 0.93f, 0.78f, 1});
      DrawText("丰收种子礼包", box.x + box.w / 2, box.y + box.h * 0.4f, 46, Color{0.36f, 0.2f, 0.09f, 1}, true);
    }
    if (a.kind == "reward") DrawText("广告", 70 * u, 100 * u, 26, Color{1, 1, 1, 1});
    renderer_->FillRect(close, kScreen, Color{0, 0, 0, 0.55f});
    std::string label;
    // Rounded up, so 2.3 seconds left reads 3 and a running count-down does not show 0.
    int secs = static_cast<int>(std::ceil(a.left));
    if (a.kind == "reward")
      label = a.rewarded ? "已获得奖励 关闭" : std::to_string(secs) + "秒后得奖励 | 关闭";
    else if (a.kind == "splash")
      label = "跳过 " + std::to_string(secs);
    else
      label = "×";
    DrawText(label, close.x + close.w / 2, close.y + close.h / 2, a.kind == "interstitial" ? 44 : 28, Color::White(),
             true);
    if (a.kind == "reward") {
      // Progress of the count-down, on a strip of its own below the picture's call to action.
      float done = a.total > 0 ? static_cast<float>(1.0 - a.left / a.total) : 1.f;
      renderer_->FillRect(SDL_FRect{0, H() * 0.845f, W(), H() * 0.1f}, kScreen, Color{0, 0, 0, 0.45f});
      renderer_->FillRect(SDL_FRect{40 * u, H() * 0.865f, W() - 80 * u, 16 * u}, kScreen, Color{1, 1, 1, 0.3f});
      renderer_->FillRect(SDL_FRect{40 * u, H() * 0.865f, (W() - 80 * u) * done, 16 * u}, kScreen,
                          Color{1, 0.8f, 0.2f, 1});
      DrawText(a.rewarded ? "奖励已发放，可以关闭了" : "看完视频即可获得奖励，提前关闭无奖励", W() / 2, H() * 0.91f, 28,
               Color::White());
    }
  }
}

void AdOverlay::DrawPage(const OverlayAd& a) {
  struct Page {
    const char* kind;
    const char* title;
    std::vector<const char*> lines;
    const char* accept;
    const char* decline;
  };
  static const Page kPages[] = {
      {"wechat",
       "微信授权",
       {"游戏申请获得以下权限：", "· 你的公开信息（昵称、头像）", "授权后可提现到微信零钱"},
       "允许",
       "拒绝"},
      {"aboutUs", "关于我们", {"田园小馆 · 桌面版", "版本 1.0.0", "客服邮箱 service@homestead.example"}, "关闭", ""},
      {"help",
       "帮助与反馈",
       {"提现多久到账？审核通过后即时到账", "大额提现需要人工审核，请耐心等待", "在线客服 9:00-21:00"},
       "关闭",
       ""},
      {"cancleAccount",
       "注销账号",
       {"注销后，农场、余额和全部记录", "将被永久删除，且无法恢复。", "确定要注销吗？"},
       "确认注销",
       "取消"},
  };
  // A kind without an entry would show the first page. Draw comes here only for the kinds IsPage
  // accepts, so a new page needs an entry in both places, and in HasDecline if it has two buttons.
  const Page* page = &kPages[0];
  for (const Page& p : kPages)
    if (a.kind == p.kind) page = &p;
  const Color ink{0.36f, 0.2f, 0.09f, 1};
  SDL_FRect c = CardOf(a);
  renderer_->FillRect(SDL_FRect{0, 0, W(), H()}, kScreen, Color{0, 0, 0, 0.6f});
  const float u = U();
  renderer_->FillRect(SDL_FRect{c.x - 4 * u, c.y - 4 * u, c.w + 8 * u, c.h + 8 * u}, kScreen,
                      Color{0.36f, 0.2f, 0.09f, 1});
  renderer_->FillRect(c, kScreen, Color{1, 0.98f, 0.94f, 1});
  const bool wechat = a.kind == "wechat";
  // The title band: green for the WeChat consent, orange for the SDK's own pages.
  renderer_->FillRect(SDL_FRect{c.x, c.y, c.w, 110 * u}, kScreen,
                      wechat ? Color{0.3f, 0.72f, 0.33f, 1} : Color{0.91f, 0.52f, 0.16f, 1});
  DrawText(page->title, c.x + c.w / 2, c.y + 55 * u, 44, Color::White(), true);
  // Lines start 180 units below the card's top and are 62 apart, while the buttons are fixed 130
  // units above its foot. Longer texts have to fit between the two.
  float y = c.y + 180 * u;
  for (const char* line : page->lines) {
    DrawText(line, c.x + c.w / 2, y, 30, ink);
    y += 62 * u;
  }
  SDL_FRect ok = AcceptOf(a), no = DeclineOf(a);
  const bool danger = a.kind == "cancleAccount";
  renderer_->FillRect(
      ok, kScreen,
      danger ? Color{0.88f, 0.25f, 0.16f, 1} : (wechat ? Color{0.3f, 0.72f, 0.33f, 1} : Color{0.16f, 0.56f, 0.88f, 1}));
  DrawText(page->accept, ok.x + ok.w / 2, ok.y + ok.h / 2, 36, Color::White(), true);
  // DeclineOf gives an empty rectangle for pages with one button.
  if (no.w > 0) {
    renderer_->FillRect(no, kScreen, Color{0.82f, 0.79f, 0.75f, 1});
    DrawText(page->decline, no.x + no.w / 2, no.y + no.h / 2, 36, ink, true);
  }
}

}  // namespace eng
