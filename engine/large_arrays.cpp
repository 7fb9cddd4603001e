#include "engine/large_arrays.h"

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ostrel {

void return_freed_large_blocks() {
#if defined(__GLIBC__)
  // glibc maps blocks above a threshold on their own and unmaps them when
  // they are freed, but by default raises the threshold to the size of every
  // such block freed: the arrays a read outgrows as it fills them then stay
  // held in its heap, some twenty megabytes at the peak of a large drawing.
  // A threshold set once stays where it is.
  constexpr int LARGE_BLOCK = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
#endif
}

#if __has_include(<sys/mman.h>)
namespace {

// Gives `advice` for the whole pages of `page` bytes inside [data, data + bytes).
void advise_whole_pages(void* data, std::size_t bytes, std::uintptr_t page, int advice) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + bytes) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, advice);
}

}  // namespace
#endif

void advise_large_pages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  // The common large page of x86-64 and AArch64.
  constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
  advise_whole_pages(data, bytes, LARGE_PAGE, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void give_back_pages(void* data, std::size_t bytes) {
#if defined(MADV_DONTNEED)
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  advise_whole_pages(data, bytes, page, MADV_DONTNEED);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace ostrel
