#include "game/ui/UITweens.h"

#include "engine/render/Graphic.h"

#include <memory>

namespace uitween {

eng::TweenPtr FadeTo(eng::Graphic* graphic, float alpha, float seconds) {
  return eng::DOFloat(
      graphic, [graphic] { return graphic->GetAlpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, alpha,
      seconds);
}

}  // namespace uitween
