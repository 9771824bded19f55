#pragma once
// Plugs the engine services into the frame: HTTP progress, name-lookup answers and the audio
// clock in the Net phase, tweens in the Tweens phase.
namespace eng {
class Engine;
void InstallServices(Engine& engine);
}  // namespace eng
