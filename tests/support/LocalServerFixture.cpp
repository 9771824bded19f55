/*
 * Runs a game server as a child process in a throwaway folder and talks to it over HTTPS for
 * tests. Start must succeed first: it fills the folder, forks the server and learns its port from
 * a file, and the address, token and call helpers build on that folder and port. ConnectGame then
 * points this process's VM and game settings at the same server. Stop undoes Start and also runs
 * from the destructor, so a Start that failed halfway is cleaned up too. The free functions at the
 * end work without a fixture.
 */
#include "support/LocalServerFixture.h"

#include <curl/curl.h>
#include <openssl/hmac.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "BuildPaths.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/prefs/Prefs.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"

namespace fs = std::filesystem;

namespace hstest {

namespace {

// curl hands over the response in pieces, so each is appended. Returning anything but the full
// byte count would make curl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Strips trailing line ends and spaces only. A newline left on the key file's text would become
// part of the HMAC key and change every signature.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

// One connection kept for the development calls, so a test polling the server does not pay a TLS
// handshake each time.
struct LocalServerFixture::Http {
  CURL* curl = curl_easy_init();
  ~Http() { curl_easy_cleanup(curl); }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Http type to
// delete it, and the header only declares it.
LocalServerFixture::LocalServerFixture() = default;
LocalServerFixture::~LocalServerFixture() { Stop(); }

bool LocalServerFixture::Start(const LocalServerOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // mkdtemp overwrites the six X characters in place, so the string has to be writable and
  // afterwards holds the real folder name.
  std::string tmpl = (fs::temp_directory_path() / (options.name + "_XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) return fail("cannot make a temporary folder");
  dir_ = tmpl;
  const std::string setup =
      "HOMESTEAD_VAR='" + dir_.string() + "' '" + HS_SOURCE_DIR + "/scripts/local-setup.sh' >/dev/null";
  if (std::system(setup.c_str()) != 0) return fail("scripts/local-setup.sh failed");
  std::ofstream(dir_ / "standin.properties") << options.standIn;

  const std::string exe = std::string(HS_BINARY_DIR) + "/server/homestead-server";
  const std::string portFile = (dir_ / "port").string();
  const std::string d = dir_.string();
  std::vector<std::string> args = {exe,
                                   "--quiet",
                                   "--port",
                                   "0",
                                   "--port-file",
                                   portFile,
                                   "--db",
                                   d + "/game.db",
                                   "--cert",
                                   d + "/server-cert.pem",
                                   "--key",
                                   d + "/server-key.pem",
                                   "--token-secret",
                                   d + "/sdk-token.key",
                                   "--data",
                                   std::string(HS_SOURCE_DIR) + "/server/data"};
  // Inserted at index 1 because args[0] must stay the program path. All changes to args come
  // before argv is built, since argv points into these strings and an insertion could move them.
  if (options.dev) args.insert(args.begin() + 1, "--dev");
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Taken before the fork so that the child can tell whether its parent is still the same process.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) return fail("fork failed");
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test run takes its server with it
    // If the parent died before prctl took effect, no signal will ever come; the child has been
    // given a new parent by then, which the changed id shows.
    if (getppid() != parent) _exit(1);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the test process; the parent sees the exit in its wait loop
    // and fails at once.
    _exit(127);
  }
  // Polls every 10 ms for a positive number in the port file. A child that has exited ends the
  // wait early, so a bad option does not cost the full 20 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portFile);
    if (in >> port_ && port_ > 0) {
      http_ = std::make_unique<Http>();
      return true;
    }
    port_ = 0;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped, so its id must not be signalled by a later Stop.
      pid_ = -1;
      return fail("homestead-server exited at start (" + exe + ")");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fail("homestead-server did not report its port within 20 s");
}

// Needs a successful Start, as Host and CaFile depend on its port and folder. The settings are
// appended to the answers Start wrote, with a leading newline in case those do not end in one, and
// the file is closed before the VM starts.
bool LocalServerFixture::ConnectGame(std::string* error) {
  // The stand-in's payment and account services report to this server (it is up by now).
  std::ofstream(dir_ / "standin.properties", std::ios::app)
      << "\nserver.url=https://" << Host() << "\nserver.ca_file=" << CaFile() << "\n";
  eng::DesktopJvmSettings js;
  js.dataDir = dir_.string();
  if (!eng::StartDesktopJvm(js, error)) return false;
  // Copies the current settings and replaces just the address and certificate, unlike
  // UseGameServer, which begins with a default AppConfig.
  AppConfig config = AppConfig::Get();
  config.uri = Host();
  config.caFile = CaFile();
  AppConfig::Use(config);
  eng::Prefs::ConfigureShared({dir_ / "prefs"});
  return true;
}

void LocalServerFixture::Stop() {
  http_.reset();
  if (pid_ > 0) {
    // A game still connected keeps the server's keep-alive workers waiting for up to half a minute
    // after SIGTERM; the folder is thrown away, so a second is all the server gets.
    kill(pid_, SIGTERM);
    int status = 0;
    // waitpid gives 0 while the child runs. Once this loop has reaped it, the check below gets -1
    // rather than 0, so SIGKILL goes only to a server still alive after 100 waits of 10 ms.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor. Clearing
  // dir_ makes a second Stop skip the removal.
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
  dir_.clear();
}

// The token is "uid.expiry.signature", with the signature an HMAC-SHA256 of the first two parts in
// lowercase hex. For uid 7 at Unix time 1000 and 3600 seconds the signed text is "7.4600",
// followed by a dot and 64 digits. A negative duration gives a token that has already expired.
std::string LocalServerFixture::SdkToken(long long uid, long long expiresInSeconds) const {
  const std::string secret = Trim(ReadFile(dir_ / "sdk-token.key"));
  const std::string body = std::to_string(uid) + "." + std::to_string(std::time(nullptr) + expiresInSeconds);
  unsigned char mac[32];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &len);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < len; ++i) {
    // High half first: byte 0xAF gives 10 and 15, hence "af".
    hex += digits[mac[i] >> 4];
    hex += digits[mac[i] & 15];
  }
  return body + "." + hex;
}

bool LocalServerFixture::WriteStandInFolder(const fs::path& at, const std::string& properties,
                                            std::string* error) const {
  std::error_code ec;
  fs::create_directories(at, ec);
  fs::copy_file(dir_ / "sdk-token.key", at / "sdk-token.key", fs::copy_options::overwrite_existing, ec);
  // Also catches a folder that could not be created, because the copy into it then fails.
  if (ec) {
    if (error) *error = "cannot copy the token secret: " + ec.message();
    return false;
  }
  std::ofstream(at / "standin.properties") << properties;
  return true;
}

// A null body makes a GET, while any other value, even an empty object, is sent as a POST. All
// calls share one curl handle, so they must not overlap between threads.
nlohmann::json LocalServerFixture::Call(const std::string& path, const nlohmann::json& body, std::string* error) const {
  if (!http_) {
    if (error) *error = "the server is not running";
    return nullptr;
  }
  const std::string url = "https://" + Host() + path;
  const std::string text = body.is_null() ? "" : body.dump();
  const std::string ca = CaFile();
  std::string why;
  for (int attempt = 0; attempt < 2; ++attempt) {
    CURL* c = http_->curl;
    // Clears the options of the previous call but keeps the open connection, which is what makes
    // reuse work.
    curl_easy_reset(c);
    std::string out;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
    // curl does not copy this text, so it is kept in a variable that outlives the transfer.
    if (!body.is_null()) curl_easy_setopt(c, CURLOPT_POSTFIELDS, text.c_str());
    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) {
      why = curl_easy_strerror(rc);
      continue;  // the server may have closed the idle connection
    }
    // With exceptions off, a malformed answer gives a discarded value that fails is_object and
    // ends up in the error text. An HTTP answer is never retried, only a failed transfer.
    nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    if (status == 200 && j.is_object() && j.contains("data")) return j["data"];
    why = "HTTP " + std::to_string(status) + ": " + out;
    break;
  }
  if (error) *error = path + ": " + why;
  return nullptr;
}

// 0 means the clock could not be read.
long long LocalServerFixture::ServerNowMs() const {
  const nlohmann::json j = Call("/dev/clock");
  return j.is_object() ? j.value("now_ms", 0LL) : 0;
}

void LocalServerFixture::AdvanceClock(long long seconds) const { Call("/dev/clock", {{"advance_seconds", seconds}}); }

std::string LocalServerFixture::StandInEvents() const { return ReadFile(dir_ / "standin" / "events.jsonl"); }

size_t LocalServerFixture::StandInEventCount(const std::string& name) const {
  // The closing quote is part of the key, so counting "login" does not also count "login_ok".
  const std::string all = StandInEvents(), key = "\"name\":\"" + name + "\"";
  size_t n = 0;
  for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1)) ++n;
  return n;
}

void UseGameServer(const std::string& host, const std::string& caFile) {
  AppConfig config;
  config.uri = host;
  config.caFile = caFile;
  AppConfig::Use(config);
  // Headers left by an earlier server or session are dropped before the defaults are filled in.
  HttpHeaders::Shared().Clear();
  HttpHeaders::Shared().FillDefaults(config);
}

void StandInSet(const std::string& key, const std::string& value) {
  eng::JavaClass("com.homestead.standin.StandIn").CallStatic<void>("set", key, value);
}
void StandInReset() { eng::JavaClass("com.homestead.standin.StandIn").CallStatic<void>("reset"); }
int StandInCallCount(const std::string& method) {
  return eng::JavaClass("com.homestead.standin.StandIn").CallStatic<int>("callCount", method);
}

}  // namespace hstest
