#pragma once
// The real client without a screen: the view on an offscreen (or no) renderer at the phone's
// 750 x 1624, frame loops bounded in real time, taps where a player's finger would go, and the
// reset that lets one process start the game again.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Affine2.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestDriver.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace hstest {

constexpr int kPhoneWidth = 750, kPhoneHeight = 1624;

// Headless SDL (offscreen video, dummy audio), the engine services and the view on `backend`.
bool StartHeadlessView(eng::TestDriver& driver, eng::RenderBackend backend, std::string* error, int width = kPhoneWidth,
                       int height = kPhoneHeight);

// The game's UI without the rest of the game, as the first scene has it: the view, the engine's
// and the start-up chain's panel types, a fresh panel manager, the two cameras, "UIRoot" and the
// Timer. Answers the UI root, or null with `error`. Stop it with eng::View::Stop().
struct HeadlessUiOptions {
  eng::RenderBackend backend = eng::RenderBackend::None;
  int width = kPhoneWidth, height = kPhoneHeight;
  bool cameras = true;
  bool timer = true;
};
eng::SceneObject* StartHeadlessUi(eng::TestDriver& driver, std::string* error, const HeadlessUiOptions& options = {});

// The whole game from its first scene to the homestead: view, fresh preferences, the homestead and
// the tutorial registered, the first scene started, then frames until InHomestead().
bool StartHeadlessGame(eng::TestDriver& driver, eng::RenderBackend backend, std::string* error, double seconds = 60,
                       int width = kPhoneWidth, int height = kPhoneHeight);

// The Game state with the main panel open and the login through.
bool InHomestead();

// Frames of `dt` game seconds, each followed by a short real pause so that the server and the
// stand-in can answer, until `done` holds (checked after each frame) or `seconds` of real time ran out.
bool RunFramesUntil(eng::TestDriver& driver, const std::function<bool()>& done, double seconds = 20,
                    double dt = 1.0 / 60);
// `frames` frames of `dt`, with the same short real pauses.
void RunFrames(eng::TestDriver& driver, int frames, double dt = 1.0 / 60);

// The tutorial's skip button while it is on screen, else null.
eng::Button* GuideSkipButton();
// Skips the tutorial of a new player as the player does: waits up to `startSeconds` for it to
// start (it starts once the splash has closed and the server's record is in), then for its skip
// button (shown after 5 s of game time: a generous real-time bound, so a loaded machine still gets
// there), taps it and waits for the end. False when no tutorial started or it did not end.
bool SkipTutorial(eng::TestDriver& driver, double startSeconds = 30);

// Screen point of a UI widget's centre (through the UI camera) and of a world object (world camera).
eng::Point2 ScreenPointOf(eng::SceneObject* widget);
eng::Point2 ScreenPointOfWorld(eng::SceneObject* obj);
// A tap: press, a frame, release, `framesAfter` frames.
void TapAt(eng::TestDriver& driver, eng::Point2 screen, int framesAfter = 1);
// Taps a widget's centre; false when it is missing or not on screen.
bool TapWidget(eng::TestDriver& driver, eng::SceneObject* widget, int framesAfter = 1);

// Everything under `root` named `name`, depth first; the first of them on screen, or null.
std::vector<eng::SceneObject*> FindAllNamed(eng::SceneObject* root, const std::string& name);
eng::SceneObject* FindShownNamed(eng::SceneObject* root, const std::string& name);

// Toasts waiting or on screen, in order.
std::vector<std::string> ToastTexts();

// Forgets the last run of the game (singletons, timers, events, headers, preferences), so the next
// StartGame starts from nothing. The stand-in keeps its settings (StandInReset clears them).
void ResetGameForTests();

}  // namespace hstest
