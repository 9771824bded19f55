#pragma once
// The automatic run's steps, one per SDK function, queued on OnceTaskQueue: each starts its call
// once, marks its row, and completes when the answer has come (an advert that showed: when it
// closes). The queue therefore runs them strictly one after another.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/ESdkLoginCode.h"
#include "game/sdk/ITask.h"
#include "game/sdk/SdkRecords.h"
#include "game/sdkconsole/NorvRToggleEx.h"

namespace sdkconsole {

// A failed login's status, as shown in its row.
const char* StatusName(ELoginFailStatus status);
// The real-name request built from the stored login record (empty fields when it is unreadable).
AuthenticationJsonData StoredAuthentication();

class FunctionTask : public ITask, public std::enable_shared_from_this<FunctionTask> {
 public:
  explicit FunctionTask(NorvRToggleEx* row) : toggle(row) {}
  bool work() override;
  void workComplate() override {}

  eng::Ref<NorvRToggleEx> toggle;
  bool isComplate = false;
  bool isDoWork = false;

 protected:
  virtual void Start() = 0;
  // Answer handlers (main thread); each ends the task unless said otherwise.
  void Pass(bool complete = true);
  void Fail(bool complete = true);
  void Result(const std::string& text);
  void Complete() { isComplate = true; }
  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
};

// Owns the run's placement list, shared by the advert tasks.
class Init3rdTask : public FunctionTask {
 public:
  explicit Init3rdTask(NorvRToggleEx* row);
  std::shared_ptr<AdParamList> list;

 protected:
  void Start() override;
};

class TouristLoginTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class InitSdkTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class AuthentiTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class AntiAddiTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class AboutTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class HelpTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class CancelAccountTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class WxLoginTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};
class WithdrawalTask : public FunctionTask {
  using FunctionTask::FunctionTask;
  void Start() override;
};

// Shows one placement of the shared list: a shown advert passes and completes when it closes.
class AdTask : public FunctionTask {
 public:
  AdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list, EAdType type, int index)
      : FunctionTask(row), list_(std::move(list)), type_(type), index_(index) {}

 protected:
  void Start() override;
  const AdParamBuilder* Placement() const;
  std::shared_ptr<AdParamList> list_;
  EAdType type_;
  int index_;
};
class SplashAdTask : public AdTask {
 public:
  SplashAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list);
};
class RewardAdTask : public AdTask {
 public:
  RewardAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list);
};
class InsertAdTask : public AdTask {
 public:
  InsertAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list);
};

// The feed advert stays until closed: the task closes it and completes 30 seconds after it started.
class FeedAdTask : public AdTask {
 public:
  static constexpr double kSeconds = 30;
  FeedAdTask(NorvRToggleEx* row, std::shared_ptr<AdParamList> list);
  bool work() override;
  double time = 0;  // seconds since start-up when it started

 protected:
  void Start() override;
};

}  // namespace sdkconsole
