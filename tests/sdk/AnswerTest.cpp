// Answers of the stand-in reach the game's handlers on the main thread, through the task queue.
#include <openssl/hmac.h>

#include <fstream>

#include "SdkFixture.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"
#include "game/sdk/RiskCallBacks.h"

using namespace sdktest;

namespace {
// Writes each byte as two lower-case digits, high half first: 175 becomes af. The 32 bytes of a
// digest give 64 characters, the form used in the token.
std::string Hex(const unsigned char* d, unsigned n) {
  static const char* k = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s.push_back(k[d[i] >> 4]);
    s.push_back(k[d[i] & 15]);
  }
  return s;
}
}  // namespace

// Adds nothing to SdkTest and only gives these tests a suite name of their own.
class Answers : public SdkTest {};

// The stand-in warms its first-use costs on a thread of its own; a step that breaks must show here,
// not only as a slower first login.
TEST_F(Answers, StandInWarmUpEndsWithoutFailure) {
  eng::JavaClass warmup("com.homestead.standin.Warmup");
  // Waits at most 10000 ms for the warm-up thread. The failure text is read only after that, when
  // the outcome is settled.
  ASSERT_TRUE(warmup.CallStatic<bool>("await", int64_t{10000}));
  EXPECT_EQ(warmup.CallStatic<std::string>("failure"), "");
  EXPECT_GE(warmup.CallStatic<int64_t>("tookMs"), 0);
}

// Checks the path of an answer: the SDK's thread queues it, the dispatch stores the record and
// then runs the handler on the test's own thread.
TEST_F(Answers, GuestLoginStoresTheRecordBeforeTheHandlerRunsOnTheMainThread) {
  std::optional<TouristLoginJsonData> got;
  std::thread::id handlerThread;
  NorvRNative::Instance()->touristLogin(std::make_shared<TouristLoginCallBack>(
      [&](const TouristLoginJsonData& d) {
        got = d;
        handlerThread = std::this_thread::get_id();
        EXPECT_EQ(SdkLocalCacal::Instance()->GetSdkData().id, d.id);  // stored first
      },
      nullptr));
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  EXPECT_FALSE(got) << "handlers run only in the dispatch";
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  EXPECT_EQ(r.loginType, 1);
  EXPECT_EQ(r.product_id, "10001");
  EXPECT_EQ(r.version, "1.0.0");
  EXPECT_FALSE(r.wxLogined);
  // The token is what the game server checks: <id>.<expiry>.<hex HMAC-SHA256(secret, "<id>.<expiry>")>.
  auto dot2 = r.access_token.rfind('.');
  // The token has two dots. The last one separates the signature, so the body keeps the first dot
  // along with the id and the expiry.
  ASSERT_NE(dot2, std::string::npos);
  std::string body = r.access_token.substr(0, dot2);
  EXPECT_EQ(body.substr(0, body.find('.')), r.id);
  std::ifstream keyFile(DataDir() / "sdk-token.key");
  std::string secret;
  keyFile >> secret;
  // The 64 characters are used as the key just as they stand in the file; they are not turned into
  // bytes first.
  ASSERT_EQ(secret.size(), 64u);
  unsigned char mac[32];
  unsigned len = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &len);
  EXPECT_EQ(r.access_token.substr(dot2 + 1), Hex(mac, len));
  // The guest id belongs to the installation: a second login answers the same account.
  std::string first = r.id;
  // Emptied so that the wait below ends on the second answer and not on the first.
  got.reset();
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData& d) { got = d; }, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->id, first);
}

// The login type and the WeChat flag are separate: a guest login sets the type back to 1 and
// empties the name and picture, but the flag stays true.
TEST_F(Answers, GuestLoginAfterWeChatKeepsTheWeChatFlagAndTakesTheGuestIdentity) {
  Set("wx.nickname", "小农");
  Set("wx.headimgurl", "https://localhost/a.png");
  std::optional<TouristLoginJsonData> wx, guest;
  NorvRNative::Instance()->vchatLogin(
      std::make_shared<WXCallBack>([&](const TouristLoginJsonData& d) { wx = d; }, nullptr));
  // The guest login has to wait for this answer, as the test depends on which of the two is stored
  // last.
  ASSERT_TRUE(PumpUntil([&] { return wx.has_value(); }));
  SdkDataSet r = SdkLocalCacal::Instance()->GetSdkData();
  EXPECT_EQ(r.loginType, 2);
  EXPECT_TRUE(r.wxLogined);
  EXPECT_EQ(r.nickname, "小农");
  EXPECT_EQ(r.headimgurl, "https://localhost/a.png");
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData& d) { guest = d; }, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return guest.has_value(); }));
  r = SdkLocalCacal::Instance()->GetSdkData();
  EXPECT_EQ(r.loginType, 1);
  EXPECT_TRUE(r.wxLogined);
  EXPECT_EQ(r.id, guest->id);  // WeChat links to the installation's account: the same id
  EXPECT_EQ(r.nickname, "");
  EXPECT_EQ(r.headimgurl, "");
}

TEST_F(Answers, LoginFailuresAreClassifiedByTheirStatus) {
  const std::pair<const char*, ELoginFailStatus> cases[] = {
      {"401006", ELoginFailStatus::DeviceForbidden}, {"410001", ELoginFailStatus::NetError},
      {"400003", ELoginFailStatus::ConfigError},     {"410000", ELoginFailStatus::UserForbidden},
      {"999999", ELoginFailStatus::Other},
  };
  // Each status is set just before its login, and got is new in each round, so an earlier answer
  // cannot pass for the present one.
  for (auto [status, expected] : cases) {
    Set("guest", "fail");
    Set("guest.status", status);
    std::optional<ELoginFailStatus> got;
    NorvRNative::Instance()->touristLogin(
        std::make_shared<TouristLoginCallBack>(nullptr, [&](ELoginFailStatus s) { got = s; }));
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); })) << status;
    EXPECT_EQ(*got, expected) << status;
  }
  EXPECT_EQ(SdkMain::analysisErroCode(""), ELoginFailStatus::Other);
}

TEST_F(Answers, AuthenticationSuccessStoresWhetherTheHolderIsAnAdult) {
  // Result 0 stores a holder who is not an adult, and result 2 an adult. In both cases the handler
  // gets the number unchanged.
  for (auto [result, adult] : {std::pair{0, false}, std::pair{2, true}}) {
    Set("auth.result", std::to_string(result));
    std::optional<int> got;
    AuthenticationJsonData a;
    a.uid = "777";
    NorvRNative::Instance()->authentication(
        &a, std::make_shared<AuthenticationCompleteCallBack>([&](int r) { got = r; }, nullptr, nullptr, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, result);
    EXPECT_EQ(SdkLocalCacal::Instance()->GetSdkData().whether_asult, adult);
    // Success alone does not set this flag; it stays false for both results.
    EXPECT_FALSE(SdkLocalCacal::Instance()->GetSdkData().real_name_authenticated);
  }
}

TEST_F(Answers, WithdrawalAnswers) {
  bool called = false;
  // A value that is not null and is never read through. It shows that the handler really passed
  // null, which a variable starting as null could not.
  const WithdrawSuccessInfo* info = reinterpret_cast<const WithdrawSuccessInfo*>(1);
  Set("withdraw", "empty");
  NorvRNative::Instance()->vchatWithdrawal(std::string("{\"withdraw_id\":\"3\"}"),
                                           std::make_shared<VchatWithdrawalCallBack>(
                                               [&](const WithdrawSuccessInfo* i) {
                                                 called = true;
                                                 info = i;
                                               },
                                               nullptr));
  // Waits on the flag, since null is the expected result here and cannot signal that the answer
  // came.
  ASSERT_TRUE(PumpUntil([&] { return called; }));
  EXPECT_EQ(info, nullptr);

  Set("withdraw", "success");
  std::optional<WithdrawSuccessInfo> ok;
  NorvRNative::Instance()->vchatWithdrawal(std::string("{\"withdraw_id\":\"3\",\"change_amount\":\"3000\"}"),
                                           std::make_shared<VchatWithdrawalCallBack>(
                                               [&](const WithdrawSuccessInfo* i) {
                                                 // Copied while the handler runs, so the checks below
                                                 // do not depend on how long the pointer stays valid.
                                                 if (i) ok = *i;
                                               },
                                               nullptr));
  ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
  // The amount comes back as it was sent in the request, as text.
  EXPECT_EQ(ok->change_amount, "3000");
  EXPECT_FALSE(ok->order_id.empty());

  Set("withdraw", "fail");
  Set("withdraw.status", "400002");
  std::vector<std::string> fail;
  NorvRNative::Instance()->vchatWithdrawal(
      std::string("{}"),
      std::make_shared<VchatWithdrawalCallBack>(nullptr, [&](const std::string& m, const std::string& s) {
        // The message comes first and the status second; both are strings.
        fail = {m, s};
      }));
  ASSERT_TRUE(PumpUntil([&] { return !fail.empty(); }));
  EXPECT_EQ(fail, (std::vector<std::string>{"提现失败", "400002"}));
}

TEST_F(Answers, RiskControlSuccessSetsTheFlagBeforeLaterHandlersRun) {
  // Cleared first, so that only this init can set it.
  SdkMain::Instance()->isInitOk = false;
  bool guardedCallMade = false;
  NorvRNative::Instance()->init(std::make_shared<NorvRiskControlSystemCompleteCallBack>(
      [&] {
        // Made from inside the success handler, where the count shows that the call got through to
        // Java with the flag already set.
        NorvRNative::Instance()->equipmentJudgment(std::make_shared<EquipmentControlCallBack>(nullptr, nullptr));
        guardedCallMade = CallCount("equipmentJudgment") == 1;
      },
      nullptr));
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  EXPECT_TRUE(SdkMain::Instance()->isInitOk.load()) << "set on the SDK thread, before any dispatch";
  ASSERT_TRUE(PumpUntil([&] { return guardedCallMade; }));
}

TEST_F(Answers, PagesAgreementAndDeviceCheckReachTheirHandlers) {
  int help = 0, about = 0, bind = 0, cancel = 0, allow = 0, refuse = 0;
  std::string agreement;
  auto& n = *NorvRNative::Instance();
  n.help(std::make_shared<HelpCompleteCallBack>([&] { help++; }, nullptr));
  n.aboutUs(std::make_shared<AboutUsCompleteCallBack>([&] { about++; }, nullptr));
  n.bindPhone(std::make_shared<BindPhoneCompleteCallBack>([&] { bind++; }, nullptr));
  n.getUserAgreementUrl(std::make_shared<NotificationCallBack>(
      [&](const eng::JavaObject& map) {
        // The signature names Object for both key and value, because Java's maps have no types of
        // their own at run time; the answer is then read as a string.
        agreement = map.CallSig<std::string>("get", "(Ljava/lang/Object;)Ljava/lang/Object;", "user_agreement_url");
      },
      nullptr));
  n.equipmentJudgment(std::make_shared<EquipmentControlCallBack>([&] { allow++; }, [&] { refuse++; }));
  // The first calls have to be answered before the settings change, or they could be answered with
  // the failures meant for the second group.
  Settle();
  Set("page", "fail");
  Set("equipment", "refuse");
  n.cancleAccount(std::make_shared<CancleAccountCompleteCallBack>(nullptr, [&] { cancel++; }));
  n.equipmentJudgment(std::make_shared<EquipmentControlCallBack>([&] { allow++; }, [&] { refuse++; }));
  Settle();
  // Three pages arrive through their success handlers and the cancellation through its failure
  // handler, 3 + 1 = 4.
  EXPECT_EQ(help + about + bind + cancel, 4);
  // Two device checks were made, one under each setting, so each handler runs once.
  EXPECT_EQ(allow, 1);
  EXPECT_EQ(refuse, 1);
  EXPECT_EQ(agreement, "https://localhost/homestead/agreement.html");
}

TEST_F(Answers, AnUnreadableLoginAnswerIsDroppedAndLeavesTheRecord) {
  // A proxy driven directly, as the SDK would with a broken answer.
  bool called = false;
  auto proxy = std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData&) { called = true; }, nullptr);
  eng::JavaObject bad = eng::JavaClass("org.json.JSONObject").New();
  bad.CallSig<eng::JavaObject>("put", "(Ljava/lang/String;Ljava/lang/Object;)Lorg/json/JSONObject;", "data",
                               "{not json");
  // Capturing starts before the call, so that the message about the failed parse is caught.
  LogCapture log;
  proxy->Invoke("onSuccess", eng::JavaArgs({eng::JavaValue{bad}}));
  Settle();
  EXPECT_FALSE(called);
  // A broken answer must not replace the stored account, so the earlier id is still there.
  EXPECT_EQ(SdkLocalCacal::Instance()->GetSdkData().id, "777");
  EXPECT_TRUE(log.Contains("TouristLoginJsonData"));
}

// Covers three things in turn: a cleared record reads as defaults, a returned record is
// independent of the stored one, and the stored text does not show the token.
TEST_F(Answers, StoredRecordIsAFreshCopySealedAtRest) {
  SdkLocalCacal::Instance()->ClearSdkData();
  SdkDataSet fresh = SdkLocalCacal::Instance()->GetSdkData();
  EXPECT_EQ(fresh.loginType, 0);
  EXPECT_EQ(fresh.id, "");
  EXPECT_FALSE(fresh.wxLogined);
  // Changes only the copy; without SetSdkData the next read still gives the stored value.
  fresh.id = "changed";
  EXPECT_EQ(SdkLocalCacal::Instance()->GetSdkData().id, "");
  // IsLogin answers with the stored login type, 0 here and 2 after the record is saved below.
  EXPECT_EQ(SdkMain::Instance()->IsLogin(), 0);
  fresh.access_token = "secret-token-text";
  fresh.loginType = 2;
  SdkLocalCacal::Instance()->SetSdkData(fresh);
  EXPECT_EQ(SdkMain::Instance()->IsLogin(), 2);
  std::ifstream f(eng::Prefs::Shared().FilePath());
  // Reads the whole preferences file as raw text. The extra parentheses keep the line from being
  // taken for a function declaration.
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.find("secret-token-text"), std::string::npos);
  // Damaged text in place of the record makes the read throw, unlike a cleared record, which gives
  // defaults.
  eng::Prefs::Shared().SetString("sdklocal", "{broken");
  EXPECT_THROW(SdkLocalCacal::Instance()->GetSdkData(), std::runtime_error);
}
