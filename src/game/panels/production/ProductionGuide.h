#pragma once
// Hands the production panels' tutorial targets to the tutorial: step id, the highlighted rect and
// the button whose click advances the step (or none).
namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace ProductionGuide {

void RegTarget(int id, eng::SceneObject* target, eng::Button* button);

}  // namespace ProductionGuide
