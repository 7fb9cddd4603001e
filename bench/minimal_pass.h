// The least any DXF reader must do, as a yardstick for the real ones.
#pragma once

#include <string>

namespace ostrel::bench {

// Maps the file, finds every line end, trims each line's ASCII spaces and
// converts the values of the coordinate codes; returns their sum. Checks
// nothing, not even the encoding: it is the floor, not a reader.
double minimal_pass(const std::string& path);

}  // namespace ostrel::bench
