// server_bench_tool bare CERT KEY PORT_FILE THREADS
//   a cpp-httplib HTTPS endpoint answering a constant body, configured like the game server
// server_bench_tool seed PORT CA SECRET_FILE PLAYERS LUA_OUT
//   logs PLAYERS players in and writes a wrk script that spreads requests over their sessions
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
  int port = svr.bind_to_any_port("127.0.0.1");
  std::ofstream(portFile) << port << "\n";
  svr.listen_after_bind();
  return 0;
}

int Seed(int port, const std::string& ca, const std::string& secretFile, int players, const std::string& out) {
  std::ifstream in(secretFile);
  std::string secret;
  in >> secret;
  httplib::SSLClient cli("127.0.0.1", port);
  cli.set_ca_cert_path(ca.c_str());
  cli.enable_server_certificate_verification(true);
  std::ofstream lua(out);
  lua << "local players = {\n";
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
    lua << "  {\"" << uid << "\", \"" << j["data"]["access_token"].get<std::string>() << "\"},\n";
  }
  lua << "}\n"
         "local n = 0\n"
         "request = function()\n"
         "  n = n + 1\n"
         "  local p = players[(n % #players) + 1]\n"
         "  return wrk.format(\"GET\", \"/operate/wechat_user\", {[\"userId\"] = p[1],\n"
         "    [\"Authorization\"] = \"Bearer \" .. p[2], [\"productId\"] = \"10001\", [\"channel\"] = \"other\",\n"
         "    [\"versions\"] = \"1.0.0\", [\"Content-Type\"] = \"application/json\"})\n"
         "end\n"
         "response = function(status, headers, body)\n"
         "  if status ~= 200 then wrk.thread:stop() end\n"
         "end\n";
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "bare" && argc == 6) return Bare(argv[2], argv[3], argv[4], std::stoi(argv[5]));
  if (mode == "seed" && argc == 7) return Seed(std::stoi(argv[2]), argv[3], argv[4], std::stoi(argv[5]), argv[6]);
  std::fprintf(stderr,
               "usage: server_bench_tool bare CERT KEY PORT_FILE THREADS | seed PORT CA SECRET PLAYERS LUA_OUT\n");
  return 2;
}
