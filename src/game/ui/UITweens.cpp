/*
 * The tween reads and writes alpha through a plain pointer, so it must end no later than the
 * graphic.
 */
#include "game/ui/UITweens.h"

#include <memory>

#include "engine/render/Graphic.h"

namespace uitween {

eng::TweenPtr FadeTo(eng::Graphic* graphic, float alpha, float seconds) {
  return eng::DOFloat(
      graphic, [graphic] { return graphic->GetAlpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, alpha, seconds);
}

}  // namespace uitween
