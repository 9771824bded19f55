#pragma once
// The start-up component of the first scene: creates the long-lived managers in a fixed order and
// enters the first game state. Also carries the plain-edition flag.
#include "game/core/Edition.h"
#include "game/core/Single.h"

class Launcher : public Single<Launcher> {
 public:
  // Plain edition: no adverts, coins-only effects, no tool panel, no offline reward offer. Set by
  // the first scene (a build setting), never by code.
  bool isWhitePack = scenePlainEdition;

  // The value the first scene carries, read before the component is made (its Init runs at once).
  static inline bool& scenePlainEdition = Edition::scenePlainEdition;

  // Lower layers read the edition through Edition, which asks the running launcher.
  Launcher() { Edition::running = &isWhitePack; }
  ~Launcher() override {
    if (Edition::running == &isWhitePack) Edition::running = nullptr;
  }

  void Init() override;
  // SdkMain has no component of its own: its per-frame step (the task queue) runs here.
  void Update() override;
  // The engine's pause (true) and resume (false) notice.
  void OnApplicationPause(bool paused);

  // isWhitePack of the running launcher; scenePlainEdition before one exists.
  static bool IsWhitePack();

  // Fits the main camera to the screen's aspect (portrait 750 x 1624 design).
  static void FitCamera();
};
