/*
 * Turns each path into a sort key once, then orders the paths by comparing keys. A key holds the
 * lower-cased file name in one of two forms: a UTF-16 string when a system comparison function is
 * given, otherwise alternating text and digit runs for the portable comparison. The constructor
 * picks the form and operator< follows the left key's choice, so keys that meet in one sort must
 * be built with the same function.
 */
#include "app/natural_order.h"

#include <QChar>
#include <QDir>
#include <algorithm>
#include <numeric>

namespace ostrel {
namespace {

QString lower_file_name(const QString& path) {
  // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name; a path ending in a
  // separator gives an empty name.
  const QString normalised = QDir::fromNativeSeparators(path);
  return normalised.mid(normalised.lastIndexOf(QLatin1Char('/')) + 1).toLower();
}

std::vector<std::u32string> split_runs(const QString& name) {
  std::vector<std::u32string> runs(1);
  for (const char32_t c : name.toStdU32String()) {
    const bool digit = QChar::isDigit(c);
    // Text runs sit at even indexes, so an even count means the last run is digits. "a007b"
    // becomes "a", "7", "b", and "7" becomes "", "7", "".
    const bool in_digit_run = runs.size() % 2 == 0;
    if (digit != in_digit_run) runs.emplace_back();
    if (digit) {
      std::u32string& value = runs.back();
      const int digit_value = QChar::digitValue(c);
      // Leading zeros are dropped, so "000" leaves an empty run, which is shorter than any other
      // number and sorts as zero.
      if (!value.empty() || digit_value != 0) value.push_back(U'0' + digit_value);
    } else {
      runs.back().push_back(c);
    }
  }
  if (runs.size() % 2 == 0) runs.emplace_back();
  return runs;
}

// Two different text runs, the i-th of keys a and b. Where one is a prefix of
// the other, the shorter name goes on with a number, which compares as its
// first digit would ("d-4471" before "d01", as the explorer has it), or ends.
int compare_text_runs(const std::vector<std::u32string>& a, const std::vector<std::u32string>& b,
                      size_t i) {
  const std::u32string& x = a[i];
  const std::u32string& y = b[i];
  const auto [in_x, in_y] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
  const auto next = [i](const std::u32string& run, auto at, const auto& runs) -> char32_t {
    if (at != run.end()) return *at;
    return i + 1 < runs.size() ? U'0' : 0;
  };
  return next(x, in_x, a) < next(y, in_y, b) ? -1 : 1;
}

int compare_runs(const std::vector<std::u32string>& a, const std::vector<std::u32string>& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i] == b[i]) continue;
    if (i % 2 == 0) return compare_text_runs(a, b, i);
    // With no leading zeros, more digits mean a larger value: "9" sorts before "10" without
    // converting, so long numbers cannot overflow.
    if (a[i].size() != b[i].size()) return a[i].size() < b[i].size() ? -1 : 1;
    return a[i] < b[i] ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

NaturalSortKey::NaturalSortKey(const QString& path, LogicalCompare system_compare)
    : system_compare_(system_compare) {
  const QString name = lower_file_name(path);
  if (system_compare_) {
    name_ = name.toStdU16String();
  } else {
    runs_ = split_runs(name);
  }
}

bool NaturalSortKey::operator<(const NaturalSortKey& other) const {
  if (system_compare_) {
    return system_compare_(name_, other.name_) < 0;
  }
  return compare_runs(runs_, other.runs_) < 0;
}

NaturalSortKey _natural_sort_key(const QString& path, LogicalCompare system_compare) {
  return NaturalSortKey(path, system_compare);
}

QStringList natural_sorted(QStringList paths, LogicalCompare system_compare) {
  std::vector<NaturalSortKey> keys;
  keys.reserve(paths.size());
  for (const QString& path : paths) keys.push_back(_natural_sort_key(path, system_compare));
  std::vector<qsizetype> order(paths.size());
  std::iota(order.begin(), order.end(), 0);
  // Indexes are sorted instead of paths, so keys[i] and paths[i] keep belonging together
  // throughout.
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
  QStringList sorted;
  sorted.reserve(paths.size());
  for (const qsizetype i : order) sorted.append(paths[i]);
  return sorted;
}

}  // namespace ostrel
