// Serves every class: the header of a list is not chosen here but proposed.
// A line of headings holds one table, several side by side (tables), or a
// table beside far title-block labels (isolate); headings may span two lines
// (stacked) or be drawn one character per text (chars).
#include "engine/layout/header_candidates.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/layout/layout_tuning.h"
#include "engine/layout/numbered_headers.h"
#include "engine/unicode_text.h"

namespace ostrel {
namespace {

using namespace layout_tuning;

using Line = std::vector<HeaderMember>;

// Whether two texts of a line stand in one cell of a ruled header: a column
// rule on each side of the pair, within the pair's gap, and none between.
// Forms spread a heading's characters over its whole cell (品　　　名).
bool in_one_ruled_cell(const View& view, const TextItem& first, const TextItem& second) {
  const double gap = second.left - first.right;
  const auto rules_in = [&](double from, double to) {
    return !rule_runs(view, Axis::vertical, from, to, first.lo, first.hi,
                      RULE_SLANT_FACTOR * first.height, RULE_JOIN_FACTOR * first.height)
                .empty();
  };
  return !rules_in(first.right, second.left) && rules_in(first.left - gap, first.left) &&
         rules_in(second.right, second.right + gap);
}

// Headings drawn one wide character per text on one baseline (品　名); far
// apart only inside one ruled cell.
void add_character_headings(const View& view, HeadingWords& words, std::vector<HeaderMember>& out,
                            const std::vector<bool>& is_heading) {
  std::vector<std::size_t> shorts;
  for (const std::size_t i : view.by_y) {
    if (!is_heading[i] && is_single_wide_character(view.items[i].text->text)) shorts.push_back(i);
  }
  for (std::size_t begin = 0; begin < shorts.size();) {
    const TextItem& first = view.items[shorts[begin]];
    std::size_t end = begin + 1;
    while (end < shorts.size() &&
           std::abs(view.items[shorts[end]].y - first.y) < LINE_TOLERANCE * first.height)
      ++end;
    std::vector<std::size_t> line(shorts.begin() + static_cast<std::ptrdiff_t>(begin),
                                  shorts.begin() + static_cast<std::ptrdiff_t>(end));
    std::stable_sort(line.begin(), line.end(), [&](std::size_t a, std::size_t b) {
      return view.items[a].x < view.items[b].x;
    });
    for (std::size_t i = 0; i < line.size(); ++i) {
      std::string joined(view.items[line[i]].text->text);
      for (std::size_t j = i + 1; j < line.size() && j - i < MAX_CHAR_PARTS; ++j) {
        const TextItem& previous = view.items[line[j - 1]];
        const TextItem& next = view.items[line[j]];
        if (std::abs(next.height - previous.height) > CHAR_SAME_HEIGHT_SHARE * previous.height)
          break;
        if (next.left - previous.right > CHAR_GAP_FACTOR * previous.height &&
            !in_one_ruled_cell(view, previous, next))
          break;
        joined += next.text->text;
        if (const Heading* heading = words.find(joined)) {
          out.push_back(
              {std::vector<std::size_t>(line.begin() + static_cast<std::ptrdiff_t>(i),
                                        line.begin() + static_cast<std::ptrdiff_t>(j + 1)),
               *heading});
          break;
        }
      }
    }
    begin = end;
  }
}

// Whether a horizontal rule near the line spans the gap between two headings.
bool bridged(const View& view, double y, double h, double from, double to) {
  const auto runs =
      rule_runs(view, Axis::horizontal, y - ISOLATE_BRIDGE_REACH * h, y + ISOLATE_BRIDGE_REACH * h,
                from, to, RULE_SLANT_FACTOR * h, RULE_JOIN_FACTOR * h);
  return std::any_of(runs.begin(), runs.end(),
                     [&](const RuleRun& run) { return run.lo <= from && run.hi >= to; });
}

// An item-number heading and another category; a header whose item number
// is known only by the numbers under it needs more words the dictionary knows.
bool qualifies(const Line& members) {
  std::set<std::string> keys;
  bool has_item = false, by_numbers = false;
  for (const HeaderMember& member : members) {
    if (member.key().empty()) continue;
    keys.insert(member.key());
    has_item = has_item || member.key() == "品番" || member.key() == "記号";
    by_numbers = by_numbers || member.heading.by_numbers;
  }
  return has_item && keys.size() >= (by_numbers ? 1 + NUMBERED_MIN_KNOWN_HEADINGS : 2);
}

// Cuts a line (left to right) at gaps far wider than its usual spacing.
std::vector<Line> isolate(const View& view, const Line& line) {
  std::vector<double> gaps;
  std::vector<MemberBox> boxes;
  double y = 0, h = 0;
  for (const HeaderMember& member : line) {
    boxes.push_back(member_box(view, member));
    y += boxes.back().y / static_cast<double>(line.size());
    h += boxes.back().height / static_cast<double>(line.size());
  }
  for (std::size_t i = 1; i < boxes.size(); ++i) gaps.push_back(boxes[i].x - boxes[i - 1].x);
  if (gaps.empty()) return {line};
  std::vector<double> sorted = gaps;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                   sorted.end());
  const double median = sorted[sorted.size() / 2];
  std::vector<Line> parts(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      const double gap = gaps[i - 1];
      if (gap > ISOLATE_MEDIAN_GAPS * median && gap > ISOLATE_GAP_FACTOR * h &&
          !bridged(view, y, h, boxes[i - 1].right, boxes[i].left))
        parts.emplace_back();
    }
    parts.back().push_back(line[i]);
  }
  return parts;
}

std::set<std::string> keys_of(Line::const_iterator first, Line::const_iterator last) {
  std::set<std::string> keys;
  for (; first != last; ++first)
    if (!first->key().empty()) keys.insert(first->key());
  return keys;
}

// Starts a new table where the heading that opened the current one repeats
// and what follows repeats at least one more of its headings (made and
// purchased parts side by side; an item number beside a part number is one
// table).
std::vector<Line> split_tables(const Line& line) {
  std::vector<Line> tables(1);
  for (auto it = line.begin(); it != line.end(); ++it) {
    Line& current = tables.back();
    if (current.size() >= 2 && it->key() == current.front().key()) {
      const auto mine = keys_of(current.begin(), current.end());
      std::size_t shared = 0;
      for (const std::string& key : keys_of(it, line.end())) shared += mine.count(key);
      if (shared >= 2) tables.emplace_back();
    }
    tables.back().push_back(*it);
  }
  return tables;
}

// Every heading of the view, highest first: single texts, then (chars)
// headings drawn one character per text.
std::vector<HeaderMember> heading_hits(const View& view,
                                       const std::vector<const Heading*>& headings,
                                       HeadingWords& words, const LayoutStrategies& strategies) {
  std::vector<HeaderMember> hits;
  std::vector<bool> is_heading(view.items.size());
  for (const std::size_t i : view.by_y) {
    if (const Heading* heading = headings[view.items[i].index]) {
      hits.push_back({{i}, *heading});
      is_heading[i] = true;
    }
  }
  if (strategies.on(Strategy::chars)) add_character_headings(view, words, hits, is_heading);
  return hits;
}

// A line of headings: its hits left to right, its mean Y and height, and
// whether it is drawn only in MTEXT or ATTRIB.
struct PlacedLine {
  std::vector<std::size_t> hits;
  double y, h;
  bool drawn_as_blocks_of_text;
};

// The lines of headings, highest first.
std::vector<PlacedLine> heading_lines(const View& view, const std::vector<HeaderMember>& hits) {
  std::vector<MemberBox> boxes;
  for (const HeaderMember& hit : hits) boxes.push_back(member_box(view, hit));
  std::vector<std::size_t> order(hits.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return boxes[a].y > boxes[b].y; });
  std::vector<PlacedLine> lines;
  for (std::size_t begin = 0; begin < order.size();) {
    const MemberBox& first = boxes[order[begin]];
    std::size_t end = begin + 1;
    // Negated: a NaN distance ends the line too.
    while (end < order.size() &&
           first.y - boxes[order[end]].y <
               LINE_TOLERANCE * std::max(first.height, boxes[order[end]].height))
      ++end;
    PlacedLine line{{order.begin() + static_cast<std::ptrdiff_t>(begin),
                     order.begin() + static_cast<std::ptrdiff_t>(end)},
                    0,
                    0,
                    true};
    std::stable_sort(line.hits.begin(), line.hits.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].x < boxes[b].x; });
    for (const std::size_t hit : line.hits) {
      line.y += boxes[hit].y;
      line.h += boxes[hit].height;
      for (const std::size_t i : hits[hit].parts)
        line.drawn_as_blocks_of_text =
            line.drawn_as_blocks_of_text && view.items[i].text->kind != TextKind::text;
    }
    line.y /= static_cast<double>(line.hits.size());
    line.h /= static_cast<double>(line.hits.size());
    lines.push_back(std::move(line));
    begin = end;
  }
  return lines;
}

// Line `l` with the headings of the lines just above and below it (stacked
// headings), left to right. A line drawn only in MTEXT or ATTRIB (a title
// block's labels) does not join one drawn in TEXT, nor the other way round:
// the guard would not see the labels inside the list's header. The lines
// are ordered by Y, so only the neighbours within reach are looked at.
Line with_lines_beside(const View& view, const std::vector<HeaderMember>& hits,
                       const std::vector<PlacedLine>& lines, std::size_t l,
                       const LayoutStrategies& strategies) {
  const PlacedLine& placed = lines[l];
  Line stacked;
  for (const std::size_t hit : placed.hits) stacked.push_back(hits[hit]);
  const auto join = [&](std::size_t other) {
    if (std::abs(lines[other].y - placed.y) > STACK_REACH * placed.h) return false;
    if (strategies.on(Strategy::guard) &&
        lines[other].drawn_as_blocks_of_text != placed.drawn_as_blocks_of_text)
      return true;
    for (const std::size_t hit : lines[other].hits) {
      stacked.push_back(hits[hit]);
      stacked.back().stacked = true;
    }
    return true;
  };
  for (std::size_t other = l; other-- > 0 && join(other);) {
  }
  for (std::size_t other = l + 1; other < lines.size() && join(other); ++other) {
  }
  std::stable_sort(stacked.begin(), stacked.end(),
                   [&](const HeaderMember& a, const HeaderMember& b) {
                     return member_box(view, a).x < member_box(view, b).x;
                   });
  return stacked;
}

// The candidates proposed, each once, cut into the tables their line holds.
class CandidateSet {
 public:
  CandidateSet(const View& view, const LayoutStrategies& strategies)
      : view_(view), strategies_(strategies) {}

  void propose(const Line& members) {
    const std::vector<Line> clusters =
        strategies_.on(Strategy::isolate) ? isolate(view_, members) : std::vector<Line>{members};
    for (const Line& cluster : clusters) {
      for (const Line& table :
           strategies_.on(Strategy::tables) ? split_tables(cluster) : std::vector<Line>{cluster}) {
        if (!qualifies(table)) continue;
        std::vector<std::size_t> identity;
        for (const HeaderMember& member : table) identity.push_back(member.parts.front());
        std::sort(identity.begin(), identity.end());
        if (seen_.insert(identity).second) candidates_.push_back({table});
      }
    }
  }

  // The fullest candidates, at most MAX_CANDIDATES.
  std::vector<HeaderCandidate> fullest() {
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const HeaderCandidate& a, const HeaderCandidate& b) {
                       return a.members.size() > b.members.size();
                     });
    if (candidates_.size() > MAX_CANDIDATES) candidates_.resize(MAX_CANDIDATES);
    return std::move(candidates_);
  }

 private:
  const View& view_;
  const LayoutStrategies& strategies_;
  std::vector<HeaderCandidate> candidates_;
  std::set<std::vector<std::size_t>> seen_;
};

}  // namespace

MemberBox member_box(const View& view, const HeaderMember& member) {
  MemberBox box{0, 0, 0, 0, 0, 0, 0};
  bool first = true;
  double height_sum = 0;
  for (const std::size_t i : member.parts) {
    const TextItem& item = view.items[i];
    if (first) {
      box = {0, item.left, item.right, item.lo, item.hi, 0, 0};
      first = false;
    }
    box.left = std::min(box.left, item.left);
    box.right = std::max(box.right, item.right);
    box.lo = std::min(box.lo, item.lo);
    box.hi = std::max(box.hi, item.hi);
    height_sum += item.height;
  }
  box.x = (box.left + box.right) / 2;
  box.y = (box.lo + box.hi) / 2;
  box.height = member.parts.empty() ? 0 : height_sum / static_cast<double>(member.parts.size());
  return box;
}

bool is_single_wide_character(std::string_view text) {
  // One character takes at most four bytes.
  if (text.empty() || text.size() > 4 || static_cast<unsigned char>(text[0]) < 0x80) return false;
  std::size_t pos = 0;
  const char32_t c = next_code_point(text, pos);
  return pos == text.size() && c >= 0x3000 && !is_digit_char(c);
}

std::vector<const Heading*> find_headings(std::span<const DxfText> texts, HeadingWords& words) {
  std::vector<const Heading*> headings;
  headings.reserve(texts.size());
  for (const DxfText& text : texts) headings.push_back(words.find(text.text));
  return headings;
}

bool may_hold_header(std::span<const DxfText> texts, const std::vector<const Heading*>& headings,
                     int rotation, bool numbered) {
  struct Hit {
    double y, height;
    const Heading* heading;
  };
  const ViewTransform transform{rotation, false};
  std::vector<Hit> hits;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!headings[i]) continue;
    const auto at = transform.to_view(texts[i].effective_x(), texts[i].effective_y());
    hits.push_back({at.y, texts[i].height, headings[i]});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.y > b.y; });
  for (std::size_t begin = 0; begin < hits.size();) {
    std::size_t end = begin + 1;
    std::set<std::string> keys;
    bool has_item = false;
    for (std::size_t i = begin; i < hits.size(); end = ++i) {
      // Negated: a NaN distance ends the line too.
      if (i > begin && !(hits[begin].y - hits[i].y <
                         LINE_TOLERANCE * std::max(hits[begin].height, hits[i].height)))
        break;
      const Heading& heading = *hits[i].heading;
      const std::string key = heading.item_symbol ? "記号" : heading.category;
      if (key.empty()) continue;
      keys.insert(key);
      has_item = has_item || key == "品番" || key == "記号";
    }
    if (has_item && keys.size() >= 2) return true;
    const std::size_t others =
        keys.size() - (keys.contains("品番") ? 1 : 0) - (keys.contains("記号") ? 1 : 0);
    if (numbered && others >= NUMBERED_MIN_KNOWN_HEADINGS) return true;
    begin = end;
  }
  return false;
}

std::vector<HeaderCandidate> header_candidates(const View& view,
                                               const std::vector<const Heading*>& headings,
                                               HeadingWords& words,
                                               const LayoutStrategies& strategies) {
  const std::vector<HeaderMember> hits = heading_hits(view, headings, words, strategies);
  const std::vector<PlacedLine> lines = heading_lines(view, hits);
  CandidateSet candidates(view, strategies);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (lines[l].hits.size() < 2) continue;
    Line line;
    for (const std::size_t hit : lines[l].hits) line.push_back(hits[hit]);
    candidates.propose(line);
    if (!strategies.on(Strategy::stacked)) continue;
    Line stacked = with_lines_beside(view, hits, lines, l, strategies);
    if (stacked.size() > line.size()) candidates.propose(stacked);
  }
  if (strategies.on(Strategy::numbered))
    for (const Line& header : numbered_headers(view, words)) candidates.propose(header);
  return candidates.fullest();
}

}  // namespace ostrel
