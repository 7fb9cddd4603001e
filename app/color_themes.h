// The two colour themes of the drawing preview.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace ostrel {

struct ColorTheme {
  std::string_view name;
  // Colour key -> colour name or "#RRGGBB".
  std::array<std::pair<std::string_view, std::string_view>, 10> colors;
};

// In order: "light" first.
inline constexpr std::array<ColorTheme, 2> COLOR_THEMES = {{
    {"light",
     {{{"fig_bg", "white"},
       {"ax_bg", "#F8F8F8"},
       {"header", "#D55E00"},
       {"data", "#0072B2"},
       {"data_dot", "#0072B2"},
       {"line", "#C8A080"},
       {"rect_edge", "#CC79A7"},
       {"rect_face", "#F0E442"},
       {"select_edge", "#CC79A7"},
       {"select_face", "#F0E442"}}}},
    {"dark",
     {{{"fig_bg", "#1E1E1E"},
       {"ax_bg", "#2B2B2B"},
       {"header", "#FF8C00"},
       {"data", "#56B4E9"},
       {"data_dot", "#56B4E9"},
       {"line", "#8B7355"},
       {"rect_edge", "#CC79A7"},
       {"rect_face", "#4A7AB5"},
       {"select_edge", "#CC79A7"},
       {"select_face", "#4A7AB5"}}}},
}};

// The theme of that name, or nullptr.
constexpr const ColorTheme* find_color_theme(std::string_view name) {
  for (const ColorTheme& theme : COLOR_THEMES) {
    if (theme.name == name) return &theme;
  }
  return nullptr;
}

}  // namespace ostrel
