#pragma once
// The tutorial's overlay panel: the dimmed screen with its cut-out, the speech bubble, the pointing
// hand with its caption and animation, and the continue and skip buttons. Open from the first step
// to the end of the tutorial.
#include <functional>
#include <memory>

#include "engine/render/ViewMath.h"
#include "engine/tween/Tween.h"
#include "game/guide/GuideInfo.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class GuideController;

class GuideParameter : public UIParameter {
 public:
  explicit GuideParameter(GuideInfo i) : info(std::move(i)) {}
  GuideInfo info;
};

class GuidePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::SceneObject> point_obj;  // hand group
  eng::Ref<eng::SceneObject> bg_obj;     // bubble
  eng::Ref<eng::SceneObject> nextTxt_btn;
  eng::Ref<GuideController> mask;
  eng::Ref<eng::Text> des_txt;
  eng::Ref<eng::Text> finger_txt;
  eng::Ref<eng::Button> next_btn;
  eng::Ref<eng::Button> skip_btn;
  eng::Ref<eng::Image> finger_img;
  eng::Ref<eng::RectTransform> reset;

  // Keeps the hand on its target while it moves (a scrolled list, a late layout).
  std::function<void()> follow;
  // Runs once the panel is laid out (a step shown as the panel opens).
  std::function<bool()> onPlaced;
  void Update() override {
    if (onPlaced && onPlaced()) onPlaced = nullptr;
    if (follow) follow();
  }
};

class GuidePanel : public BaseUI {
  HS_PANEL(GuidePanel)

 public:
  static constexpr float kOriginY = -100;
  static constexpr float kRotate = 15;

  GuidePanelCtrl* mCtrl = nullptr;
  GuideInfo info;
  eng::Vec3 OriginPos{0, kOriginY, 0};
  float rotatevalue = kRotate;
  eng::SequencePtr mySequence;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  void ShowGuide(const GuideInfo& step);
  void Reset();
  void ShowSkipButton();

  // The bubble's vertical offset for a panel height (the design height is 1624).
  static float BubbleOffset(float panelHeight, int deviation);

  // Where the hand's finger starts and ends its tap, in the hand group's units.
  static constexpr eng::Point2 kFingerFrom{90, -90};
  static constexpr eng::Point2 kFingerTo{50, -50};

  // Bounds in the panel root's units (y up): the bubble with its helper, the hand with its caption
  // (over the whole tap), the panel itself.
  eng::LocalRect BubbleBounds() const;
  eng::LocalRect HandBounds() const;
  eng::LocalRect RootBounds() const;

 private:
  void PlaceBubble(const GuideInfo& step);
  // Whether the bubble, centred at height y of the panel, would lie over the step's target.
  bool BubbleCovers(const GuideInfo& step, float y) const;
  void SetupHand(const GuideInfo& step);
  void PlaceHand();
  // Mirrors the hand towards the middle where it would leave the screen; the finger stays on the
  // target and only the caption is pulled in when neither side fits.
  void FitHand();
  // The offsets of the bubble's bounds from its position, from the last layout.
  bool BubbleExtent(eng::LocalRect* out) const;
  eng::LocalRect HandBoundsFor(eng::Point2 tip, float sx, float sy, eng::Point2 caption) const;
  bool flip_ = false;          // the step asks for the mirrored hand
  eng::Point2 captionHome_{};  // the caption's place in the layout
  void PlayHand();
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
