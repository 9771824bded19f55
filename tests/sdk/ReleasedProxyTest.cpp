// Callback proxies the Java side has let go of: the collector hands them back, they are destroyed on
// the main thread, and that costs the SDK queue nothing.
#include <atomic>
#include <memory>
#include <thread>

#include "SdkFixture.h"
#include "engine/java/JavaProxy.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"

using namespace sdktest;

namespace {

class ReleasedProxies : public SdkTest {};

// Runs the Java collector until every native proxy beyond `live` has been handed back.
bool CollectDownTo(size_t live) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  eng::JavaClass probe("com.homestead.standin.Probe");
  while (eng::JavaProxy::LiveCount() > live) {
    if (std::chrono::steady_clock::now() > end) return false;
    probe.CallStatic("collect");
  }
  return true;
}

TEST_F(ReleasedProxies, AreDestroyedOnTheMainThreadWithoutTakingAQueueFrame) {
  constexpr int kProxies = 40;
  const auto mainThread = std::this_thread::get_id();
  ASSERT_TRUE(CollectDownTo(eng::JavaProxy::LiveCount()));
  for (int i = 0; i < 5; ++i) DispatchSdkTasks();  // what earlier tests left
  const size_t live = eng::JavaProxy::LiveCount();

  std::atomic<int> destroyed{0}, destroyedElsewhere{0};
  int answered = 0;
  for (int i = 0; i < kProxies; ++i) {
    // Dies with the proxy's handler, so it tells where the proxy was destroyed.
    std::shared_ptr<int> witness(new int(i), [&, mainThread](int* p) {
      delete p;
      destroyed++;
      if (std::this_thread::get_id() != mainThread) destroyedElsewhere++;
    });
    NorvRNative::Instance()->help(
        std::make_shared<HelpCompleteCallBack>([&answered, witness] { ++answered; }, nullptr));
  }
  ASSERT_TRUE(PumpUntil([&] { return answered == kProxies; }));
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  ASSERT_TRUE(CollectDownTo(live)) << eng::JavaProxy::LiveCount() << " native proxies still held by Java";
  EXPECT_EQ(destroyed.load(), 0) << "a released proxy was destroyed before the main thread took it";

  // The next answer runs in the very next frame, however many proxies were freed meanwhile.
  bool ran = false;
  PushMainThreadTask([&] { ran = true; });
  SdkMain::Instance()->Update();
  EXPECT_TRUE(ran) << "freed proxies held the queue";
  EXPECT_EQ(destroyed.load(), kProxies);
  EXPECT_EQ(destroyedElsewhere.load(), 0);
}

}  // namespace
