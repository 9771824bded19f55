#pragma once
// Records exchanged with the SDK as JSON text.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/net/RecordJson.h"

// Answer of guest login and WeChat login.
struct TouristLoginJsonData {
  HS_FIELDS(TouristLoginJsonData, (std::string, id), (std::string, access_token), (std::string, main_product_id),
            (std::string, main_product_name), (std::string, product_id), (std::string, product_name),
            (std::string, headimgurl), (std::string, nickname), (std::string, openid), (std::string, oaid),
            (bool, real_name_authenticated), (std::string, version), (bool, whether_asult))
};

// Request of real-name authentication.
struct AuthenticationJsonData {
  HS_FIELDS(AuthenticationJsonData, (std::string, uid), (std::string, main_product_id),
            (std::string, main_product_name), (std::string, product_id), (std::string, product_name))
};

// Request of a WeChat withdrawal given as a record.
struct WxWithdrawData {
  HS_FIELDS(WxWithdrawData, (std::string, uid), (std::string, product_id), (std::string, withdraw_id),
            (std::string, desc))
};

// Answer of a successful WeChat withdrawal.
struct WithdrawSuccessInfo {
  HS_FIELDS(WithdrawSuccessInfo, (std::string, order_id), (std::string, task_type), (std::string, redeem_type),
            (std::string, redeem_num), (std::string, redeem_currency), (std::string, change_amount),
            (std::string, amount_after), (std::string, reward), (std::string, first_redeem),
            (std::string, acc_redeem_amount), (std::string, withdraw_status), (std::string, wx_commercial_tenant))
};

// Parses a record's JSON text; throws std::runtime_error naming the record on bad text.
template <class T>
T ParseSdkRecord(std::string_view text, const char* recordName) {
  T out;
  if (auto e = rec::DecodeRecordText(text, out)) throw std::runtime_error(std::string(recordName) + ": " + e->Text());
  return out;
}
