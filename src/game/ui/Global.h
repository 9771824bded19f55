#pragma once
// Game-wide entry points shared by every feature: toasts, the currency effect and the advert gate.
// The advert operations are defined by the ads module (game/ads), the change reports by analytics.
#include <functional>
#include <map>
#include <string>

enum class EAdType;

namespace Global {

using FlagCallback = std::function<void(bool)>;
using Callback = std::function<void()>;

// Toasts and effects; dropped while the tips layer (or, for effects, the main panel) is not loaded.
void ShowCommonTips(const std::string& text);
void ShowCommonEffs(int hong, int coin, int gold);

// Advert gate. `id` is the advert's index in the advert table's row order.
void LoadAndShowAdv(int id, FlagCallback succcb, bool needCD, EAdType type, Callback closeCb = nullptr);
void LoadInterstitialAd(int id);
void ShowInterstitialAdv(int id);
void LoadAndShowFeedAd(int id, const std::string& uiname);
void CloseFeedAd(int id);

// Placement id -> a click on the advert now on screen has been reported.
inline std::map<std::string, bool> isClick;

}  // namespace Global
