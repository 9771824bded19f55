#pragma once
// Brings the game up on an engine whose services and view are running: registers the component
// types and panels, then instantiates the first scene, whose Launcher starts the chain.
#include <memory>
#include <string>

namespace eng {
class PauseWatch;
class SceneObject;
}  // namespace eng

// The first scene's template address.
inline constexpr const char* kFirstScene = "LaunchScene";

// The scene object of the first scene, or null with `error`.
eng::SceneObject* StartGame(std::string* error, const char* scene = kFirstScene);

// The system's background notices (on desktop also a minimised or hidden window), forwarded to the
// running launcher as its pause and resume; keep it while the game runs.
std::unique_ptr<eng::PauseWatch> WatchPauses();
