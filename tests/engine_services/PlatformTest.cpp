/*
 * Checks how web addresses reach an external opener program, which addresses are turned down, and
 * how a request to quit is remembered. The opener and the quit flag are settings of the whole
 * process, so each test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "TlsFixture.h"
#include "engine/platform/Platform.h"

namespace {

TEST(Platform, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
  hstest::TempDir dir;
  auto out = dir.Path() / "args.txt";
  auto script = dir.Path() / "opener.sh";
  {
    std::ofstream s(script);
    // The script writes the number of arguments and the first one to a side file, then renames it.
    // The waiting loop below therefore cannot find a half-written result.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '"
      << out.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  eng::Platform::SetUrlOpenerForTest(script.string());
  // A shell would split this at the space and the semicolon, and would run the part in $( ).
  // Arriving as one argument, it gives "1" and the unchanged text.
  const std::string url = "https://example.test/a b?x=1;touch /tmp/pwned&y=$(id)";
  ASSERT_TRUE(eng::Platform::OpenUrl(url));
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "1\n" + url + "\n");
  eng::Platform::SetUrlOpenerForTest("xdg-open");
}

TEST(Platform, OpenUrlRefusesWhatIsNoWebAddress) {
  eng::Platform::SetUrlOpenerForTest("/bin/false");
  for (const char* bad :
       {"file:///etc/passwd", "-h", "javascript:alert(1)", "", "https://", "http://x\ny", "smb://host/share"})
    EXPECT_FALSE(eng::Platform::OpenUrl(bad)) << bad;
  // With a valid address, a program that cannot be started must also be reported as false.
  eng::Platform::SetUrlOpenerForTest("/no/such/opener");
  EXPECT_FALSE(eng::Platform::OpenUrl("https://example.test/"));
  eng::Platform::SetUrlOpenerForTest("xdg-open");
}

TEST(Platform, QuitSetsTheFlag) {
  eng::Platform::ResetQuitForTest();
  EXPECT_FALSE(eng::Platform::QuitRequested());
  eng::Platform::Quit();
  EXPECT_TRUE(eng::Platform::QuitRequested());
  eng::Platform::ResetQuitForTest();
}

}  // namespace
