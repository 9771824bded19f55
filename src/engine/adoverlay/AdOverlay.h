#pragma once
#include <SDL.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace eng {

// One advert on screen.
struct OverlayAd {
  // Adverts: "splash", "interstitial", "reward", "feed". The SDK's own pages: "wechat" (consent),
  // "aboutUs", "help", "cancleAccount" (confirmation).
  std::string kind;
  std::string id;
  SDL_FRect area{};  // feed banner area; full screen otherwise
  double total = 0;  // count-down seconds (splash, reward)
  double left = 0;
  bool rewarded = false;
};

// Draws the desktop stand-in's adverts and the SDK's own pages over everything: the stand-in's advert manager asks
// through native methods registered here, on its own threads; the overlay takes the requests on the main thread, counts
// down in real time, and reports show, click, reward and dismissal back to it. Create it after the UI's render hooks so
// that it draws last; one at a time.
class AdOverlay {
 public:
  AdOverlay(Engine& engine, Renderer* renderer, std::string adManagerClass = "com.homestead.player.AdManager");
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Pointer events reach the overlay through the UI event system's interceptor; hosts without it
  // pass raw events here. True when an advert took it.
  bool HandleEvent(const SDL_Event& e);
  // A tap at screen pixels; true when an advert took it.
  bool Tap(float x, float y);
  bool IsShowing() const { return !ads_.empty(); }
  const std::vector<OverlayAd>& Ads() const { return ads_; }
  // The close (or skip) button of the top advert, in screen pixels.
  std::optional<SDL_FRect> CloseButton() const;
  // The top page's confirming button ("允许", "确认注销", "关闭") or its declining one ("拒绝", "取消").
  std::optional<SDL_FRect> PageButton(bool accept) const;
  static bool IsPage(const OverlayAd& ad);

  // Java-thread side of the natives.
  void Request(OverlayAd ad);
  void RequestRemove(const std::string& id);

 private:
  struct Pending {
    bool remove = false;
    OverlayAd ad;
  };
  void Update();
  void Draw();
  bool Intercept(const PointerEvent& e);
  void Report(const std::string& id, const char* event);
  SDL_FRect CardOf(const OverlayAd& ad) const;
  SDL_FRect CloseOf(const OverlayAd& ad) const;
  SDL_FRect BannerOf(const OverlayAd& ad) const;
  // A page's buttons; the declining one is empty on pages that only show something.
  SDL_FRect AcceptOf(const OverlayAd& ad) const;
  SDL_FRect DeclineOf(const OverlayAd& ad) const;
  void DrawPage(const OverlayAd& ad);
  void DrawText(const std::string& text, float cx, float cy, int size, Color color, bool bold = false);
  // The advert's own picture (Ads/…), or null when the asset folder lacks it.
  const Texture* Picture(const std::string& address);
  float W() const;
  float H() const;
  float U() const;

  Engine& engine_;
  Renderer* renderer_;
  std::string adManagerClass_;
  std::vector<Engine::HookId> hooks_;
  int interceptor_ = 0;
  std::mutex mu_;
  std::vector<Pending> pending_;
  std::vector<OverlayAd> ads_;
  std::map<std::string, TexturePtr> texts_;
  std::map<std::string, TexturePtr> pictures_;
};

}  // namespace eng
