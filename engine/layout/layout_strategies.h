// The strategies of the layout-aware reading, each switchable off alone so
// that its share of the result can be measured.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

enum class Strategy {
  orientation,
  rotation,
  isolate,
  tables,
  stacked,
  extent,
  clip,
  anchors,
  unknown,
  joined,
  fold,
  units,
  extra,
  chars,
  decode,
  guard,
  lines,
  numbered,
  // What the drawing reader takes for this reading: switched off, a kind of
  // entity (or the tolerance for damage) is read as the default reading reads.
  tolerant,
  mtext,
  attributes,
  nested,
  polylines,
  table_objects,
  layouts,
};

struct StrategyInfo {
  Strategy strategy;
  std::string_view name;    // as OSTREL_LAYOUT_OFF names it
  std::string_view serves;  // the class of drawings it serves
};

// Every strategy in the order of the enumeration.
inline constexpr std::array<StrategyInfo, 25> LAYOUT_STRATEGIES = {{
    {Strategy::orientation, "orientation", "lists read upwards from a header at their bottom"},
    {Strategy::rotation, "rotation", "lists in blocks inserted at 90 or 270 degrees"},
    {Strategy::isolate, "isolate", "far keywords on the header's line are another table"},
    {Strategy::tables, "tables", "several lists side by side on one header line"},
    {Strategy::stacked, "stacked", "headings of two lines (FIND / NO., bilingual headings)"},
    {Strategy::extent, "extent", "the table's far end from its own rule runs"},
    {Strategy::clip, "clip", "nothing beyond the table's drawn borders is data"},
    {Strategy::anchors, "anchors", "columns by text spans where the table has no column rules"},
    {Strategy::unknown, "unknown",
     "headings outside the dictionary make columns whose cells are dropped"},
    {Strategy::joined, "joined", "two part-number columns: item number 品番, the other 図番"},
    {Strategy::fold, "fold", "headings in width variants (ＮＯ．, half-width katakana)"},
    {Strategy::units, "units", "headings with units: 重量(kg), Weight (lbs)"},
    {Strategy::extra, "extra", "common headings on top of the user's dictionary"},
    {Strategy::chars, "chars", "headings drawn one character per text"},
    {Strategy::decode, "decode", "control codes in cells (%%c, %%d, \\U+2205)"},
    {Strategy::guard, "guard",
     "a header drawn only in MTEXT/ATTRIB needs numbered rows (title blocks)"},
    {Strategy::lines, "lines", "a heading of two lines in one MTEXT (品番\\PNO.)"},
    {Strategy::numbered, "numbered",
     "an item-number heading outside the dictionary over numbers 1, 2, 3 …"},
    {Strategy::tolerant, "tolerant", "a damaged entity is skipped, $DWGCODEPAGE is honoured"},
    {Strategy::mtext, "mtext", "cells and headings drawn as MTEXT"},
    {Strategy::attributes, "attributes",
     "rows drawn as block insertions whose cells are ATTRIB values"},
    {Strategy::nested, "nested", "lists in blocks inserted inside other blocks"},
    {Strategy::polylines, "polylines", "rules drawn as old-style POLYLINE/VERTEX"},
    {Strategy::table_objects, "table_objects",
     "table objects (ACAD_TABLE) drawn as a block of cells"},
    {Strategy::layouts, "layouts", "lists on another paper-space layout, each a sheet of its own"},
}};

constexpr bool strategies_in_order() {
  for (std::size_t i = 0; i < LAYOUT_STRATEGIES.size(); ++i)
    if (static_cast<std::size_t>(LAYOUT_STRATEGIES[i].strategy) != i) return false;
  return true;
}
static_assert(strategies_in_order(), "LAYOUT_STRATEGIES follows the enumeration");

// A name in a list of strategies to switch off that names none.
class UnknownStrategy : public std::invalid_argument {
 public:
  explicit UnknownStrategy(const std::string& name);
};

// The strategies switched off; every other one is on.
class LayoutStrategies {
 public:
  LayoutStrategies() = default;
  // A comma-separated list of strategy names to switch off (spaces and empty
  // names ignored). Throws UnknownStrategy for a name that is none.
  static LayoutStrategies without(std::string_view names);
  bool on(Strategy strategy) const { return !off_.test(static_cast<std::size_t>(strategy)); }

  bool operator==(const LayoutStrategies&) const = default;

 private:
  std::bitset<LAYOUT_STRATEGIES.size()> off_;
};

// Every strategy's name, comma-separated, for a message.
std::string strategy_names();

}  // namespace ostrel
