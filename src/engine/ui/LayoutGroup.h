#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/TextLayout.h"
#include "engine/render/ViewMath.h"

namespace eng {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Per-child overrides for layout groups.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1, preferredHeight = -1;
};

// Arranges the active children of its node; the UI pass calls Arrange before placing them.
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  virtual void Arrange(const LocalRect& rect) = 0;
  // Size the children need, padding included (for a ContentSizeFitter).
  virtual Point2 PreferredSize() const = 0;

 protected:
  std::vector<SceneObject*> LaidOutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlWidth = false, controlHeight = false;
  bool expandWidth = false, expandHeight = false;
  void Arrange(const LocalRect& rect) override;
  Point2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  Point2 cellSize{100, 100};
  Point2 spacing{0, 0};
  int columns = 0;  // 0 = as many as fit the width
  void Arrange(const LocalRect& rect) override;
  Point2 PreferredSize() const override;

 private:
  int Columns(float width) const;
};

// Grows its node to the preferred size of its layout group or text.
class ContentSizeFitter : public Component {
 public:
  bool horizontal = false, vertical = false;
  void Fit();
};

// Preferred size of a child as layout groups see it.
Point2 PreferredSizeOf(SceneObject* obj);

}  // namespace eng
