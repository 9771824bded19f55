#pragma once
// The automatic run: one result row per SDK function and the start button; its update dispatches
// the run's own task queue.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/sdkconsole/NorvRToggleEx.h"

namespace eng {
class Button;
}

class FunctionTest : public eng::Component {
 public:
  eng::Ref<NorvRToggleEx> init3rd, init, touristLogin, authenti, antiAddi, help, about, cancel, splash, reward,
      insertAd, feedAd, withdrawal, wxLogin;
  eng::Ref<eng::Button> btnStart;

  void Start() override;
  void Update() override;
  // What btnStart does: every row back to untested, one task per function queued in order.
  void StartRun();
  // True from StartRun until the last task has completed.
  bool Running() const;
  // The rows in the order the run takes them, with their names.
  std::vector<std::pair<std::string, NorvRToggleEx*>> Rows() const;

 private:
  bool started_ = false;
};
