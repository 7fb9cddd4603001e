// File paths in the order the file explorer shows them: by file name, with
// numbers inside names compared by value.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/logical_compare.h"

namespace ostrel {

// The sort key of one path: its lower-cased file name. Keys compare through
// the system's logical order where there is one; otherwise the name is cut
// into runs of non-digits and Unicode decimal digits (always starting and
// ending with a possibly empty non-digit run), non-digit runs compare by code
// point, a number where the other name has a character as its first digit,
// digit runs by value, and a key that is a prefix of the other sorts first.
class NaturalSortKey {
 public:
  NaturalSortKey(const QString& path, LogicalCompare system_compare);

  bool operator<(const NaturalSortKey& other) const;

 private:
  std::u16string name_;
  LogicalCompare system_compare_;
  // Even entries: non-digit runs. Odd entries: digit values as decimal digits
  // without leading zeros, so values compare by length, then by digits.
  std::vector<std::u32string> runs_;
};

NaturalSortKey _natural_sort_key(const QString& path,
                                 LogicalCompare system_compare = system_logical_compare());

// The paths sorted stably by their keys: equal keys (one name in two
// folders, or "file007" and "file7" in the portable order) keep their order.
QStringList natural_sorted(QStringList paths,
                           LogicalCompare system_compare = system_logical_compare());

}  // namespace ostrel
