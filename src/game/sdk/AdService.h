/*
 * Offers the game's advert requests and the event records they report. Load registers a placement,
 * and Show works on the record held in AdLoader; LoadAndShow uses that record or creates it.
 * Callers pass plain functions, which may be empty, and the answers come back later through them.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/core/SingletonTemplate.h"
#include "game/net/RecordJson.h"
#include "game/sdk/AdInfo.h"
#include "game/sdk/TaAPIHelper.h"

struct AdEventName {
  static constexpr const char* ad_trigger = "ad_trigger";
  static constexpr const char* ad_show = "ad_show";
  static constexpr const char* ad_video_complete = "ad_video_complete";
  static constexpr const char* ad_click = "ad_click";
  static constexpr const char* ad_close = "ad_close";
};

struct AdTrackFeild {
  HS_FIELDS(AdTrackFeild, (std::string, ad_scene), (std::string, ad_type), (std::string, major_placement_id))
};

struct AdShowTrackFeild {
  HS_FIELDS(AdShowTrackFeild, (std::string, ad_scene), (std::string, ad_type), (std::string, major_placement_id),
            (bool, is_ready), (bool, is_effective))
};

// Loads and shows adverts through the host app's advert manager; every handler runs on the main thread.
class AdService : public SingletonTemplate<AdService> {
 public:
  void LoadAndShow(EAdType adType, const AdParamBuilder& adParam, std::function<void(bool)> result,
                   std::function<void()> click, std::function<void()> close);
  void Load(EAdType adType, const AdParamBuilder& adParam, std::function<void(bool)> loadResult, bool isPreLoad);
  // With repeat set, the placement is loaded again once the advert is dismissed.
  void Show(const std::string& id, bool repeat, std::function<void()> rewardVerify, std::function<void()> show,
            std::function<void()> click, std::function<void()> close);
  void CloseFeedAd(const std::string& id);
  std::optional<AdSpokesman> GetAdInfo(const std::string& id) const;
  std::optional<AdSpokesman> GetCurrentAdInfo() const;

  template <class T>
  void AdTrack(const std::string& name, const T& record);

  // Set just before a show and reset to null by the dismiss handlers.
  std::shared_ptr<AdInfo> current;
  // Off by default: no event leaves the service until it is set.
  bool enableTrack = false;

 private:
  void TrackPlain(const char* name, const AdInfo& info);
  void TrackShow(const AdInfo& info, bool ready, bool effective);
};

// Defined in the header because a template has to be visible where it is used with a new record
// type.
template <class T>
void AdService::AdTrack(const std::string& name, const T& record) {
  if (enableTrack) TaAPIHelper::Track(name, record);
}
