// The desktop game's command line: good arguments land in their fields, bad ones stop the game
// with a message naming the argument instead of starting with a guessed setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppOptions.h"

namespace {

// The argument list starts at the first option, without a program name. --server and --no-server
// are given together on purpose: the address is still stored while startServer turns false, so
// neither option cancels the other.
TEST(AppOptions, ArgumentsLandInTheirFields) {
  app::AppOptions o;
  std::string error;
  ASSERT_TRUE(app::ParseAppOptions({"--headless",
                                    "--frames",
                                    "90",
                                    "--fps",
                                    "0",
                                    "--server",
                                    "127.0.0.1:9",
                                    "--no-server",
                                    "--screenshot",
                                    "/tmp/a.png",
                                    "--quit-after-game",
                                    "5",
                                    "--reach-game-limit",
                                    "12",
                                    "--data-dir",
                                    "/tmp/d",
                                    "--assets",
                                    "/opt/homestead/assets",
                                    "--no-class-data",
                                    "--java-option",
                                    "-Dhomestead.standin.warmup=false",
                                    "--java-option",
                                    "-Xlog:cds"},
                                   o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.startServer);
  EXPECT_EQ(o.frames, 90);
  // Zero is a legal --fps value and differs from the default of 60, so this check cannot pass on
  // an untouched field.
  EXPECT_EQ(o.fps, 0);
  EXPECT_EQ(o.server, "127.0.0.1:9");
  EXPECT_EQ(o.screenshot, "/tmp/a.png");
  EXPECT_EQ(o.quitAfterGame, 5);
  EXPECT_EQ(o.reachGameLimit, 12);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetsDir, "/opt/homestead/assets");
  EXPECT_FALSE(o.javaClassData);
  // A repeated --java-option appends in the order given. Both values begin with a dash themselves,
  // so the parser has to take the argument after the option as its value rather than as another
  // option.
  EXPECT_EQ(o.javaOptions, (std::vector<std::string>{"-Dhomestead.standin.warmup=false", "-Xlog:cds"}));
  EXPECT_FALSE(o.help);
}

TEST(AppOptions, NoArgumentsKeepTheDefaults) {
  app::AppOptions o;
  std::string error;
  ASSERT_TRUE(app::ParseAppOptions({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.startServer);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.frames, -1);
  EXPECT_TRUE(o.javaClassData);
  EXPECT_TRUE(o.javaOptions.empty());
}

// Asking for help counts as a successful parse, so a caller has to look at the help field and not
// only at the result.
TEST(AppOptions, HelpIsRecognisedAndDescribesEveryOption) {
  app::AppOptions o;
  std::string error;
  ASSERT_TRUE(app::ParseAppOptions({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  const std::string usage = app::AppUsage();
  // This list is kept by hand: a new option is checked against the usage text only once its name
  // is added here.
  for (const char* opt :
       {"--headless", "--frames", "--fps", "--screenshot", "--quit-after-game", "--reach-game-limit", "--server",
        "--ca-file", "--no-server", "--data-dir", "--assets", "--standin-dir", "--java-option", "--no-class-data"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

// args must hold at least one entry, because the loop below prints args[0] when a case fails.
struct BadCase {
  std::vector<std::string> args;
  std::string inError;
};

// The values probe the edges of number parsing: "10x" starts with digits but has a tail, and the
// twenty-digit --fps value exceeds even a 64-bit integer. Zero is refused for --reach-game-limit
// although --fps accepts it.
TEST(AppOptions, BadArgumentsAreRefusedWithTheirName) {
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown argument --bogus"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "bad value for --frames"},
      {{"--frames", "10x"}, "bad value for --frames"},
      {{"--fps", "-1"}, "bad value for --fps"},
      {{"--fps", "99999999999999999999"}, "bad value for --fps"},
      {{"--reach-game-limit", "0"}, "bad value for --reach-game-limit"},
      {{"--server", ""}, "bad value for --server"},
      {{"--headless", "extra"}, "unknown argument extra"},
      {{"--java-option", "com.example.Main"}, "bad value for --java-option"},
      {{"--java-option", ""}, "bad value for --java-option"},
  };
  for (const auto& c : cases) {
    // Fresh objects for each case, so a message left by the previous one cannot satisfy the
    // search.
    app::AppOptions o;
    std::string error;
    EXPECT_FALSE(app::ParseAppOptions(c.args, o, error)) << c.args[0];
    EXPECT_NE(error.find(c.inError), std::string::npos) << error;
  }
}

}  // namespace
