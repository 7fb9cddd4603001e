// windows.h first: the other system headers depend on it.
#include <windows.h>

#include <shlwapi.h>

#include <string>

#include "platform/logical_compare.h"

namespace ostrel {
namespace {

int shell_compare(std::u16string_view a, std::u16string_view b) {
  // StrCmpLogicalW wants terminated strings; wchar_t is UTF-16 here.
  const std::wstring first(a.begin(), a.end());
  const std::wstring second(b.begin(), b.end());
  return ::StrCmpLogicalW(first.c_str(), second.c_str());
}

}  // namespace

LogicalCompare system_logical_compare() { return &shell_compare; }

}  // namespace ostrel
