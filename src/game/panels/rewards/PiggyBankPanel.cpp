/*
 * Requests the savings on opening and fills in both numbers when the answer arrives; until then
 * the template's texts stand. The cash-out button closes this panel and opens the cash panel.
 */
#include "game/panels/rewards/PiggyBankPanel.h"

#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHelpers.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/RewardTexts.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/UIManager.h"

void PiggyBankPanel::Init(UIControl* ctrl, UIParameterPtr) {
  mCtrl = Adopt<PiggyBankPanelCtrl>(ctrl);
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->cashout_btn->onClick.AddListener([] {
    NorvRNative::Instance()->SSTrack("main_ui_piggy_bank_cash_out_btn_click");
    UIManager::Instance()->CloseUI(kPanelName);
    UIManager::Instance()->OpenUI("CashPanel");
  });
  InitPanel();
}

void PiggyBankPanel::InitPanel() {
  // The answer writes to the panel's labels, so it goes through Guard.
  net::Get<PiggyBankResponse>(NetConst::GAME_PROPORTIO, Guard([this](const PiggyBankResponse& r) { Show(r); }));
}

void PiggyBankPanel::Show(const PiggyBankResponse& response) {
  if (!mCtrl) return;
  eng::SetText(mCtrl->yuanbaoNum_txt, RewardTexts::PlainNumber(response.gold_ingot));
  // The icon and caption beside the number follow its new width in this frame, not the next.
  if (eng::Text* label = mCtrl->yuanbaoNum_txt.Get()) {
    // The order matters: the new text first, then the label's size, then the row, which is
    // arranged from that size. A missing fitter, parent or layout group just skips its step.
    if (auto* fit = label->Owner()->GetComponent<eng::ContentSizeFitter>()) fit->Fit();
    eng::SceneObject* row = label->Owner()->Parent();
    auto* group = row ? row->GetComponent<eng::LayoutGroup>() : nullptr;
    if (group && eng::RectOf(row)) group->Arrange(eng::RectOf(row)->Rect());
  }
  // Two decimals with grouped thousands: 1234.5 reads "约1,234.50元".
  eng::SetText(mCtrl->moneyNum_txt, RewardTexts::AboutYuan(response.golden));
}
