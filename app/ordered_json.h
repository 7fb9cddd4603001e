// JSON objects that keep their keys in the file's order, read and built in
// time n log n in their size. nlohmann's ordered_json looks a key up by
// searching the object's members, so that its own parser, and an object
// filled key by key, take time quadratic in the number of keys (a
// dictionary of 100 k keywords took 20 s to read).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ostrel {

using nlohmann::ordered_json;

// Parses the text as nlohmann's parser does (a repeated key keeps its first
// place and takes its last value), looking keys up through a hash index.
// Throws std::runtime_error with the parser's message.
ordered_json parse_ordered_json(std::string_view text);

// Appends a member to the object without looking for the key: for keys known
// to be new, such as those of a map being written out.
void append_member(ordered_json& object, std::string key, ordered_json value);

}  // namespace ostrel
