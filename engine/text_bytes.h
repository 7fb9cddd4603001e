// The bytes of a drawing's texts, kept once for every record that views them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ostrel {

// Copies of strings in blocks that never move: a view handed out stays valid
// for as long as the store lives, however the records holding it are copied
// or moved. The records of a drawing's texts view their text and layer here
// instead of owning a string each.
class TextBytes {
 public:
  TextBytes() = default;
  TextBytes(const TextBytes&) = delete;
  TextBytes& operator=(const TextBytes&) = delete;

  // A copy of `text` in the store.
  std::string_view keep(std::string_view text);
  // The same, one copy per distinct value (a layer or block name repeats on
  // many entities), as a view that stays where it is for as long as the store.
  const std::string_view* keep_shared(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::unordered_set<std::string_view> shared_;
};

}  // namespace ostrel
