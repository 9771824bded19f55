package com.example;

import android.app.Activity;
import com.example.NorvRiskControlSystem.callback.EquipmentControlCallBack;
import com.example.NorvRiskControlSystem.callback.NorvRiskControlSystemCompleteCallBack;
import com.example.aboutus.callback.AboutUsCompleteCallBack;
import com.example.antiaddiction.callback.AntiAddictionCompleteCallBack;
import com.example.bindphone.callback.BindPhoneCompleteCallBack;
import com.example.callback.InitCallBack;
import com.example.cancleaccount.callback.CancleAccountCompleteCallBack;
import com.example.help.callback.HelpCompleteCallBack;
import com.example.notification.callback.NotificationCallBack;
import com.example.realnameauthentication.callback.AuthenticationCompleteCallBack;
import com.example.tourist.callback.TouristLoginCallBack;
import com.example.wxutils.callback.WXCallBack;
import com.example.wxwithdrawal.callback.VchatWithdrawalCallBack;
import com.homestead.player.AdManager;
import com.homestead.standin.EventLog;
import com.homestead.standin.Installation;
import com.homestead.standin.Json;
import com.homestead.standin.PaymentService;
import com.homestead.standin.StandIn;
import com.homestead.standin.Tokens;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.UUID;
import java.util.function.Consumer;
import org.json.JSONObject;

/**
 * Desktop stand-in of the SDK centre: risk control, guest and WeChat login, real-name check,
 * anti-addiction, the account pages, WeChat withdrawal and event forwarding. Every call is
 * journalled; answers come on the stand-in's own threads after the configured delay, with the
 * outcomes of the settings.
 */
public final class NorvRiskControlSystemCenter {
    private static final NorvRiskControlSystemCenter INSTANCE = new NorvRiskControlSystemCenter();

    private NorvRiskControlSystemCenter() {}

    public static NorvRiskControlSystemCenter getInstance() {
        return INSTANCE;
    }

    private static boolean is(String key, String value, String def) {
        return StandIn.get(key, def).trim().equalsIgnoreCase(value);
    }

    // ---- partner SDKs and risk control

    public void init3rdSdk(Activity activity, String productId, boolean is_tkio, String adparam, InitCallBack callBack) {
        StandIn.record("init3rdSdk", activity, productId, is_tkio, adparam, callBack);
        answerInit(callBack);
    }

    public void init3rdSdk(Activity activity, String productId, boolean is_tkio, JSONObject adparam, InitCallBack callBack) {
        StandIn.record("init3rdSdk", activity, productId, is_tkio, adparam, callBack);
        answerInit(callBack);
    }

    private static void answerInit(InitCallBack cb) {
        StandIn.later(() -> {
            String oaid = StandIn.get("init3rd.oaid", "");
            if (!oaid.isEmpty()) cb.onInitOaid(oaid);
            if (is("init3rd", "fail", "success")) cb.onInitFail();
            else cb.onInitSuccess(StandIn.get("init3rd.query_id", "q" + Installation.deviceId()),
                    StandIn.getBool("init3rd.open_page", false));
        });
    }

    public void init(Activity activity, String uid, NorvRiskControlSystemCompleteCallBack callBack) {
        StandIn.record("init", activity, uid, callBack);
        StandIn.later(() -> {
            if (is("risk", "fail", "success")) callBack.NorvRiskControlSystemFail();
            else callBack.NorvRiskControlSystemSuccess();
        });
    }

    public void EngineUserDialog(Activity activity, String productId) {
        StandIn.record("EngineUserDialog", activity, productId);
    }

    public void equipmentJudgment(Activity activity, String queryId, boolean isDebug, EquipmentControlCallBack callBack) {
        StandIn.record("equipmentJudgment", activity, queryId, isDebug, callBack);
        StandIn.later(() -> {
            if (is("equipment", "refuse", "allow")) callBack.refuseLogin();
            else callBack.allowLogin();
        });
    }

    // ---- login

    public void touristLogin(Activity activity, String productId, String version, String queryId, TouristLoginCallBack callBack) {
        StandIn.record("touristLogin", activity, productId, version, queryId, callBack);
        StandIn.later(() -> {
            if (is("guest", "fail", "success")) callBack.onFail(failure(StandIn.get("guest.status", "410001")));
            else callBack.onSuccess(success(loginData(Installation.guestId(), productId, version, false)));
        });
    }

    /**
     * WeChat asks the player for consent on a page over the game (desktop overlay); headless, the
     * {@code wx} setting answers for the player: {@code success}, {@code decline} or {@code fail}.
     */
    public void vchatLogin(Activity activity, String wxAppId, String productId, String version, String queryId, WXCallBack callBack) {
        StandIn.record("vchatLogin", activity, wxAppId, productId, version, queryId, callBack);
        StandIn.later(() -> {
            if (is("wx", "fail", "success")) {
                callBack.onFail(failure(StandIn.get("wx.status", "410001")));
                return;
            }
            Consumer<String> answer = event -> {
                if (event.equals("show")) return;
                // Linking binds WeChat to this installation's account: the user id stays, so the
                // game server's player and its withdrawals stay the same.
                if (event.equals("accept")) callBack.onSuccess(success(loginData(Installation.guestId(), productId, version, true)));
                else callBack.onFail(failure(StandIn.get("wx.decline_status", "401012")));
            };
            if (AdManager.showPage("wechat", pageId("wechat"), answer)) return;
            answer.accept(is("wx", "decline", "success") ? "decline" : "accept");
        });
    }

    private static String pageId(String kind) {
        return "page:" + kind + ":" + UUID.randomUUID();
    }

    private static JSONObject success(String data) {
        return new JSONObject().put("status", "200").put("message", "ok").put("data", data);
    }

    // A status of "none" leaves the member out, as a broken SDK answer might.
    private static JSONObject failure(String status) {
        JSONObject o = new JSONObject().put("message", StandIn.get("fail.message", "request refused"));
        return "none".equals(status) ? o : o.put("status", status);
    }

    private static String loginData(String uid, String productId, String version, boolean wechat) {
        String token;
        try {
            token = Tokens.issue(uid);
        } catch (Exception e) {
            throw new IllegalStateException("cannot sign the login token: " + e, e);
        }
        Map<String, Object> d = new LinkedHashMap<>();
        d.put("id", uid);
        d.put("access_token", token);
        d.put("main_product_id", StandIn.get("main_product_id", "1000"));
        d.put("main_product_name", StandIn.get("main_product_name", "Homestead Studio"));
        d.put("product_id", productId == null ? "" : productId);
        d.put("product_name", StandIn.get("product_name", "Homestead"));
        d.put("headimgurl", wechat ? StandIn.get("wx.headimgurl", PaymentService.serverUrl() + "/avatar/farmer.png") : "");
        d.put("nickname", wechat ? StandIn.get("wx.nickname", "农场主") : "");
        d.put("openid", wechat ? "o" + Installation.deviceId() : "");
        d.put("oaid", StandIn.get("init3rd.oaid", ""));
        d.put("real_name_authenticated", StandIn.getBool("account.real_name", false) || Installation.flag("auth." + uid));
        d.put("version", version == null ? "" : version);
        d.put("whether_asult", StandIn.getBool("account.adult", false) || Installation.flag("adult." + uid));
        return Json.write(d);
    }

    // ---- real name and anti-addiction

    public void authentication(Activity activity, boolean isDebug, boolean isLandscape, String jsonData, AuthenticationCompleteCallBack callBack) {
        StandIn.record("authentication", activity, isDebug, isLandscape, jsonData, callBack);
        Map<String, Object> req = Json.parseObject(jsonData);
        answerAuthentication(req == null ? "" : String.valueOf(req.getOrDefault("uid", "")), callBack);
    }

    public void authentication(Activity activity, boolean isDebug, boolean isLandscape, JSONObject jsonData, AuthenticationCompleteCallBack callBack) {
        StandIn.record("authentication", activity, isDebug, isLandscape, jsonData, callBack);
        answerAuthentication(jsonData.optString("uid"), callBack);
    }

    private static void answerAuthentication(String uid, AuthenticationCompleteCallBack cb) {
        StandIn.later(() -> {
            String r = StandIn.get("auth", "success").trim();
            switch (r) {
                case "fail": cb.AuthenticationFail(); break;
                case "cancel": cb.AuthenticationCancle(); break;
                case "close": cb.AuthenticationClose(); break;
                default:
                    int age = StandIn.getInt("auth.result", 18);
                    if (!uid.isEmpty()) {
                        Installation.setFlag("auth." + uid, true);
                        Installation.setFlag("adult." + uid, age > 0);
                    }
                    cb.AuthenticationSuccess(age);
            }
        });
    }

    public void antiAddiction(Activity activity, boolean isDebug, boolean isLandscape, AntiAddictionCompleteCallBack callBack) {
        StandIn.record("antiAddiction", activity, isDebug, isLandscape, callBack);
        StandIn.later(() -> {
            if (is("anti", "fail", "success")) {
                callBack.AntiAddictionInitFail();
                return;
            }
            callBack.AntiAddictionInitSuccess();
            int offline = StandIn.getInt("anti.offline_after_ms", 0);
            if (offline > 0) StandIn.later(offline, callBack::AntiAddictionForcedOffline);
        });
    }

    // ---- the SDK's own pages

    private static boolean pageOk(String page) {
        return !StandIn.get("page." + page, StandIn.get("page", "success")).trim().equals("fail");
    }

    /** Opens a page that only shows something: it answers success once the page is up. */
    private static void showPage(String kind, Runnable ok, Runnable fail) {
        StandIn.later(() -> {
            if (!pageOk(kind)) {
                fail.run();
                return;
            }
            if (!AdManager.showPage(kind, pageId(kind), event -> { if (event.equals("show")) ok.run(); })) ok.run();
        });
    }

    public void help(Activity activity, boolean isDebug, boolean isLandscape, String uid, HelpCompleteCallBack callBack) {
        StandIn.record("help", activity, isDebug, isLandscape, uid, callBack);
        showPage("help", callBack::HelpSuccess, callBack::HelpFail);
    }

    public void aboutUs(Activity activity, boolean isDebug, boolean isLandscape, String productId, AboutUsCompleteCallBack callBack) {
        StandIn.record("aboutUs", activity, isDebug, isLandscape, productId, callBack);
        showPage("aboutUs", callBack::AboutUsSuccess, callBack::AboutUsFail);
    }

    public void bindPhone(Activity activity, boolean isDebug, boolean isLandscape, String uid, BindPhoneCompleteCallBack callBack) {
        StandIn.record("bindPhone", activity, isDebug, isLandscape, uid, callBack);
        StandIn.later(() -> { if (pageOk("bindPhone")) callBack.BindPhoneSuccess(); else callBack.BindPhoneFail(); });
    }

    public void cancleAccount(Activity activity, boolean isDebug, boolean isLandscape, String uid, String accessToken, CancleAccountCompleteCallBack callBack) {
        // The token is a secret: journal only whether one was passed.
        StandIn.record("cancleAccount", activity, isDebug, isLandscape, uid,
                accessToken == null || accessToken.isEmpty() ? "<no token>" : "<token>", callBack);
        StandIn.later(() -> {
            if (!pageOk("cancleAccount")) {
                callBack.CancleAccountFail();
                return;
            }
            Consumer<String> answer = event -> {
                if (event.equals("show")) return;
                if (event.equals("accept") && deleteAccount(uid, accessToken)) callBack.CancleAccountSuccess();
                else callBack.CancleAccountFail();
            };
            if (!AdManager.showPage("cancleAccount", pageId("cancleAccount"), answer)) answer.accept("accept");
        });
    }

    /** The account service deletes the player on the game server; this installation then forgets it. */
    private static boolean deleteAccount(String uid, String accessToken) {
        if (StandIn.get("account.delete", "server").trim().equals("server")) {
            try {
                PaymentService.cancelAccount(intOf(uid), accessToken);
            } catch (Exception e) {
                System.err.println("[stand-in] account deletion failed: " + e);
                return false;
            }
        }
        Installation.forgetAccounts();
        return true;
    }

    public void getUserAgreementUrl(Activity activity, String productId, NotificationCallBack notificationCallBack) {
        StandIn.record("getUserAgreementUrl", activity, productId, notificationCallBack);
        StandIn.later(() -> {
            if (!pageOk("agreement")) {
                notificationCallBack.onFail(new JSONObject().put("status", "400001"));
                return;
            }
            Map<String, String> m = new HashMap<>();
            m.put("user_agreement_url", StandIn.get("agreement_url", "https://localhost/homestead/agreement.html"));
            m.put("privacy_policy_url", StandIn.get("privacy_url", "https://localhost/homestead/privacy.html"));
            notificationCallBack.onSuccess(m);
        });
    }

    // ---- WeChat withdrawal

    public void vchatWithdrawal(Activity activity, String request, VchatWithdrawalCallBack callBack) {
        StandIn.record("vchatWithdrawal", activity, request, callBack);
        Map<String, Object> req = Json.parseObject(request);
        answerWithdrawal(req == null ? new HashMap<>() : req, callBack);
    }

    public void vchatWithdrawal(Activity activity, JSONObject request, VchatWithdrawalCallBack callBack) {
        StandIn.record("vchatWithdrawal", activity, request, callBack);
        answerWithdrawal(request.asMap(), callBack);
    }

    private static int intOf(Object v) {
        try {
            return v instanceof Number ? ((Number) v).intValue() : Integer.parseInt(String.valueOf(v).trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    private static void answerWithdrawal(Map<String, Object> req, VchatWithdrawalCallBack cb) {
        StandIn.later(() -> {
            String r = StandIn.get("withdraw", "server").trim();
            if (r.equals("server")) {
                payThroughServer(req, cb);
                return;
            }
            if (r.equals("fail")) {
                cb.onFail(new JSONObject().put("message", StandIn.get("withdraw.message", "提现失败"))
                        .put("status", StandIn.get("withdraw.status", "400001")));
                return;
            }
            if (r.equals("empty")) {
                cb.onSuccess(new JSONObject().put("status", "200").put("data", ""));
                return;
            }
            Map<String, Object> d = new LinkedHashMap<>();
            String amount = String.valueOf(req.getOrDefault("change_amount", StandIn.get("withdraw.change_amount", "3000")));
            d.put("order_id", UUID.randomUUID().toString().replace("-", ""));
            d.put("task_type", String.valueOf(req.getOrDefault("withdraw_id", "")));
            d.put("redeem_type", "wechat");
            d.put("redeem_num", amount);
            d.put("redeem_currency", "CNY");
            d.put("change_amount", amount);
            d.put("amount_after", StandIn.get("withdraw.amount_after", "0"));
            d.put("reward", amount);
            d.put("first_redeem", StandIn.get("withdraw.first_redeem", "0"));
            d.put("acc_redeem_amount", amount);
            d.put("withdraw_status", "1");
            d.put("wx_commercial_tenant", StandIn.get("withdraw.merchant", "1900000000"));
            cb.onSuccess(new JSONObject().put("status", "200").put("data", Json.write(d)));
        });
    }

    /** Pays out and has the game server take the amount, as the real payment service does. */
    private static void payThroughServer(Map<String, Object> req, VchatWithdrawalCallBack cb) {
        String order = UUID.randomUUID().toString().replace("-", "");
        Map<String, Object> paid;
        try {
            paid = PaymentService.report(intOf(req.get("uid")), intOf(req.get("withdraw_id")), order);
        } catch (PaymentService.Refused e) {
            System.err.println("[stand-in] the game server refused the payout: " + e.status + " " + e.getMessage());
            cb.onFail(new JSONObject().put("message", e.getMessage()).put("status", e.status));
            return;
        } catch (Exception e) {
            System.err.println("[stand-in] withdrawal report failed: " + e);
            cb.onFail(new JSONObject().put("message", "网络错误,请重试").put("status", "410001"));
            return;
        }
        if (Boolean.TRUE.equals(paid.get("refused"))) {
            cb.onFail(new JSONObject().put("message", "提现未通过审核").put("status", "4003"));
            return;
        }
        String amount = String.valueOf(paid.getOrDefault("change_amount", "0"));
        Map<String, Object> d = new LinkedHashMap<>();
        d.put("order_id", String.valueOf(paid.getOrDefault("order_id", order)));
        d.put("task_type", String.valueOf(req.getOrDefault("withdraw_type", "")));
        d.put("redeem_type", "wechat");
        d.put("redeem_num", amount);
        d.put("redeem_currency", "CNY");
        d.put("change_amount", amount);
        d.put("amount_after", String.valueOf(paid.getOrDefault("amount_after", "0")));
        d.put("reward", amount);
        d.put("first_redeem", "0");
        d.put("acc_redeem_amount", amount);
        // "0": accepted and waiting for the review, "1": paid.
        d.put("withdraw_status", Boolean.TRUE.equals(paid.get("under_review")) ? "0" : "1");
        d.put("wx_commercial_tenant", StandIn.get("withdraw.merchant", "1900000000"));
        cb.onSuccess(new JSONObject().put("status", "200").put("data", Json.write(d)));
    }

    // ---- analytics and small reports

    public void SSTrack(String name, JSONObject value) {
        StandIn.record("SSTrack", name, value);
        EventLog.append(name, value);
    }

    public void SSTrack(String name, String value) {
        StandIn.record("SSTrack", name, value);
        EventLog.append(name, value);
    }

    public void pass(Activity activity) {
        StandIn.record("pass", activity);
    }

    public String getChannel() {
        StandIn.record("getChannel");
        return StandIn.get("channel", "desktop");
    }

    public void addGold(Activity activity, long goldCount, String source) {
        StandIn.record("addGold", activity, goldCount, source);
    }
}
