#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/core/SingletonTemplate.h"
#include "game/sdk/AdInfo.h"

// Registry of placements; a record stays for the life of the process.
class AdLoader : public SingletonTemplate<AdLoader> {
 public:
  std::shared_ptr<AdInfo> GetAdInfo(const std::string& id) const;
  void LoadAd(const std::string& id);
  void LoadAd(std::shared_ptr<AdInfo> info);
  // Tests start from an empty registry; answers still in flight then find no handlers.
  void ClearForTest() {
    for (auto& [id, info] : adInfoDic) info->callBack = {};
    adInfoDic.clear();
  }

  std::map<std::string, std::shared_ptr<AdInfo>> adInfoDic;
};

class AdShower : public SingletonTemplate<AdShower> {
 public:
  void ShowAd(const std::string& id);
};
