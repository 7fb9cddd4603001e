// The file explorer's own ordering of file names, where the system has one.
#pragma once

#include <string_view>

namespace ostrel {

// Compares two file names as the file explorer orders them (numbers inside
// names by value): negative, zero or positive.
using LogicalCompare = int (*)(std::u16string_view, std::u16string_view);

// The system's comparison, or nullptr where there is none; callers then use
// their own portable order.
LogicalCompare system_logical_compare();

}  // namespace ostrel
