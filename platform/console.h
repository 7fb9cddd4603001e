// The console of a command-line program: UTF-8 arguments in, UTF-8 text out,
// alike on every system.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

// The program's arguments as UTF-8, the program name first. On Windows the
// narrow argv is in the ANSI code page, so the wide command line is read.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Standard output and error take UTF-8 and write "\n" as it is: a console
// shows the text, and redirected output has the same bytes on every system.
void use_utf8_console();

}  // namespace ostrel
