/*
 * Measures and places the children of horizontal, vertical and grid layouts. PreferredSizeOf and
 * the groups' PreferredSize call each other, so nested groups with a ContentSizeFitter are
 * measured from the inside out. Arrange then gives the children from LaidOutChildren a size and a
 * slot, written through PutAt as offsets from the parent's top-left corner. Fit applies the same
 * measurement to the object's own rect.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

// Later sources win: the rect's own size, then a fitter's measurement, then a LayoutElement, whose
// negative values leave the size alone.
Point2 PreferredSizeOf(SceneObject* obj) {
  RectTransform* rt = RectOf(obj);
  Point2 size = rt ? Point2{rt->Placed() ? rt->Width() : rt->rectShape.sizeDelta.x,
                            rt->Placed() ? rt->Height() : rt->rectShape.sizeDelta.y}
                   : Point2{0, 0};
  if (auto* fitter = obj->GetComponent<ContentSizeFitter>()) {
    if (auto* g = obj->GetComponent<LayoutGroup>()) {
      Point2 p = g->PreferredSize();
      if (fitter->horizontal) size.x = p.x;
      if (fitter->vertical) size.y = p.y;
    } else if (auto* t = obj->GetComponent<Text>()) {
      if (fitter->horizontal) size.x = t->PreferredWidth();
      if (fitter->vertical) size.y = t->PreferredHeight(fitter->horizontal ? 0 : size.x);
    }
  }
  if (auto* e = obj->GetComponent<LayoutElement>()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

std::vector<SceneObject*> LayoutGroup::LaidOutChildren() const {
  std::vector<SceneObject*> out;
  for (SceneObject* c : Owner()->Children()) {
    if (!c->ActiveSelf() || !RectOf(c)) continue;
    if (auto* e = c->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
    out.push_back(c);
  }
  return out;
}

namespace {
// Puts a child's rect at (left, top) offsets inside the parent rect, with a given size.
void PutAt(RectTransform* rt, const LocalRect& parent, float left, float top, float w, float h) {
  rt->rectShape.anchorMin = {0, 1};
  rt->rectShape.anchorMax = {0, 1};
  rt->rectShape.sizeDelta = {w, h};
  // Offsets run from the parent's top-left corner with y up: left 10, width 100 and pivot 0.5 give
  // x = 60; top 20 and height 40 give y = -40.
  rt->rectShape.anchoredPosition = {left + rt->rectShape.pivot.x * w, -top - (1 - rt->rectShape.pivot.y) * h};
  // The parent's rect may not start at its pivot; anchors are relative to its lower-left corner.
  (void)parent;
  Transform& t = rt->Owner()->GetTransform();
  (void)t;
}
// Anchors count in rows of three, so value 5 is row 1, column 2: half the slack vertically, all of
// it horizontally. Negative slack pushes centred or end-aligned content back past the start edge.
float AlignOffset(TextAnchor a, float slack, bool vertical) {
  int k = vertical ? static_cast<int>(a) / 3 : static_cast<int>(a) % 3;
  return k == 0 ? 0 : k == 1 ? slack * 0.5f : slack;
}
}  // namespace

Point2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  float along = 0, across = 0;
  auto kids = LaidOutChildren();
  for (SceneObject* c : kids) {
    Point2 p = PreferredSizeOf(c);
    along += vertical_ ? p.y : p.x;
    across = std::max(across, vertical_ ? p.x : p.y);
  }
  // The check matters because size() is unsigned: an empty list minus one would wrap to a huge
  // number.
  if (!kids.empty()) along += spacing * (kids.size() - 1);
  if (vertical_) return {across + padding.left + padding.right, along + padding.top + padding.bottom};
  return {along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::Arrange(const LocalRect& rect) {
  auto kids = LaidOutChildren();
  if (kids.empty()) return;
  float innerW = rect.w - padding.left - padding.right, innerH = rect.h - padding.top - padding.bottom;
  std::vector<Point2> sizes;
  float total = 0;
  for (SceneObject* c : kids) {
    Point2 p = PreferredSizeOf(c);
    if (vertical_) {
      // Across the layout direction either flag makes a child fill the inner size; along it,
      // expanding takes both.
      if (controlWidth || expandWidth) p.x = innerW;
    } else {
      if (controlHeight || expandHeight) p.y = innerH;
    }
    sizes.push_back(p);
    total += vertical_ ? p.y : p.x;
  }
  total += spacing * (kids.size() - 1);
  float room = vertical_ ? innerH : innerW;
  bool expand = vertical_ ? (expandHeight && controlHeight) : (expandWidth && controlWidth);
  if (expand && total < room) {
    // Room is shared out but never taken back: 300 of room with 240 used by 3 children adds 20 to
    // each, while children that overflow keep their size.
    float extra = (room - total) / kids.size();
    for (auto& s : sizes) (vertical_ ? s.y : s.x) += extra;
    total = room;
  }
  float cursor = AlignOffset(childAlignment, room - total, vertical_);
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* rt = RectOf(kids[i]);
    Point2 s = sizes[i];
    float crossSlack = (vertical_ ? innerW - s.x : innerH - s.y);
    float cross = AlignOffset(childAlignment, crossSlack, !vertical_);
    if (vertical_) {
      PutAt(rt, rect, padding.left + cross, padding.top + cursor, s.x, s.y);
      cursor += s.y + spacing;
    } else {
      PutAt(rt, rect, padding.left + cursor, padding.top + cross, s.x, s.y);
      cursor += s.x + spacing;
    }
  }
}

int GridLayoutGroup::Columns(float width) const {
  if (columns > 0) return columns;
  float inner = width - padding.left - padding.right;
  // n columns need only n - 1 gaps, hence the extra spacing: inner 320, cell 100 and gap 10 give
  // 330 / 110 = 3. The result is at least 1, since callers divide by it.
  return std::max(1, static_cast<int>((inner + spacing.x) / (cellSize.x + spacing.x)));
}

Point2 GridLayoutGroup::PreferredSize() const {
  auto kids = LaidOutChildren();
  RectTransform* own = RectOf(Owner());
  int cols = Columns(own && own->Placed() ? own->Width() : cellSize.x * std::max(1, columns));
  // Rounds up: 7 children in 3 columns take 9 / 3 = 3 rows.
  int rows = kids.empty() ? 0 : static_cast<int>((kids.size() + cols - 1) / cols);
  int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
  return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(const LocalRect& rect) {
  auto kids = LaidOutChildren();
  if (kids.empty()) return;
  int cols = Columns(rect.w);
  // A single short row is measured by the cells it fills, so 2 children in 5 columns are aligned
  // as a grid 2 wide.
  int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
  int rows = static_cast<int>((kids.size() + cols - 1) / cols);
  float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
  float ox = AlignOffset(childAlignment, rect.w - padding.left - padding.right - gridW, false);
  float oy = AlignOffset(childAlignment, rect.h - padding.top - padding.bottom - gridH, true);
  for (size_t i = 0; i < kids.size(); ++i) {
    // Fills row by row: with 3 columns, the child at index 4 goes to column 1 of row 1.
    int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    PutAt(RectOf(kids[i]), rect, padding.left + ox + col * (cellSize.x + spacing.x),
          padding.top + oy + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = RectOf(Owner());
  if (!rt || (!horizontal && !vertical)) return;
  // A LayoutElement on the same object overrides the fitted content here too.
  Point2 p = PreferredSizeOf(Owner());
  if (horizontal) rt->rectShape.sizeDelta.x = p.x;
  if (vertical) rt->rectShape.sizeDelta.y = p.y;
}

}  // namespace eng
