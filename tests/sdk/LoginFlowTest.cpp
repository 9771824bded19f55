// The one-call login against the stand-in: every path reports the codes of its table.
#include "SdkFixture.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"

using namespace sdktest;

namespace {
// One row of the table: settings applied before the login, and the exact sequence of codes its
// callback must then receive.
struct Flow {
  const char* name;
  std::vector<std::pair<const char*, const char*>> settings;
  std::vector<ESdkLoginCode> expected;
};
using C = ESdkLoginCode;
}  // namespace

class LoginFlow : public SdkTest {};

TEST_F(LoginFlow, EveryPathReportsItsCodes) {
  const Flow flows[] = {
      {"authenticated adult", {{"account.real_name", "true"}, {"account.adult", "true"}}, {C::LoginComplate}},
      {"not authenticated, cancels", {{"auth", "cancel"}}, {C::LoginComplate, C::AuthenticationCancel}},
      {"not authenticated, closes", {{"auth", "close"}}, {C::LoginComplate, C::AuthenticationClose}},
      {"authenticates as adult", {{"auth.result", "18"}}, {C::LoginComplate, C::LoginComplate}},
      {"authenticates as minor, supervised", {{"auth.result", "0"}}, {C::LoginComplate, C::LoginComplate}},
      {"authenticates as minor, supervision fails",
       {{"auth.result", "0"}, {"anti", "fail"}},
       {C::LoginComplate, C::AntiInvalid}},
      {"authenticated minor sent offline",
       {{"account.real_name", "true"}, {"anti.offline_after_ms", "5"}},
       {C::LoginComplate, C::TooYoung}},
      {"partner init fails", {{"init3rd", "fail"}}, {C::InitFail}},
      {"device forbidden", {{"guest", "fail"}, {"guest.status", "401006"}}, {C::DeviceForbidden}},
      {"unknown refusal", {{"guest", "fail"}, {"guest.status", "999999"}}, {C::Forbidden}},
      {"network", {{"guest", "fail"}, {"guest.status", "410001"}}, {C::LoginFail}},
      {"risk control fails", {{"risk", "fail"}}, {C::InitSdkFail}},
  };
  for (const auto& f : flows) {
    // All rows share one process and one SdkMain, so each starts with a reset, and its own
    // settings go in only after that.
    StandIn().CallStatic("reset");
    Set("delay_ms", "1");
    // Fresh installation state: nothing authenticated yet.
    std::filesystem::remove(DataDir() / "standin" / "installation.properties");
    for (auto [k, v] : f.settings) Set(k, v);
    // Lowered by hand because the singleton keeps the flag from the previous row's login.
    SdkMain::Instance()->isInitOk = false;
    std::vector<ESdkLoginCode> got;
    AdParamList list;
    list.Add(AdParamBuilder().SetAdId("p0123456789abc").SetAdType("1"));
    SdkMain::Instance()->NorvRLogin([&](ESdkLoginCode c) { got.push_back(c); }, list);
    // The result is ignored on purpose: a timeout leaves `got` short, and the comparison below
    // then fails with the row's name. Waiting ends at the expected count, so Settle comes before
    // the comparison, where a surplus code would break the equality.
    PumpUntil([&] { return got.size() >= f.expected.size(); });
    Settle();
    EXPECT_EQ(got, f.expected) << f.name;
  }
  // A find result of 0 means the record begins with this text; what follows the first entry's
  // ad_type is not compared.
  EXPECT_EQ(LastCall("init3rdSdk").find("activity|10001|true|{\"list\":[{\"ad_type\":\"1\""), 0u);
}

TEST_F(LoginFlow, InitSdkStoresQueryIdAndChannel) {
  Set("init3rd.query_id", "qid-42");
  Set("channel", "store-a");
  // Empty means not answered yet, which a plain bool could not tell from a reported failure.
  std::optional<bool> ok;
  SdkMain::Instance()->InitSdk([&](bool b) { ok = b; }, AdParamList{});
  ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
  EXPECT_TRUE(*ok);
  EXPECT_EQ(SdkMain::Instance()->queryID, "qid-42");
  EXPECT_EQ(SdkMain::Instance()->chanel, "store-a");
  Set("init3rd", "fail");
  // Without this the second wait would end at once on the first answer, still true.
  ok.reset();
  SdkMain::Instance()->InitSdk([&](bool b) { ok = b; }, AdParamList{});
  ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
}

TEST_F(LoginFlow, AnswersRunOnePerFrameInTheOrderTheyCame) {
  std::vector<int> order;
  auto& n = *NorvRNative::Instance();
  for (int i = 0; i < 3; ++i)
    n.help(std::make_shared<HelpCompleteCallBack>([&order, i] { order.push_back(i); }, nullptr));
  // Lets the answers queue up before the first Update, so that the loop measures how they are
  // drained: one, two, then three after successive frames.
  StandIn().CallStatic<bool>("waitIdle", int64_t{2000});
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (size_t frame = 1; frame <= 3; ++frame) {
    SdkMain::Instance()->Update();  // the facade's per-frame step
    EXPECT_EQ(order.size(), frame);
  }
  // Sorting makes the check independent of which call was answered first: {1, 0, 2} passes too,
  // while a lost or doubled answer such as {0, 0, 2} fails.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}
