#pragma once
// Fade of a graphic (image or text), on the engine's float tweens; dies with the graphic.
#include "engine/tween/TweenTargets.h"

namespace eng {
class Graphic;
}

namespace uitween {
eng::TweenPtr FadeTo(eng::Graphic* graphic, float alpha, float seconds);
}  // namespace uitween
