// Single-instance start: a named lock per user session whose existence is the
// whole test. The first process takes it and keeps it until it ends; the
// system drops it with the process, also when the process is killed.
#pragma once

#include <string_view>

namespace ostrel {

inline constexpr std::string_view SINGLE_INSTANCE_MUTEX_NAME = "Ostrel-v1-SingleInstance-Mutex";

enum class InstanceCheck {
  first_instance,   // the lock is now ours, held until the process ends
  already_running,  // another process holds it
  not_checked,      // no test could be made; the start goes on
};

// Takes the lock called `name` for the current user. Never throws. Taking the
// same name twice in one process reports already_running the second time.
InstanceCheck _acquire_single_instance_mutex(std::string_view name = SINGLE_INSTANCE_MUTEX_NAME);

}  // namespace ostrel
