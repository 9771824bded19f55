#pragma once
// The heads-up display over the homestead: balances, feature buttons, the order strip, the guide
// task strip, the music switch, the avatar, and the bubbles and growth bars over the six plots.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/net/RetryPacer.h"
#include "game/ui/BaseUI.h"
#include "game/ui/CurrencyTarget.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Image;
class RawImage;
class Slider;
class Text;
class Tween;
}  // namespace eng

class MainPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Text> hongbao_txt, coin_txt, yuanbao_txt;
  std::vector<eng::Ref<eng::SceneObject>> effObj;  // by currency: red packet, coin, yuanbao
  std::vector<eng::Ref<eng::Text>> addEff_txt;
  eng::Ref<eng::Button> tixian_btn, moneysave_btn, yardmanage_btn, kitchen_btn, quest_btn, signin_btn, personal_btn,
      music_btn;
  eng::Ref<eng::RawImage> headicon_img;
  eng::Ref<eng::SceneObject> topTransform;
  eng::Ref<eng::Button> order_btn, orderbg_btn;
  eng::Ref<eng::Text> level_txt, orderdes_txt;
  std::vector<eng::Ref<eng::Image>> orderImageList;
  std::vector<eng::Ref<eng::Slider>> orderSldrList;
  std::vector<eng::Ref<eng::Text>> orderValueList;
  eng::Ref<eng::Button> guideTask_btn, get_btn;
  eng::Ref<eng::Text> guideTaskInfo_txt, reward_txt;
  eng::Ref<eng::SceneObject> taskComplete_obj;
  std::vector<eng::Ref<eng::Button>> plantbtnList;
  std::vector<eng::Ref<eng::Image>> plantImgList;
  std::vector<eng::Ref<eng::Slider>> CdSliderList;
  std::vector<eng::Ref<eng::Text>> grownCdTextList, bubbleTextList;

  // Registers the panel's tutorial targets after the base set-up.
  void Init(BaseUI* baseui) override;
};

class MainPanel : public BaseUI, public CurrencyTarget {
  HS_PANEL(MainPanel)

 public:
  struct PlantCD {
    PlantCD(float mn, float mx) : min(mn), max(mx) {}
    float min = 0;  // seconds left
    float max = 0;  // total growing seconds
  };

  MainPanelCtrl* mCtrl = nullptr;
  std::optional<CCropConfig> cropConfig;
  std::optional<CDingdanConfig> dingdanconfig;
  std::optional<CItemConfig> itemConfig;
  std::optional<CGuidetaskConfig> guideTaskConfig;
  std::optional<GuideTaskResponse> guideTaskResponse;
  OrderListResponse orderValue;
  int orderLv = 0;
  std::array<std::optional<PlantCD>, 6> cdValueList;
  std::array<bool, 6> bubbleTween{};
  float interval = 0;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  // Bus handlers.
  void GetLandData(const LandListResponse& response);
  void GainPlantResponseCB(const GainPlantResponse& response);
  void RefreshOrderData(const OrderListResponse& response);
  void OrderCompleteResponseCB(const OrderCompleteResponse& response);
  void UserDataResponseCB(const UserDataResponse& response);
  void GuideTaskResponseEvent(const GuideTaskResponse& response);

  void UIShowEffects(E_CurrencyType currencyType, int currencyNum, int times, float spacingTime) override;
  eng::Point2 BalanceWorldPosition(E_CurrencyType type) override;
  void PlantRequest();
  // The WeChat head picture, once linked (also after a link made from the cash-out panel).
  void RefreshHeadIcon();
  void FollowObjPos();
  void update();

  // Growing seconds of a crop at an order level: 0 when its schedule has no "|".
  int GetMaxCd(int crop_id, int dingdanLv) const;
  // "获得{0}元" amount: a reward in 1/10000 yuan as a plain decimal without trailing zeros.
  static std::string YuanText(int reward);

 private:
  void SendHttpRequest();
  void InitPanel();
  void RefreshWhiteState();
  void RefreshLandList(const std::vector<CropListData>& list);
  void RefreshLockLand(int index, bool firstUnlock);
  void ShowTween(int index);
  void UpdateCdBar();
  void UpdateBar(int i);
  std::vector<std::string> TranString(int order_level) const;
  void RefreshOrderItem(const OrderListResponse& response);
  void OrderDrop(const OrderListResponse& response);
  void OrderCompleteRequestRetry(int id);
  void OnPlantRequestFailed();
  void OnPanelClosed(const std::string& name);
  RetryPacer landRetry{1.f, 8.f, 4};
  RetryPacer orderRetry{1.f, 16.f, 5};
  bool landListAwaitsBox = false;
  void UpdateGuide();
  void GuideBtnClick();
  void GuideRewardBtnClick();
  void SetBubbleAction(int p, std::function<void()> action);
  void AddEventListener();
  void RemoveEventListener();

  std::array<bool, 6> lockActionAdded{};
  bool guideHidden = false;
};

void RegisterMainPanel();
