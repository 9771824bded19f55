// The remaining proxy paths, driven through the real JVM.
#include "SdkFixture.h"
#include "game/sdk/AdCallBack.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"

using namespace sdktest;

class Proxies : public SdkTest {};

TEST_F(Proxies, InitAnswersCarryTheirArgumentsInOrder) {
  Set("init3rd.oaid", "oaid-1");
  Set("init3rd.query_id", "qid-7");
  Set("init3rd.open_page", "true");
  std::vector<std::string> got;
  NorvRNative::Instance()->init3rdSdk(
      true, "{\"list\":[]}",
      std::make_shared<NorvRiskControlSystemInitCallBack>(
          [&](const std::string& q, bool page) { got.push_back("success:" + q + (page ? ":page" : ":nopage")); },
          [&] { got.push_back("fail"); }, [&](const std::string& o) { got.push_back("oaid:" + o); }));
  // Waiting for a count rather than for given texts lets wrong or swapped answers end the wait too
  // and show up in the comparison.
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"oaid:oaid-1", "success:qid-7:page"}));
}

TEST_F(Proxies, EveryPageFailureAndTheNotificationFailureReachTheirHandlers) {
  Set("page", "fail");
  std::vector<std::string> got;
  auto& n = *NorvRNative::Instance();
  // The inner lambda copies s, because the parameter is gone once note returns; got outlives the
  // callbacks' dispatch and is held by reference.
  auto note = [&](const char* s) { return [&got, s] { got.push_back(s); }; };
  n.help(std::make_shared<HelpCompleteCallBack>(nullptr, note("help")));
  n.aboutUs(std::make_shared<AboutUsCompleteCallBack>(nullptr, note("about")));
  n.bindPhone(std::make_shared<BindPhoneCompleteCallBack>(nullptr, note("bind")));
  n.getUserAgreementUrl(std::make_shared<NotificationCallBack>(nullptr, [&](const eng::JavaObject& o) {
    got.push_back("agreement:" + o.Call<std::string>("getString", "status"));
  }));
  Settle();
  // Sorting takes the arrival order of the four answers out of the comparison.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"about", "agreement:400001", "bind", "help"}));
}

TEST_F(Proxies, CancellationLogsOnTheSdkThreadAndRisksFailAndAntiAddictionPaths) {
  LogCapture log;
  int cancelled = 0;
  Set("account.delete", "skip");  // no game server here: the account service's part is the payment test's
  NorvRNative::Instance()->cancleAccount(
      std::make_shared<CancleAccountCompleteCallBack>([&] { cancelled++; }, nullptr));
  // Waits for the Java side without dispatching the queue, so the log line is already there while
  // the handler has not run; Settle then runs it.
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  // Has takes the level from the first character and the text from the third on, so the logged
  // text itself starts with one space and ends with two.
  EXPECT_TRUE(log.Has("M: CancleAccountSuccess!  "));
  EXPECT_EQ(cancelled, 0);
  Settle();
  EXPECT_EQ(cancelled, 1);

  Set("risk", "fail");
  Set("anti.offline_after_ms", "3");
  std::vector<std::string> got;
  NorvRNative::Instance()->init(
      std::make_shared<NorvRiskControlSystemCompleteCallBack>(nullptr, [&] { got.push_back("risk-fail"); }));
  NorvRNative::Instance()->antiAddiction(std::make_shared<AntiAddictionCompleteCallBack>(
      [&] { got.push_back("anti-ok"); }, nullptr, [&] { got.push_back("offline"); }));
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= 3; }));
  // Three entries may be there before a repeated failure arrives; settling first makes the count
  // of one meaningful.
  Settle();
  EXPECT_EQ(std::count(got.begin(), got.end(), "risk-fail"), 1);
  // A missing "anti-ok" would be found at end(), which is less than no position, so that fails
  // here too.
  EXPECT_LT(std::find(got.begin(), got.end(), "anti-ok"), std::find(got.begin(), got.end(), "offline"));
}

TEST_F(Proxies, TheSdksOwnAdvertCallbackQueuesItsHandlersAndOnlyLogsDismissal) {
  std::vector<std::string> got;
  // Handlers are passed by position: showfail comes third here, while AdCallBack in the next test
  // takes it last.
  auto proxy = std::make_shared<NorvRiskControlSystemAdCallBack>(
      [&] { got.push_back("clicked"); }, [&](const eng::JavaObject& o) { got.push_back("show:" + o.ToString()); },
      [&](const eng::JavaObject&) { got.push_back("showfail"); }, [&](const std::string&) { got.push_back("dismiss"); },
      [&] { got.push_back("timeout"); }, [&](const eng::JavaObject&) { got.push_back("loadfail"); },
      [&] { got.push_back("loaded"); }, [&](const eng::JavaObject&) { got.push_back("reward"); });
  eng::JavaObject j = proxy->GetJavaObject();
  LogCapture log;
  j.Call("onAdLoadSuccess");
  // The explicit signature names the Object parameter, which neither a string nor a null argument
  // reveals.
  j.CallSig("onAdShow", "(Ljava/lang/Object;)V", "info");
  j.Call("onAdDismiss", "p1");
  j.CallSig("onRewardVerify", "(Ljava/lang/Object;)V", nullptr);
  j.Call("onAdClicked");
  j.Call("onAdLoadTimeout");
  j.CallSig("onAdLoadFail", "(Ljava/lang/Object;)V", nullptr);
  j.CallSig("onAdShowFail", "(Ljava/lang/Object;)V", nullptr);
  EXPECT_TRUE(log.Has("M:onAdDismiss : p1"));
  Settle();
  // The order is that of the Java calls, not of the constructor. The dismiss handler was supplied,
  // yet its tag must be absent.
  EXPECT_EQ(got,
            (std::vector<std::string>{"loaded", "show:info", "reward", "clicked", "timeout", "loadfail", "showfail"}));
}

TEST_F(Proxies, HostAdvertCallbackRunsEachHandlerWithThePlacementId) {
  std::vector<std::string> got;
  auto h = [&](const char* what) {
    return [&got, what](const std::string& id) { got.push_back(std::string(what) + ":" + id); };
  };
  auto proxy = std::make_shared<AdCallBack>(h("clicked"), h("show"), h("dismiss"), h("timeout"), h("loadfail"),
                                            h("loaded"), h("reward"), h("showfail"));
  eng::JavaObject j = proxy->GetJavaObject();
  for (const char* m : {"onAdClicked", "onAdShow", "onAdDismiss", "onAdLoadTimeout", "onAdLoadFail", "onAdLoadSuccess",
                        "onRewardVerify", "onAdShowFail"})
    j.Call(m, "p9");
  // A dispatch runs one queued task, so eight calls need up to eight dispatches.
  for (int i = 0; i < 8; ++i) DispatchSdkTasks();
  EXPECT_EQ(got, (std::vector<std::string>{"clicked:p9", "show:p9", "dismiss:p9", "timeout:p9", "loadfail:p9",
                                           "loaded:p9", "reward:p9", "showfail:p9"}));
}
