#pragma once
#include <functional>

#include "engine/assets/Template.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {

// The recycling list: only the cells in view exist. Init(fill) once, then ShowList(count); fill gets
// each cell that comes into view with its position counted from 1. Cells are named by their
// 0-based index. ShowList with the same count refills the cells in view.
class UICircularScrollView : public Component {
 public:
  using Fill = std::function<void(SceneObject* cell, int position)>;

  Point2 cellSize{600, 160};
  Point2 spacing{0, 12};
  int columns = 1;
  float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
  bool vertical = true;

  void Init(Fill fill);
  void ShowList(int count);
  int Count() const { return count_; }
  // Cells that exist now, by 0-based index.
  std::vector<std::pair<int, SceneObject*>> VisibleCells() const;
  SceneObject* Content() const { return content_.Get(); }
  ScrollRect* Scroll() const { return scroll_.Get(); }

  // Set up by the template (or by code): the cell prototype and the parts of the list.
  void Setup(TemplatePtr source, const TemplateNode* cell);
  void Update() override;

 private:
  struct Range {
    int first = 0, last = -1;
  };
  Range VisibleRange() const;
  void Refresh(bool refill);
  void PlaceCell(SceneObject* cell, int index);
  SceneObject* MakeCell();

  Fill fill_;
  TemplatePtr source_;
  const TemplateNode* cellNode_ = nullptr;
  Ref<SceneObject> content_;
  Ref<ScrollRect> scroll_;
  std::vector<std::pair<int, Ref<SceneObject>>> cells_;  // live cells with their index
  std::vector<Ref<SceneObject>> spare_;                  // hidden, ready for reuse
  int count_ = 0;
  Range shown_;
};

}  // namespace eng
