#include "engine/text_bytes.h"

#include <algorithm>
#include <cstring>

namespace ostrel {
namespace {

// Texts are short: a block holds thousands of them.
constexpr std::size_t BLOCK_SIZE = std::size_t{64} << 10;

}  // namespace

std::string_view TextBytes::keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > left_) {
    const std::size_t size = std::max(BLOCK_SIZE, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  return kept;
}

const std::string_view* TextBytes::keep_shared(std::string_view text) {
  // The set's elements never move: it is a set of nodes.
  if (const auto found = shared_.find(text); found != shared_.end()) return &*found;
  return &*shared_.insert(keep(text)).first;
}

}  // namespace ostrel
