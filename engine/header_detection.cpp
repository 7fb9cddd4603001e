#include "engine/header_detection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/errors.h"
#include "engine/header_keywords.h"
#include "engine/tuning.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

// Members farther from the row's median Y than this times the largest member
// height are dropped from the header row.
constexpr double OUTLIER_HEIGHT_FACTOR = 1.5;

// A text whose normalised form is a keyword, with its position read once.
struct Candidate {
  const DxfText* text;
  std::string keyword;
  double x;
  double y;
};

using Row = std::vector<const Candidate*>;

[[noreturn]] void throw_too_few_columns(std::size_t count) {
  throw ValueError("部品表ヘッダーの列が不足しています（" + std::to_string(count) + "列のみ）");
}

void stable_sort_by_x(Row& row) {
  std::stable_sort(row.begin(), row.end(),
                   [](const Candidate* a, const Candidate* b) { return a->x < b->x; });
}

std::size_t count_distinct_keywords(const Row& row) {
  std::unordered_set<std::string_view> keywords;
  for (const Candidate* member : row) keywords.insert(member->keyword);
  return keywords.size();
}

// Candidates ordered by Y, cut where a candidate is not within the grouping
// distance of the previous one; the first of the fullest rows.
Row fullest_row(const std::vector<Candidate>& candidates) {
  Row by_y;
  by_y.reserve(candidates.size());
  for (const Candidate& candidate : candidates) by_y.push_back(&candidate);
  std::stable_sort(by_y.begin(), by_y.end(),
                   [](const Candidate* a, const Candidate* b) { return a->y < b->y; });

  std::size_t best_begin = 0, best_size = 0;
  for (std::size_t begin = 0; begin < by_y.size();) {
    std::size_t end = begin + 1;
    while (end < by_y.size()) {
      const Candidate& previous = *by_y[end - 1];
      const Candidate& next = *by_y[end];
      const double limit =
          HEADER_GROUP_Y_FACTOR * std::max(previous.text->height, next.text->height);
      if (!(std::abs(next.y - previous.y) < limit)) break;
      ++end;
    }
    if (end - begin > best_size) {
      best_begin = begin;
      best_size = end - begin;
    }
    begin = end;
  }
  return Row(by_y.begin() + best_begin, by_y.begin() + best_begin + best_size);
}

// Drops members far from the median Y, unless fewer than two would remain.
void drop_outliers(Row& row) {
  if (row.size() < 3) return;
  std::vector<double> ys;
  double reference_height = 0.0;
  for (const Candidate* member : row) {
    ys.push_back(member->y);
    reference_height = std::max(reference_height, member->text->height);
  }
  const auto middle = ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2);
  std::nth_element(ys.begin(), middle, ys.end());
  const double median = *middle;
  const double limit = OUTLIER_HEIGHT_FACTOR * reference_height;

  Row kept;
  for (const Candidate* member : row)
    if (std::abs(member->y - median) <= limit) kept.push_back(member);
  if (kept.size() >= 2) row = std::move(kept);
}

// When a heading repeats, splits the row at wide X gaps and keeps the cluster
// with the most distinct headings, the rightmost among equals.
void keep_one_table(Row& row) {
  if (count_distinct_keywords(row) == row.size()) return;
  stable_sort_by_x(row);
  const double spacing = (row.back()->x - row.front()->x) /
                         static_cast<double>(std::max<std::size_t>(row.size() - 1, 1));
  const double max_gap = HEADER_CLUSTER_X_FACTOR * spacing;

  Row best;
  std::size_t best_distinct = 0;
  for (std::size_t begin = 0; begin < row.size();) {
    std::size_t end = begin + 1;
    // Negated so that a NaN gap does not split the cluster.
    while (end < row.size() && !(row[end]->x - row[end - 1]->x > max_gap)) ++end;
    Row cluster(row.begin() + static_cast<std::ptrdiff_t>(begin),
                row.begin() + static_cast<std::ptrdiff_t>(end));
    const std::size_t distinct = count_distinct_keywords(cluster);
    if (best.empty() || distinct > best_distinct ||
        (distinct == best_distinct && cluster.back()->x > best.back()->x)) {
      best = std::move(cluster);
      best_distinct = distinct;
    }
    begin = end;
  }
  row = std::move(best);
}

double mean_y(const Row& row) {
  double sum = 0.0;
  for (const Candidate* member : row) sum += member->y;
  return sum / static_cast<double>(row.size());
}

}  // namespace

HeaderDetection detect_bom_headers(std::span<const DxfText> texts,
                                   const KeywordDictionary& keywords) {
  // Drawings repeat their texts (blocks inserted many times), so each distinct
  // text is normalised once.
  std::unordered_map<std::string_view, std::optional<std::string>> keyword_of;
  std::vector<Candidate> candidates;
  for (const DxfText& text : texts) {
    auto [seen, is_new] = keyword_of.try_emplace(text.text);
    if (is_new) {
      std::string keyword = normalize_text(text.text);
      if (keywords.category_of(keyword)) seen->second = std::move(keyword);
    }
    if (seen->second)
      candidates.push_back({&text, *seen->second, text.effective_x(), text.effective_y()});
  }
  if (candidates.empty()) throw ValueError("部品表のヘッダーが見つかりません");

  Row row = fullest_row(candidates);
  drop_outliers(row);
  if (row.size() < 2) throw_too_few_columns(row.size());
  keep_one_table(row);
  if (row.size() < 2) throw_too_few_columns(row.size());

  HeaderDetection result;
  result.header_y = mean_y(row);
  stable_sort_by_x(row);
  constexpr double INF = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const Candidate& member = *row[i];
    result.columns.push_back({
        .name = *keywords.category_of(member.keyword),
        .x = member.x,
        .x_min = i == 0 ? -INF : (row[i - 1]->x + member.x) / 2,
        .x_max = i + 1 == row.size() ? INF : (member.x + row[i + 1]->x) / 2,
        .original_text = std::string(trim(member.text->text)),
    });
    result.header_texts.push_back(member.text);
  }
  return result;
}

}  // namespace ostrel
