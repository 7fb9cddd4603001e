/*
 * Checks the ordering of parts-list rows and two derived labels: a drawing number taken from a
 * path and a part number shortened against the one before it. Each rule is a table of inputs and
 * expected results that one test loops over, with SCOPED_TRACE naming the failing case. Row inputs
 * come from make_rows, and the sort table reads results back through dump, where the y values show
 * what happened to ties.
 */
#include "engine/row_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// One row per part number, top first, with y counting down so that a row can be
// told from another with the same part number. nullopt makes a row without a
// "品番" cell.
std::vector<BomRow> make_rows(const std::vector<std::optional<std::string>>& part_nos) {
  std::vector<BomRow> rows;
  double y = 100;
  for (const auto& part_no : part_nos) {
    BomRow row;
    row.y = y--;
    if (part_no) row.cells.set("品番", *part_no);
    rows.push_back(row);
  }
  return rows;
}

// "1B@97 1A@96 ..." ("-" for a row without a part number).
std::string dump(const std::vector<BomRow>& rows) {
  std::string out;
  for (const BomRow& row : rows) {
    if (!out.empty()) out += ' ';
    const std::string* part_no = row.cells.find("品番");
    out += (part_no ? *part_no : "-") + "@" + std::to_string(static_cast<int>(row.y));
  }
  return out;
}

// Text order would put the nines last although they are the smaller number, and both values exceed
// a 64-bit integer, so the comparison has to work on digits of any length.
const char* const DIGITS_25 = "1000000000000000000000000";
const char* const NINES_24 = "999999999999999999999999";

struct SortOrderCase {
  const char* name;
  std::vector<std::optional<std::string>> part_nos;
  bool ascending;
};

// For 1, 5, 2 only 1 and 2 are compared, giving true; for A, 3, X1, 2 the pair is 3 and 2, giving
// false. With nothing to compare the answer is true.
const SortOrderCase SORT_ORDER_CASES[] = {
    {"falling", {"3", "2", "1"}, false},
    {"only the first and the last count", {"1", "5", "2"}, true},
    {"rows without a leading number are skipped", {"A", "3", "X1", "2", std::nullopt}, false},
    {"fewer than two numbered rows", {"A", "5", "(3)"}, true},
    {"no rows", {}, true},
    {"one row", {"9"}, true},
    {"equal values rise", {"007", "7"}, true},
    {"full-width digits", {"１２", "3"}, false},
    {"long numbers compare by value", {DIGITS_25, NINES_24}, false},
};

TEST(DetectSortOrder, CaseTable) {
  for (const SortOrderCase& c : SORT_ORDER_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detect_sort_order(make_rows(c.part_nos)), c.ascending);
  }
}

struct SortCase {
  const char* name;
  std::vector<std::optional<std::string>> part_nos;
  bool ascending;
  std::string expected;
};

// In the descending case 1A@100 stays ahead of 1B@98; sorting upwards and then reversing the list
// would swap them.
const SortCase SORT_CASES[] = {
    {"numeric order, ties in table order, unnumbered last",
     {"10", "2", "A", "1B", "1A"},
     true,
     "1B@97 1A@96 2@99 10@100 A@98"},
    {"descending is the reversed comparison, still stable",
     {"1A", "2", "1B", "A"},
     false,
     "A@97 2@99 1A@100 1B@98"},
    {"unnumbered rows share the key 999999",
     {"1000000", "A", "999999", std::nullopt, "999998"},
     true,
     "999998@96 A@99 999999@98 -@97 1000000@100"},
    {"long numbers and leading zeros by value",
     {DIGITS_25, "99", "0000000000000000000000000000003", "0"},
     true,
     "0@97 0000000000000000000000000000003@98 99@99 1000000000000000000000000@100"},
    {"decimal digits of any script by value; ² is no decimal digit",
     {"٣", "１２", "²", "2-1", "(1)"},
     true,
     "2-1@97 ٣@100 １２@99 ²@98 (1)@96"},
};

TEST(SortRows, CaseTable) {
  for (const SortCase& c : SORT_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dump(sort_rows(make_rows(c.part_nos), c.ascending)), c.expected);
  }
}

TEST(SortRows, LeavesTheInputAlone) {
  const std::vector<BomRow> rows = make_rows({"2", "1"});
  const std::vector<BomRow> copy = rows;
  sort_rows(rows);
  EXPECT_EQ(rows, copy);
}

struct DrawingNumberCase {
  const char* path;
  const char* expected;
};

// The first TS- followed by a digit wins, in either letter case, with its digits and at most one
// ASCII letter: xts-0123ab_rev gives ts-0123a. Without such a match the whole stem is the result,
// and leading dots start no extension.
const DrawingNumberCase DRAWING_NUMBER_CASES[] = {
    {"K-45_assembly.dxf", "K-45_assembly"},
    {"xts-0123ab_rev.dxf", "ts-0123a"},
    {"TS-.dxf", "TS-"},
    {"C:\\図面\\TS-12B.DXF", "TS-12B"},
    {"C:TS-7.dxf", "TS-7"},
    {"/data/TS-1/plate.dxf", "plate"},
    {"//server/share\\a.b.dxf", "a.b"},
    {"TS-A1_Ts-5c.dxf", "Ts-5c"},
    {"ts-12-ts-3.dxf", "ts-12"},
    {"TS-１２３Ｘ.dxf", "TS-１２３"},
    {"x.TS-3.dxf", "TS-3"},
    {".dxf", ".dxf"},
    {"..dxf", "..dxf"},
    {"plate.", "plate"},
    {"plate", "plate"},
    {"drawings/", ""},
    {"", ""},
};

TEST(ExtractDrawingNumber, CaseTable) {
  for (const DrawingNumberCase& c : DRAWING_NUMBER_CASES) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(extract_drawing_number(c.path), c.expected);
  }
}

struct AbbreviateCase {
  const char* part_no;
  std::optional<std::string_view> prev;
  const char* expected;
};

// Shortening needs equal text before the last hyphen: K-45-2 after K-45-1 leaves -2, but K-45-3-1
// after K-45-2 compares K-45-3 with K-45 and stays whole.
const AbbreviateCase ABBREVIATE_CASES[] = {
    {"K-45-1", std::nullopt, "K-45-1"},
    {"K-45-2", "K-45-1", "-2"},
    {"K-45-3-1", "K-45-2", "K-45-3-1"},
    {"K-45-3-2", "K-45-3-1", "-2"},
    {"K-45-2", "1", "K-45-2"},
    {"2", "1", "2"},
    {"K-45-", "K-45-1", "-"},
    {"A－2", "A－1", "A－2"},  // only the ASCII hyphen-minus splits
};

TEST(AbbreviatePartNo, CaseTable) {
  for (const AbbreviateCase& c : ABBREVIATE_CASES) {
    SCOPED_TRACE(c.part_no);
    EXPECT_EQ(abbreviate_part_no(c.part_no, c.prev), c.expected);
  }
}

}  // namespace
}  // namespace ostrel
