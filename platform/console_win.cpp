// windows.h first: the other system headers depend on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/win_text.h"

namespace ostrel {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Without the wide command line the narrow arguments are better than none, though non-ASCII ones
  // may then not be UTF-8.
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

void use_utf8_console() {
  ::SetConsoleOutputCP(CP_UTF8);
  // Text buffered so far goes out before the mode changes, so it still gets the newline
  // translation it was written under.
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace ostrel
