#pragma once
// One tutorial step: what it highlights, which button advances it and its table row.
// Light on purpose: panels that register targets include it.
#include <memory>

#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
class Button;
}  // namespace eng
struct New_guide_Info;

class GuideInfo {
 public:
  GuideInfo() = default;
  GuideInfo(eng::Ref<eng::RectTransform> pos, eng::Ref<eng::Button> btn, bool wait,
            std::shared_ptr<const New_guide_Info> config)
      : pos(std::move(pos)), btn(std::move(btn)), needWait(wait), config(std::move(config)) {}

  eng::Ref<eng::RectTransform> pos;              // the cut-out target, or none
  eng::Ref<eng::Button> btn;                     // the button whose click advances the step, or none
  bool needWait = false;                         // kept as registered; the row's guide_need_wait decides
  std::shared_ptr<const New_guide_Info> config;  // the step's row (kept across registrations)
};
