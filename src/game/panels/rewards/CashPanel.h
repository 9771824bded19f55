#pragma once
// Cash-out: both balances in yuan, the withdrawal options the server offers, the WeChat link and
// the withdrawal itself through the SDK.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class SceneObject;
class Slider;
class Text;
class ToggleGroup;
}  // namespace eng

class SubCashObj;

class CashPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, server_btn;
  eng::Ref<eng::Text> hong_txt;
  eng::Ref<eng::SceneObject> hongbao_obj;
  eng::Ref<eng::Text> hongbaodes_txt;
  eng::Ref<eng::Slider> hongbao_sldr;
  eng::Ref<eng::Text> gold_txt;
  eng::Ref<eng::SceneObject> yuanbao_obj;
  eng::Ref<eng::Text> yuanbaodes_txt;
  eng::Ref<eng::Slider> yuanbao_sldr;
  eng::Ref<eng::Button> tixian_btn;
  eng::Ref<SubCashObj> toggle_origin;
  eng::Ref<eng::SceneObject> hong_toggleparant, gold_toggleparant;
  eng::Ref<eng::Text> hongbaosldr_txt, yuanbaosldr_txt;
  eng::Ref<eng::ToggleGroup> options;  // one selection across both groups
};

class CashPanel : public BaseUI {
  HS_PANEL(CashPanel)

 public:
  CashPanelCtrl* mCtrl = nullptr;
  std::optional<CPaycashConfig> paycashConfig;
  int withdraw_id = 0;
  int withdraw_type = 0;
  std::string desc;
  bool condition_complete = false;
  int itemPayTimes = 0;
  double paycash_value = 0;
  double paycashing_value = 0;
  std::string firstSkey = "first_redeem_success";
  std::string firstFkey = "first_redeem_fail";
  bool is_auditing = false;
  std::string condition;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override {}
  void AddEventListener() {}
  void RemoveEventListener() {}

  void RefreshPanel(const CashRewardResponse& response);
  void InitToggle(const CashRewardData& data, eng::SceneObject* parent, int type, int idx);
  void TixianClick();

 private:
  // The selection's values from an option (the toggle's change handler and the preselection).
  void Select(const CashRewardData& data, int type);
  void FillGroup(const CashRewardData& data, int type);
  const PaycashInfo* Row(int paycash_id) const;
};
