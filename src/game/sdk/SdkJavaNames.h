#pragma once
// Java classes the game reaches. On Android they come from the SDK and the host app; on desktop
// from host/ (the stand-in), under the same names.
namespace sdkjava {
inline constexpr const char* kActivity = "android.app.Activity";
inline constexpr const char* kEnginePlayer = "com.homestead.engine.GamePlayer";
inline constexpr const char* kPlayerActivityEx = "com.homestead.player.PlayerActivityEx";
inline constexpr const char* kAndroidToEngineHelper = "com.homestead.player.AndroidToEngineHelper";
inline constexpr const char* kAdManager = "com.homestead.player.AdManager";
inline constexpr const char* kAdCallBackEx = "com.homestead.player.AdCallBackEx";
inline constexpr const char* kCenter = "com.example.NorvRiskControlSystemCenter";
inline constexpr const char* kJsonObject = "org.json.JSONObject";
inline constexpr const char* kVendorMain = "com.deviceid.sdk.Main";
inline constexpr const char* kVendorListener = "com.deviceid.sdk.Listener";
}  // namespace sdkjava
