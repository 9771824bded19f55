/*
 * Collects log lines from different threads and turns them into text rows in a scroll view. Start
 * puts a sink in front of the program's log, and both that sink and the static Log find the view
 * through one shared pointer. Lines wait in pending_ until Update takes them and AddRow builds the
 * scene objects. LiveMutex guards the pointer and mutex_ guards pending_; where both are needed,
 * LiveMutex is taken first.
 */
#include "game/sdkconsole/LoggerView.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

LoggerView*& Live() {
  static LoggerView* live = nullptr;
  return live;
}
std::mutex& LiveMutex() {
  static std::mutex m;
  return m;
}

eng::Color KindColor(eng::LogLevel level) {
  switch (level) {
    case eng::LogLevel::Error:
      return {1, 0.25f, 0.25f, 1};
    case eng::LogLevel::Warning:
      return {1, 0.9f, 0.2f, 1};
    case eng::LogLevel::Message:
      return eng::Color::White();
  }
  // A level without a case of its own comes out black.
  return eng::Color::Black();
}

eng::Color TagColor(LogTag tag) {
  switch (tag) {
    case LogTag::App:
      return eng::Color::White();
    case LogTag::Sdk:
      return {0.35f, 0.6f, 1, 1};
    case LogTag::Track:
      return {0.3f, 0.9f, 0.35f, 1};
  }
  return eng::Color::Black();
}

}  // namespace

LoggerView* LoggerView::Instance() { return Live(); }

void LoggerView::Log(LogTag tag, const std::string& message) {
  // Held until Enqueue returns, so OnDestroy cannot clear the pointer while the view is still in
  // use.
  std::lock_guard lock(LiveMutex());
  if (LoggerView* v = Live()) v->Enqueue({message, TagColor(tag)});
}

// Adds to this very view, whether or not it is the live one, so LiveMutex is not needed.
void LoggerView::Log(const LogInfo& info) { Enqueue({info.log, TagColor(info.tag)}); }

void LoggerView::Start() {
  if (eng::Text* item = txtItem.Get()) item->Owner()->SetActive(false);
  if (eng::Button* clear = btnClear.Get()) {
    eng::Ref<LoggerView> self(this);
    clear->onClick.AddListener([self] {
      if (LoggerView* v = self.Get()) v->Clear();
    });
  }
  {
    std::lock_guard lock(LiveMutex());
    Live() = this;
  }
  // Every line of the program, from whichever thread logs it; the line still reaches the log
  // after that.
  previous_ = eng::Log::SetSink(nullptr);
  // The sink captures this copy and not the view, so it can go on forwarding without touching the
  // view's members.
  eng::Log::Sink next = previous_;
  eng::Log::SetSink([next](eng::LogLevel level, std::string_view text) {
    {
      // The lock ends before the next sink is called; a sink that logs a line itself would
      // otherwise block on this non-recursive mutex.
      std::lock_guard lock(LiveMutex());
      if (LoggerView* v = Live()) v->Enqueue({std::string(text), KindColor(level)});
    }
    return next ? next(level, text) : true;
  });
  subscribed_ = true;
}

void LoggerView::OnDestroy() {
  // A view whose Start never ran holds an empty previous_, which must not replace the current
  // sink.
  if (subscribed_) eng::Log::SetSink(previous_);
  subscribed_ = false;
  std::lock_guard lock(LiveMutex());
  // Another view may have started since, and its pointer must stay.
  if (Live() == this) Live() = nullptr;
}

void LoggerView::Enqueue(Row row) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(row));
}

void LoggerView::Update() {
  std::vector<Row> rows;
  {
    std::lock_guard lock(mutex_);
    // Only the swap is under the lock, so logging threads wait briefly, and a line logged while
    // rows are built can enter pending_ for the next Update.
    rows.swap(pending_);
  }
  for (const Row& r : rows) AddRow(r);
  eng::ScrollRect* scroll = scrollRect.Get();
  eng::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content || !scrollToEnd_) return;
  scrollToEnd_ = false;
  // The newest row in view.
  float viewport = eng::RectOf(scroll->Owner()) ? eng::RectOf(scroll->Owner())->Rect().h : 0;
  // With 20 rows of 30 and a viewport of 300 the offset is 600 - 300 = 300; with 5 rows, 150 - 300
  // is negative and becomes 0.
  scroll->SetOffset({0, std::max(0.f, content->SizeDelta().y - viewport)});
}

void LoggerView::AddRow(const Row& row) {
  eng::ScrollRect* scroll = scrollRect.Get();
  eng::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  eng::Text* item = txtItem.Get();
  if (!content || !item) return;
  // At 400 rows the oldest goes before the new one is added. rows_ and shown_ are cut together so
  // that equal indexes mean the same line.
  if (rows_.size() >= kMaxRows) {
    if (rows_.front()) eng::SceneObject::Destroy(rows_.front().Get());
    rows_.erase(rows_.begin());
    shown_.erase(shown_.begin());
  }
  const float height = eng::RectOf(item->Owner()) ? eng::RectOf(item->Owner())->SizeDelta().y : 30;
  eng::SceneObject* o = eng::SceneObject::Create("row", content->Owner());
  auto* rt = o->AddComponent<eng::RectTransform>();
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0, 1});
  auto* t = o->AddComponent<eng::Text>();
  t->font = item->font;
  t->fontSize = item->fontSize;
  t->alignment = item->alignment;
  t->rich = false;  // SDK answers are shown as they are
  t->wrap = false;
  t->SetText(row.text);
  t->SetColor(row.color);
  rows_.emplace_back(o);
  shown_.push_back(row);
  // A removed front row shifts the indexes, so the whole list is placed again: at height 30, index
  // 2 sits at y -60.
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (eng::RectTransform* r = rows_[i] ? eng::RectOf(rows_[i].Get()) : nullptr) {
      r->rectShape.anchoredPosition = {8, -static_cast<float>(i) * height};
      r->SetSizeDelta({-16, height});
    }
  }
  content->SetSizeDelta({content->SizeDelta().x, static_cast<float>(rows_.size()) * height});
  scrollToEnd_ = true;
}

// Removes only rows already built; lines still in pending_ appear at the next Update.
void LoggerView::Clear() {
  for (auto& r : rows_)
    if (r) eng::SceneObject::Destroy(r.Get());
  rows_.clear();
  shown_.clear();
  if (eng::ScrollRect* scroll = scrollRect.Get(); scroll && scroll->content) {
    scroll->content->SetSizeDelta({scroll->content->SizeDelta().x, 0});
    scroll->SetOffset({0, 0});
  }
}

std::vector<LoggerView::Row> LoggerView::Rows() const { return shown_; }
