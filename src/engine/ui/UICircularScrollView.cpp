/*
 * Shows a long list with only the cells its view needs. Setup comes first, as it builds the
 * viewport and content and links the scroll rect; Init then stores the fill callback, and ShowList
 * sizes the content and fills the visible cells. Update compares VisibleRange with shown_ and
 * calls Refresh when they differ. Refresh parks cells that left the range in spare_, where
 * MakeCell looks before building new ones. Indices are 0-based inside, but the fill callback gets
 * them 1-based.
 */
#include "engine/ui/UICircularScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace eng {

void UICircularScrollView::Setup(TemplatePtr source, const TemplateNode* cell) {
  source_ = std::move(source);
  // Kept as a raw pointer, so the node must stay valid for as long as MakeCell may build from it.
  cellNode_ = cell;
  SceneObject* self = Owner();
  // Viewport (clips) -> Content (moves); the scroll rect drags the content inside this rect.
  SceneObject* viewport = SceneObject::Create("Viewport", self);
  viewport->AddComponent<RectTransform>()->Stretch();
  viewport->AddComponent<RectMask>();
  SceneObject* content = SceneObject::Create("Content", viewport);
  auto* crt = content->AddComponent<RectTransform>();
  crt->rectShape.anchorMin = crt->rectShape.anchorMax = {0, 1};
  crt->rectShape.pivot = {0, 1};
  crt->rectShape.anchoredPosition = {0, 0};
  content_ = Ref<SceneObject>(content);
  ScrollRect* sr = self->GetComponent<ScrollRect>();
  if (!sr) sr = self->AddComponent<ScrollRect>();
  sr->content = Ref<RectTransform>(crt);
  sr->vertical = vertical;
  sr->horizontal = !vertical;
  scroll_ = Ref<ScrollRect>(sr);
}

void UICircularScrollView::Init(Fill fill) { fill_ = std::move(fill); }

void UICircularScrollView::ShowList(int count) {
  count = std::max(0, count);
  bool same = count == count_;
  count_ = count;
  SceneObject* content = content_.Get();
  RectTransform* self = RectOf(Owner());
  if (!content || !self) return;
  // In a horizontal list, columns counts the cells stacked in one line and the lines run to the
  // right. Zero or less counts as 1.
  int cols = std::max(1, columns);
  // Rounds up: 10 items in 3 columns need 4 lines.
  int lines = (count + cols - 1) / cols;
  auto* crt = RectOf(content);
  if (vertical) {
    float w = self->Placed() ? self->Width() : cellSize.x * cols;
    // Spacing goes between lines only: 4 lines of 100 with spacing 10 and no padding make 430.
    crt->rectShape.sizeDelta = {w, padTop + padBottom + lines * cellSize.y + std::max(0, lines - 1) * spacing.y};
  } else {
    float h = self->Placed() ? self->Height() : cellSize.y * cols;
    crt->rectShape.sizeDelta = {padLeft + padRight + lines * cellSize.x + std::max(0, lines - 1) * spacing.x, h};
  }
  // The content's size is needed before the next layout pass for the visible range.
  crt->SetSize(crt->rectShape.sizeDelta.x, crt->rectShape.sizeDelta.y);
  if (ScrollRect* sr = scroll_.Get()) {
    // A shorter list can leave the old offset beyond the new end, so it is pulled back into range
    // before the visible cells are worked out.
    Point2 max = sr->MaxOffset(), o = sr->Offset();
    sr->SetOffset({std::clamp(o.x, 0.f, max.x), std::clamp(o.y, 0.f, max.y)});
  }
  (void)same;
  // Refilling cells that stay lets a repeated call with the same count still update their
  // contents.
  Refresh(true);
}

UICircularScrollView::Range UICircularScrollView::VisibleRange() const {
  RectTransform* self = RectOf(Owner());
  ScrollRect* sr = scroll_.Get();
  // {0, -1} is the empty range: Refresh parks every live cell and its fill loop does not run.
  if (!self || !sr || count_ == 0) return {0, -1};
  int cols = std::max(1, columns);
  float step = vertical ? cellSize.y + spacing.y : cellSize.x + spacing.x;
  float view =
      vertical ? (self->Placed() ? self->Height() : cellSize.y * 6) : (self->Placed() ? self->Width() : cellSize.x * 4);
  float offset = vertical ? sr->Offset().y - padTop : sr->Offset().x - padLeft;
  int firstLine = std::max(0, static_cast<int>(std::floor(offset / step)));
  int lastLine = static_cast<int>(std::floor((offset + view) / step));
  int lines = (count_ + cols - 1) / cols;
  lastLine = std::min(lastLine, lines - 1);
  return {firstLine * cols, std::min(count_ - 1, (lastLine + 1) * cols - 1)};
}

SceneObject* UICircularScrollView::MakeCell() {
  while (!spare_.empty()) {
    Ref<SceneObject> r = spare_.back();
    spare_.pop_back();
    // A parked cell may have been destroyed meanwhile; its empty reference is discarded and the
    // next spare tried.
    if (SceneObject* o = r.Get()) {
      o->SetActive(true);
      return o;
    }
  }
  if (!cellNode_ || !content_) return nullptr;
  std::string error;
  SceneObject* cell = AssetLoader::Build(source_, *cellNode_, content_.Get(), &error);
  if (cell) cell->SetActive(true);
  return cell;
}

void UICircularScrollView::PlaceCell(SceneObject* cell, int index) {
  RectTransform* rt = RectOf(cell);
  if (!rt) return;
  int cols = std::max(1, columns);
  int line = index / cols, col = index % cols;
  rt->rectShape.anchorMin = rt->rectShape.anchorMax = {0, 1};
  rt->rectShape.sizeDelta = cellSize;
  float left, top;
  if (vertical) {
    left = padLeft + col * (cellSize.x + spacing.x);
    top = padTop + line * (cellSize.y + spacing.y);
  } else {
    left = padLeft + line * (cellSize.x + spacing.x);
    top = padTop + col * (cellSize.y + spacing.y);
  }
  // Goes from the cell's top-left corner to its pivot, with y negative downwards: a 100 by 100
  // cell with a centred pivot at left 0, top 110 lands at {50, -160}.
  rt->rectShape.anchoredPosition = {left + rt->rectShape.pivot.x * cellSize.x,
                                    -top - (1 - rt->rectShape.pivot.y) * cellSize.y};
  cell->SetName(std::to_string(index));
}

void UICircularScrollView::Refresh(bool refill) {
  Range want = VisibleRange();
  // Cells that left the view go to the spares.
  std::vector<std::pair<int, Ref<SceneObject>>> keep;
  for (auto& [index, ref] : cells_) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    if (index < want.first || index > want.last || index >= count_) {
      // Parked cells stay inactive under the content until MakeCell wakes them.
      o->SetActive(false);
      spare_.push_back(ref);
    } else {
      keep.emplace_back(index, ref);
    }
  }
  cells_ = std::move(keep);
  for (int i = want.first; i <= want.last; ++i) {
    auto it = std::find_if(cells_.begin(), cells_.end(), [i](auto& c) { return c.first == i; });
    bool fresh = it == cells_.end();
    SceneObject* cell = fresh ? MakeCell() : it->second.Get();
    if (!cell) continue;
    if (fresh) cells_.emplace_back(i, Ref<SceneObject>(cell));
    PlaceCell(cell, i);
    // A cell that already shows this index keeps its contents unless refill is set, so scrolling
    // fills only the cells that come into view.
    if ((fresh || refill) && fill_) fill_(cell, i + 1);
  }
  // Stored even if a cell could not be made, so Update does not retry until the range changes.
  shown_ = want;
}

void UICircularScrollView::Update() {
  Range want = VisibleRange();
  if (want.first != shown_.first || want.last != shown_.last) Refresh(false);
}

std::vector<std::pair<int, SceneObject*>> UICircularScrollView::VisibleCells() const {
  std::vector<std::pair<int, SceneObject*>> out;
  for (auto& [i, r] : cells_)
    if (SceneObject* o = r.Get()) out.emplace_back(i, o);
  // Scrolling back appends lower indices after higher ones in cells_, so the result is sorted by
  // index.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
