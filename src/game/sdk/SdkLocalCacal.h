#pragma once
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/core/SingletonTemplate.h"
#include "game/net/RecordJson.h"
#include "game/sdk/SdkDataSet.h"

// The SDK's records in the application's preferences; "sdklocal" is sealed at rest by the store.
class SdkLocalCacal : public SingletonTemplate<SdkLocalCacal> {
 public:
  static constexpr const char* kKey = "sdklocal";

  // A fresh copy each call; throws std::runtime_error when the stored text is unreadable.
  SdkDataSet GetSdkData() { return GetAnyData<SdkDataSet>(kKey); }
  void SetSdkData(const SdkDataSet& record) { SetAnyData(kKey, record); }

  template <class T>
  T GetAnyData() {
    return GetAnyData<T>(kKey);
  }
  template <class T>
  T GetAnyData(const std::string& key);
  template <class T>
  void SetAnyData(const T& t) {
    SetAnyData(kKey, t);
  }
  template <class T>
  void SetAnyData(const std::string& key, const T& t);

  void ClearData(const std::string& key);
  void ClearSdkData() { ClearData(kKey); }

  // Tests point the cache at their own store; null returns to the shared one.
  void UseStoreForTest(eng::Prefs* store) { store_ = store; }

 private:
  eng::Prefs& Store() { return store_ ? *store_ : eng::Prefs::Shared(); }
  eng::Prefs* store_ = nullptr;
};

void ThrowUnreadableRecord(const std::string& key, const std::string& why);

template <class T>
T SdkLocalCacal::GetAnyData(const std::string& key) {
  T out{};
  std::string text = Store().GetString(key);
  if (text.empty()) return out;
  if (auto e = rec::DecodeRecordText(text, out)) ThrowUnreadableRecord(key, e->Text());
  return out;
}

template <class T>
void SdkLocalCacal::SetAnyData(const std::string& key, const T& t) {
  Store().SetString(key, rec::ToJsonText(t));
}
