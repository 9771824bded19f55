#pragma once
// One cell of the crop list: icon, name, income per harvest, the plant button and, for a locked
// crop, the overlay with its unlock button.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class SubPlantObj : public eng::Component {
 public:
  eng::Ref<eng::Image> plant_img;
  eng::Ref<eng::Text> plant_txt;
  eng::Ref<eng::Text> coin_txt;
  eng::Ref<eng::SceneObject> lock_obj;
  eng::Ref<eng::Button> plant_btn;
  eng::Ref<eng::Button> lock_btn;
};
