/*
 * Runs the automatic test of the SDK calls. Start creates the SdkMain and OnceTaskQueue instances,
 * which must exist before Update dispatches the queue or the button calls StartRun. StartRun
 * resets the rows and queues fourteen tasks, each tied to one row, and Update then moves the queue
 * on. Running reads its answer from the queue, so no task has to report back here.
 */
#include "game/sdkconsole/FunctionTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/sdkconsole/FunctionTasks.h"

using namespace sdkconsole;

void FunctionTest::Start() {
  SdkMain::CreateInstance();
  OnceTaskQueue::CreateInstance();
  if (eng::Button* b = btnStart.Get()) {
    eng::Ref<FunctionTest> self(this);
    b->onClick.AddListener([self] {
      if (FunctionTest* t = self.Get()) t->StartRun();
    });
  }
}

void FunctionTest::Update() { OnceTaskQueue::Instance()->Dispatch(); }

void FunctionTest::StartRun() {
  eng::Log::Message(" FunctionTest ");
  for (auto& [name, row] : Rows())
    if (row) row->SetUnTest(), row->SetIsOn(false);
  // Kept under its concrete type because the placement list is a member of Init3rdTask, which
  // ITask does not offer.
  auto first = std::make_shared<Init3rdTask>(init3rd.Get());
  // The four advert tasks get this same shared list, so they see what the first task holds, and
  // the list lives as long as one of them does.
  const auto list = first->list;
  const std::shared_ptr<ITask> tasks[] = {first,
                                          std::make_shared<TouristLoginTask>(touristLogin.Get()),
                                          std::make_shared<InitSdkTask>(init.Get()),
                                          std::make_shared<AuthentiTask>(authenti.Get()),
                                          std::make_shared<AntiAddiTask>(antiAddi.Get()),
                                          std::make_shared<AboutTask>(about.Get()),
                                          std::make_shared<HelpTask>(help.Get()),
                                          std::make_shared<SplashAdTask>(splash.Get(), list),
                                          std::make_shared<RewardAdTask>(reward.Get(), list),
                                          std::make_shared<InsertAdTask>(insertAd.Get(), list),
                                          std::make_shared<FeedAdTask>(feedAd.Get(), list),
                                          std::make_shared<WxLoginTask>(wxLogin.Get()),
                                          std::make_shared<WithdrawalTask>(withdrawal.Get()),
                                          std::make_shared<CancelAccountTask>(cancel.Get())};
  for (const auto& t : tasks) OnceTaskQueue::Instance()->PushTask(t);
  started_ = true;
}

bool FunctionTest::Running() const {
  // Before the first StartRun the answer comes without touching the queue.
  if (!started_) return false;
  const OnceTaskQueue* q = OnceTaskQueue::Instance();
  // While the last task runs nothing may be waiting, so the current task has to be checked too.
  return q->WaitingCount() > 0 || q->CurrentTask() != nullptr;
}

std::vector<std::pair<std::string, NorvRToggleEx*>> FunctionTest::Rows() const {
  // Keep this order in step with the array in StartRun; the members are declared in another order.
  return {{"init3rd", init3rd.Get()},
          {"touristLogin", touristLogin.Get()},
          {"init", init.Get()},
          {"authenti", authenti.Get()},
          {"antiAddi", antiAddi.Get()},
          {"about", about.Get()},
          {"help", help.Get()},
          {"splash", splash.Get()},
          {"reward", reward.Get()},
          {"insertAd", insertAd.Get()},
          {"feedAd", feedAd.Get()},
          {"wxLogin", wxLogin.Get()},
          {"withdrawal", withdrawal.Get()},
          {"cancel", cancel.Get()}};
}
