// Process inspection through /proc.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/process.h"

namespace ostrel {

ProcessId current_process_id() { return static_cast<ProcessId>(::getpid()); }

ProcessId parent_process_id() { return static_cast<ProcessId>(::getppid()); }

std::string _get_process_name(ProcessId pid) {
  if (pid == 0) return {};
  std::error_code error;
  const std::filesystem::path image =
      std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  // The link cannot be read when the process is gone or may not be inspected.
  if (error) return {};
  std::string name = image.filename().string();
  // The kernel marks an image that was replaced on disk after the start.
  constexpr std::string_view deleted = " (deleted)";
  // An image shown as "app (deleted)" becomes "app", so a parent and child still match after the
  // file was replaced on disk.
  if (name.ends_with(deleted)) name.resize(name.size() - deleted.size());
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// SIGKILL cannot be caught or ignored. A pid of 0 would signal the caller's whole process group,
// so it must be ruled out first, as _is_launcher_parent does.
bool terminate_process(ProcessId pid) { return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

}  // namespace ostrel
