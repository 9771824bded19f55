#pragma once
// The view as tests start it: on the driver's engine, no display settings, no safe area.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/View.h"

namespace hstest {

// Starts the view with its cameras and returns the UI root; nullptr, with `error` set, when the view
// cannot start.
inline eng::SceneObject* StartTestView(eng::TestDriver& driver, eng::RenderBackend backend, int width, int height,
                                       std::string* error) {
  eng::ViewOptions o;
  o.backend = backend;
  o.width = width;
  o.height = height;
  o.readDisplaySettings = false;
  o.insets = eng::SafeInsets{};
  if (!eng::View::Start(driver.GetEngine(), o, error)) return nullptr;
  eng::View::CreateCameras();
  return eng::View::CreateUIRoot();
}

}  // namespace hstest
