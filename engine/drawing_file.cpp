#include "engine/drawing_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/errors.h"
#include "engine/utf8_path.h"

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define OSTREL_HAVE_MMAP 1
#endif

namespace ostrel {
namespace {

[[noreturn]] void throw_file_error(const std::string& path, int error) {
  throw std::system_error(error, std::generic_category(), path);
}

[[noreturn]] void throw_not_regular(const std::string& path) {
  throw ReadError(path +
                  " は通常のファイルではありません（デバイス、パイプなど）。"
                  "DXFファイルを指定してください");
}

#ifdef OSTREL_HAVE_MMAP

// The mappings of the files being read, for the SIGBUS handler, which may
// run at any moment on any thread: one slot each, without locks. A slot's
// end is set before its begin, and its begin is 0 while it watches nothing.
struct MappingSlot {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> shrank{false};
};
constexpr std::size_t MAPPING_SLOTS = 256;
MappingSlot mapping_slots[MAPPING_SLOTS];
std::uintptr_t system_page = 4096;
struct sigaction earlier_sigbus_action {};

// A SIGBUS that is not a mapped drawing's goes where it went before.
void forward_sigbus(int signal, siginfo_t* info, void* context) {
  const struct sigaction& earlier = earlier_sigbus_action;
  if (earlier.sa_flags & SA_SIGINFO) {
    earlier.sa_sigaction(signal, info, context);
  } else if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) {
    earlier.sa_handler(signal);
  } else {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  }
}

// A read past the end of a file that shrank under its mapping: the mapping
// from that page on is replaced by zeros, the read goes on over them, and
// the slot notes that the file changed.
void on_sigbus(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (MappingSlot& slot : mapping_slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = slot.end.load(std::memory_order_relaxed);
    if (begin == 0 || address < begin || address >= end) continue;
    const std::uintptr_t page = address / system_page * system_page;
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.shrank.store(true);
    return;
  }
  forward_sigbus(signal, info, context);
}

void install_sigbus_handler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    system_page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = on_sigbus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &earlier_sigbus_action);
  });
}

// A free slot, taken; nothing when every slot watches a mapping.
MappingSlot* take_slot() {
  install_sigbus_handler();
  for (MappingSlot& slot : mapping_slots)
    if (!slot.taken.exchange(true)) return &slot;
  return nullptr;
}

void watch(MappingSlot& slot, const void* mapping, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
  slot.shrank.store(false);
  slot.end.store(begin + size, std::memory_order_relaxed);
  slot.begin.store(begin, std::memory_order_release);
}

void free_slot(MappingSlot& slot) {
  slot.begin.store(0, std::memory_order_release);
  slot.taken.store(false);
}

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

#endif

}  // namespace

// The bytes either mapped or read whole into `owned`.
struct DrawingFile::Source {
  std::string path;
  std::string owned;
#ifdef OSTREL_HAVE_MMAP
  int fd = -1;
  struct stat opened {};  // the file as it was opened
  void* mapping = nullptr;
  std::size_t mapping_size = 0;
  MappingSlot* slot = nullptr;

  ~Source() {
    if (mapping) ::munmap(mapping, mapping_size);
    if (slot) free_slot(*slot);
    if (fd >= 0) ::close(fd);
  }

  // Reads the file whole: one the system reports as empty (which may still
  // hold bytes), or one that finds every slot taken.
  void read_whole() {
    std::vector<char> block(std::size_t{1} << 20);
    for (;;) {
      const ::ssize_t got = ::read(fd, block.data(), block.size());
      if (got == 0) return;
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw_file_error(path, errno);
      owned.append(block.data(), static_cast<std::size_t>(got));
    }
  }

  void map_or_read() {
    const auto size = static_cast<std::size_t>(opened.st_size);
    if (size == 0 || !(slot = take_slot())) return read_whole();
    mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED) {
      mapping = nullptr;
      throw_file_error(path, errno);
    }
    mapping_size = size;
    watch(*slot, mapping, size);
  }
#else
  void read_whole() {
    const std::filesystem::path file = utf8_path(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw_file_error(path, errno ? errno : ENOENT);
    std::error_code ignored;
    if (const auto size = std::filesystem::file_size(file, ignored); !ignored) owned.reserve(size);
    std::vector<char> block(std::size_t{1} << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
      owned.append(block.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw_file_error(path, errno ? errno : EIO);
  }
#endif
};

DrawingFile DrawingFile::open(const std::string& path) {
  auto source = std::make_unique<Source>();
  source->path = path;
#ifdef OSTREL_HAVE_MMAP
  // Opening a FIFO waits for a writer and a device may never end: what is no
  // regular file is refused before it is opened, and opened without waiting
  // in case it became one meanwhile.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
    throw_not_regular(path);
  source->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (source->fd < 0) throw_file_error(path, errno);
  if (::fstat(source->fd, &source->opened) != 0) throw_file_error(path, errno);
  if (S_ISDIR(source->opened.st_mode)) throw_file_error(path, EISDIR);
  if (!S_ISREG(source->opened.st_mode)) throw_not_regular(path);
  source->map_or_read();
#else
  std::error_code unknown;
  const auto status = std::filesystem::status(utf8_path(path), unknown);
  if (std::filesystem::is_directory(status)) throw_file_error(path, EISDIR);
  if (!unknown && !std::filesystem::is_regular_file(status)) throw_not_regular(path);
  source->read_whole();
#endif
  return DrawingFile(std::move(source));
}

DrawingFile::DrawingFile(std::unique_ptr<Source> source) : source_(std::move(source)) {}
DrawingFile::DrawingFile(DrawingFile&&) noexcept = default;
DrawingFile& DrawingFile::operator=(DrawingFile&&) noexcept = default;
DrawingFile::~DrawingFile() = default;

std::string_view DrawingFile::bytes() const {
#ifdef OSTREL_HAVE_MMAP
  if (source_->mapping) return {static_cast<const char*>(source_->mapping), source_->mapping_size};
#endif
  return source_->owned;
}

void DrawingFile::release(std::size_t from, std::size_t to) const {
#ifdef OSTREL_HAVE_MMAP
  if (!source_->mapping) return;
  // Whole large pages only, as the system may map the file in them (one
  // split would map the rest of it page by page): the one holding `to` may
  // still be read, unless `to` is the end.
  constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;
  const std::size_t size = source_->mapping_size;
  const std::size_t first = from / LARGE_PAGE * LARGE_PAGE;
  const std::size_t last = to >= size ? size : to / LARGE_PAGE * LARGE_PAGE;
  if (last > first)
    ::madvise(static_cast<char*>(source_->mapping) + first, last - first, MADV_DONTNEED);
#else
  (void)from;
  (void)to;
#endif
}

void DrawingFile::prepare(std::size_t from, std::size_t to) const {
#if defined(MADV_POPULATE_READ)
  if (!source_->mapping) return;
  const std::size_t first = from / system_page * system_page;
  if (to > first)
    ::madvise(static_cast<char*>(source_->mapping) + first, to - first, MADV_POPULATE_READ);
#else
  (void)from;
  (void)to;
#endif
}

void DrawingFile::throw_if_changed() const {
#ifdef OSTREL_HAVE_MMAP
  const Source& source = *source_;
  struct stat now {};
  const bool shrank = source.slot && source.slot->shrank.load();
  const bool written =
      ::fstat(source.fd, &now) == 0 &&
      (now.st_size != source.opened.st_size || !same_time(now.st_mtim, source.opened.st_mtim));
  if (shrank || written)
    throw ReadError(source.path +
                    " は読み込みの途中で変更されました（保存中など）。"
                    "保存が終わってから、もう一度読み込んでください");
#endif
}

}  // namespace ostrel
