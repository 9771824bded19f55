// Decoding a ~5 MB CropConfig answer (envelope included) into its table, against nlohmann's bare parse
// of the same text into a DOM. Compare the two times of one run.
#include <benchmark/benchmark.h>

#include "game/config/ConfigTables.h"
#include "game/net/Envelope.h"

namespace {

// Built on first use, before the caller's timed loop, and then shared, so the three benchmarks
// work on identical bytes.
const std::string& CropConfigAnswer() {
  static const std::string text = [] {
    nlohmann::json rows = nlohmann::json::array();
    std::size_t bytes = 0;
    // The size ends the loop, not a row count, so changing the fields changes the number of rows.
    // Ids rise by one from 20001 and stay unique, as the indexing benchmark fails on a duplicate
    // key.
    for (int i = 0; bytes < 5'000'000; ++i) {
      const int id = 20001 + i;
      rows.push_back({{"crop_id", id},
                      {"crop_name", "作物" + std::to_string(id)},
                      {"crop_icon", "Icon/Item/" + std::to_string(id) + ".png"},
                      {"crop_sort", i},
                      {"crop_cost", 100 + i % 50},
                      {"crop_value1", 10 + i % 7},
                      {"crop_value_min", 5},
                      {"crop_value_max", 20},
                      {"crop_time", "1_60000|5_30000|10_15000"},
                      {"crop_effect1", "Crop_" + std::to_string(id) + "_Grow"},
                      {"crop_effect2", "Crop_" + std::to_string(id) + "_Ripe"}});
      // The extra byte stands for the comma between rows; the envelope is not counted, so the text
      // ends up slightly above the limit.
      bytes += rows.back().dump().size() + 1;
    }
    return nlohmann::json{{"status", 200}, {"message", ""}, {"data", {{"CropConfig", rows}}}}.dump();
  }();
  return text;
}

void BM_NlohmannDomParse(benchmark::State& state) {
  const std::string& text = CropConfigAnswer();
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    // The document lives inside the loop, so freeing the DOM is part of the measured time, as is
    // freeing the record in the benchmarks below.
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeCropConfigAnswer(benchmark::State& state) {
  const std::string& text = CropConfigAnswer();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto a = rec::DecodeEnveloped<CCropConfig>(text);
    // An answer that did not decode to a record is reported as an error, so an early exit cannot
    // pass for a fast decode.
    if (a.kind != rec::AnswerKind::Record) state.SkipWithError(a.error.c_str());
    rows = a.record.CropConfig.size();
    benchmark::DoNotOptimize(a);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeAndIndexCropConfig(benchmark::State& state) {
  const std::string& text = CropConfigAnswer();
  for (auto _ : state) {
    auto a = rec::DecodeEnveloped<CCropConfig>(text);
    // Indexing is the only extra work compared with the benchmark above, so the difference between
    // the two times is its cost.
    if (!a.record.InitData()) state.SkipWithError("duplicate key");
    benchmark::DoNotOptimize(a);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_NlohmannDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeCropConfigAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndIndexCropConfig)->Unit(benchmark::kMillisecond);
