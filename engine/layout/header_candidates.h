// Every plausible header of a parts list in a view: each line of headings,
// cut into the tables it holds, with and without a second heading line.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/dxf_text_reader.h"
#include "engine/layout/heading_words.h"
#include "engine/layout/layout_strategies.h"
#include "engine/layout/layout_view.h"

namespace ostrel {

// One heading of a header: one text, or several drawn one character each.
struct HeaderMember {
  std::vector<std::size_t> parts;  // item indices
  Heading heading;
  bool stacked = false;  // from a second heading line above or below

  // The key a table is told apart by: the category, or 記号.
  std::string key() const { return heading.item_symbol ? "記号" : heading.category; }
};

// A header member's box in the view.
struct MemberBox {
  double x, left, right, lo, hi, y, height;
};
MemberBox member_box(const View& view, const HeaderMember& member);

struct HeaderCandidate {
  std::vector<HeaderMember> members;  // the line's members left to right, then stacked ones
};

// A text of one wide character that is no digit: a part of a heading drawn
// one character per text.
bool is_single_wide_character(std::string_view text);

// The heading each text is, or null; one lookup per distinct text.
std::vector<const Heading*> find_headings(std::span<const DxfText> texts, HeadingWords& words);

// Whether some line of headings in the view turned by `rotation` could head a
// table (with `numbered`, also one whose item-number heading is unknown): a
// cheap test on the headings alone, before the view is built.
bool may_hold_header(std::span<const DxfText> texts, const std::vector<const Heading*>& headings,
                     int rotation, bool numbered);

// The header candidates of a view, fullest first; `headings` from
// find_headings. O(n log n) in the texts.
std::vector<HeaderCandidate> header_candidates(const View& view,
                                               const std::vector<const Heading*>& headings,
                                               HeadingWords& words,
                                               const LayoutStrategies& strategies);

}  // namespace ostrel
