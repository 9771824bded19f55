/*
 * Declares the record that SdkLocalCacal stores as JSON text; SdkMain reads
 * real_name_authenticated and whether_asult from it to choose the check after risk init.
 */
#pragma once
#include <string>

#include "game/net/RecordJson.h"

// The stored login record of the SDK account ("sdklocal").
struct SdkDataSet {
  HS_FIELDS(SdkDataSet, (std::string, id), (std::string, access_token), (std::string, main_product_id),
            (std::string, main_product_name), (std::string, product_id), (std::string, product_name),
            (std::string, headimgurl), (std::string, nickname), (bool, real_name_authenticated), (int, loginType),
            (bool, whether_asult), (std::string, version), (bool, wxLogined))
};
