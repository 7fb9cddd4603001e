/*
 * Checks that parse_ordered_json builds the same value as nlohmann's parser and reports broken
 * text as an exception, and that append_member keeps insertion order.
 */
#include "app/ordered_json.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ostrel {
namespace {

// The parser gives what nlohmann's own gives, key order and repeated keys
// (first place, last value) included, at any depth.
TEST(OrderedJson, ParsesAsNlohmannsParserDoes) {
  const char* texts[] = {
      R"({"z": 1, "a": {"y": [1, 2.5, "x", null, true], "b": {}}, "m": []})",
      R"({"k": 1, "j": 2, "k": 3, "n": {"q": 1, "p": 2, "q": {"r": 4}}})",
      R"([{"b": 1, "a": 2}, [], "部品", -7, 18446744073709551615])",
      R"("only a string")",
  };
  for (const char* text : texts) {
    const ordered_json expected = ordered_json::parse(text);
    const ordered_json parsed = parse_ordered_json(text);
    EXPECT_EQ(parsed, expected) << text;
    // The text is compared too because nlohmann treats 1 and 1.0 as equal, though they are written
    // differently.
    EXPECT_EQ(parsed.dump(), expected.dump()) << text;
  }
  try {
    parse_ordered_json(R"({"a": 1,)");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    // nlohmann's own parse_error is not a std::runtime_error, so letting it through unconverted
    // would miss this catch.
    EXPECT_NE(std::string(error.what()).find("parse error"), std::string::npos) << error.what();
  }
}

TEST(OrderedJson, AppendedMembersKeepTheirOrder) {
  ordered_json object = ordered_json::object();
  for (const char* key : {"z", "a", "m"}) append_member(object, key, key);
  EXPECT_EQ(object.dump(), R"({"z":"z","a":"a","m":"m"})");
}

}  // namespace
}  // namespace ostrel
