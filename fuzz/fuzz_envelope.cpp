// Fuzzes the answer decoders: envelope + record decoding, the plain kind, a configuration table, and the
// encoded text columns. A record that decodes must write back to text that decodes to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/config/ConfigEntries.h"
#include "game/config/ConfigTables.h"
#include "game/net/Envelope.h"
#include "game/net/Responses.h"

namespace {

// Compares the writer's two outputs rather than the input with the output, because the input may
// differ in spacing or field order and still be valid. The text needs no equality operator on the
// record type. An abort is what the fuzzer reports as a finding.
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

// A body that fails to decode is a normal outcome here, but the failure has to carry a message.
// Answers of the remaining kinds pass unchecked.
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

// Goes one step past decoding: once InitData accepts the rows, looking up each row's own key must
// find something. The check is only for a non-null result, so it does not tell which of two rows
// with equal keys was found. A table that InitData turns down must say why.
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

// No result is compared, so this only looks for crashes and sanitizer reports while the raw bytes
// are parsed.
void ConfigText(std::string_view body) {
  for (const auto& e : SplitConfigEntries(body)) (void)(e.KeyInt() + e.ValueInt());
  for (int level : {0, 1, 5, 1000}) {
    (void)CropGrowTimeMs(body, level, true);
    (void)CropGrowTimeMs(body, level, false);
  }
}

using Decoder = void (*)(std::string_view);

// Every answer record and table; the first input byte picks one.
constexpr Decoder kDecoders[] = {
    Enveloped<LandListResponse>,      Enveloped<FoodListResponse>,
    Enveloped<CashRewardResponse>,    Enveloped<OrderListResponse>,
    Enveloped<GuideTaskResponse>,     Plain<UserDataResponse>,
    TableAnswer<CCropConfig>,         TableAnswer<CAdvertConfig>,
    TableAnswer<CPaycashConfig>,      Enveloped<LoginResponse>,
    Enveloped<UserDataResponse>,      Enveloped<CookerListResponse>,
    Enveloped<LandCropListResponse>,  Enveloped<GainPlantResponse>,
    Enveloped<GainFoodResponse>,      Enveloped<StoreListResponse>,
    Enveloped<OrderCompleteResponse>, Enveloped<StoreSellResponse>,
    Enveloped<CourtyardDataResponse>, Enveloped<PiggyBankResponse>,
    Enveloped<UserTaskResponse>,      Enveloped<OfflineRewardResponse>,
    Plain<HeartbeatResponse>,         Enveloped<SurpriseResponse>,
    Enveloped<ActivityResponse>,      Enveloped<NPCRewardResponse>,
    Enveloped<WishGiftsResponse>,     Enveloped<NewGuideResponse>,
    Enveloped<GameManagerEmpty>,      TableAnswer<CActivitydayConfig>,
    TableAnswer<CCoinsConfig>,        TableAnswer<CDingdanConfig>,
    TableAnswer<CFoodConfig>,         TableAnswer<CGuidetaskConfig>,
    TableAnswer<CHoperewardConfig>,   TableAnswer<CItemConfig>,
    TableAnswer<CJingxiConfig>,       TableAnswer<CNew_guide_Config>,
    TableAnswer<CSheshiConfig>,       TableAnswer<CShouhuoConfig>,
    TableAnswer<CSpeedConfig>,        TableAnswer<CTaskConfig>,
    TableAnswer<CYuanbaoConfig>,      ConfigText,
};
// Currently 44, so a first byte of 50 picks index 6, the CCropConfig table. Inserting an entry in
// the middle sends saved inputs to other decoders.
constexpr std::size_t kCount = sizeof kDecoders / sizeof kDecoders[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // With no first byte there is nothing to pick a decoder by; a single byte is fine and gives an
  // empty body.
  if (size == 0) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  kDecoders[data[0] % kCount](body);
  return 0;
}
