/*
 * Fills the order panel from the order list response handed in as parameter. The response holds
 * what has been delivered, the order table holds what the level asks for, and InitPanel pairs the
 * two by position: entry i of the response, target i of the level and row i of the control belong
 * together. The item table adds names and icons.
 */
#include "game/panels/production/OrderDetailPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigEntries.h"
#include "game/config/loader/DataManager.h"
#include "game/core/resource/ResourceManager.h"
#include "game/panels/production/ProductionGuide.h"
#include "game/panels/production/ProductionTexts.h"
#include "game/ui/UIManager.h"

void OrderDetailPanelCtrl::Init(BaseUI* baseui) {
  UIControl::Init(baseui);
  ProductionGuide::RegTarget(20004, root.Get(), nullptr);
  ProductionGuide::RegTarget(20005, bottom.Get(), nullptr);
  ProductionGuide::RegTarget(20006, close_btn ? close_btn->Owner() : nullptr, close_btn.Get());
}

void OrderDetailPanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<OrderDetailPanelCtrl>(ctrl);
  if (auto* p = ParamAs<OrderDetailParamter>(param)) data = p->data;
  if (!mCtrl) return;
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  // Both tables are asked for before InitPanel, which reads whatever has been stored by the time
  // it runs. Guard keeps a late answer from writing into a panel that has gone.
  DataManager::Instance()->GetGameConfig<CItemConfig>(Guard([this](const CItemConfig& t) { itemConfig = t; }));
  DataManager::Instance()->GetGameConfig<CDingdanConfig>(Guard([this](const CDingdanConfig& t) { dingdanConfig = t; }));
  InitPanel();
}

void OrderDetailPanel::InitPanel() {
  mCtrl->title_txt->SetText("订单等级：" + std::to_string(data.order_level));
  mCtrl->reward_txt->SetText(ProductionTexts::Yuan(data.reward) + "元");
  const DingdanInfo* level = dingdanConfig ? (*dingdanConfig)[data.order_level] : nullptr;
  // The title and reward need no table and are already set; without the level's entry there are no
  // targets to compare with, so the rows are left alone.
  if (!level) {
    eng::Log::Warning("order level " + std::to_string(data.order_level) + " is not in the order table");
    return;
  }
  const std::vector<ConfigEntry> targets = SplitConfigEntries(level->dingdan_target);
  for (size_t i = 0; i < data.list.size() && i < mCtrl->objList.size(); ++i) {
    SubOrderObj* row = mCtrl->objList[i].Get();
    // An unset row is skipped together with its requirement, which keeps the later ones in step.
    if (!row) continue;
    if (i >= targets.size()) {
      eng::Log::Warning("order level " + std::to_string(data.order_level) + " names fewer targets than it has rows");
      break;
    }
    const auto& item = data.list[i];
    const int need = targets[i].ValueInt();
    const ItemInfo* info = itemConfig ? (*itemConfig)[item.crop_id] : nullptr;
    if (info && row->icon_img) {
      // The icon's object shows once the picture has arrived.
      row->icon_img->Owner()->SetActive(false);
      ResourceManager::Instance()->GetImageAndSet(info->item_icon, row->icon_img.Get(), nullptr);
    }
    // A requirement of 0 is met by anything.
    const float progress = need > 0 ? static_cast<float>(item.crop_count) / static_cast<float>(need) : 1.f;
    // 3 delivered of 4 needed puts the slider at 0.75.
    if (row->progress_sldr) row->progress_sldr->SetValue(progress);
    // Uses the target's own text rather than the parsed number; an item the table lacks shows just
    // the count, such as "X4".
    if (row->name_txt) row->name_txt->SetText((info ? info->item_name : "") + "X" + targets[i].value);
    row->Owner()->SetActive(true);
    // Compared as whole numbers, independently of the slider's float. A need of 0 counts as done
    // even with nothing delivered, in line with the full slider.
    const bool done = item.crop_count >= need;
    if (row->btn_txt) row->btn_txt->SetText(done ? "已完成" : "未完成");
    if (row->order_btn)
      if (auto* img = row->order_btn->Owner()->GetComponent<eng::Image>())
        img->LoadSprite(done ? "SquareBg/btn_jianbianhuang.png" : "SquareBg/btn_lan.png");
  }
}
