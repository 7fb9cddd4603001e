/*
 * Follows a link at the path to the file it names, writes the bytes to a uniquely named temporary
 * in that file's folder, copies the old permissions onto it and renames it over the target. What
 * exists but is no regular file bypasses this and is written directly. A failed write or rename
 * removes the temporary first, then throws under the caller's path rather than the temporary's
 * name.
 */
#include "engine/whole_file.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "engine/utf8_path.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& path, std::error_code error) {
  throw std::system_error(error, path_text(path));
}

// Writes the bytes to `file`, created or truncated; the system's reason when
// that fails.
std::error_code write_bytes(const fs::path& file, std::string_view bytes) {
  // A stream tells only that it failed, so the reason comes from errno. It is cleared first so
  // that a stale value cannot pass for it, and EIO stands in when nothing was set.
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only here; the destructor would swallow
  // that failure.
  if (out) out.close();
  if (out) return {};
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

// A name in the folder of `target` that no file has yet.
fs::path fresh_name_beside(const fs::path& target) {
  static const unsigned run = std::random_device{}();
  static std::atomic<unsigned> made{0};
  for (;;) {
    fs::path name = target;
    name += "." + std::to_string(run) + "-" + std::to_string(made++) + ".tmp";
    std::error_code absent;
    if (!fs::exists(fs::symlink_status(name, absent))) return name;
  }
}

}  // namespace

void write_file_whole(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  const fs::file_status existing = fs::status(path, error);  // of the file a link names
  if (fs::exists(existing) && !fs::is_regular_file(existing)) {
    if (const std::error_code failed = write_bytes(path, bytes)) fail(path, failed);
    return;
  }
  // A rename needs write permission on the folder, not on the file, so without this test a
  // read-only file would be replaced.
  if (fs::exists(existing) && (existing.permissions() & fs::perms::owner_write) == fs::perms::none)
    fail(path, std::make_error_code(std::errc::permission_denied));
  fs::path target = path;
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    const fs::path linked = fs::canonical(path, error);
    if (!error) target = linked;
  }
  const fs::path temporary = fresh_name_beside(target);
  if (const std::error_code failed = write_bytes(temporary, bytes)) {
    fs::remove(temporary, error);
    fail(path, failed);
  }
  if (fs::exists(existing)) fs::permissions(temporary, existing.permissions(), error);
  std::error_code renamed;
  fs::rename(temporary, target, renamed);
  if (renamed) {
    fs::remove(temporary, error);
    fail(path, renamed);
  }
}

}  // namespace ostrel
