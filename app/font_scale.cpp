#include "app/font_scale.h"

#include <algorithm>
#include <charconv>

namespace ostrel {
namespace {

// Rounds the exact binary value, ties to even, as decimal formatting does:
// 0.25 + 0.1 lies just below 0.35 and gives 0.3, where std::round(x * 10)
// would give 0.4.
double round_to_tenth(double value) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  double rounded = value;
  std::from_chars(buffer, written.ptr, rounded);
  return rounded;
}

}  // namespace

double step_font_scale(double scale, int direction) {
  const double stepped = round_to_tenth(scale + direction * FONT_SCALE_STEP);
  return direction > 0 ? std::min(stepped, FONT_SCALE_MAX) : std::max(stepped, FONT_SCALE_MIN);
}

}  // namespace ostrel
