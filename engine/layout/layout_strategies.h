// The strategies of the layout-aware reading, each switchable off alone so
// that its share of the result can be measured.
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace ostrel {

// Every strategy by name, with the class of drawings it serves.
inline constexpr std::array<std::string_view, 24> LAYOUT_STRATEGIES = {
    "orientation",    // lists read upwards from a header at their bottom
    "rotation",       // lists in blocks inserted at 90 or 270 degrees
    "isolate",        // far keywords on the header's line are another table
    "tables",         // several lists side by side on one header line
    "stacked",        // headings of two lines (FIND / NO., bilingual headings)
    "extent",         // the table's far end from its own rule runs
    "clip",           // nothing beyond the table's drawn borders is data
    "anchors",        // columns by text spans where the table has no column rules
    "unknown",        // headings outside the dictionary make columns whose cells are dropped
    "joined",         // two part-number columns: item number 品番, the other 図番
    "fold",           // headings in width variants (ＮＯ．, half-width katakana)
    "units",          // headings with units: 重量(kg), Weight (lbs)
    "extra",          // common headings on top of the user's dictionary
    "chars",          // headings drawn one character per text
    "decode",         // control codes in cells (%%c, %%d, \U+2205)
    "tolerant",       // a damaged entity is skipped, $DWGCODEPAGE is honoured
    "mtext",          // cells and headings drawn as MTEXT
    "lines",          // a heading of two lines in one MTEXT (品番\PNO.)
    "attributes",     // rows drawn as block insertions whose cells are ATTRIB values
    "nested",         // lists in blocks inserted inside other blocks
    "polylines",      // rules drawn as old-style POLYLINE/VERTEX
    "table_objects",  // table objects (ACAD_TABLE) drawn as a block of cells
    "layouts",        // lists on another paper-space layout, each a sheet of its own
    "guard",          // a header drawn only in MTEXT/ATTRIB needs numbered rows (title blocks)
};

// The strategies switched off; every other one is on.
class LayoutStrategies {
 public:
  LayoutStrategies() = default;
  // A comma-separated list of strategy names to switch off; unknown names
  // are ignored.
  static LayoutStrategies without(std::string_view names);
  bool on(std::string_view name) const { return off_.find(name) == off_.end(); }

  bool operator==(const LayoutStrategies&) const = default;

 private:
  std::set<std::string, std::less<>> off_;
};

}  // namespace ostrel
