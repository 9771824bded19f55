// server_bench_tool bare CERT KEY PORT_FILE THREADS
//   a cpp-httplib HTTPS endpoint answering a constant body, configured like the game server
// server_bench_tool seed PORT CA SECRET_FILE READ_PLAYERS WRITE_ROUNDS READ_LUA WRITE_LUA
//   logs players in and writes two wrk scripts that spread requests over their sessions: the read
//   (GET /operate/wechat_user, READ_PLAYERS players) and the write mix (plant, harvest, sell,
//   heartbeat in turn; 256 players for each of WRITE_ROUNDS rounds)
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "server/Crypto.h"
#include "server/GameClock.h"

namespace {
int Bare(const std::string& cert, const std::string& key, const std::string& portFile, int threads) {
  httplib::SSLServer svr(cert.c_str(), key.c_str());
  if (!svr.is_valid()) return 1;
  svr.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
  svr.set_keep_alive_max_count(100000);
  svr.set_keep_alive_timeout(30);
  svr.set_tcp_nodelay(true);
  const std::string body =
      R"({"status":200,"message":"success","data":{"uid":1,"reward":0,"copper_coin":500,"golden":0}})";
  svr.Get(".*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
  svr.Post(".*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
  int port = svr.bind_to_any_port("127.0.0.1");
  std::ofstream(portFile) << port << "\n";
  svr.listen_after_bind();
  return 0;
}

// Shared by both scripts: wrk's threads take players apart (thread t serves players t, t+T, …), and
// an answer that is not a success is counted and reported at the end.
// wrk's arguments after --: its thread count and, for the write mix, the round (each round has
// players of its own, so a round never finds the plots a previous one left sown).
const char* kLuaCommon = R"(local threads = {}
setup = function(thread)
  table.insert(threads, thread)
  thread:set("tid", #threads)
end
init = function(args)
  nthreads = tonumber(args[1]) or 1
  round = tonumber(args[2]) or 0
  failed = 0
  n = -1  -- wrk asks each thread for one request up front that it never sends
end
local function headers(p)
  return {["userId"] = p[1], ["Authorization"] = "Bearer " .. p[2], ["productId"] = "10001",
    ["channel"] = "other", ["versions"] = "1.0.0", ["Content-Type"] = "application/json"}
end
response = function(status, hdrs, body)
  if status ~= 200 or not string.find(body, '"status":200', 1, true) then failed = failed + 1 end
end
done = function(summary, latency, requests)
  local total = 0
  for _, t in ipairs(threads) do total = total + t:get("failed") end
  io.write("failed answers: " .. total .. "\n")
end
)";

// Each player's requests go round the mix; one player is asked again only after every other player
// of its thread was, so its previous request has long been answered.
const char* kLuaWrite = R"(local steps = {
  {"/operate/crops", '{"crop_id":20001,"land_id":101}'},
  {"/operate/land/gain_crop", '{"shouhuo_type":1,"shouhuo_id":101}'},
  {"/operate/stores/crops_sell", '{"crop_id":20001,"count":1,"type":0}'},
  {"/api/v1/wechat_user/change_info", '{"logout_time":0}'},
}
request = function()
  local mine = math.floor(write_slice / nthreads)
  local k = n % mine
  local step = math.floor(n / mine) % #steps
  n = n + 1
  local p = players[read_players + round * write_slice + k * nthreads + tid]
  return wrk.format("POST", steps[step + 1][1], headers(p), steps[step + 1][2])
end
)";

const char* kLuaRead = R"(request = function()
  n = n + 1
  local p = players[(n % read_players) + 1]
  return wrk.format("GET", "/operate/wechat_user", headers(p))
end
)";

constexpr int kWriteSlice = 256;

int Seed(int port, const std::string& ca, const std::string& secretFile, int readPlayers, int writeRounds,
         const std::string& readOut, const std::string& writeOut) {
  int players = readPlayers + writeRounds * kWriteSlice;
  std::ifstream in(secretFile);
  std::string secret;
  in >> secret;
  httplib::SSLClient cli("127.0.0.1", port);
  cli.set_ca_cert_path(ca.c_str());
  cli.enable_server_certificate_verification(true);
  std::string list = "players = {\n";
  for (int i = 0; i < players; ++i) {
    int uid = 100000 + i;
    std::string body = std::to_string(uid) + "." + std::to_string(hsrv::GameClock::RealNowMs() / 1000 + 3600);
    nlohmann::json req{{"uid", uid},
                       {"product_id", 10001},
                       {"openid", ""},
                       {"oaid", ""},
                       {"nickname", "bench"},
                       {"headimgurl", ""},
                       {"access_token", body + "." + hsrv::Crypto::HmacSha256Hex(secret, body)}};
    auto res = cli.Post("/operate/wechat_user", {{"userId", std::to_string(uid)}}, req.dump(), "application/json");
    if (!res || res->status != 200) {
      std::fprintf(stderr, "login of %d failed\n", uid);
      return 1;
    }
    auto j = nlohmann::json::parse(res->body);
    list += "  {\"" + std::to_string(uid) + "\", \"" + j["data"]["access_token"].get<std::string>() + "\"},\n";
  }
  list += "}\nread_players = " + std::to_string(readPlayers) + "\nwrite_slice = " + std::to_string(kWriteSlice) + "\n";
  std::ofstream(readOut) << list << kLuaCommon << kLuaRead;
  std::ofstream(writeOut) << list << kLuaCommon << kLuaWrite;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "bare" && argc == 6) return Bare(argv[2], argv[3], argv[4], std::stoi(argv[5]));
  if (mode == "seed" && argc == 9)
    return Seed(std::stoi(argv[2]), argv[3], argv[4], std::stoi(argv[5]), std::stoi(argv[6]), argv[7], argv[8]);
  std::fprintf(stderr,
               "usage: server_bench_tool bare CERT KEY PORT_FILE THREADS | seed PORT CA SECRET READ_PLAYERS "
               "WRITE_ROUNDS READ_LUA WRITE_LUA\n");
  return 2;
}
