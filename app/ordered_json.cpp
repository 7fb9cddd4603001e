#include "app/ordered_json.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

using Members = ordered_json::object_t;

// Builds the document from the parser's events. Each open object keeps an
// index from key to member; a value is put where the parse stands: the
// document itself, the end of the open array or the open object's last key.
class OrderedDocument : public nlohmann::json_sax<ordered_json> {
 public:
  explicit OrderedDocument(ordered_json& document) : document_(document) {}

  bool null() override { return put(nullptr); }
  bool boolean(bool value) override { return put(value); }
  bool number_integer(number_integer_t value) override { return put(value); }
  bool number_unsigned(number_unsigned_t value) override { return put(value); }
  bool number_float(number_float_t value, const string_t&) override { return put(value); }
  bool string(string_t& value) override { return put(std::move(value)); }
  bool binary(binary_t& value) override { return put(ordered_json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return open(ordered_json::object()); }
  bool key(string_t& key) override {
    key_ = std::move(key);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(ordered_json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    error_ = error.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Open {
    ordered_json* value;
    std::unordered_map<std::string, std::size_t> index;  // of an object's members
  };

  // Where the value went: it stays in place while it is open, as only the
  // innermost open value grows.
  ordered_json* place(ordered_json&& value) {
    if (open_.empty()) {
      document_ = std::move(value);
      return &document_;
    }
    Open& parent = open_.back();
    if (parent.value->is_array()) {
      parent.value->push_back(std::move(value));
      return &parent.value->back();
    }
    Members& members = *parent.value->get_ptr<Members*>();
    const auto [at, added] = parent.index.try_emplace(key_, members.size());
    if (added) {
      members.emplace_back(std::move(key_), std::move(value));
      return &members.back().second;
    }
    ordered_json& member = (members.begin() + static_cast<std::ptrdiff_t>(at->second))->second;
    member = std::move(value);
    return &member;
  }

  bool put(ordered_json value) {
    place(std::move(value));
    return true;
  }
  bool open(ordered_json value) {
    open_.push_back({place(std::move(value)), {}});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  ordered_json& document_;
  std::vector<Open> open_;
  std::string key_;
  std::string error_;
};

}  // namespace

ordered_json parse_ordered_json(std::string_view text) {
  ordered_json document;
  OrderedDocument builder(document);
  if (!ordered_json::sax_parse(text, &builder)) throw std::runtime_error(builder.error());
  return document;
}

void append_member(ordered_json& object, std::string key, ordered_json value) {
  // ordered_json's object is a vector of members: appending needs no search.
  object.get_ptr<Members*>()->emplace_back(std::move(key), std::move(value));
}

}  // namespace ostrel
