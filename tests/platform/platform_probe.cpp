// A second process for the platform tests. Modes:
//   lock NAME  take the single-instance lock, print the outcome, hold it until stdin closes
//   names      print the process names of this process and of its parent
//   exit       leave through _cleanup_exit with an exit handler registered
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/single_instance.h"

namespace {

const char* outcome_word(ostrel::InstanceCheck check) {
  switch (check) {
    case ostrel::InstanceCheck::first_instance:
      return "first_instance";
    case ostrel::InstanceCheck::already_running:
      return "already_running";
    case ostrel::InstanceCheck::not_checked:
      return "not_checked";
  }
  return "?";
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "lock" && argc > 2) {
    std::cout << outcome_word(ostrel::_acquire_single_instance_mutex(argv[2])) << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
  }
  if (mode == "names") {
    std::cout << ostrel::_get_process_name(ostrel::current_process_id()) << '\n'
              << ostrel::_get_process_name(ostrel::parent_process_id()) << std::endl;
    return 0;
  }
  if (mode == "exit") {
    std::atexit([] { std::fputs("exit handlers ran\n", stdout); });
    ostrel::_cleanup_exit();
  }
  return 2;
}
