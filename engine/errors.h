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

}  // namespace ostrel
