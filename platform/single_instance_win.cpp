#include <windows.h>

#include <string>

#include "platform/single_instance.h"
#include "platform/win_text.h"

namespace ostrel {

InstanceCheck _acquire_single_instance_mutex(std::string_view name) {
  const std::wstring wide_name = widen(name);
  if (wide_name.empty()) return InstanceCheck::not_checked;
  // A name without the Global\ prefix lives in the session's local namespace,
  // so the check counts instances within one logon.
  HANDLE mutex = ::CreateMutexW(nullptr, TRUE, wide_name.c_str());
  const DWORD error = ::GetLastError();
  if (mutex == nullptr) return InstanceCheck::not_checked;
  if (error == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return InstanceCheck::already_running;
  }
  // The handle is never closed: the system releases the mutex with the process.
  return InstanceCheck::first_instance;
}

}  // namespace ostrel
