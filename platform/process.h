// Process inspection and the final exit of the desktop application.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

using ProcessId = std::uint32_t;

ProcessId current_process_id();

// The parent's id as the system reports it; 0 when unknown.
ProcessId parent_process_id();

// The lower-cased file name, without folder, of the executable image of the
// process; empty when the process does not exist or may not be inspected.
std::string _get_process_name(ProcessId pid);

// Ends the process at once; false when it could not be ended.
bool terminate_process(ProcessId pid);

// A launcher is a parent running the very same executable image as we do:
// a known parent id other than our own, and equal, non-empty names.
bool _is_launcher_parent(ProcessId own_pid, ProcessId parent_pid, std::string_view own_name,
                         std::string_view parent_name);

// True only for a packaged executable that unpacked itself at start and may
// have a launcher process waiting for it. Our executable is native and
// never unpacked, so this is false.
bool _is_onefile_package();

// Ends the process with status 0. The ordinary exit runs exit handlers; a
// self-unpacked package first ends its launcher and skips them.
[[noreturn]] void _cleanup_exit();

}  // namespace ostrel
