/*
 * Deletes stored records by key and raises the error for text that GetAnyData cannot decode.
 */
#include "game/sdk/SdkLocalCacal.h"

#include <stdexcept>

void SdkLocalCacal::ClearData(const std::string& key) { Store().DeleteKey(key); }

void ThrowUnreadableRecord(const std::string& key, const std::string& why) {
  throw std::runtime_error("stored record \"" + key + "\" is unreadable: " + why);
}
