#pragma once
// The homestead world: six plots with their ground and crop looks, tappable buildings, the
// day/night cycle with its music and effects, and the drifting clouds.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/scene/BaseSceneObj.h"

namespace eng {
class SpriteRenderer;
class TapTrigger;
}  // namespace eng

// One plot: the ground sprite (which carries the tap trigger) and where the crop look hangs.
class PlantObj : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> plantRoot;
  eng::Ref<eng::SpriteRenderer> plant;
};

class MainSceneCtrl : public SceneObjControl {
 public:
  eng::Ref<eng::TapTrigger> warehouseTrig, kitchenTrig, houseTrig, shopTrig, dogTrig;
  std::vector<eng::Ref<eng::SpriteRenderer>> nighteffs;
  std::vector<eng::Ref<PlantObj>> plants;
  std::vector<eng::Ref<eng::SceneObject>> effObj;
  eng::Ref<eng::SceneObject> cloudsObj, dayEffGroup, nightEffGroup;
};

class MainSceneLogic : public BaseSceneObj {
 public:
  const char* ClassName() const override { return "MainSceneLogic"; }

  float switchNightInterve = 90.f;
  float switchDayInterve = 30.f;
  float countdown = 0.f;
  MainSceneCtrl* mCtrl = nullptr;
  std::optional<CCropConfig> cropConfig;
  std::optional<LandListResponse> netData;
  std::array<bool, 6> upgrade{};
  float cloudMoveSpeed = 1.5f;
  std::array<int, 6> cropId{};

  // Customers start and stop with the day; set by the customer manager when it is in the build.
  static inline std::function<void()> StartGenerateNPC;
  static inline std::function<void()> StopGenerateNPC;

  void Init(SceneObjControl* ctrl) override;
  void OnExit() override;
  void GetLandData(const LandListResponse& response);
  void RefreshPlant(int idx);
  void RefreshLandList(const std::vector<CropListData>& list);
  void SwitchDay();
  void SwitchNight();
  void update();

  // Plot number of a server row (shouhuo_id 101..106 -> 0..5), -1 when out of range.
  static int PlotOf(const CropListData& row);

 private:
  void LoadConfig();
  void InitScene();
  void InitEventTrigger();
  void RefreshWhiteState();
  void dealayClosePanel();
  void SetTap(int p, std::function<void()> action);
  // Hangs the pooled look `address` under plot p unless its first child already is one of `keep`.
  void ShowLook(int p, const std::string& address, const std::vector<std::string>& keep, bool sound);
  void ClearLooks(int p);
  // The pictures shown only by night are held only by night: loaded as night falls, let go once
  // the day has faded them out.
  std::vector<eng::SpriteRenderer*> NightSprites(bool fadedOnly) const;
  static void UnloadSprite(eng::SpriteRenderer* s);
  std::array<std::string, 6> wantedLook{};  // the look each plot is waiting for from the pool
  bool splashCloseAsked_ = false;
};
