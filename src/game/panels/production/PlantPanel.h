#pragma once
// Choosing a crop for an empty plot: the crop list with its lock state, planting, and the way to
// the crop purchase.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/net/RetryPacer.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}  // namespace eng

namespace eng {
class Button;
class SceneObject;
class UICircularScrollView;
}  // namespace eng

class PlantPanelParameter : public UIParameter {
 public:
  explicit PlantPanelParameter(int land) : landId(land) {}
  int landId = 0;  // server plot id, 101..106
};

class PlantPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::UICircularScrollView> plant_sv;
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::SceneObject> Content;
};

class PlantPanel : public BaseUI {
  HS_PANEL(PlantPanel)

 public:
  PlantPanelCtrl* mCtrl = nullptr;
  int plantIndex = 0;
  std::optional<CCropConfig> cropConfig;
  int unlockNum = 0;
  std::map<int, bool> cropLockList;          // crop id -> locked
  std::map<eng::Button*, int> ownListeners;  // each cell button's listener set by this list
  RetryPacer listRetry{1.f, 8.f, 4};

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnTweenComplete() override;
  void OnExit() override;

  void HttpCallBack(const LandCropListResponse& response);
  void NormalCallBack(eng::SceneObject* cell, int index);
  void SendHttpRequest(const std::string& error);
  void OnListFailed(const std::string& error);

  // The two actions of the cell at list position p (from 1).
  void PlantCrop(int p);
  void OpenUnlock(int p);

  // Rows of the crop table, the list's length.
  int CropCount() const;
};
