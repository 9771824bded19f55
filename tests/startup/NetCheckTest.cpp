// The connectivity probe: a host name that does not resolve opens the network error panel within
// 5 seconds, and again 5 seconds after the player closed it; a resolving name opens nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "StartupUiFixture.h"
#include "engine/platform/Services.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/net/login/NetCheckManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"

namespace {

class NetCheckTest : public StartupUiFixture {
 protected:
  void TearDown() override {
    NetCheckManager::urlOverride.clear();
    StartupUiFixture::TearDown();
  }
  bool PanelOpen() const { return ui->GetUI<NetErrorPanel>() != nullptr; }
  // Game seconds on the test clock, with real pauses so the resolver thread can answer.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds) {
    const double end = driver.GetClock().time() + gameSeconds;
    while (driver.GetClock().time() < end) {
      driver.Step(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }
};

TEST_F(NetCheckTest, UnresolvableHostOpensThePanelAndItComesBackAfterClosing) {
  NetCheckManager::urlOverride = "https://no-such-host.invalid:8443";
  NetCheckManager::Instance();
  ASSERT_TRUE(RunUntil([&] { return PanelOpen(); }, 5.5));
  ui->CloseUI(NetErrorPanel::kPanelName);
  EXPECT_FALSE(PanelOpen());
  driver.Step(60);  // a second later it is still closed
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(RunUntil([&] { return PanelOpen(); }, 5.5));
}

TEST_F(NetCheckTest, ResolvingHostOpensNothing) {
  NetCheckManager::urlOverride = "https://localhost:8443";
  NetCheckManager::Instance();
  EXPECT_FALSE(RunUntil([&] { return PanelOpen(); }, 11));
}

TEST(NetCheckHost, SchemePortAndPathAreNotPartOfTheName) {
  EXPECT_EQ(NetCheckManager::HostOf("https://127.0.0.1:8443"), "127.0.0.1");
  EXPECT_EQ(NetCheckManager::HostOf("https://game.example.com/api"), "game.example.com");
  EXPECT_EQ(NetCheckManager::HostOf("localhost"), "localhost");
}

}  // namespace
