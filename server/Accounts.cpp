// Who may act: the SDK login, session tokens, the caller's data wipe, payouts the SDK reports.
#include <fstream>

#include "server/Crypto.h"
#include "server/ServerImpl.h"

namespace hsrv {
// Returns the caller's uid or throws Unauthorized. It works in the transaction the caller has
// open, so the session check and the action it permits see the same store, as in Wipe.
int64_t Server::Impl::Authenticate(const httplib::Request& req, StoreTx& tx) {
  auto uid = ParseId(req.get_header_value("userId"));
  if (!uid) throw Unauthorized{"missing or malformed userId header"};
  const std::string auth = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (auth.rfind(prefix, 0) != 0 || auth.size() != prefix.size() + 64) throw Unauthorized{"登录已失效，请重新登录"};
  // Sessions are stored under the hash of the token, as Login writes them, so the store never
  // holds a token that could be sent as it is.
  auto session = tx.GetSession(Crypto::Sha256Hex(auth.substr(prefix.size())));
  if (!session || session->uid != *uid || session->expiresMs < GameClock::RealNowMs())
    throw Unauthorized{"登录已失效，请重新登录"};
  return *uid;
}

// The token reads uid.expiry.mac, with the expiry in seconds and the MAC taken over "uid.expiry",
// for example "100001.1700000000" followed by a dot and the hex digest.
void Server::Impl::VerifySdkToken(int64_t uid, const std::string& token) {
  size_t a = token.find('.'), b = token.find('.', a == std::string::npos ? a : a + 1);
  if (a == std::string::npos || b == std::string::npos) throw Unauthorized{"SDK登录凭证无效"};
  std::string user = token.substr(0, a), expiry = token.substr(a + 1, b - a - 1), mac = token.substr(b + 1);
  // Ten characters at most keep the expiry below 10^10, so multiplying it by 1000 further down
  // stays far inside 64 bits.
  auto exp = ParseId(expiry.size() <= 10 ? expiry : "");
  if (user != std::to_string(uid) || !exp) throw Unauthorized{"SDK登录凭证无效"};
  if (!Crypto::ConstantTimeEqual(mac, Crypto::HmacSha256Hex(secret, user + "." + expiry)))
    throw Unauthorized{"SDK登录凭证无效"};
  // Checked after the MAC, so only a token that was really signed is told that it has expired.
  if (*exp * 1000 < GameClock::RealNowMs()) throw Unauthorized{"SDK登录凭证已过期"};
}

// Everything that can be refused from the request alone is checked before the transaction opens.
// The first login of an unknown uid creates the player; later ones refresh the profile fields.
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
  // The game clock drives the player's day and activity, while session expiry uses real time
  // because Authenticate compares against real time. Mixing the two would end sessions early or
  // late whenever the clocks differ.
  int64_t now = clock.NowMs();
  int64_t real = GameClock::RealNowMs();
  json out;
  store->Transact(true, [&](StoreTx& tx) {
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
    // The cast matters: 30 days would be 2,592,000,000 ms, more than a 32-bit int holds.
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

// The signature covers the raw body bytes, so it is checked before parsing; JSON written out again
// could differ from what was signed.
json Server::Impl::SdkReport(const httplib::Request& req) {
  std::string signature = req.get_header_value("X-Sdk-Signature");
  if (!Crypto::ConstantTimeEqual(signature, Crypto::HmacSha256Hex(secret, req.body)))
    throw Unauthorized{"bad SDK signature"};
  json j = ParseBody(req);
  int64_t at = Body(j).Int("timestamp");
  // The timestamp is in seconds and may be up to 300 seconds off in either direction, which bounds
  // how long a captured report can be sent again.
  if (std::llabs(at * 1000 - GameClock::RealNowMs()) > 300000) throw Unauthorized{"stale SDK report"};
  return j;
}

// The order id makes this repeatable: a report sent twice finds the stored payout and gets its
// amount and state back without paying again.
void Server::Impl::Withdrawal(const httplib::Request& req, httplib::Response& res) {
  json j = SdkReport(req);
  Body body(j);
  int uid = body.Int("uid");
  int paycashId = body.Int("withdraw_id");
  std::string order = body.Text("order_id", 128);
  if (order.empty()) throw BadRequest("order_id must not be empty");
  int64_t now = clock.NowMs();
  json out;
  store->Transact(true, [&](StoreTx& tx) {
    auto p = tx.LoadPlayer(uid);
    if (!p) throw Refusal{kUnknown, "没有这个玩家"};
    auto done = tx.GetPayout(order);
    // An order id stays tied to the player and option it was first used for.
    if (done && (done->uid != uid || done->paycashId != paycashId)) throw Refusal{kState, "支付单号已被使用"};
    Payout payout = done ? *done : Payout{uid, paycashId, 0, now};
    if (!done) {
      // One withdrawal under review at a time: the player sees "审核中" until it is decided.
      if (p->heldPayouts > 0) throw Refusal{kState, "提现审核中"};
      game::Rollover(data, *p, clock.DayOf(now));
      Ctx ctx{data, *p, now, clock.DayOf(now), body, Rng()};
      payout.amount = game::PayOut(ctx, paycashId);
      // A reviewAbove of 0 turns review off. The limit itself still passes: with 5000, a payout of
      // 5000 goes through and 5001 is held.
      if (settings.reviewAbove > 0 && payout.amount > settings.reviewAbove) payout.state = kPayoutHeld;
      tx.SavePlayer(*p);
      tx.PutPayout(order, payout);
    }
    bool golden = game::IsYuanbaoOption(paycashId);
    // On a repeated report change_amount comes from the stored payout, but amount_after is the
    // balance as loaded now.
    out = {{"order_id", order},
           {"change_amount", payout.amount},
           {"amount_after", game::I32(golden ? p->golden : p->reward)},
           {"under_review", payout.state == kPayoutHeld},
           {"refused", payout.state == kPayoutRefused}};
  });
  Success(res, Kind::Enveloped, out);
}

// Needs both the signed report and a valid SDK token for the same uid. An account without data
// still gets a success answer, with deleted set to false.
void Server::Impl::CancelAccount(const httplib::Request& req, httplib::Response& res) {
  json j = SdkReport(req);
  Body body(j);
  int uid = body.Int("uid");
  VerifySdkToken(uid, body.Text("access_token", 1024));
  bool deleted = false;
  store->Transact(true, [&](StoreTx& tx) {
    // Has to run before DeletePlayer, or the answer would always be false.
    deleted = tx.LoadPlayer(uid, kNoParts).has_value();
    // Nobody is left to pay or to give a held amount back to.
    for (auto& [order, payout] : tx.HeldPayouts(uid)) tx.SetPayoutState(order, kPayoutRefused);
    tx.DeletePlayer(uid);
  });
  Log::Message("account " + std::to_string(uid) + (deleted ? " cancelled: data deleted" : " cancelled: no data"));
  Success(res, Kind::Enveloped, {{"deleted", deleted}});
}

void Server::Impl::Avatar(const httplib::Request& req, httplib::Response& res) {
  // The route admits [a-z0-9_] names only, so the path stays inside the avatars folder.
  std::ifstream in(settings.data + "/avatars/" + req.matches[1].str(), std::ios::binary);
  if (!in) {
    res.status = 404;
    res.set_content(Envelope(404, "no such picture"), "application/json");
    return;
  }
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Clients may reuse a picture for a day, so a replaced file can take that long to show.
  res.set_header("Cache-Control", "max-age=86400");
  res.set_content(std::move(png), "image/png");
}

// The uid comes from the verified session, so callers can delete only their own data; a failed
// check throws before DeletePlayer is reached.
void Server::Impl::Wipe(const httplib::Request& req, httplib::Response& res) {
  store->Transact(true, [&](StoreTx& tx) { tx.DeletePlayer(Authenticate(req, tx)); });
  Success(res, Kind::Enveloped, json::object());
}
}  // namespace hsrv
