/*
 * Sums the X and Y values of a DXF file in one pass over its mapped bytes. MappedFile keeps the
 * mapping alive while minimal_pass walks views into it without copying a line. Lines alternate
 * between group code and value, so each code line decides whether the next line is converted.
 */
#include "bench/minimal_pass.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace ostrel::bench {
namespace {

// The whole file mapped and read in at once: no check of its encoding.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // An empty file is refused here because mmap rejects a length of zero.
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0) {
      if (fd >= 0) ::close(fd);
      throw std::runtime_error("cannot map " + path);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (data_ == MAP_FAILED) throw std::runtime_error("cannot map " + path);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { ::munmap(data_, size_); }
  std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

double minimal_pass(const std::string& path) {
  const MappedFile file(path);
  const std::string_view text = file.text();
  double sum = 0.0;
  bool numeric = false;
  bool is_code = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t a = pos, b = end;
    while (a < b && text[a] == ' ') ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\r')) --b;
    if (is_code) {
      numeric = b - a == 2 && (text[a] == '1' || text[a] == '2') && text[a + 1] == '0';
    } else if (numeric) {
      double value = 0.0;
      // On failure the value stays 0, so text that is no number adds nothing.
      std::from_chars(text.data() + a, text.data() + b, value);
      sum += value;
    }
    is_code = !is_code;
    // Without a final line feed this passes the size and ends the loop.
    pos = end + 1;
  }
  return sum;
}

}  // namespace ostrel::bench
