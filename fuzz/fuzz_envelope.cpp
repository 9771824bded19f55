// Fuzzes the answer decoders: envelope + record decoding, the plain kind, a configuration table, and the
// encoded text columns. A record that decodes must write back to text that decodes to the same record.
#include "game/config/ConfigEntries.h"
#include "game/config/ConfigTables.h"
#include "game/net/Envelope.h"
#include "game/net/Responses.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class T>
void CheckRoundTrip(const T& record) {
  std::string text = rec::ToJsonText(record);
  T again;
  if (auto e = rec::DecodeRecordText(text, again)) {
    std::fprintf(stderr, "written record does not decode: %s\n%s\n", e->Text().c_str(), text.c_str());
    std::abort();
  }
  if (rec::ToJsonText(again) != text) {
    std::fprintf(stderr, "round trip changed the record:\n%s\n", text.c_str());
    std::abort();
  }
}

template <class T>
void Enveloped(std::string_view body) {
  auto a = rec::DecodeEnveloped<T>(body);
  if (a.kind == rec::AnswerKind::Record) CheckRoundTrip(a.record);
  if (a.kind == rec::AnswerKind::DecodeFailed && a.error.empty()) std::abort();
}

template <class T>
void Plain(std::string_view body) {
  auto a = rec::DecodePlain<T>(body);
  if (a.kind == rec::AnswerKind::Record) CheckRoundTrip(a.record);
}

template <class Table>
void TableAnswer(std::string_view body) {
  auto a = rec::DecodeEnveloped<Table>(body);
  if (a.kind != rec::AnswerKind::Record) return;
  std::string error;
  if (a.record.InitData(&error)) {
    for (const auto& row : a.record.Rows())
      if (a.record[Table::KeyOf(row)] == nullptr) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 10) {
    case 0: Enveloped<LandListResponse>(body); break;
    case 1: Enveloped<FoodListResponse>(body); break;
    case 2: Enveloped<CashRewardResponse>(body); break;
    case 3: Enveloped<OrderListResponse>(body); break;
    case 4: Enveloped<GuideTaskResponse>(body); break;
    case 5: Plain<UserDataResponse>(body); break;
    case 6: TableAnswer<CCropConfig>(body); break;
    case 7: TableAnswer<CAdvertConfig>(body); break;
    case 8: TableAnswer<CPaycashConfig>(body); break;
    case 9: {
      for (const auto& e : SplitConfigEntries(body)) (void)(e.KeyInt() + e.ValueInt());
      (void)CropGrowTimeMs(body, static_cast<int>(size % 7), (size & 1) != 0);
      break;
    }
  }
  return 0;
}
