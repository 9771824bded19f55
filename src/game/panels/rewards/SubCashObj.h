#pragma once
// One withdrawal option of the cash-out panel: its amount, the uses left and its toggle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng

class SubCashObj : public eng::Component {
 public:
  eng::Ref<eng::Text> remain_txt;
  eng::Ref<eng::Text> money_txt;
  eng::Ref<eng::Toggle> toggle;
  int type = 1;  // 1 red packet, 2 yuanbao
  int idx = 0;   // running index in the option list
};
