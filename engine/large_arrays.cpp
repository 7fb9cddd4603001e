#include "engine/large_arrays.h"

#include <cstdint>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace ostrel {

void advise_large_pages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  // The common large page of x86-64 and AArch64.
  constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  const std::uintptr_t last = (begin + bytes) / LARGE_PAGE * LARGE_PAGE;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace ostrel
