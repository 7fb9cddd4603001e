// Ties the strategies together: proposes header candidates in each view of
// the drawing (as drawn, read upwards, turned by 90 and 270 degrees), reads
// each, and keeps the readings that look most like parts lists; several
// lists on one sheet are several kept readings that share no text.
#include "engine/layout/layout_reading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>

#include "engine/layout/header_candidates.h"
#include "engine/layout/heading_words.h"
#include "engine/layout/layout_table.h"
#include "engine/layout/layout_tuning.h"
#include "engine/layout/layout_view.h"
#include "engine/layout/numbered_headers.h"
#include "engine/layout/table_columns.h"
#include "engine/layout/table_extent.h"
#include "engine/layout/table_rows.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

// One candidate header read as a table in one view, with all that is needed to rank and describe
// it. `view` points into the views read_sheet collects, held by unique_ptr so that they stay put
// while that vector grows; they must outlive the reading.
struct Reading {
  const View* view;
  LayoutTable table;
  TableExtent extent;
  TableColumns columns;
  TableRows rows;
  double score = 0;
  std::size_t categories = 0;
  std::vector<const DxfText*> used_texts;  // ascending, across every view and sheet
};

// Ranks readings against each other. Five numbered rows, four of them in sequence and none
// unnumbered, give 9 plus the weighted cell count; unnumbered rows pull the score down.
double score_of(const TableRows& rows) {
  std::size_t cells = 0;
  for (const BomRow& row : rows.rows) cells += row.cells.size();
  return rows.numbered + rows.in_sequence - UNNUMBERED_ROW_WEIGHT * rows.unnumbered +
         CELL_WEIGHT * static_cast<double>(cells);
}

// The steps build on each other: the columns need the extent, and the rows need both. `candidate`
// holds item indices, so it must come from `view` or from a view with the same item order.
Reading read_candidate(const View& view, const HeaderCandidate& candidate, HeadingWords& words,
                       const LayoutStrategies& strategies) {
  Reading reading{&view, make_layout_table(view, candidate), {}, {}, {}, 0, 0, {}};
  reading.extent = find_extent(reading.table, strategies);
  reading.columns = find_columns(reading.table, reading.extent, strategies);
  reading.rows = read_table_rows(reading.table, reading.extent, reading.columns, words, strategies);
  reading.score = score_of(reading.rows);
  std::set<std::string> categories(reading.rows.categories.begin(), reading.rows.categories.end());
  // Columns of no category do not count: 品番, 名称 and an empty one make two categories.
  categories.erase("");
  reading.categories = categories.size();
  for (const std::size_t i : reading.rows.used_items)
    reading.used_texts.push_back(view.items[i].text);
  // std::less<> gives a total order even for pointers into different arrays, as texts of different
  // sheets are. shares_text relies on this same order.
  std::sort(reading.used_texts.begin(), reading.used_texts.end(), std::less<>());
  return reading;
}

// Whether every heading of the reading's header is an MTEXT or ATTRIB.
bool header_drawn_as_blocks_of_text(const Reading& reading) {
  for (const HeaderMember& member : reading.table.members)
    for (const std::size_t i : member.parts)
      if (reading.view->items[i].text->kind == TextKind::text) return false;
  return true;
}

// A header drawn only in MTEXT or ATTRIB counts when part numbers in
// sequence stand beside it: title blocks draw their labels so.
bool passes_guard(const Reading& reading, const LayoutStrategies& strategies) {
  // One plain TEXT among the headings is enough to pass without looking at the rows.
  if (!strategies.on(Strategy::guard) || !header_drawn_as_blocks_of_text(reading)) return true;
  return reading.rows.numbered >= DRAWN_HEADER_MIN_NUMBERED && reading.rows.in_sequence >= 1;
}

// Walks both lists once, stepping past the smaller pointer, so both must be ascending under
// std::less<>. With {1, 4, 7} and {2, 4} it passes 1, then 2, and meets at 4.
bool shares_text(const std::vector<const DxfText*>& a, const std::vector<const DxfText*>& b) {
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return true;
    std::less<>()(a[i], b[j]) ? ++i : ++j;
  }
  return false;
}

// Turns a reading into the result's description of a list, taking positions from view to drawing
// coordinates where the result wants them.
LayoutList describe(const Reading& reading) {
  const View& view = *reading.view;
  const LayoutTable& table = reading.table;
  const ViewTransform& transform = view.transform;
  LayoutList list;
  list.view = transform;
  double y_sum = 0;
  for (const HeaderMember& member : table.members) {
    // A heading drawn one character per text is joined again here: parts 品 and 番 give 品番.
    std::string drawn;
    for (const std::size_t i : member.parts) {
      list.header_texts.push_back(view.items[i].text);
      drawn += view.items[i].text->text;
      y_sum += view.items[i].drawing_y;
    }
    if (member.heading.extra) list.extra_headings.push_back(drawn);
    if (member.heading.by_numbers) list.numbered_heading = drawn;
    list.headings.push_back(std::move(drawn));
  }
  // The mean over heading texts, not over members: a heading in two parts weighs twice. Texts at
  // 100, 100 and 103 give 101.
  if (!list.header_texts.empty())
    list.header_y = y_sum / static_cast<double>(list.header_texts.size());

  // Without a border found on a side, the header's own outer edge stands in for it.
  const double left = reading.extent.left.value_or(table.first_left);
  const double right = reading.extent.right.value_or(table.last_right);
  const auto a = transform.to_drawing(left, table.band_hi);
  const auto b = transform.to_drawing(right, reading.rows.data_end);
  // Turning or mirroring can swap which corner is lower or further left, so the bounds are ordered
  // afresh: corners (50, 20) and (10, 80) give 10, 20, 50, 80.
  list.bounds = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const auto& columns = reading.columns.columns;
  // `categories` runs parallel to `columns`. Columns with an empty category are left out of the
  // description.
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (reading.rows.categories[c].empty()) continue;
    // Only x is taken to drawing coordinates; left and right are passed on as the view has them.
    const double x = transform.to_drawing(columns[c].x, table.band_hi).x;
    list.columns.push_back({reading.rows.categories[c], x, columns[c].left, columns[c].right, {}});
  }
  // A mirrored view's far end has the opposite sign, so it is turned back.
  if (reading.extent.far_end)
    list.far_end = *reading.extent.far_end * (transform.mirrored ? -1 : 1);
  list.left_border = reading.extent.left;
  list.right_border = reading.extent.right;
  list.ruled_columns = reading.columns.ruled;
  list.ruled_rows = reading.rows.grid;
  list.row_count = reading.rows.rows.size();
  return list;
}

// The readings of one sheet's header candidates, added to `pool`; the
// fullest blank form so far in `blank_form`. Views are kept in `views`.
void read_sheet(const LayoutSheet& sheet, HeadingWords& words, const LayoutStrategies& strategies,
                std::vector<std::unique_ptr<View>>& views, std::vector<Reading>& pool,
                std::optional<Reading>& blank_form) {
  const std::span<const DxfText> texts = sheet.texts;
  const std::vector<const Heading*> headings = find_headings(texts, words);
  const bool numbered = strategies.on(Strategy::numbered);
  std::vector<int> rotations{0};
  if (strategies.on(Strategy::rotation)) rotations.insert(rotations.end(), {90, 270});
  for (const int rotation : rotations) {
    // Lists turned in the drawing are rare: a turned view is built only
    // when its headings could make a header line.
    if (rotation != 0 && !may_hold_header(texts, headings, rotation, numbered)) continue;
    // Headings and numbers first; then the texts and rules where their
    // tables may stand.
    const auto heading_part = [&](std::size_t i) {
      // Single wide characters are kept because a heading may be drawn as several of them, none a
      // heading by itself.
      return headings[i] != nullptr || is_single_wide_character(texts[i].text);
    };
    // The probe also takes texts that may number a row, so that numbered_column_windows can find
    // columns whose heading is unknown.
    const auto probe_part = [&](std::size_t i) {
      return heading_part(i) || (numbered && may_number_a_row(texts[i].text));
    };
    const View probe = make_view(texts, {rotation, false}, probe_part, {});
    // The windows are ranges of x around each possible table, widened by a share of its span and a
    // multiple of its `h`. They limit what the full view has to hold.
    XWindows windows;
    for (const HeaderCandidate& candidate : header_candidates(probe, headings, words, strategies)) {
      const LayoutTable table = make_layout_table(probe, candidate);
      const double reach = WINDOW_REACH_RATIO * table.span + WINDOW_REACH_FACTOR * table.h;
      windows.emplace_back(table.left - reach, table.right + reach);
    }
    if (numbered) {
      const XWindows more = numbered_column_windows(probe, words);
      windows.insert(windows.end(), more.begin(), more.end());
    }
    // Nothing in this rotation could be a table, so the full view is not built.
    if (windows.empty()) continue;
    windows = merge_windows(std::move(windows));
    auto upright =
        std::make_unique<View>(make_view(texts, {rotation, false}, heading_part, windows));
    add_rules(*upright, sheet.segments, windows);
    // Candidates are sought again because their parts are item indices: those of the probe do not
    // fit the fuller view.
    const std::vector<HeaderCandidate> candidates =
        header_candidates(*upright, headings, words, strategies);
    if (candidates.empty()) continue;
    views.push_back(std::move(upright));
    const View* mirrored = nullptr;
    if (strategies.on(Strategy::orientation)) {
      views.push_back(std::make_unique<View>(mirrored_view(*views.back())));
      mirrored = views.back().get();
    }
    // The mirrored view, if made, is last and the upright one just before it: with five views that
    // is index 3, otherwise index 4.
    const View* upright_view = views[views.size() - (mirrored ? 2 : 1)].get();
    for (const HeaderCandidate& candidate : candidates) {
      // The same candidate is read both ways, which works only while mirrored_view keeps the items
      // in the upright view's order.
      for (const View* view : {upright_view, mirrored}) {
        if (!view) continue;
        Reading reading = read_candidate(*view, candidate, words, strategies);
        if (!passes_guard(reading, strategies)) continue;
        // A reading without a numbered row never enters the pool. It can only become the blank
        // form, and must beat the present one outright, so on a tie the earlier stays.
        if (reading.rows.numbered < 1) {
          const bool form = reading.rows.blank_numbered >= BLANK_FORM_MIN_ROWS;
          if (form &&
              (!blank_form || reading.rows.blank_numbered > blank_form->rows.blank_numbered))
            blank_form = std::move(reading);
          continue;
        }
        // Turned views have to show enough categories even to compete for best; upright readings
        // face that test only as further lists.
        if (rotation != 0 && reading.categories < OTHER_LIST_MIN_CATEGORIES) continue;
        pool.push_back(std::move(reading));
      }
    }
  }
}

}  // namespace

DrawingParts layout_drawing_parts(const LayoutStrategies& strategies) {
  DrawingParts parts;
  parts.mtext = strategies.on(Strategy::mtext);
  parts.attributes = strategies.on(Strategy::attributes);
  parts.nested_blocks = strategies.on(Strategy::nested);
  parts.old_polylines = strategies.on(Strategy::polylines);
  parts.table_objects = strategies.on(Strategy::table_objects);
  parts.other_layouts = strategies.on(Strategy::layouts);
  return parts;
}

// The main texts come first, which decides ties in score later. The sheets view the drawing's data
// without owning it, so the drawing must outlive them; segments that were not read become an empty
// view.
std::vector<LayoutSheet> layout_sheets(const DrawingContent& drawing) {
  const SegmentView segments = drawing.segments_if_read().value_or(SegmentView());
  std::vector<LayoutSheet> sheets{{drawing.texts, segments}};
  for (const DrawingSheet& sheet : drawing.other_layouts)
    sheets.push_back({sheet.texts, sheet.segments});
  return sheets;
}

std::optional<LayoutResult> read_layout(std::span<const DxfText> texts, SegmentView segments,
                                        const OrderedMap<std::string>& dictionary,
                                        const LayoutStrategies& strategies) {
  const LayoutSheet sheet{texts, segments};
  return read_layout(std::span<const LayoutSheet>(&sheet, 1), dictionary, strategies);
}

// Pools the readings of all sheets, keeps the best and then others that stand apart from it. Gives
// nothing when no reading holds a row and no blank form was found.
std::optional<LayoutResult> read_layout(std::span<const LayoutSheet> sheets,
                                        const OrderedMap<std::string>& dictionary,
                                        const LayoutStrategies& strategies) {
  try {
    // Shared by all sheets, so each distinct text is looked up once. It must outlive the heading
    // pointers find gives out, which stay valid as the cache grows.
    HeadingWords words(dictionary, strategies);
    // Declared before the readings that point into them, so destroyed after them.
    std::vector<std::unique_ptr<View>> views;
    std::vector<Reading> pool;
    std::optional<Reading> blank_form;
    for (const LayoutSheet& sheet : sheets)
      read_sheet(sheet, words, strategies, views, pool, blank_form);
    // A blank form counts only if no sheet gave a numbered reading.
    if (pool.empty() && blank_form) {
      // A list drawn but not filled in: its header is read, it has no parts.
      LayoutResult result;
      result.lists.push_back(describe(*blank_form));
      result.blank_form = true;
      return result;
    }
    if (pool.empty()) return std::nullopt;

    // Stable, so equal scores keep the order of finding: earlier sheets first, then the unturned
    // view, then fuller headers, then upright before mirrored.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Reading& a, const Reading& b) { return a.score > b.score; });
    // The best reading is kept without the thresholds below. `kept` points into the pool, which
    // must not change from here on.
    std::vector<const Reading*> kept{&pool.front()};
    for (const Reading& reading : pool) {
      if (&reading == &pool.front()) continue;
      if (reading.rows.numbered < OTHER_LIST_MIN_NUMBERED ||
          reading.categories < OTHER_LIST_MIN_CATEGORIES || reading.rows.in_sequence < 1)
        continue;
      // Tested against kept readings only. If the second shares texts with the first it is
      // dropped, and a third that overlaps just the second can still be kept. This also removes
      // other readings of the same table.
      const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Reading* other) {
        return shares_text(reading.used_texts, other->used_texts);
      });
      if (!overlaps) kept.push_back(&reading);
    }

    LayoutResult result;
    for (const Reading* reading : kept) {
      result.lists.push_back(describe(*reading));
      // Rows follow list by list, best score first; they are not sorted across lists here.
      result.rows.insert(result.rows.end(), reading->rows.rows.begin(), reading->rows.rows.end());
    }
    if (result.rows.empty()) return std::nullopt;
    return result;
  } catch (const std::bad_alloc&) {
    // A drawing too large to analyse in memory is read the default way. Any
    // other exception is a fault of the reading and goes on to the caller.
    return std::nullopt;
  }
}

}  // namespace ostrel
