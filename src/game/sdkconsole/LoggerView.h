#pragma once
// The console's on-screen log: every log line of the program and every console line as a row,
// coloured by kind or by tag. Lines may come from any thread; rows are made on the main thread.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace eng {
class Button;
class ScrollRect;
class Text;
}  // namespace eng

enum class LogTag { App = 0, Sdk = 1, Track = 2 };

struct LogInfo {
  LogTag tag = LogTag::App;
  std::string log;
};

class LoggerView : public eng::Component {
 public:
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::Text> txtItem;  // the row template, hidden
  eng::Ref<eng::Button> btnClear;

  // The live one, or null.
  static LoggerView* Instance();
  // A console line coloured by its tag (App white, Sdk blue, Track green); any thread.
  static void Log(LogTag tag, const std::string& message);
  void Log(const LogInfo& info);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Clear();

  struct Row {
    std::string text;
    eng::Color color;
  };
  // The rows on screen, oldest first (rows still waiting for the main thread are not among them).
  std::vector<Row> Rows() const;
  static constexpr size_t kMaxRows = 400;  // the oldest go first

 private:
  void Enqueue(Row row);
  void AddRow(const Row& row);

  std::mutex mutex_;
  std::vector<Row> pending_;
  std::vector<eng::Ref<eng::SceneObject>> rows_;
  std::vector<Row> shown_;
  eng::Log::Sink previous_;
  bool subscribed_ = false;
  bool scrollToEnd_ = false;
};
