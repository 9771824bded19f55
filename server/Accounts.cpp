// Who may act: the SDK login, session tokens, the caller's data wipe, payouts the SDK reports.
#include "server/Crypto.h"
#include "server/ServerImpl.h"

namespace hsrv {
int64_t Server::Impl::Authenticate(const httplib::Request& req, StoreTx& tx) {
  auto uid = ParseId(req.get_header_value("userId"));
  if (!uid) throw Unauthorized{"missing or malformed userId header"};
  const std::string auth = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (auth.rfind(prefix, 0) != 0 || auth.size() != prefix.size() + 64) throw Unauthorized{"登录已失效，请重新登录"};
  auto session = tx.GetSession(Crypto::Sha256Hex(auth.substr(prefix.size())));
  if (!session || session->uid != *uid || session->expiresMs < GameClock::RealNowMs())
    throw Unauthorized{"登录已失效，请重新登录"};
  return *uid;
}

void Server::Impl::VerifySdkToken(int64_t uid, const std::string& token) {
  size_t a = token.find('.'), b = token.find('.', a == std::string::npos ? a : a + 1);
  if (a == std::string::npos || b == std::string::npos) throw Unauthorized{"SDK登录凭证无效"};
  std::string user = token.substr(0, a), expiry = token.substr(a + 1, b - a - 1), mac = token.substr(b + 1);
  auto exp = ParseId(expiry.size() <= 10 ? expiry : "");
  if (user != std::to_string(uid) || !exp) throw Unauthorized{"SDK登录凭证无效"};
  if (!Crypto::ConstantTimeEqual(mac, Crypto::HmacSha256Hex(secret, user + "." + expiry)))
    throw Unauthorized{"SDK登录凭证无效"};
  if (*exp * 1000 < GameClock::RealNowMs()) throw Unauthorized{"SDK登录凭证已过期"};
}

void Server::Impl::Login(const httplib::Request& req, httplib::Response& res) {
  json j = ParseBody(req);
  Body body(j);
  int uid = body.Int("uid");
  int productId = body.Int("product_id");
  std::string openid = body.OptionalText("openid", kMaxText), oaid = body.OptionalText("oaid", kMaxText);
  std::string nickname = body.OptionalText("nickname", kMaxText), head = body.OptionalText("headimgurl", 2048);
  std::string token = body.Text("access_token", 1024);
  auto header = ParseId(req.get_header_value("userId"));
  if (!header || *header != uid) throw Unauthorized{"userId header does not match the login"};
  VerifySdkToken(uid, token);

  std::string session = Crypto::RandomHex(32);
  int64_t now = clock.NowMs();
  int64_t real = GameClock::RealNowMs();
  json out;
  store.Transact(true, [&](StoreTx& tx) {
    auto p = tx.LoadPlayer(uid);
    Player player = p ? *p : game::NewPlayer(data, uid, now, clock.DayOf(now));
    game::Rollover(data, player, clock.DayOf(now));
    game::NoteActivity(data, player, now);
    player.productId = productId;
    player.openid = openid;
    player.oaid = oaid;
    player.nickname = nickname;
    player.headimgurl = head;
    tx.SavePlayer(player);
    tx.PruneSessions(uid, real, kSessionsPerPlayer - 1);  // room for the new one
    tx.PutSession(Crypto::Sha256Hex(session), {uid, real + int64_t(data.Rule("/session_days")) * 86400000});
    out = {{"uid", uid},
           {"product_id", productId},
           {"reward", game::I32(player.reward)},
           {"copper_coin", game::I32(player.copperCoin)},
           {"golden", game::I32(player.golden)},
           {"avatar", head},
           {"bound", !openid.empty()},
           {"access_token", session}};
  });
  Success(res, Kind::Enveloped, out);
}

void Server::Impl::Withdrawal(const httplib::Request& req, httplib::Response& res) {
  std::string signature = req.get_header_value("X-Sdk-Signature");
  if (!Crypto::ConstantTimeEqual(signature, Crypto::HmacSha256Hex(secret, req.body)))
    throw Unauthorized{"bad SDK signature"};
  json j = ParseBody(req);
  Body body(j);
  int uid = body.Int("uid");
  int paycashId = body.Int("withdraw_id");
  std::string order = body.Text("order_id", 128);
  int64_t at = body.Int("timestamp");
  if (order.empty()) throw BadRequest("order_id must not be empty");
  if (std::llabs(at * 1000 - GameClock::RealNowMs()) > 300000) throw Unauthorized{"stale SDK report"};
  int64_t now = clock.NowMs();
  json out;
  store.Transact(true, [&](StoreTx& tx) {
    auto p = tx.LoadPlayer(uid);
    if (!p) throw Refusal{kUnknown, "没有这个玩家"};
    auto done = tx.GetPayout(order);
    if (done && (done->uid != uid || done->paycashId != paycashId)) throw Refusal{kState, "支付单号已被使用"};
    int64_t amount = done ? done->amount : 0;
    if (!done) {
      game::Rollover(data, *p, clock.DayOf(now));
      Ctx ctx{data, *p, now, clock.DayOf(now), body, Rng()};
      amount = game::PayOut(ctx, paycashId);
      tx.SavePlayer(*p);
      tx.PutPayout(order, {uid, paycashId, amount, now});
    }
    bool golden = paycashId >= 90000 && paycashId <= 99999;
    out = {{"order_id", order}, {"change_amount", amount}, {"amount_after", game::I32(golden ? p->golden : p->reward)}};
  });
  Success(res, Kind::Enveloped, out);
}

void Server::Impl::Wipe(const httplib::Request& req, httplib::Response& res) {
  store.Transact(true, [&](StoreTx& tx) { tx.DeletePlayer(Authenticate(req, tx)); });
  Success(res, Kind::Enveloped, json::object());
}
}  // namespace hsrv
