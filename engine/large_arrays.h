// The arrays that reach hundreds of megabytes on a large drawing (its texts
// and segments) grow in steps of our own, so that every new block of memory
// is marked for large pages before it is first touched: filling such an
// array page by page of 4 KiB costs a page fault each, which on some
// machines is most of a read's time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrel {

// Makes the C library give every freed block of a megabyte or more back to
// the system at once. Programs call it as they start, before reading any
// drawing; nothing where the library has no such setting.
void return_freed_large_blocks();

// Asks the system to back the whole large pages inside [data, data + bytes)
// with large pages (Linux: transparent huge pages); nothing where it has none.
void advise_large_pages(void* data, std::size_t bytes);

// Gives the whole pages inside [data, data + bytes) back to the system; they
// read as zero bytes from then on. Nothing where the system has no such call.
void give_back_pages(void* data, std::size_t bytes);

// Gives back the memory of the first `count` elements of an array read once
// in order, whose elements are no longer needed; they read as zero bytes.
template <typename T>
requires std::is_trivially_copyable_v<T>
void give_back_front(std::vector<T>& items, std::size_t count) {
  give_back_pages(items.data(), std::min(count, items.size()) * sizeof(T));
}

// Gives back the memory of the room past the last element, where the large
// page that holds the last element brings in up to two megabytes unused.
template <typename T>
requires std::is_trivially_copyable_v<T>
void give_back_room(std::vector<T>& items) {
  give_back_pages(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// Makes room for `count` elements in fresh memory advised for large pages.
template <typename T>
void reserve_large(std::vector<T>& items, std::size_t count) {
  if (count <= items.capacity()) return;
  std::vector<T> grown;
  grown.reserve(count);
  advise_large_pages(grown.data(), grown.capacity() * sizeof(T));
  grown.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  items.swap(grown);
}

// Makes sure that `room` more elements fit, doubling what that takes.
template <typename T>
void keep_room(std::vector<T>& items, std::size_t room) {
  if (items.capacity() - items.size() < room) reserve_large(items, 2 * (items.size() + room));
}

// Appends like push_back, doubling the room the same way.
template <typename T>
void push_large(std::vector<T>& items, T&& item) {
  if (items.size() == items.capacity())
    reserve_large(items, std::max<std::size_t>(16, 2 * items.capacity()));
  items.push_back(std::forward<T>(item));
}

}  // namespace ostrel
