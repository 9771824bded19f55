// The stand-in's warm-up runs beside the game's first calls in a fresh VM: an answer asked for while
// it still runs is as sound as one without it, and it leaves no file behind.
#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Child {
  int status = -1;
  std::string out;
};

// Starts the game's VM in a child (a process creates one VM only), has it sign a login token at
// once and hands back "<token>\n<warm-up failure>".
Child SignInChild(const fs::path& dataDir, bool warmup) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    DesktopJvmSettings s;
    s.dataDir = dataDir.string();
    s.extraOptions = {"-Djava.io.tmpdir=" + (dataDir / "tmp").string()};
    if (!warmup) s.extraOptions.push_back("-Dhomestead.standin.warmup=false");
    if (!StartDesktopJvm(s)) _exit(2);
    try {
      const std::string token = JavaClass("com.homestead.standin.Tokens").CallStatic<std::string>("issue", "100001");
      JavaClass w("com.homestead.standin.Warmup");
      if (w.CallStatic<bool>("await", int64_t{20000}) != warmup) _exit(5);
      const std::string text = token + "\n" + w.CallStatic<std::string>("failure");
      if (write(fds[1], text.data(), text.size()) != ssize_t(text.size())) _exit(6);
    } catch (...) {
      _exit(4);
    }
    _exit(0);
  }
  close(fds[1]);
  Child c;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) c.out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  return c;
}

std::string HmacHex(const std::string& key, const std::string& msg) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), d,
       &n);
  static const char* k = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) s += {k[d[i] >> 4], k[d[i] & 15]};
  return s;
}

}  // namespace

TEST(StandInWarmUp, AnAnswerDuringTheWarmUpIsSoundAndNoFileIsLeftBehind) {
  for (bool warmup : {true, false}) {
    SCOPED_TRACE(warmup ? "warm-up on" : "warm-up off");
    const fs::path dir = fs::temp_directory_path() / ("hs-warmup-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const Child c = SignInChild(dir, warmup);
    ASSERT_EQ(c.status, 0) << c.out;
    const std::string token = c.out.substr(0, c.out.find('\n'));
    EXPECT_EQ(c.out.substr(token.size() + 1), "") << "warm-up failure";
    // <user>.<expiry>.<HMAC-SHA256 of the two under the key file's text>
    const size_t dot = token.rfind('.');
    ASSERT_NE(dot, std::string::npos) << token;
    EXPECT_EQ(token.rfind("100001.", 0), 0u) << token;
    std::ifstream keyFile(dir / "sdk-token.key");
    std::string key;
    keyFile >> key;
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(token.substr(dot + 1), HmacHex(key, token.substr(0, dot))) << token;
    // Only the key the token needed: nothing in the data folder or the VM's temporary folder.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(e.path(), dir).string());
    EXPECT_EQ(names, (std::set<std::string>{"sdk-token.key", "tmp"}));
    fs::remove_all(dir);
  }
}
