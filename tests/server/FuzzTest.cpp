// Random records on every player path: each answer is a clear one and the server keeps serving.
#include <gtest/gtest.h>

#include <random>

#include "TestServer.h"

namespace {
using hstest::json;

// Draws one JSON value of a random kind. Kinds 6 and 7 are containers that recurse with depth + 1;
// once depth is over 2 the draw is limited to 0 to 5, all scalars. So the recursion must end: at
// most three containers, at depths 0, 1 and 2, wrap a scalar at depth 3.
json RandomValue(std::mt19937& rng, int depth = 0) {
  switch (std::uniform_int_distribution<int>(0, depth > 2 ? 5 : 7)(rng)) {
    case 0:
      return nullptr;
    case 1:
      return std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    case 2:
      return std::uniform_int_distribution<int64_t>(-3, 3)(rng);
    case 3: {
      // Uniform draws would hardly ever hit ids such as crop 20001 or land 101, so they are listed
      // here to get some records past the first lookups. The list also has both 32-bit limits and
      // 4294967296, which turns into 0 if cut to 32 bits.
      static const int64_t interesting[] = {0,           1,     2,     -1,    101,   106,   107,        201,
                                            204,         20001, 20012, 30001, 30010, 90001, 2147483647, -2147483648LL,
                                            4294967296LL};
      return interesting[std::uniform_int_distribution<size_t>(0, std::size(interesting) - 1)(rng)];
    }
    case 4:
      return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    case 5:
      // Length 0 is possible, so empty strings are sent too.
      return std::string(std::uniform_int_distribution<size_t>(0, 40)(rng), 'x');
    case 6: {
      json a = json::array();
      for (int i = 0; i < 3; ++i) a.push_back(RandomValue(rng, depth + 1));
      return a;
    }
    default: {
      json o = json::object();
      o["k"] = RandomValue(rng, depth + 1);
      return o;
    }
  }
}

TEST(Fuzz, RandomRecordsOnEveryPath) {
  hstest::TestServer server;
  auto me = server.NewClient();
  auto other = server.NewClient();
  ASSERT_EQ(me->Login(61).Status(), 200);
  ASSERT_EQ(other->Login(62).Status(), 200);
  // Gives the second player a growing crop on land 101, which is plots[0], for the final checks to
  // look at.
  ASSERT_EQ(other->Post("/operate/crops", {{"crop_id", 20002}, {"land_id", 101}}).Status(), 200);
  // Taken after the planting, so whatever that changed is already in the snapshot.
  hsrv::Player otherBefore = server.Stored(62);

  struct Path {
    const char* method;
    const char* path;
    std::vector<const char*> members;
  };
  const Path paths[] = {
      {"POST", "/operate/land/land_lists", {"type"}},
      {"POST", "/operate/land", {"type"}},
      {"POST", "/operate/land/speed_up", {"type"}},
      {"POST", "/operate/land/gain_crop", {"shouhuo_type", "shouhuo_id"}},
      {"POST", "/operate/land/gain_sur_reward", {"jingxi_type"}},
      {"POST", "/operate/crops", {"crop_id", "land_id"}},
      {"POST", "/operate/crops/unlock_crop", {"crop_id", "is_free"}},
      {"POST", "/operate/order", {"order_id"}},
      {"POST", "/operate/foods", {"food_id", "is_ad_reward"}},
      {"POST", "/operate/stores/crops_sell", {"crop_id", "count", "type"}},
      {"POST", "/operate/courtyards", {"she_shi_id", "is_free"}},
      {"POST", "/operate/off_line", {"state"}},
      {"POST", "/operate/every_days", {"receive_sum"}},
      {"POST", "/operate/user_task", {"task"}},
      {"POST", "/operate/user_guide_record", {"start_id"}},
      {"POST", "/api/v1/wechat_user/change_info", {"logout_time"}},
      {"POST", "/api/backend/game_config_messages/gain_rules", {"table_name"}},
      {"POST", "/sdk/withdrawal", {"uid", "withdraw_id", "order_id", "timestamp"}},
      {"POST", "/sdk/cancel_account", {"uid", "access_token", "timestamp"}},
      {"POST", "/operate/wechat_user", {"uid", "product_id", "openid", "access_token"}},
  };
  // The fixed seed repeats the same run with the same standard library.
  std::mt19937 rng(20261222);
  int answered = 0;
  for (int round = 0; round < 1500; ++round) {
    const Path& p = paths[std::uniform_int_distribution<size_t>(0, std::size(paths) - 1)(rng)];
    json body = json::object();
    for (const char* m : p.members)
      if (std::uniform_int_distribution<int>(0, 5)(rng) > 0) body[m] = RandomValue(rng);
    hstest::Reply r = me->Post(p.path, body);
    // Any other HTTP status, such as 500, ends the test and prints the record that caused it.
    ASSERT_TRUE(r.http == 200 || r.http == 400 || r.http == 401) << p.path << " " << body.dump() << " -> " << r.http;
    ASSERT_TRUE(r.body.is_object()) << p.path << " " << body.dump();
    EXPECT_TRUE(r.body.contains("status") || std::string(p.path) == "/api/v1/wechat_user/change_info");
    // Game refusals count as well: they arrive as HTTP 200 with their own code in the body's
    // status.
    if (r.http == 200) ++answered;
  }
  EXPECT_GT(answered, 100);  // some random records were valid and played
  EXPECT_EQ(me->Get("/operate/wechat_user").Status(), 200);
  // The loop posts only as the first player, so a difference here means a random record reached
  // another player's data.
  hsrv::Player otherAfter = server.Stored(62);
  EXPECT_EQ(otherAfter.copperCoin, otherBefore.copperCoin);
  EXPECT_EQ(otherAfter.plots[0].item, 20002);
  EXPECT_EQ(otherAfter.items, otherBefore.items);
}
}  // namespace
