// windows.h first: the other system headers depend on it.
#include <windows.h>

#include <tlhelp32.h>

#include <string>

#include "platform/process.h"
#include "platform/win_text.h"

namespace ostrel {

ProcessId current_process_id() { return ::GetCurrentProcessId(); }

ProcessId parent_process_id() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // This call fails with INVALID_HANDLE_VALUE, not with null as OpenProcess does.
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD own = ::GetCurrentProcessId();
  ProcessId parent = 0;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == own) {
      // The recorded parent may have ended and its id may have gone to another process, so the id
      // alone does not prove who the parent is.
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  ::CloseHandle(snapshot);
  return parent;
}

std::string _get_process_name(ProcessId pid) {
  // The limited right is enough for the image name and is granted for more processes than the full
  // query right.
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return {};
  wchar_t buffer[MAX_PATH];
  // Holds the buffer's capacity going in and the path's length, without the terminator, coming
  // out. A path that does not fit makes the query fail and the name empty.
  DWORD size = MAX_PATH;
  const BOOL found = ::QueryFullProcessImageNameW(process, 0, buffer, &size);
  ::CloseHandle(process);
  if (!found) return {};
  std::wstring path(buffer, size);
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  if (!name.empty()) ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  return narrow(name);
}

bool terminate_process(ProcessId pid) {
  HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid);
  if (process == nullptr) return false;
  // The ended process reports exit code 0, as after an ordinary end.
  const BOOL ended = ::TerminateProcess(process, 0);
  ::CloseHandle(process);
  return ended != FALSE;
}

}  // namespace ostrel
