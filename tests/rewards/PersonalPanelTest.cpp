// The personal panel in the running game: the profile of a guest and of a WeChat player (the head
// picture downloaded from the local server), the agreement addresses, the SDK's pages and the
// account cancellation.
#include <fstream>

#include "../production/GameWorld.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RawImage.h"
#include "game/net/AppConfig.h"
#include "game/panels/rewards/PersonalPanel.h"
#include "game/sdk/SdkLocalCacal.h"

namespace {

using hstest::Click;

class PersonalPanelTest : public hstest::WorldTest {
 protected:
  void SetUp() override {
    hstest::WorldTest::SetUp();
    // The process id keeps test processes that run at the same time from writing to each other's
    // file.
    opened = hstest::fs::temp_directory_path() / ("hs-opened-" + std::to_string(::getpid()));
    // Removes what an earlier process with the same id may have left, so that Opened starts out
    // empty.
    std::filesystem::remove(opened);
    // The system browser: a script that writes down the address it was given.
    opener = opened.string() + ".sh";
    // The script appends with ">>", one address to a line, so two openings leave two lines in the
    // order in which they ran.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    // The file is started as a program, so it needs the execute permission that a newly written
    // file lacks.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    eng::Platform::SetUrlOpenerForTest(opener);
    original = SdkLocalCacal::Instance()->GetSdkData();
  }
  void TearDown() override {
    SdkLocalCacal::Instance()->SetSdkData(original);
    eng::Platform::SetUrlOpenerForTest("xdg-open");
    eng::Platform::ResetQuitForTest();
    w.StandIn("page.cancleAccount", "success");
    w.StandIn("account.delete", "server");
    std::filesystem::remove(opener);
    std::filesystem::remove(opened);
    hstest::WorldTest::TearDown();
  }
  PersonalPanel* Open() {
    UIManager::Instance()->OpenUI<PersonalPanel>(nullptr);
    auto* p = w.WaitPanel<PersonalPanel>();
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(w.RunUntil([] { return UIManager::Instance()->IsShowPanel<PersonalPanel>(); }));
    return p;
  }
  // A file that does not exist yet reads as an empty string, so this can be polled before the
  // opener has run.
  std::string Opened() {
    std::ifstream in(opened);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path opened;
  std::string opener;
  SdkDataSet original;
};

TEST_F(PersonalPanelTest, AGuestSeesOnlyThePlayerId) {
  SdkDataSet r = original;
  r.wxLogined = false;
  // A nickname is present although the player is not linked, so the check below proves that the
  // panel goes by wxLogined and not by whether a name is stored.
  r.nickname = "不该出现";
  SdkLocalCacal::Instance()->SetSdkData(r);
  PersonalPanel* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mCtrl->userId_txt->GetText(), "玩家ID:" + r.id);
  EXPECT_EQ(p->mCtrl->userName_txt->GetText(), "用户昵称:未授权微信");  // as laid out
  auto before = p->mCtrl->usericon->texture;
  // Gives a wrongly started download time to replace the picture before the texture is compared
  // again.
  w.RunFrames(30);
  EXPECT_EQ(p->mCtrl->usericon->texture, before);
}

TEST_F(PersonalPanelTest, AWeChatPlayerSeesTheNicknameAndTheDownloadedHeadPicture) {
  SdkDataSet r = original;
  r.wxLogined = true;
  r.nickname = "农场主";
  r.headimgurl = "https://" + AppConfig::Get().uri + "/avatar/farmer.png";
  SdkLocalCacal::Instance()->SetSdkData(r);
  // Cleared first, so that a picture found later must have been loaded by this test and is not
  // left from an earlier one.
  GameManager::Instance()->WechatHeadIcon = nullptr;
  PersonalPanel* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mCtrl->userName_txt->GetText(), "用户昵称:农场主");
  ASSERT_TRUE(w.RunUntil([] { return GameManager::Instance()->WechatHeadIcon != nullptr; }, 10));
  EXPECT_TRUE(w.RunUntil([&] { return p->mCtrl->usericon->texture == GameManager::Instance()->WechatHeadIcon; }, 5));
  EXPECT_EQ(GameManager::Instance()->WechatHeadIcon->Width(), 132);
}

TEST_F(PersonalPanelTest, AgreementAddressesComeFromTheSdkAndOpenInTheBrowser) {
  PersonalPanel* p = Open();
  ASSERT_NE(p, nullptr);
  // The panel begins with its built-in addresses and takes the SDK's when they arrive, so a
  // changed userUrl marks the answer.
  ASSERT_TRUE(w.RunUntil([&] { return p->userUrl != p->mCtrl->defaultUserUrl; }, 10));
  EXPECT_EQ(p->userUrl, "https://localhost/homestead/agreement.html");
  EXPECT_EQ(p->privacyUrl, "https://localhost/homestead/privacy.html");
  const size_t agreement = w.EventCount("user_information_agreement_click"),
               privacy = w.EventCount("user_information_privacy_click");
  // Each opener is a process of its own: the second click waits for the first one's address, or
  // a busy machine may run the second opener first.
  ASSERT_TRUE(Click(p->mCtrl->user_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return Opened().find("agreement.html") != std::string::npos; }, 10));
  ASSERT_TRUE(Click(p->mCtrl->privacy_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return Opened().find("privacy.html") != std::string::npos; }, 10));
  EXPECT_EQ(Opened(), "https://localhost/homestead/agreement.html\nhttps://localhost/homestead/privacy.html\n");
  EXPECT_TRUE(w.RunUntil(
      [&] {
        // Exactly one more of each, so a click that was reported twice would fail as well.
        return w.EventCount("user_information_agreement_click") == agreement + 1 &&
               w.EventCount("user_information_privacy_click") == privacy + 1;
      },
      5));
}

TEST_F(PersonalPanelTest, BeforeTheSdkAnswersTheDefaultAddressesOpen) {
  // The delay must be in place before Open, so that the click below comes while the SDK's answer
  // is still outstanding. It is set back right after, ahead of the first ASSERT, so a failure
  // cannot leave later calls slow.
  w.StandIn("delay_ms", "3000");
  PersonalPanel* p = Open();
  w.StandIn("delay_ms", "1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->userUrl, "https://homestead.example/agreement.html");
  ASSERT_TRUE(Click(p->mCtrl->user_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return !Opened().empty(); }, 10));
  EXPECT_EQ(Opened(), "https://homestead.example/agreement.html\n");
}

TEST_F(PersonalPanelTest, AboutAndHelpAreTheSdksPagesHiddenInThePlainEdition) {
  PersonalPanel* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->mCtrl->about_btn->Owner()->ActiveSelf(), !HS_WHITE_PACK);
  EXPECT_EQ(p->mCtrl->help_btn->Owner()->ActiveSelf(), !HS_WHITE_PACK);
  // The plain edition hides both buttons, so there is nothing further to click.
  if (HS_WHITE_PACK) return;
  eng::LogCapture log;
  const int about = w.CallCount("aboutUs"), help = w.CallCount("help");
  ASSERT_TRUE(Click(p->mCtrl->about_btn.Get()));
  // Set between the two clicks, so the help page is set to fail and the about page is not. The log
  // must then hold at least one message of each outcome.
  w.StandIn("page.help", "fail");
  ASSERT_TRUE(Click(p->mCtrl->help_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return log.Count(eng::LogLevel::Message, "调用失败") >= 1; }, 10));
  EXPECT_TRUE(w.RunUntil([&] { return log.Count(eng::LogLevel::Message, "调用成功") >= 1; }, 10));
  w.StandIn("page.help", "success");
  // The log shows outcomes only; the call counts prove that each button reached its own SDK page
  // exactly once.
  EXPECT_EQ(w.CallCount("aboutUs"), about + 1);
  EXPECT_EQ(w.CallCount("help"), help + 1);
  EXPECT_TRUE(w.RunUntil(
      [&] {
        return w.EventCount("user_information_about_click") > 0 && w.EventCount("user_information_feedback_click") > 0;
      },
      5));
}

TEST_F(PersonalPanelTest, ACancellationTheSdkConfirmsEndsTheGameAFailedOneKeepsItRunning) {
  w.StandIn("account.delete", "skip");  // this world's player serves the other tests
  PersonalPanel* p = Open();
  ASSERT_NE(p, nullptr);
  w.StandIn("page.cancleAccount", "fail");
  const size_t clicks = w.EventCount("user_information_logout_click");
  ASSERT_TRUE(Click(p->mCtrl->deleteAccount_btn.Get()));
  EXPECT_TRUE(w.RunUntil([&] { return w.EventCount("user_information_logout_click") > clicks; }, 5));
  // A missing quit cannot be waited for, so a second's worth of frames at 60 per second gives a
  // wrong one time to appear.
  w.RunFrames(60);
  EXPECT_FALSE(eng::Platform::QuitRequested());
  // The same object is still open, which lets the second attempt below click the same button
  // again.
  EXPECT_EQ(UIManager::Instance()->GetUI<PersonalPanel>(), p);
  EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);  // the bridge clears it at once

  w.StandIn("page.cancleAccount", "success");
  // Now the SDK confirms, and the quit request is the sign that the game ends. TearDown clears it,
  // or later tests would find it set.
  ASSERT_TRUE(Click(p->mCtrl->deleteAccount_btn.Get()));
  EXPECT_TRUE(w.RunUntil([] { return eng::Platform::QuitRequested(); }, 10));
}

}  // namespace
