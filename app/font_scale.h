// The font scale of the drawing preview and its steps.
#pragma once

namespace ostrel {

// The scale of a first start, before the settings give one.
inline constexpr double FONT_SCALE_DEFAULT = 0.6;
inline constexpr double FONT_SCALE_STEP = 0.1;
inline constexpr double FONT_SCALE_MIN = 0.2;
inline constexpr double FONT_SCALE_MAX = 2.0;

// One step up (direction +1) or down (-1): scale ± 0.1 rounded to one
// decimal, then held at most at 2.0 going up or at least at 0.2 going down.
// A scale already outside that range comes back in one step only from the
// far side (3.0 up gives 2.0, 3.0 down gives 2.9).
double step_font_scale(double scale, int direction);

}  // namespace ostrel
