// The bytes of a drawing's file: mapped where the system maps files, so that
// a large drawing is never held whole, and read whole elsewhere.
//
// A mapped file may shrink while it is read (a CAD program saving it, a
// network share): a page past its new end then reads as zeros instead of
// ending the process, and the read is told that the file changed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ostrel {

class DrawingFile {
 public:
  // Opens the file that the UTF-8 text `path` names. Throws ReadError when it
  // is no regular file (a device, a pipe, a socket) without waiting for a
  // writer, and std::system_error naming the path and the system's reason
  // when it cannot be opened or read (a folder: EISDIR).
  static DrawingFile open(const std::string& path);

  DrawingFile(DrawingFile&&) noexcept;
  DrawingFile& operator=(DrawingFile&&) noexcept;
  ~DrawingFile();

  std::string_view bytes() const;
  // A mapped file gives the pages of [from, to) back to the system, in whole
  // large pages; reading them again maps them in again.
  void release(std::size_t from, std::size_t to) const;
  // A mapped file maps the pages of [from, to) in at once.
  void prepare(std::size_t from, std::size_t to) const;
  // Throws ReadError when the file changed since it was opened (shrank under
  // its mapping, or was written to): what was read of it is then no drawing.
  void throw_if_changed() const;

 private:
  struct Source;
  explicit DrawingFile(std::unique_ptr<Source> source);
  std::unique_ptr<Source> source_;
};

}  // namespace ostrel
