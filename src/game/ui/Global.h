#pragma once
// Game-wide entry points shared by every feature: toasts, the currency effect and the advert gate.
// The advert operations are defined by the ads module (game/ads).
#include <functional>
#include <map>
#include <string>

enum class EAdType;

class Global {
 public:
  using FlagCallback = std::function<void(bool)>;
  using Callback = std::function<void()>;

  // Toasts and effects; dropped while the tips layer (or, for effects, the main panel) is not loaded.
  static void ShowCommonTips(const std::string& text);
  static void ShowCommonEffs(int hong, int coin, int gold);

  // Advert gate. `id` is the advert's index in the advert table's row order.
  static void LoadAndShowAdv(int id, FlagCallback succcb, bool needCD, EAdType type, Callback closeCb = nullptr);
  static void LoadInterstitialAd(int id);
  static void ShowInterstitialAdv(int id);
  static void LoadAndShowFeedAd(int id, const std::string& uiname);
  static void CloseFeedAd(int id);

  // Placement id -> a click on the advert now on screen has been reported.
  static std::map<std::string, bool> isClick;
};
