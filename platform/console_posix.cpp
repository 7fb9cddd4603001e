/*
 * Passes argv through byte for byte and leaves the output streams untouched.
 */
#include "platform/console.h"

namespace ostrel {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void use_utf8_console() {}

}  // namespace ostrel
