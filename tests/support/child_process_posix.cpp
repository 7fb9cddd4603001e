/*
 * Runs test programs as child processes through fork and execv. run_program sends the output to
 * files in a scratch folder and reads them once the child has ended, so a talkative child cannot
 * block on a full pipe. ChildProcess keeps a pipe open in each direction instead, for tests that
 * exchange data with a running child. Once it has waited for the child it sets the pid to -1, so
 * that later calls leave that pid alone.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace ostrel::testing {
namespace fs = std::filesystem;

namespace {

// The argument vector of execv: the program, the arguments, a null.
std::vector<char*> exec_arguments(const std::string& program,
                                  const std::vector<std::string>& args) {
  // The vector only borrows the strings' characters, so the program text and the arguments must
  // outlive it. execv does not write through the pointers, which makes the const_cast harmless.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Between fork and exec only async-signal-safe calls.
[[noreturn]] void exec_child(const std::vector<char*>& argv, const char* dir, int in, int out,
                             int err) {
  // The copies dup2 makes on 0, 1 and 2 lose the close-on-exec flag and survive execv, while the
  // original descriptors close. _exit skips the exit handlers and stdio buffers inherited from the
  // test.
  if ((dir && ::chdir(dir) != 0) || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
    ::_exit(127);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

int exit_status(pid_t pid) {
  int raw = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (::waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child ended by a signal has no exit status and reports -1.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

void set_environment_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& dir, const fs::path& input) {
  // The process id separates test programs running at once, the atomic counter the calls within
  // one.
  static std::atomic<int> counter{0};
  const fs::path scratch = fs::temp_directory_path() / ("ostrel_run_" + std::to_string(::getpid()) +
                                                        "_" + std::to_string(counter++));
  fs::create_directories(scratch);
  const std::string out_path = (scratch / "out").string(), err_path = (scratch / "err").string();
  const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const std::string program_text = program.string(), dir_text = dir.string();
  // Built before fork, since allocating memory in the child is not async-signal-safe.
  const std::vector<char*> argv = exec_arguments(program_text, args);
  ProgramRun run{-1, {}, {}};
  if (in >= 0 && out >= 0 && err >= 0) {
    const pid_t pid = ::fork();
    if (pid == 0) exec_child(argv, dir.empty() ? nullptr : dir_text.c_str(), in, out, err);
    if (pid > 0) run.status = exit_status(pid);
  }
  for (const int fd : {in, out, err})
    if (fd >= 0) ::close(fd);
  run.out = read_bytes(out_path);
  run.err = read_bytes(err_path);
  fs::remove_all(scratch);
  return run;
}

struct ChildProcess::Handles {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input
  int output = -1;  // our end of its standard output
};

ChildProcess::ChildProcess(const fs::path& program, const std::vector<std::string>& args)
    : handles_(std::make_unique<Handles>()) {
  // Close-on-exec keeps other children from inheriting these ends; a stray copy of the write end
  // would keep this child from ever seeing the end of its input.
  int to_child[2], from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) return;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  const std::string program_text = program.string();
  const std::vector<char*> argv = exec_arguments(program_text, args);
  handles_->pid = ::fork();
  if (handles_->pid == 0) exec_child(argv, nullptr, to_child[0], from_child[1], 2);
  ::close(to_child[0]);
  ::close(from_child[1]);
  handles_->input = to_child[1];
  handles_->output = from_child[0];
}

ChildProcess::~ChildProcess() {
  kill();
  if (handles_->input >= 0) ::close(handles_->input);
  if (handles_->output >= 0) ::close(handles_->output);
}

std::string ChildProcess::read_line() {
  std::string line;
  char c;
  // Reading byte by byte leaves whatever follows the line in the pipe for the next call.
  while (handles_->output >= 0 && ::read(handles_->output, &c, 1) == 1 && c != '\n')
    line.push_back(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int ChildProcess::close_input_and_wait() {
  // Closing comes before waiting: a child that reads until its input ends would otherwise never
  // finish.
  if (handles_->input >= 0) ::close(handles_->input);
  handles_->input = -1;
  if (handles_->pid <= 0) return -1;
  const int status = exit_status(handles_->pid);
  // The system may reuse a pid after the wait, and a later kill() must not hit a stranger.
  handles_->pid = -1;
  return status;
}

void ChildProcess::kill() {
  if (handles_->pid <= 0) return;
  ::kill(handles_->pid, SIGKILL);
  // Waiting reaps the child, so its files and locks are released when kill() returns.
  exit_status(handles_->pid);
  handles_->pid = -1;
}

}  // namespace ostrel::testing
