/*
 * Runs _validate_qty_remark over a table of small rows and compares each resulting row, as one
 * string, with the expected text. A case's pairs become an ordered map, the function edits that
 * map in place, and dump() flattens it. Since the string holds every cell in order, a case also
 * fails when a cell is added, dropped or moved.
 */
#include "engine/bom_row.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

OrderedMap<std::string> make_cells(const Cells& entries) {
  OrderedMap<std::string> cells;
  // List order is part of the input: a remark listed before the quantity must still come first in
  // the result.
  for (const auto& [name, text] : entries) cells.set(name, text);
  return cells;
}

// "品番=1 数量=3 備考=SET", in map order; texts in brackets keep their spaces visible.
std::string dump(const OrderedMap<std::string>& cells) {
  std::string out;
  for (const auto& [name, text] : cells) {
    // The separator goes before each cell except the first, so an empty map gives an empty string.
    if (!out.empty()) out += ' ';
    out += name + "=[" + text + "]";
  }
  return out;
}

// `expected` must match dump() exactly, brackets included.
struct CleanUpCase {
  const char* name;
  Cells cells;
  const char* expected;
};

// Cases also pin the stage order: "3 SET" with remark "2" first becomes 3 and "2 SET", leaving no
// all-digit remark to swap.
const CleanUpCase CLEAN_UP_CASES[] = {
    // Stage 1: a quantity with trailing words.
    {"words go to a new remark at the end",
     {{"品番", "1"}, {"数量", "3 SET"}, {"名称", "ボルト"}},
     "品番=[1] 数量=[3] 名称=[ボルト] 備考=[SET]"},
    {"full-width digits and ideographic space", {{"数量", "１２　個"}}, "数量=[１２] 備考=[個]"},
    {"surrounding and inner white space", {{"数量", " 3 \t 本組 "}}, "数量=[3] 備考=[本組]"},
    {"words appended to an existing remark",
     {{"備考", "付属"}, {"数量", "3 SET"}},
     "備考=[付属 SET] 数量=[3]"},
    {"appended remark is then no longer all digits",
     {{"数量", "3 SET"}, {"備考", "2"}},
     "数量=[3] 備考=[2 SET]"},
    {"digit-valued characters are not \\d", {{"数量", "① 個"}}, "数量=[① 個]"},
    {"no white space after the digits", {{"数量", "3SET"}}, "数量=[3SET]"},
    {"words spanning a line feed do not match", {{"数量", "3 SET\nB"}}, "数量=[3 SET\nB]"},
    {"a line feed right after the digits is white space",
     {{"数量", "3\nSET"}},
     "数量=[3] 備考=[SET]"},
    // Stage 2: quantity and remark swapped.
    {"swap keeps both places and trims",
     {{"数量", " SS400 "}, {"名称", "軸"}, {"備考", " 2 "}},
     "数量=[2] 名称=[軸] 備考=[SS400]"},
    {"remark moves to a missing quantity",
     {{"品番", "1"}, {"備考", "4"}, {"名称", "座金"}},
     "品番=[1] 名称=[座金] 数量=[4]"},
    {"remark ① moves like a digit", {{"備考", "①"}}, "数量=[①]"},
    {"remark moves to a blank quantity", {{"数量", "　"}, {"備考", "２"}}, "数量=[２]"},
    {"both all digits stay", {{"数量", "2"}, {"備考", "5"}}, "数量=[2] 備考=[5]"},
    {"remark with words stays", {{"数量", "SS400"}, {"備考", "2個"}}, "数量=[SS400] 備考=[2個]"},
    {"quantity alone stays", {{"数量", "12"}}, "数量=[12]"},
};

TEST(ValidateQtyRemark, CaseTable) {
  for (const CleanUpCase& c : CLEAN_UP_CASES) {
    // All cases share one assertion, so the trace tells which one failed.
    SCOPED_TRACE(c.name);
    OrderedMap<std::string> cells = make_cells(c.cells);
    _validate_qty_remark(cells);
    EXPECT_EQ(dump(cells), c.expected);
  }
}

}  // namespace
}  // namespace ostrel
