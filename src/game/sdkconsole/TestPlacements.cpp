/*
 * Turns the "placements" array of the SdkConsole settings into an advert parameter list, checking
 * each id before it is added. The list is built locally and moved to the caller after all four
 * entries pass, so a failed load leaves the output untouched. TestPlacementList wraps this for
 * callers that handle no error.
 */
#include "game/sdkconsole/TestPlacements.h"

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"

namespace sdkconsole {

bool IsTestPlacementId(const std::string& id) {
  if (id.size() != 14 || id[0] != 'p') return false;
  for (size_t i = 1; i < id.size(); ++i) {
    const char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool LoadTestPlacements(AdParamList* out, std::string* error) {
  struct Kind {
    const char* name;
    const char* scene;
  };
  // Row order must match kSplash to kInterstitial and the order of the ids: the third id gets row
  // 2, the feed type and scene.
  static const Kind kinds[4] = {
      {"开屏", "开屏测试"}, {"激励视频", "激励视频测试"}, {"原生", "原生测试"}, {"插屏", "插屏测试"}};
  const auto& settings = eng::Settings::Get("SdkConsole");
  auto ids = settings.find("placements");
  if (ids == settings.end() || !ids->is_array() || ids->size() != 4) {
    *error = "Settings/SdkConsole.json: \"placements\" must list the four test placement ids";
    return false;
  }
  AdParamList list;
  for (int i = 0; i < 4; ++i) {
    const auto& v = (*ids)[static_cast<size_t>(i)];
    std::string id = v.is_string() ? v.get<std::string>() : "";
    if (!IsTestPlacementId(id)) {
      *error = "Settings/SdkConsole.json: placement " + std::to_string(i) + " (" + (v.is_string() ? id : v.dump()) +
               ") is not \"p\" and 13 lowercase hexadecimal digits";
      return false;
    }
    list.Add(AdParamBuilder().SetAdId(id).SetAdType(kinds[i].name).SetAdScenesName(kinds[i].scene));
  }
  *out = std::move(list);
  return true;
}

AdParamList TestPlacementList() {
  AdParamList list;
  std::string error;
  if (!LoadTestPlacements(&list, &error)) eng::Log::Error("SDK console: " + error);
  return list;
}

}  // namespace sdkconsole
