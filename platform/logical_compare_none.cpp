/*
 * Answers nullptr, so callers sort file names by their own order.
 */
#include "platform/logical_compare.h"

namespace ostrel {

LogicalCompare system_logical_compare() { return nullptr; }

}  // namespace ostrel
