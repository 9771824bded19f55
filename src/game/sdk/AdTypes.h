/*
 * Describes advert placements: their type, their load and show state, and the settings sent to
 * Java. An AdParamBuilder is filled by chained setters, keyed by mPlacementId in AdLoader, and
 * turned into JSON for each load; AdParamList collects several of them.
 */
#pragma once
#include <string>
#include <vector>

#include "game/net/RecordJson.h"

// Selects which native load and show call AdLoader and AdShower make.
enum class EAdType { Splash = 0, Reward = 1, Feed = 2, Interstitial = 3 };
// The usual path is None, Loaded, Showing, Close. LoadAd skips a record that is Loaded or Showing,
// and ShowAd needs Loaded.
enum class EAdStatus { None = 0, Loaded = 1, LoadFail = 2, LoadTimeOut = 3, Showing = 4, Close = 5 };

struct AdRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AdRect&) const = default;
};

// One advert placement; its JSON form holds the nine text fields.
struct AdParamBuilder {
  HS_FIELDS(AdParamBuilder, (std::string, ad_type), (std::string, ad_scenes_name), (std::string, adpos_name),
            (std::string, ad_pos_type), (std::string, ad_pos_type_name), (std::string, ad_type_name),
            (std::string, ad_style), (std::string, mPlacementId), (std::string, ad_code_id))
  AdRect viewSize;

  AdParamBuilder& SetAdType(std::string v) {
    ad_type = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdScenesName(std::string v) {
    ad_scenes_name = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdPosName(std::string v) {
    adpos_name = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdPosType(std::string v) {
    ad_pos_type = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdPosTypeName(std::string v) {
    ad_pos_type_name = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdTypeName(std::string v) {
    ad_type_name = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdStyle(std::string v) {
    ad_style = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdId(std::string v) {
    mPlacementId = std::move(v);
    return *this;
  }
  AdParamBuilder& SetAdCodeId(std::string v) {
    ad_code_id = std::move(v);
    return *this;
  }
  // The size stays out of the JSON; feed adverts get its width and height as call arguments on
  // load, and x and y as well on show.
  AdParamBuilder& SetViewSize(AdRect r) {
    viewSize = r;
    return *this;
  }
  const std::string& GetAdId() const { return mPlacementId; }
  const std::string& GetAdCodeId() const { return ad_code_id; }
  const std::string& GetAdPosName() const { return adpos_name; }
  const std::string& GetAD_SceneName() const { return ad_scenes_name; }
  const std::string& GetAD_Type() const { return ad_type; }
  const AdRect& GetViewSize() const { return viewSize; }
  std::string ToJson() const { return rec::ToJsonText(*this); }
  // Compares viewSize too, so AdParamList::Remove does not drop a placement that has the same
  // texts but another size.
  bool operator==(const AdParamBuilder&) const = default;
};

// The placements handed to the SDK at start-up: {"list":[...]}.
struct AdParamList {
  HS_FIELDS(AdParamList, (std::vector<AdParamBuilder>, list))

  AdParamList& Add(AdParamBuilder p);
  AdParamList& Remove(const AdParamBuilder& p);
  // Null for a negative index or one at or past the end: with three entries, 3 gives null.
  const AdParamBuilder* GetAdParamByIndex(int i) const;
  const AdParamBuilder* GetAdParamByName(const std::string& name) const;
  const AdParamBuilder* GetAdParamByAdId(const std::string& id) const;
  std::string ToJson() const { return rec::ToJsonText(*this); }
};
