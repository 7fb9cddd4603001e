#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/single_instance.h"

namespace ostrel {
namespace {

// $XDG_RUNTIME_DIR belongs to the user alone; the shared temporary folder
// needs the user id in the name to keep users apart.
std::filesystem::path lock_file_path(std::string_view name) {
  const std::string file_name(name);
  if (const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR"); runtime_dir && *runtime_dir) {
    return std::filesystem::path(runtime_dir) / (file_name + ".lock");
  }
  std::error_code ignored;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ignored);
  if (temp.empty()) temp = "/tmp";
  return temp / (file_name + "-" + std::to_string(::geteuid()) + ".lock");
}

}  // namespace

InstanceCheck _acquire_single_instance_mutex(std::string_view name) {
  const std::filesystem::path path = lock_file_path(name);
  // No symlinks, and only a file of our own: a file planted by someone else
  // in the shared folder must not decide whether we may start.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return InstanceCheck::not_checked;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid() || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return InstanceCheck::not_checked;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held_elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return held_elsewhere ? InstanceCheck::already_running : InstanceCheck::not_checked;
  }
  // The descriptor stays open on purpose: the lock lives as long as the process.
  return InstanceCheck::first_instance;
}

}  // namespace ostrel
