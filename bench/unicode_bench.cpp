// The Unicode questions of the engine on texts as drawings have them: ASCII,
// Japanese, full-width Latin and digits, and now and then other scripts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/unicode_text.h"

namespace ostrel::bench {
namespace {

// Builds the list on the first call and returns the same one after that: 12 kinds times 1000
// rounds, 12000 texts.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> texts = [] {
    const char* kinds[] = {
        "PART NO.", "部品番号",    "ｐａｒｔ ｎｏ．", "  M6x20 bolt  ", "\u3000品名\u3000",
        "１２３４", "SS400 t=4.5", "Straße ΑΒΓ",      "ｶﾀﾛｸ No.12",     "ＳＵＳ３０４",
        "2",        "①②"};
    std::vector<std::string> all;
    // The appended digit varies the texts, so "2" becomes "20" to "29". It also closes each text,
    // so trim finds white space only at the front.
    for (int i = 0; i < 1000; ++i)
      for (const char* kind : kinds) all.push_back(std::string(kind) + std::to_string(i % 10));
    return all;
  }();
  return texts;
}

void BM_ToUpper(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& text : texts()) benchmark::DoNotOptimize(to_upper(text));
  // Counts texts, 12000 for each iteration, so the report gives texts per second.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts().size()));
}

void BM_TrimAndDigits(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : texts()) {
      const std::string_view trimmed = trim(text);
      benchmark::DoNotOptimize(is_all_digits(trimmed));
      // Only the first character is read; each text ends in a digit, so trimming never leaves it
      // empty.
      std::size_t pos = 0;
      benchmark::DoNotOptimize(decimal_digit_value(next_code_point(trimmed, pos)));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts().size()));
}

BENCHMARK(BM_ToUpper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrimAndDigits)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ostrel::bench

BENCHMARK_MAIN();
