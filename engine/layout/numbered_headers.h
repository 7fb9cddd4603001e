// Serves lists whose item-number heading the dictionary does not know (符号,
// POS., 項番, a reading in kana): the table is found from its geometry first,
// a column numbered 1, 2, 3 … in sequence at one alignment, and the line of
// texts just before its first number is the header. The heading over the
// numbers means 品番 by that evidence; such a header needs more headings the
// dictionary knows than others do, so that a revision table does not pass.
#pragma once

#include <vector>

#include "engine/layout/header_candidates.h"
#include "engine/layout/heading_words.h"
#include "engine/layout/layout_view.h"

namespace ostrel {

// The headers over the view's numbered columns, each left to right; only
// those whose item-number heading is a text the dictionary does not know.
// O(n log n) in the texts.
std::vector<std::vector<HeaderMember>> numbered_headers(const View& view, HeadingWords& words);

// Whether a text may be one number of a numbered column.
bool may_number_a_row(std::string_view text);

// Where the tables of the view's numbered columns may stand, for a view
// holding the numbers and headings but not yet the other texts: those with
// enough known headings within reach before their first number.
XWindows numbered_column_windows(const View& view, HeadingWords& words);

}  // namespace ostrel
