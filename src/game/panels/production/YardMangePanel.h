#pragma once
// Courtyard management: up to five facilities with their level and the price of the next one,
// upgraded for coins or, when coins are short, for free after a rewarded video.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/RecordJson.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

// One facility row.
class SubYardObj : public eng::Component {
 public:
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> title_txt, des_txt, coin_txt;
  eng::Ref<eng::Button> upgrade_btn;
  eng::Ref<eng::SceneObject> maxed_obj;  // stands in the button's place at the top level
};

class YardMangePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Text> title_txt;
  std::vector<eng::Ref<SubYardObj>> objList;
};

class YardMangePanel : public BaseUI {
  HS_PANEL(YardMangePanel)

 public:
  struct CLvUpSuccess {
    HS_FIELDS(CLvUpSuccess, (int, courtyard_id), (int, courtyard_lv_up))
  };

  static constexpr int kMaxLevel = 10;
  static constexpr int kClosingAdvert = 6;  // interstitial, loaded at the open, shown at the close
  static constexpr int kFreeUpgradeAdvert = 18;

  YardMangePanelCtrl* mCtrl = nullptr;
  std::optional<CSheshiConfig> sheshiConfig;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  // Draws the rows; null draws GameManager's courtyard state.
  void InitPanel(const CourtyardDataResponse* response = nullptr);
  void CourtYardDataResponseCB(const CourtyardDataResponse& response);
  // The upgrade button of the facility now at row `sheshiId`: with coins, or the shortage panel.
  void Upgrade(int sheshiId);
  // Copper coins the next level of the facility at row `sheshiId` costs; -1 when it has no next row.
  int UpgradeCost(int sheshiId) const;
  // The upgrade request; it needs no panel (the shortage panel's video may end after the close).
  static void ClickCB(int id, bool is_free, int coin);
};
