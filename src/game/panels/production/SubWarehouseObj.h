#pragma once
// One cell of the warehouse: the item's icon, "name x count" and its sell button.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class SubWarehouseObj : public eng::Component {
 public:
  eng::Ref<eng::Image> icon_img;
  eng::Ref<eng::Text> count_txt;
  eng::Ref<eng::Button> sell_btn;
};
