#pragma once
// Brings the game up on an engine whose services and view are running: registers the component
// types and panels, then instantiates the first scene, whose Launcher starts the chain.
#include <string>

namespace eng {
class SceneObject;
}

// The first scene's template address.
inline constexpr const char* kFirstScene = "LaunchScene";

// The scene object of the first scene, or null with `error`.
eng::SceneObject* StartGame(std::string* error, const char* scene = kFirstScene);
