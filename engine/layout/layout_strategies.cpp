#include "engine/layout/layout_strategies.h"

#include <algorithm>

#include "engine/unicode_text.h"

namespace ostrel {

LayoutStrategies LayoutStrategies::without(std::string_view names) {
  LayoutStrategies strategies;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = trim(names.substr(0, comma));
    if (std::find(LAYOUT_STRATEGIES.begin(), LAYOUT_STRATEGIES.end(), name) !=
        LAYOUT_STRATEGIES.end())
      strategies.off_.emplace(name);
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return strategies;
}

}  // namespace ostrel
