// windows.h first: the other system headers depend on it.
#include <windows.h>

#include <atomic>

#include "platform/win_text.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace ostrel::testing {
namespace fs = std::filesystem;

namespace {

// One argument quoted so that the C runtime's parser gives it back as it is:
// backslashes double only before a quote.
std::wstring quoted(const std::wstring& arg) {
  // The count of pending backslashes is settled by what follows them. Before a quote, n become 2n
  // + 1, the last one escaping the quote: a\"b turns into "a\\\"b". Before any other character
  // they stay as they are.
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// CreateProcessW takes one string instead of an argument vector, so the program is quoted as its
// first item.
std::wstring command_line(const fs::path& program, const std::vector<std::string>& args) {
  std::wstring line = quoted(program.wstring());
  for (const std::string& arg : args) line += L" " + quoted(widen(arg));
  return line;
}

// An empty path opens the NUL device, which reads as empty input. The handle is inheritable
// because the child uses it directly as a standard handle.
HANDLE inheritable_file(const fs::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.empty() ? L"NUL" : path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program with the given standard handles; its process handle or null.
HANDLE start(const fs::path& program, const std::vector<std::string>& args, const fs::path& dir,
             HANDLE in, HANDLE out, HANDLE err) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line, so it gets a buffer of its own. With no
  // separate application name, the program is taken from the first quoted item.
  std::wstring line = command_line(program, args);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        dir.empty() ? nullptr : dir.c_str(), &startup, &info))
    return nullptr;
  ::CloseHandle(info.hThread);
  // The caller owns the returned handle and must close it; the thread handle is not needed and is
  // already closed.
  return info.hProcess;
}

int wait_for(HANDLE process) {
  DWORD code = 0;
  if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process, &code))
    return -1;
  return static_cast<int>(code);
}

}  // namespace

// start() passes no environment block, so children receive this process's environment with the
// change.
void set_environment_variable(const std::string& name, const std::string& value) {
  ::SetEnvironmentVariableW(widen(name).c_str(), widen(value).c_str());
}

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& dir, const fs::path& input) {
  // Together with the process id, the counter gives each call its own folder, even from several
  // threads.
  static std::atomic<int> counter{0};
  const fs::path scratch =
      fs::temp_directory_path() /
      ("ostrel_run_" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(counter++));
  fs::create_directories(scratch);
  HANDLE in = inheritable_file(input, false);
  HANDLE out = inheritable_file(scratch / "out", true);
  HANDLE err = inheritable_file(scratch / "err", true);
  ProgramRun run{-1, {}, {}};
  // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, unlike start() below.
  if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
    if (HANDLE process = start(program, args, dir, in, out, err)) {
      run.status = wait_for(process);
      ::CloseHandle(process);
    }
  }
  for (HANDLE handle : {in, out, err})
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  // The child has ended by now, so its output files are complete; they must be read before the
  // folder goes.
  run.out = read_bytes(scratch / "out");
  run.err = read_bytes(scratch / "err");
  fs::remove_all(scratch);
  return run;
}

struct ChildProcess::Handles {
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // our end of its standard input
  HANDLE output = nullptr;  // our end of its standard output
};

ChildProcess::ChildProcess(const fs::path& program, const std::vector<std::string>& args)
    : handles_(std::make_unique<Handles>()) {
  // CreatePipe makes both ends inheritable. The inherit flag is then taken off our ends, since a
  // child holding the write end of its own input would never see that input end.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE child_in = nullptr, child_out = nullptr;
  if (!::CreatePipe(&child_in, &handles_->input, &inherit, 0)) return;
  // On failure only the child's end is closed here; our end of the first pipe is already in
  // handles_ and is left to the destructor.
  if (!::CreatePipe(&handles_->output, &child_out, &inherit, 0)) {
    ::CloseHandle(child_in);
    return;
  }
  ::SetHandleInformation(handles_->input, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(handles_->output, HANDLE_FLAG_INHERIT, 0);
  // The child's ends are closed in this process after the start, whether or not it worked. Then
  // the child holds the only write end of its output, and read_line() sees the end when the child
  // exits.
  handles_->process =
      start(program, args, {}, child_in, child_out, ::GetStdHandle(STD_ERROR_HANDLE));
  ::CloseHandle(child_in);
  ::CloseHandle(child_out);
}

ChildProcess::~ChildProcess() {
  // Ends a child that still runs before the pipes close; after close_input_and_wait() this does
  // nothing.
  kill();
  if (handles_->input) ::CloseHandle(handles_->input);
  if (handles_->output) ::CloseHandle(handles_->output);
}

std::string ChildProcess::read_line() {
  std::string line;
  char c;
  DWORD read = 0;
  // ReadFile fails once the writer is gone and the pipe is empty, which ends the line as "\n"
  // does. Single bytes are read so that the next line stays in the pipe.
  while (handles_->output && ::ReadFile(handles_->output, &c, 1, &read, nullptr) && read == 1 &&
         c != '\n')
    line.push_back(c);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int ChildProcess::close_input_and_wait() {
  // The end of input is the child's signal to finish, so it must come before the wait.
  if (handles_->input) ::CloseHandle(handles_->input);
  handles_->input = nullptr;
  if (!handles_->process) return -1;
  const int status = wait_for(handles_->process);
  ::CloseHandle(handles_->process);
  // A null handle makes a later kill() or a second wait return at once.
  handles_->process = nullptr;
  return status;
}

void ChildProcess::kill() {
  if (!handles_->process) return;
  ::TerminateProcess(handles_->process, 1);
  // TerminateProcess returns before the process is really gone; the wait makes sure that its locks
  // and files are released.
  wait_for(handles_->process);
  ::CloseHandle(handles_->process);
  handles_->process = nullptr;
}

}  // namespace ostrel::testing
