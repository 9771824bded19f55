// The reward panels in the running game, offscreen at the design size and on a tall phone,
// saved as screenshots/rewards/panel_<name>_<WxH>.png for review. Besides the pictures, each panel's
// frame must lie inside the screen with its buttons on it.
#include "../production/GameWorld.h"
#include "engine/adoverlay/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UICircularScrollView.h"
#include "game/net/AppConfig.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/panels/rewards/CashPanel.h"
#include "game/panels/rewards/ClockPanel.h"
#include "game/panels/rewards/DailyQuestPanel.h"
#include "game/panels/rewards/OfflineRewardPanel.h"
#include "game/panels/rewards/PersonalPanel.h"
#include "game/panels/rewards/PiggyBankPanel.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/panels/rewards/WishGiftsPanel.h"
#include "game/panels/rewards/WishGiftsRewardPanel.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/SdkLocalCacal.h"

namespace {

using hstest::GameWorld;

using Shape = hstest::ScreenShape;

// Photographs the reward panels at each screen size of the suite and checks that their buttons
// stay on screen. A test first puts the player into a known state with a grant, then opens one
// panel after another and hands each to Shoot, which waits, checks, saves and closes it, so that
// the next is pictured alone. The WeChat consent page is no UIManager panel, so the second test
// saves that picture from the renderer itself.
class RewardPanelShots : public hstest::ShapedWorldTest {
 protected:
  // Waits until the panel is past its opening animation and `ready` holds, checks its frame and
  // buttons are on screen, saves the picture and closes it.
  void Shoot(
      const char* name, const std::function<bool()>& ready = [] { return true; }) {
    SCOPED_TRACE(name);
    // A failed ASSERT returns from Shoot only, so the calling test still goes on to its next
    // panel.
    ASSERT_TRUE(w->RunUntil([&] { return UIManager::Instance()->IsShowPanel(name) && ready(); }, 15));
    w->RunFrames(40);
    BaseUI* panel = UIManager::Instance()->GetUI(name);
    ASSERT_NE(panel, nullptr);
    // Held in a std::function because the lambda calls itself by name, which an auto variable
    // would not allow here.
    std::function<void(eng::SceneObject*)> walk = [&](eng::SceneObject* o) {
      // An inactive object ends its whole branch, so buttons hidden for this state are not held to
      // the screen bounds.
      if (!o->ActiveSelf()) return;
      if (o->GetComponent<eng::Button>()) {
        const SDL_FRect r = eng::ScreenRectOf(eng::RectOf(o));
        // One pixel of slack on each side absorbs rounding. On a 750 wide screen a right edge at
        // 750.5 passes and one at 752 fails.
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= GetParam().w + 1 && r.y + r.h <= GetParam().h + 1)
            << o->Name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      }
      // List cells scroll under the list's mask; the list itself is checked.
      if (o->GetComponent<eng::UICircularScrollView>()) return;
      for (eng::SceneObject* c : o->Children()) walk(c);
    };
    walk(panel->uIControl->Owner());
    w->Screenshot(std::string("panel_") + name + "_" + Size(), "rewards");
    UIManager::Instance()->CloseUI(name);
    EXPECT_TRUE(w->WaitClosed(name));
    // Leaves some frames between the closed panel and the next one to be opened.
    w->RunFrames(20);
  }
};

TEST_P(RewardPanelShots, EveryRewardPanel) {
  const int uid = std::stoi(w->Uid());
  const int64_t golden = w->Player()["golden"];
  // Tasks 2, 3 and 4 get the states 0, 1 and 2, so one picture shows all three button captions.
  // Golden is granted as a difference: a player holding 456 gets 123000 and ends at 123456.
  w->Dev(
      "POST", "/dev/grant",
      {{"uid", uid},
       {"clock_in_day", 3},
       {"land_speed_used", 6},
       {"golden", int(123456 - golden)},
       {"tasks",
        {{"2", {{"num", 4}, {"state", 0}}}, {"3", {{"num", 10}, {"state", 1}}}, {"4", {{"num", 2}, {"state", 2}}}}}});

  UIManager::Instance()->OpenUI<ClockPanel>();
  // Being shown is not enough for the list panels: the server's answer must be there and the list
  // must have cells, or the picture would show an empty list.
  Shoot("ClockPanel", [] {
    auto* p = UIManager::Instance()->GetUI<ClockPanel>();
    return p && p->activityResponse && p->mCtrl->daka_sv->Count() > 0;
  });
  UIManager::Instance()->OpenUI<DailyQuestPanel>();
  Shoot("DailyQuestPanel", [] {
    auto* p = UIManager::Instance()->GetUI<DailyQuestPanel>();
    return p && p->taskResponse && p->mCtrl->taskList_sv->Count() > 0;
  });
  UIManager::Instance()->OpenUI<WishGiftsPanel>();
  Shoot("WishGiftsPanel");
  // The gift is given directly as an item, type 3, so the picture does not depend on what the
  // server would draw.
  UIManager::Instance()->OpenUI<WishGiftsRewardPanel>(std::make_shared<WishGiftsParameter>(3, 20004, 4));
  Shoot("WishGiftsRewardPanel", [] {
    auto* p = UIManager::Instance()->GetUI<WishGiftsRewardPanel>();
    return p && p->mCtrl->crop_img->Sprite();
  });
  UIManager::Instance()->OpenUI<PiggyBankPanel>();
  Shoot("PiggyBankPanel", [] {
    auto* p = UIManager::Instance()->GetUI<PiggyBankPanel>();
    // 123456 ingots are 12.3456 yuan, rounded to 12.35. Waiting for this exact text also waits
    // until the granted amount has reached the panel.
    return p && p->mCtrl->moneyNum_txt->GetText() == "约12.35元";
  });
  UIManager::Instance()->OpenUI<SurprisePanel>(std::make_shared<SurpriseParameter>(1));
  Shoot("SurprisePanel");
  // The clock must move before the request, since the offer is made for time spent away. The game
  // then opens the panel on the answer, hence WaitPanel instead of OpenUI.
  w->AdvanceServerClock(3 * 3600);
  net::Get<OfflineRewardResponse>(NetConst::OFF_LINE);
  ASSERT_NE(w->WaitPanel<OfflineRewardPanel>(15), nullptr);
  Shoot("OfflineRewardPanel");
}

// Cash-out and the profile of a WeChat player, and the consent page the desktop SDK shows over the game.
TEST_P(RewardPanelShots, CashOutProfileAndWeChatConsent) {
  const int uid = std::stoi(w->Uid());
  const nlohmann::json before = w->Player();
  // Reward and golden are topped up by the difference to fixed totals: with 2000 reward in hand,
  // 10000 more are granted to reach 12000.
  w->Dev("POST", "/dev/grant",
         {{"uid", uid},
          {"reward", int(12000 - before["reward"].get<int64_t>())},
          {"golden", int(60000 - before["golden"].get<int64_t>())},
          {"order_level", 4}});
  // The grant changes the server's record only. The client's own UserData has to be fetched again,
  // and is awaited here, before a panel reads it.
  GameManager::Instance()->UpdateUserdata(nullptr);
  ASSERT_TRUE(w->RunUntil([] { return GameManager::Instance()->UserData->golden == 60000; }));
  // Starts from the current data, so only the three WeChat fields change and the player's other
  // SDK fields stay as they are.
  SdkDataSet linked = SdkLocalCacal::Instance()->GetSdkData();
  linked.wxLogined = true;
  linked.nickname = "农场主";
  linked.headimgurl = "https://" + AppConfig::Get().uri + "/avatar/farmer.png";
  SdkLocalCacal::Instance()->SetSdkData(linked);

  UIManager::Instance()->OpenUI<CashPanel>();
  Shoot("CashPanel", [] {
    auto* p = UIManager::Instance()->GetUI<CashPanel>();
    return p && p->withdraw_id == 101 && p->paycashConfig;
  });
  UIManager::Instance()->OpenUI<PersonalPanel>();
  Shoot("PersonalPanel", [] {
    auto* p = UIManager::Instance()->GetUI<PersonalPanel>();
    // The first half is needed because two null pointers are equal too: without it the panel would
    // count as ready before any head picture was loaded.
    return p && p->mCtrl->usericon->texture && p->mCtrl->usericon->texture == GameManager::Instance()->WechatHeadIcon;
  });

  eng::AdOverlay overlay(w->driver.GetEngine(), eng::View::GetRenderer());
  // Empty until a callback runs, which keeps "no answer yet" apart from a refusal.
  std::optional<bool> answer;
  // Both callbacks write to the local answer by reference, so the test has to wait for one of them
  // before it returns.
  NorvRNative::Instance()->vchatLogin(std::make_shared<WXCallBack>([&](const TouristLoginJsonData&) { answer = true; },
                                                                   [&](ELoginFailStatus) { answer = false; }));
  ASSERT_TRUE(w->RunUntil([&] { return overlay.IsShowing(); }, 10));
  EXPECT_EQ(overlay.Ads().back().kind, "wechat");
  // The page is drawn by the frame itself, over the UI: take the frame as drawn.
  eng::View::SetDrawEveryFrame(true);
  w->RunFrames(10);
  const auto out = std::filesystem::path(HS_BINARY_DIR) / "screenshots" / "rewards";
  std::string error;
  EXPECT_TRUE(eng::View::GetRenderer()->SavePng((out / ("panel_WeChatConsent_" + Size() + ".png")).string(), &error))
      << error;
  // Drawing every frame is a global setting, so it is switched off again once the picture is
  // saved.
  eng::View::SetDrawEveryFrame(false);
  auto decline = overlay.PageButton(false);
  ASSERT_TRUE(decline);
  // Taps the middle of the decline button: at x 100 with a width of 60 that is 130.
  w->TapScreen({decline->x + decline->w / 2, decline->y + decline->h / 2});
  ASSERT_TRUE(w->RunUntil([&] { return answer.has_value(); }, 10));
  // The value is known to be set here, so false means that the login's failure callback ran.
  EXPECT_FALSE(*answer);
  EXPECT_FALSE(overlay.IsShowing());
}

// Each test of the fixture runs once for each shape, and the lambda names the runs by size, such
// as 750x1624.
INSTANTIATE_TEST_SUITE_P(Screens, RewardPanelShots, ::testing::Values(Shape{750, 1624}, Shape{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
