// Programs that the tests start as child processes, alike on every system.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ostrel::testing {

struct ProgramRun {
  int status;  // the exit status; -1 when the program did not start or end normally
  std::string out, err;
};

// Runs a program to its end in the folder `dir` (the current one when
// empty), its standard input read from the file `input` (none when empty).
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& dir = {},
                       const std::filesystem::path& input = {});

// A running child whose standard input and output are pipes to the test;
// its standard error is the test's own.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args);
  ~ChildProcess();  // kills the child when it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of its output without the line end; empty at the end.
  std::string read_line();
  // Closes its input and waits for its end; its exit status.
  int close_input_and_wait();
  void kill();

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

// Output of a child with each "\r\n" turned into "\n".
std::string without_cr(std::string text);

// Sets a variable of this process's environment, which children inherit.
void set_environment_variable(const std::string& name, const std::string& value);

}  // namespace ostrel::testing
