// File-system paths from the engine's UTF-8 texts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrel {

// The path that a UTF-8 text names. A path made from a plain std::string
// is read in the system's narrow code page, which on Windows is not UTF-8.
inline std::filesystem::path utf8_path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A path as UTF-8 text, as it was given.
inline std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace ostrel
