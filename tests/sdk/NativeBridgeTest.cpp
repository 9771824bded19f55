// Every outgoing wrapper reaches the stand-in with its arguments in the documented order.
#include "../support/LeaveAfterTests.h"
#include "SdkFixture.h"
#include "game/sdk/AndroidToEngineHelperNative.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"

using namespace sdktest;

// Leaves once the VM is done with, before static destruction runs under its threads.
static const auto* const kLeave = ::testing::AddGlobalTestEnvironment(new hstest::LeaveAfterTests(nullptr));
// Must stay below kLeave. GoogleTest sets environments up in the order they were registered and
// tears them down in reverse, so the VM's teardown runs before the leaving one. GoogleTest also
// owns both objects, so nothing here deletes them.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

namespace {
// Builds a callback of type P with every handler null, enough for tests that look at the outgoing
// call and not at its answer.
template <class P>
std::shared_ptr<P> Make() {
  // Constructors differ in how many handlers they take. `if constexpr` compiles only the branch
  // chosen for P, so a count that does not fit P's constructor in another branch does no harm. A
  // callback type that takes other than two handlers needs its own branch here.
  if constexpr (std::is_same_v<P, TouristLoginCallBack> || std::is_same_v<P, WXCallBack>)
    return std::make_shared<P>(nullptr, nullptr);
  else if constexpr (std::is_same_v<P, VchatWithdrawalCallBack>)
    return std::make_shared<P>(nullptr, nullptr);
  else if constexpr (std::is_same_v<P, NorvRiskControlSystemInitCallBack> ||
                     std::is_same_v<P, AntiAddictionCompleteCallBack>)
    return std::make_shared<P>(nullptr, nullptr, nullptr);
  else if constexpr (std::is_same_v<P, AuthenticationCompleteCallBack>)
    return std::make_shared<P>(nullptr, nullptr, nullptr, nullptr);
  else
    return std::make_shared<P>(nullptr, nullptr);
}

struct Case {
  const char* method;
  std::function<void()> call;
  std::string expected;
};
}  // namespace

class NativeBridge : public SdkTest {};

TEST_F(NativeBridge, EveryCentreCallPassesItsArgumentsInOrder) {
  // A record joins the arguments with '|', showing the Android activity as "activity" and a
  // callback as its Java interface name. Values the caller does not pass are filled in by the
  // wrapper: help takes only a callback, yet its record carries two flags and the uid 777.
  auto& n = *NorvRNative::Instance();
  AuthenticationJsonData auth;
  auth.uid = "777";
  auth.product_id = "10001";
  WxWithdrawData wd;
  wd.uid = "777";
  wd.withdraw_id = "3";
  // The expected JSON comes from the same records that the wrappers are given, so these rows check
  // where the text lands among the arguments and don't fix its layout.
  const std::string authJson = rec::ToJsonText(auth);
  const std::string wdJson = rec::ToJsonText(wd);
  // The lambdas capture by reference and run only in the loop below, so `auth` and `wd` must live
  // until then. A method listed twice covers two overloads: SSTrack without a payload, for
  // example, must record "null" in its place. The gold amount 5000000000 does not fit in 32 bits,
  // so narrowing on the way to Java would show up.
  const Case cases[] = {
      {"init3rdSdk", [&] { n.init3rdSdk(true, "{\"list\":[]}", Make<NorvRiskControlSystemInitCallBack>()); },
       "activity|10001|true|{\"list\":[]}|com.example.callback.InitCallBack"},
      {"init", [&] { n.init(Make<NorvRiskControlSystemCompleteCallBack>()); },
       "activity|777|com.example.NorvRiskControlSystem.callback.NorvRiskControlSystemCompleteCallBack"},
      {"EngineUserDialog", [&] { n.EngineUserDialog(); }, "activity|10001"},
      {"touristLogin", [&] { n.touristLogin(Make<TouristLoginCallBack>()); },
       "activity|10001|1.0.0|q1|com.example.tourist.callback.TouristLoginCallBack"},
      {"aboutUs", [&] { n.aboutUs(Make<AboutUsCompleteCallBack>()); },
       "activity|true|false|10001|com.example.aboutus.callback.AboutUsCompleteCallBack"},
      {"antiAddiction", [&] { n.antiAddiction(Make<AntiAddictionCompleteCallBack>()); },
       "activity|true|false|com.example.antiaddiction.callback.AntiAddictionCompleteCallBack"},
      {"authentication", [&] { n.authentication(&auth, Make<AuthenticationCompleteCallBack>()); },
       "activity|true|false|" + authJson +
           "|com.example.realnameauthentication.callback.AuthenticationCompleteCallBack"},
      {"bindPhone", [&] { n.bindPhone(Make<BindPhoneCompleteCallBack>()); },
       "activity|true|false|777|com.example.bindphone.callback.BindPhoneCompleteCallBack"},
      {"help", [&] { n.help(Make<HelpCompleteCallBack>()); },
       "activity|true|false|777|com.example.help.callback.HelpCompleteCallBack"},
      {"cancleAccount", [&] { n.cancleAccount(Make<CancleAccountCompleteCallBack>()); },
       "activity|true|false|777|<token>|com.example.cancleaccount.callback.CancleAccountCompleteCallBack"},
      {"vchatLogin", [&] { n.vchatLogin(Make<WXCallBack>()); },
       "activity|wx123|10001|1.0.0|q1|com.example.wxutils.callback.WXCallBack"},
      {"equipmentJudgment", [&] { n.equipmentJudgment(Make<EquipmentControlCallBack>()); },
       "activity|q1|true|com.example.NorvRiskControlSystem.callback.EquipmentControlCallBack"},
      {"vchatWithdrawal", [&] { n.vchatWithdrawal(std::string("{\"a\":1}"), Make<VchatWithdrawalCallBack>()); },
       "activity|{\"a\":1}|com.example.wxwithdrawal.callback.VchatWithdrawalCallBack"},
      {"vchatWithdrawal", [&] { n.vchatWithdrawal(&wd, Make<VchatWithdrawalCallBack>()); },
       "activity|" + wdJson + "|com.example.wxwithdrawal.callback.VchatWithdrawalCallBack"},
      {"SSTrack", [&] { n.SSTrack("ev_text", std::string("{\"k\":1}")); }, "ev_text|{\"k\":1}"},
      {"SSTrack", [&] { n.SSTrack("ev_plain"); }, "ev_plain|null"},
      {"getUserAgreementUrl", [&] { n.getUserAgreementUrl(Make<NotificationCallBack>()); },
       "activity|10001|com.example.notification.callback.NotificationCallBack"},
      {"pass", [&] { n.pass(); }, "activity"},
      {"addGold", [&] { n.addGold(int64_t{5000000000}, "order"); }, "activity|5000000000|order"},
  };
  for (const auto& c : cases) {
    c.call();
    // Read straight after the call, because LastCall gives the latest record for a name and the
    // table uses some names twice.
    EXPECT_EQ(LastCall(c.method), c.expected) << c.method;
  }
  EXPECT_EQ(n.getChannel(), "desktop");

  // The object forms of authentication, withdrawal and SSTrack pass the Java object itself.
  auto& h = *AndroidToEngineHelperNative::Instance();
  // The map hands its entries over in key order, uid before withdraw_id, and the number 3 becomes
  // the string "3" in the Java object. The same object then serves all four object overloads
  // below.
  std::map<std::string, SdkJsonValue> values{{"uid", std::string("777")}, {"withdraw_id", 3}};
  eng::JavaObject obj = h.CreateJsonObject(&values);
  n.authentication(obj, Make<AuthenticationCompleteCallBack>());
  EXPECT_EQ(LastCall("authentication"),
            "activity|true|false|{\"uid\":\"777\",\"withdraw_id\":\"3\"}|"
            "com.example.realnameauthentication.callback.AuthenticationCompleteCallBack");
  n.vchatWithdrawal(obj, Make<VchatWithdrawalCallBack>());
  EXPECT_EQ(
      LastCall("vchatWithdrawal"),
      "activity|{\"uid\":\"777\",\"withdraw_id\":\"3\"}|com.example.wxwithdrawal.callback.VchatWithdrawalCallBack");
  n.SSTrack("ev_obj", obj);
  EXPECT_EQ(LastCall("SSTrack"), "ev_obj|{\"uid\":\"777\",\"withdraw_id\":\"3\"}");
  n.init3rdSdk(false, obj, Make<NorvRiskControlSystemInitCallBack>());
  EXPECT_EQ(LastCall("init3rdSdk"),
            "activity|10001|false|{\"uid\":\"777\",\"withdraw_id\":\"3\"}|com.example.callback.InitCallBack");
}

TEST_F(NativeBridge, CancellingTheAccountForgetsTheWeChatLoginAtOnce) {
  // Changes one field through a read and a write back, so the other stored fields keep their
  // values.
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  r.wxLogined = true;
  SdkLocalCacal::Instance()->SetSdkData(r);
  NorvRNative::Instance()->cancleAccount(Make<CancleAccountCompleteCallBack>());
  // Checked with no pumping after the call: the flag has to be cleared by the wrapper itself,
  // without waiting for the cancellation to be answered.
  EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().wxLogined);
}

TEST_F(NativeBridge, GuardsRefuseWithTheirLogLinesAndMakeNoCall) {
  auto& n = *NorvRNative::Instance();
  // Stays down for the whole test, both for the refusals in the table and for the calls after it
  // that must go out regardless.
  SdkMain::Instance()->isInitOk = false;
  LogCapture log;
  const Case guarded[] = {
      {"antiAddiction", [&] { n.antiAddiction(Make<AntiAddictionCompleteCallBack>()); }, "E:风控SDK初始化失败！"},
      {"authentication",
       [&] {
         // Real, non-null data, so that the lowered flag is the reason for this refusal.
         AuthenticationJsonData a;
         n.authentication(&a, Make<AuthenticationCompleteCallBack>());
       },
       "E:风控SDK初始化失败！"},
      {"bindPhone", [&] { n.bindPhone(Make<BindPhoneCompleteCallBack>()); }, "E:风控SDK初始化失败！"},
      {"equipmentJudgment", [&] { n.equipmentJudgment(Make<EquipmentControlCallBack>()); }, "E:风控SDK初始化失败！"},
      {"SSTrack", [&] { n.SSTrack(""); }, "E:SSTrack name is null"},
      {"SSTrack", [&] { n.SSTrack("", std::string("{}")); }, "E:SSTrack name is null"},
      {"init3rdSdk", [&] { n.init3rdSdk(true, std::string(), Make<NorvRiskControlSystemInitCallBack>()); },
       "E: init3rdSdk  adparam is null"},
      {"init3rdSdk", [&] { n.init3rdSdk(true, eng::JavaObject(), Make<NorvRiskControlSystemInitCallBack>()); },
       "E: init3rdSdk  adparam is null"},
      {"authentication",
       [&] {
         // The cast selects the pointer overload. Its log text has two spaces before "jsonData"
         // and the object overload's has one, so the two expected strings are not interchangeable.
         // Null data gets its own log line even while the flag is down.
         n.authentication(static_cast<const AuthenticationJsonData*>(nullptr), Make<AuthenticationCompleteCallBack>());
       },
       "E:authentication  jsonData is null"},
      {"authentication", [&] { n.authentication(eng::JavaObject(), Make<AuthenticationCompleteCallBack>()); },
       "E:authentication jsonData is null"},
      {"vchatWithdrawal", [&] { n.vchatWithdrawal(std::string(), Make<VchatWithdrawalCallBack>()); },
       "E:vchatWithdrawal var1 is null"},
      {"vchatWithdrawal",
       [&] { n.vchatWithdrawal(static_cast<const WxWithdrawData*>(nullptr), Make<VchatWithdrawalCallBack>()); },
       "E:vchatWithdrawal var1 is null"},
  };
  for (const auto& c : guarded) {
    c.call();
    EXPECT_EQ(CallCount(c.method), 0) << c.method;
    EXPECT_TRUE(log.Has(c.expected)) << c.method << " " << c.expected;
  }
  // These go out whatever the flag says.
  n.touristLogin(Make<TouristLoginCallBack>());
  n.init(Make<NorvRiskControlSystemCompleteCallBack>());
  n.help(Make<HelpCompleteCallBack>());
  n.aboutUs(Make<AboutUsCompleteCallBack>());
  n.cancleAccount(Make<CancleAccountCompleteCallBack>());
  n.vchatLogin(Make<WXCallBack>());
  n.getUserAgreementUrl(Make<NotificationCallBack>());
  // A count of exactly one shows that the wrapper neither held the call back nor sent it twice.
  for (const char* m :
       {"touristLogin", "init", "help", "aboutUs", "cancleAccount", "vchatLogin", "getUserAgreementUrl"})
    EXPECT_EQ(CallCount(m), 1) << m;
}

TEST_F(NativeBridge, HelperAndVendorCalls) {
  auto& h = *AndroidToEngineHelperNative::Instance();
  h.InitAppLogConfig("app1", "ch1");
  EXPECT_EQ(LastCall("InitAppLogConfig"), "activity|app1|ch1");
  // A null map is accepted and gives an empty object, unlike a null value inside a map, which is
  // refused below.
  EXPECT_EQ(h.CreateJsonObject(nullptr).ToString(), "{}");
  // One value of each kind, all of which end up as strings: 1 << 40 becomes "1099511627776", true
  // becomes "true" and 0.5 becomes "0.5". The expected text lists them by key, big first, because
  // the map sorts them.
  std::map<std::string, SdkJsonValue> values{{"withdraw_id", 3}, {"flag", true}, {"big", int64_t{1} << 40}, {"x", 0.5}};
  eng::JavaObject o = h.CreateJsonObject(&values);
  EXPECT_EQ(o.Call<std::string>("getString", "withdraw_id"), "3");
  EXPECT_EQ(o.ToString(), "{\"big\":\"1099511627776\",\"flag\":\"true\",\"withdraw_id\":\"3\",\"x\":\"0.5\"}");
  // An entry without a value makes the whole conversion throw, even beside a good one; it is
  // neither dropped nor written as null. The ordered-entries overload below keeps the same rule.
  std::map<std::string, SdkJsonValue> missing{{"a", 1}, {"b", std::monostate{}}};
  EXPECT_THROW(h.CreateJsonObject(&missing), std::invalid_argument);
  // Entries keep the order they are given in.
  EXPECT_EQ(h.CreateJsonObject(SdkJsonEntries{{"uid", "7"}, {"desc", "新人提现"}, {"amount", 0.3}}).ToString(),
            "{\"uid\":\"7\",\"desc\":\"新人提现\",\"amount\":\"0.3\"}");
  EXPECT_THROW(h.CreateJsonObject(SdkJsonEntries{{"a", std::monostate{}}}), std::invalid_argument);
  // The two conversions undo each other here: 10 dp is 20 px and back again, a factor of 2.
  EXPECT_EQ(h.dpToPx(10.0f), 20);
  EXPECT_EQ(h.pxToDp(20.0f), 10);
  EXPECT_EQ(h.CreateAndroidObject("java.lang.StringBuilder").ClassName(), "java.lang.StringBuilder");
  // The record is kept under "CreateObject", not under the wrapper's own name.
  EXPECT_EQ(LastCall("CreateObject"), "java.lang.StringBuilder");

  auto& v = *ShuziNative::Instance();
  const auto& ctx =
      eng::JavaClass("com.homestead.engine.GamePlayer").GetStaticObject("currentActivity", "android.app.Activity");
  v.ShuZiInit(ctx, "vendor-app");
  EXPECT_EQ(LastCall("Main.init"), "activity|vendor-app");
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // id is left open.
  EXPECT_EQ(v.getQueryID(ctx, "ch", "msg").rfind("q", 0), 0u);
  std::string heard;
  auto listener = std::make_shared<ShuziNativeListener>([&](const std::string& s) { heard = s; });
  // This overload answers twice: at once with a ticket that carries the number passed in, 7, and
  // later with the id itself through the listener. The second answer needs pumping, hence the wait
  // below.
  EXPECT_EQ(v.getQueryID(ctx, "ch", "msg", 7, listener).ToString(), "ticket-7");
  EXPECT_EQ(LastCall("Main.getQueryID"), "activity|ch|msg|7|com.deviceid.sdk.Listener");
  EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard.rfind("q", 0), 0u);
}

TEST_F(NativeBridge, AJavaExceptionReachesTheCallerAndTheBridgeStaysUsable) {
  // Applies to one call only: the first pass() throws and the second goes through without the
  // setting being cleared.
  Set("throw.pass", "stand-in refused");
  // Must exist before the call that throws, since the exception's message is looked for in what it
  // captured.
  LogCapture log;
  EXPECT_THROW(NorvRNative::Instance()->pass(), eng::JavaError);
  EXPECT_TRUE(log.Contains("stand-in refused"));
  NorvRNative::Instance()->pass();
  EXPECT_EQ(CallCount("pass"), 2);
}
