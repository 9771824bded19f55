#pragma once
// The current order: its level, reward and one row per requirement with its progress.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace eng

class OrderDetailParamter : public UIParameter {
 public:
  explicit OrderDetailParamter(OrderListResponse d) : data(std::move(d)) {}
  OrderListResponse data;
};

// One requirement row of the order detail panel.
class SubOrderObj : public eng::Component {
 public:
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> name_txt;
  eng::Ref<eng::Slider> progress_sldr;
  eng::Ref<eng::Button> order_btn;  // only its picture changes
  eng::Ref<eng::Text> btn_txt;
};

class OrderDetailPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn;
  eng::Ref<eng::Text> title_txt, reward_txt;
  std::vector<eng::Ref<SubOrderObj>> objList;
  eng::Ref<eng::SceneObject> root, bottom;
  void Init(BaseUI* baseui) override;
};

class OrderDetailPanel : public BaseUI {
  HS_PANEL(OrderDetailPanel)

 public:
  OrderDetailPanelCtrl* mCtrl = nullptr;
  OrderListResponse data;
  std::optional<CItemConfig> itemConfig;
  std::optional<CDingdanConfig> dingdanConfig;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void InitPanel();
  void OnExit() override {}
};
