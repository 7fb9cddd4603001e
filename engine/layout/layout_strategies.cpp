/*
 * Turns a comma-separated list of strategy names into a set of switched-off bits, and joins the
 * known names for the message of an unknown one. Both go by LAYOUT_STRATEGIES, so every accepted
 * name is also listed.
 */
#include "engine/layout/layout_strategies.h"

#include <algorithm>

#include "engine/unicode_text.h"

namespace ostrel {

UnknownStrategy::UnknownStrategy(const std::string& name)
    : std::invalid_argument("OSTREL_LAYOUT_OFF: 不明な戦略名「" + name +
                            "」（有効な名前: " + strategy_names() + "）") {}

LayoutStrategies LayoutStrategies::without(std::string_view names) {
  LayoutStrategies strategies;
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = trim(names.substr(0, comma));
    if (!name.empty()) {
      const auto it = std::find_if(LAYOUT_STRATEGIES.begin(), LAYOUT_STRATEGIES.end(),
                                   [&](const StrategyInfo& info) { return info.name == name; });
      if (it == LAYOUT_STRATEGIES.end()) throw UnknownStrategy(std::string(name));
      strategies.off_.set(static_cast<std::size_t>(it->strategy));
    }
    // The last name has no comma after it: npos + 1 wraps to 0, so without this exit nothing would
    // be removed and the loop would not end.
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return strategies;
}

std::string strategy_names() {
  std::string names;
  for (const StrategyInfo& info : LAYOUT_STRATEGIES)
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  return names;
}

}  // namespace ostrel
