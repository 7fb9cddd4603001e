// Failures that the engine reports to its callers.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel {

// A failure whose what() is the exact message shown to the user (the Japanese
// header-detection messages, a DXF value that is not a number, ...).
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that is not read as a drawing (no regular file, UTF-16, changed
// while it was read); what() is the Japanese message naming the file, what
// happened and what to do.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ostrel
