/*
 * Ends the process in one of two ways: through std::exit, or, for a self-unpacked package, through
 * _Exit after terminating a parent that runs an equally named image.
 */
#include "platform/process.h"

#include <cstdlib>

namespace ostrel {

bool _is_launcher_parent(ProcessId own_pid, ProcessId parent_pid, std::string_view own_name,
                         std::string_view parent_name) {
  // Two processes that cannot be inspected both have an empty name; without the test for it they
  // would match and an unrelated parent would be ended.
  return parent_pid != 0 && parent_pid != own_pid && !own_name.empty() && own_name == parent_name;
}

bool _is_onefile_package() { return false; }

void _cleanup_exit() {
  if (!_is_onefile_package()) std::exit(0);
  const ProcessId own = current_process_id();
  const ProcessId parent = parent_process_id();
  if (_is_launcher_parent(own, parent, _get_process_name(own), _get_process_name(parent))) {
    terminate_process(parent);
  }
  std::_Exit(0);
}

}  // namespace ostrel
