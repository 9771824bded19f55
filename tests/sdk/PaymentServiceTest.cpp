// The stand-in's payment service against the real local game server: its login token is accepted
// and its signed payout report is answered by the server's own rules.
#include <curl/curl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "BuildPaths.h"
#include "SdkFixture.h"
#include "game/sdk/LoginCallBacks.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/PageCallBacks.h"

using namespace sdktest;

namespace {
std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// POSTs JSON over HTTPS trusting only `ca` (GETs without a body); the answer body, or "" on a transport failure.
std::string PostJson(const std::string& url, const std::string& ca, const std::vector<std::string>& headers,
                     const std::string& body) {
  CURL* c = curl_easy_init();
  std::string out;
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  if (!body.empty()) curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t sz, size_t n, void* u) {
        static_cast<std::string*>(u)->append(p, sz * n);
        return sz * n;
      });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
  curl_easy_perform(c);
  curl_slist_free_all(list);
  curl_easy_cleanup(c);
  return out;
}

std::vector<std::string> WithdrawOnce(const std::string& request) {
  std::vector<std::string> got;
  NorvRNative::Instance()->vchatWithdrawal(request, std::make_shared<VchatWithdrawalCallBack>(
                                                        [&](const WithdrawSuccessInfo* i) {
                                                          got = {"ok", i ? i->change_amount : "none"};
                                                        },
                                                        [&](const std::string& m, const std::string& s) {
                                                          got = {"fail", m, s};
                                                        }));
  PumpUntil([&] { return !got.empty(); }, 20000);
  return got;
}
}  // namespace

class Payment : public SdkTest {};

TEST_F(Payment, AnUnreachableServerIsANetworkFailure) {
  Set("withdraw", "server");
  Set("server.url", "https://127.0.0.1:1");
  auto got = WithdrawOnce("{\"uid\":\"777\",\"withdraw_id\":\"101\"}");
  EXPECT_EQ(got, (std::vector<std::string>{"fail", "网络错误,请重试", "410001"}));
}

TEST_F(Payment, TheLocalServerAcceptsTheLoginTokenAndAnswersThePayout) {
  const std::string server = std::string(HS_BINARY_DIR) + "/server/homestead-server";
  if (::access(server.c_str(), X_OK) != 0) GTEST_SKIP() << "homestead-server is not built";
  const auto dir = DataDir() / "server";
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  Shell(
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=localhost "
      "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " 2>/dev/null");
  ASSERT_TRUE(std::filesystem::exists(cert));

  // A guest login makes the stand-in's secret and a signed token.
  std::optional<TouristLoginJsonData> login;
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData& d) { login = d; }, nullptr));
  // The stand-in answers on its own threads; a busy machine can hold it up for seconds.
  ASSERT_TRUE(PumpUntil([&] { return login.has_value(); }, 30000));

  const std::string portFile = (dir / "port").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    std::string data = std::string(HS_SOURCE_DIR) + "/server/data", db = (dir / "game.db").string(),
                secret = (DataDir() / "sdk-token.key").string();
    ::execl(server.c_str(), server.c_str(), "--dev", "--quiet", "--port", "0", "--port-file", portFile.c_str(), "--db",
            db.c_str(), "--cert", cert.c_str(), "--key", key.c_str(), "--token-secret", secret.c_str(), "--data",
            data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string port;
  for (int i = 0; i < 1500 && port.empty(); ++i) {  // up to 30 s: start-up on a busy machine
    std::ifstream f(portFile);
    f >> port;
    if (port.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(port.empty()) << "the server did not start";
  const std::string url = "https://127.0.0.1:" + port;

  std::string answer =
      PostJson(url + "/operate/wechat_user", cert,
               {"Content-Type: application/json", "userId: " + login->id, "productId: 10001", "channel: desktop",
                "versions: 1.0.0"},
               "{\"uid\":" + login->id + ",\"product_id\":10001,\"access_token\":\"" + login->access_token + "\"}");
  EXPECT_NE(answer.find("\"status\":200"), std::string::npos) << answer;

  Set("withdraw", "server");
  Set("server.url", url);
  Set("server.ca_file", cert);
  auto got = WithdrawOnce("{\"uid\":\"" + login->id + "\",\"withdraw_id\":\"101\"}");
  ASSERT_FALSE(got.empty());
  if (got[0] == "fail") {
    // A new player has not met the option's condition: the refusal is the server's, not the network's.
    EXPECT_NE(got[2], "410001") << got[1];
    EXPECT_NE(got[2], "401") << "the payout report's signature was refused";
    EXPECT_FALSE(got[1].empty());
  } else {
    EXPECT_NE(got[1], "none");
  }

  // Cancelling the account deletes the player on the server; this installation's next guest is new.
  SdkDataSet stored = SdkLocalCacal::Instance()->GetSdkData();
  stored.id = login->id;
  stored.access_token = login->access_token;
  SdkLocalCacal::Instance()->SetSdkData(stored);
  std::optional<bool> cancelled;
  NorvRNative::Instance()->cancleAccount(
      std::make_shared<CancleAccountCompleteCallBack>([&] { cancelled = true; }, [&] { cancelled = false; }));
  ASSERT_TRUE(PumpUntil([&] { return cancelled.has_value(); }, 30000));
  EXPECT_TRUE(*cancelled);
  std::string gone = PostJson(url + "/dev/player?uid=" + login->id, cert, {}, "");
  EXPECT_NE(gone.find("no such player"), std::string::npos) << gone;
  std::optional<TouristLoginJsonData> next;
  NorvRNative::Instance()->touristLogin(
      std::make_shared<TouristLoginCallBack>([&](const TouristLoginJsonData& d) { next = d; }, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return next.has_value(); }, 30000));
  EXPECT_NE(next->id, login->id);

  // A refused deletion (here: a token that is not the player's) keeps the account.
  stored.access_token = "not-a-token";
  SdkLocalCacal::Instance()->SetSdkData(stored);
  cancelled.reset();
  NorvRNative::Instance()->cancleAccount(
      std::make_shared<CancleAccountCompleteCallBack>([&] { cancelled = true; }, [&] { cancelled = false; }));
  ASSERT_TRUE(PumpUntil([&] { return cancelled.has_value(); }, 30000));
  EXPECT_FALSE(*cancelled);

  // The payment client keeps its connection open; a graceful stop would wait for it to time out.
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}
