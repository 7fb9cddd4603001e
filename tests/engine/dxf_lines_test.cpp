#include "engine/dxf_lines.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/dxf_geometry_reader.h"
#include "engine/dxf_text_reader.h"
#include "engine/errors.h"
#include "engine/unicode_text.h"
#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

std::vector<std::string> all_lines(const DxfLines& lines) {
  std::vector<std::string> out;
  for (std::size_t pos = 0, next; pos < lines.end(); pos = next)
    out.emplace_back(lines.line_at(pos, next));
  return out;
}

// Lines end at LF and CR LF; a lone CR ends a line only in a text whose
// first line ends in one (CR-only line ends). Elsewhere it is white space of
// its line: a lone CR written as a value in a CR LF file leaves the value
// empty, and the pairs after it in step.
TEST(DxfLines, SplitsAtLineEndsAndTrims) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\r\nc\rd\n\n \u3000e\t \r\n\x0B"
       "f\x0C\n\x1Cg",
       {"a", "b", "c\rd", "", "e", "f", "\x1Cg"}},
      {"0\r\nTEXT\r\n8\r\n\r\r\n10\r\n1.5\r\n", {"0", "TEXT", "8", "", "10", "1.5"}},
      {"a\rb\r\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
  };
  for (const auto& c : cases) EXPECT_EQ(all_lines(DxfLines::from_bytes(c.text)), c.lines) << c.text;
}

// A line is trimmed alike whether it is short and followed by many bytes
// (read with one 16-byte load) or the last of the text (read byte by byte):
// ASCII white space at either end, Unicode white space where an end is not
// ASCII, lines of white space only, each kind of line end.
TEST(DxfLines, TrimsShortLinesAlikeWhereverTheyStand) {
  const struct {
    const char* line;
    const char* trimmed;
  } cases[] = {
      {"  0", "0"},
      {" 10", "10"},
      {"-498.0000", "-498.0000"},
      {"\t x y \x0B\x0C", "x y"},
      {"\u3000部品\u3000", "部品"},
      {" \u3000e\t", "e"},
      {"部品 ", "部品"},
      {"\x1Cg", "\x1Cg"},
      {"   ", ""},
      {"", ""},
      {"12345678901234", "12345678901234"},
  };
  const std::string tail = "\n0123456789abcdefghij";
  for (const std::string line_end : {"\n", "\r\n", "\r"})
    for (const auto& [line, trimmed] : cases) {
      const std::string text = std::string("x") + line_end + line + line_end;
      for (const std::string& bytes : {text + tail, text}) {
        EXPECT_EQ(all_lines(DxfLines::from_bytes(bytes))[1], trimmed)
            << static_cast<int>(line_end[0]) << " '" << line << "' with " << bytes.size();
      }
    }
}

// Lines of every length up to a few times the look-ahead of the line-end
// search, with each kind of line end, so that line ends fall at every offset
// of it and just past it.
TEST(DxfLines, FindsEveryLineEndWhateverTheLineLength) {
  for (const std::string line_end : {"\n", "\r\n", "\r"}) {
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t length = 0; length <= 40; ++length) {
      std::string line(length, 'x');
      if (length > 0) line.back() = static_cast<char>('0' + length % 10);
      text += line + line_end;
      expected.push_back(line);
    }
    text += "last";
    expected.push_back("last");
    EXPECT_EQ(all_lines(DxfLines::from_bytes(text)), expected) << static_cast<int>(line_end[0]);
  }
}

TEST(DxfLines, LeavesOutTheByteOrderMarkAndDecodesCp932) {
  // Editors put a byte-order mark before the first group code.
  EXPECT_EQ(all_lines(DxfLines::from_bytes("\xEF\xBB\xBF"
                                           "0\nX")),
            (std::vector<std::string>{"0", "X"}));
  EXPECT_EQ(all_lines(DxfLines::from_bytes("\xEF\xBB\xBF"
                                           "\x95\x94\x95\x69\rX")),
            (std::vector<std::string>{"部品", "X"}));
  // One invalid byte sends the whole file through code page 932, UTF-8 included.
  EXPECT_EQ(all_lines(DxfLines::from_bytes("\x95\x94\x95\x69\n\xE9\x83\xA8")),
            (std::vector<std::string>{"部品", "驛ｨ"}));
}

TEST(DxfLines, PreviousLineAndLineNumberFollowTheSameLineEnds) {
  for (const auto& [text, count] :
       {std::pair{"a\rbb\r\nccc\ndddd", 4u}, std::pair{"a\r\nbb\rccc\ndddd", 3u}}) {
    const auto lines = DxfLines::from_bytes(text);
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0, next; pos < lines.end(); pos = next) {
      starts.push_back(pos);
      lines.line_at(pos, next);
    }
    ASSERT_EQ(starts.size(), count) << text;
    for (std::size_t i = 1; i < starts.size(); ++i)
      EXPECT_EQ(lines.previous_line(starts[i]), starts[i - 1]) << text;
    for (std::size_t i = 0; i < starts.size(); ++i)
      EXPECT_EQ(lines.line_number(starts[i]), i + 1) << text;
  }
}

TEST(FindSections, FindsSectionsAtAnyIndexAndEndsAtTheNextEndsec) {
  // The BLOCKS header sits at an odd line index; the second ENTITIES wins and
  // has no ENDSEC, so it runs to the end.
  const std::string text =
      "999\nx\nextra\n0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n";
  const auto lines = DxfLines::from_bytes(text);
  const auto sections = find_sections(lines);
  ASSERT_EQ(sections.size(), 2u);
  const SectionRange blocks = sections.at("BLOCKS");
  EXPECT_EQ(lines.line_number(blocks.start), 4u);
  EXPECT_EQ(lines.line_number(blocks.end), 8u);
  const SectionRange entities = sections.at("ENTITIES");
  EXPECT_EQ(lines.line_number(entities.start), 16u);
  EXPECT_EQ(entities.end, lines.end());
  EXPECT_FALSE(find_section_range(lines, "HEADER"));
}

// The search goes through large files a step at a time. Marks whose "SEC"
// starts one or two bytes before a boundary (SECTION at every MiB up to 16
// MiB, ENDSEC half-way between) must all be found, whatever the step.
TEST(FindSections, FindsMarksAcrossEveryMegabyteBoundary) {
  for (const std::size_t before : {1, 2}) {
    std::string text;
    // Pads with a comment pair so that the next line starts at `at`.
    const auto pad_to = [&text](std::size_t at) {
      text += "999\n";
      text.append(at - text.size() - 1, 'x');
      text += '\n';
    };
    for (std::size_t mib = 1; mib <= 16; ++mib) {
      pad_to((mib << 20) - before - 2);
      text += "0\nSECTION\n2\nS" + std::to_string(mib) + "\n";
      pad_to((mib << 20) + (1 << 19) - 3 - before - 2);
      text += "0\nENDSEC\n";
    }
    const auto lines = DxfLines::from_bytes(text);
    const auto sections = find_sections(lines);
    ASSERT_EQ(sections.size(), 16u) << before;
    for (std::size_t mib = 1; mib <= 16; ++mib) {
      const SectionRange range = sections.at("S" + std::to_string(mib));
      EXPECT_EQ(range.start, (mib << 20) - before - 2);
      EXPECT_EQ(range.end, (mib << 20) + (1 << 19) - 3 - before - 2);
    }
  }
}

// The first pass over the text looks at 16 bytes at a time: a mark, a line
// break or a character outside ASCII may fall at any offset of those bytes or
// in the bytes after the last whole 16, and a character may straddle two
// steps. Each must be seen wherever it falls.
TEST(FindSections, FindsMarksAndChecksTheEncodingAtEveryOffset) {
  const std::string section = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n";
  for (const std::string line_end : {"\n", "\r\n", "\r"}) {
    for (const std::string filler : {"x", "部", "部x"}) {
      for (std::size_t count = 0; count <= 40; ++count) {
        std::string padding;
        for (std::size_t i = 0; i < count; ++i) padding += filler;
        // The only line breaks that may be CRs come before the section.
        const std::string head = "999" + line_end + padding + line_end;
        const std::string context = filler + " x" + std::to_string(count) + " " +
                                    std::to_string(static_cast<int>(line_end.back()));
        const DxfLines lines = DxfLines::from_bytes(head + section);
        EXPECT_EQ(lines.code_page(), "") << context;
        EXPECT_EQ(all_lines(lines).front(), "999") << context;
        const auto sections = find_sections(lines);
        ASSERT_EQ(sections.size(), 1u) << context;
        EXPECT_EQ(sections.at("ENTITIES").start, head.size()) << context;
        EXPECT_EQ(sections.at("ENTITIES").end, head.size() + section.size() - 9) << context;
        // A byte that is not UTF-8 at the end of the padding.
        EXPECT_EQ(DxfLines::from_bytes("999\n" + padding + "\x95\n" + section).code_page(),
                  "ANSI_932")
            << context;
      }
    }
  }
}

TEST(FindSections, NameIsEmptyWhenTheFileEndsBeforeIt) {
  const auto sections = find_sections(DxfLines::from_bytes("0\nSECTION\n2\n"));
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_TRUE(sections.contains(""));
  EXPECT_TRUE(find_sections(DxfLines::from_bytes("")).empty());
  EXPECT_TRUE(find_sections(DxfLines::from_bytes("0\nSECTION")).empty());
}

TEST(PairCursor, StopsWhenTheValueLineReachesTheLimit) {
  const auto lines = DxfLines::from_bytes("1\na\n2\nb\n3");
  PairCursor pairs(lines, 0, lines.end());
  GroupPair pair;
  std::vector<std::string> seen;
  while (pairs.next(pair)) seen.push_back(std::string(pair.code) + "=" + std::string(pair.value));
  EXPECT_EQ(seen, (std::vector<std::string>{"1=a", "2=b"}));
}

TEST(PairCursor, NextEntityStopsOnlyAtCodeLinesReadingZero) {
  // A value line reading 0 is no entity start; a "0" code without its value
  // line inside the limit ends the walk.
  const auto lines = DxfLines::from_bytes(" 0\nLINE\n 70\n0\n  0 \nTEXT\n8\n0\n0");
  PairCursor pairs(lines, 0, lines.end());
  std::vector<std::string> types;
  for (std::string_view type; pairs.next_entity(type);) types.emplace_back(type);
  EXPECT_EQ(types, (std::vector<std::string>{"LINE", "TEXT"}));
}

TEST(ParseReal, AcceptsDecimalAndExponentNotationOnly) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12.0}, {"-3.5", -3.5}, {"1.5E+02", 150.0}, {"+4", 4.0},   {".5", 0.5},
      {"5.", 5.0},  {"-0", -0.0},   {"1e-400", 0.0},    {"1_000", {}}, {"inf", {}},
      {"nan", {}},  {"0x10", {}},   {"1e999", {}},      {"１２", {}},  {"", {}},
      {"1 2", {}},  {".", {}},      {"e5", {}},         {"1e", {}},    {"--1", {}},
      {"+-1", {}},  {"1.2.3", {}},  {"infinity", {}},   {"12abc", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << c.text;
}

TEST(ParseReal, RoundsEveryDecimalExactlyAsFromChars) {
  // Short decimals take a fast path; it must agree with the correctly rounded
  // conversion to the last bit, at every length and point position.
  std::uint64_t state = 12345;
  for (int n = 0; n < 20000; ++n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string digits = std::to_string(state >> 4).substr(0, 1 + (state >> 59) % 18);
    const std::size_t point = (state >> 20) % (digits.size() + 1);
    std::string text =
        (state & 1 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (text.back() == '.' && point == 0) text += "0";
    double expected = 0.0;
    const char* first = text.data() + (text[0] == '-');
    std::from_chars(first, text.data() + text.size(), expected);
    if (text[0] == '-') expected = -expected;
    ASSERT_EQ(parse_real(text), expected) << text;
  }
}

TEST(ParseInteger, AcceptsAnOptionallySignedDigitRun) {
  EXPECT_EQ(parse_integer("1"), 1);
  EXPECT_EQ(parse_integer("+3"), 3);
  EXPECT_EQ(parse_integer("-12"), -12);
  EXPECT_EQ(parse_integer("007"), 7);
  for (const char* bad : {"1.0", "", "-", "1e2", " 1", "0x1", "１"})
    EXPECT_FALSE(parse_integer(bad)) << bad;
  // Beyond 64 bits the value saturates but keeps its parity (bit 0 is a flag).
  EXPECT_EQ(*parse_integer("99999999999999999999999") % 2, 1);
  EXPECT_EQ(*parse_integer("99999999999999999999998") % 2, 0);
}

TEST(ReadReal, NamesTheValueAndItsLine) {
  const auto lines = DxfLines::from_bytes("0\nTEXT\n10\nabc\n");
  PairCursor pairs(lines, 0, lines.end());
  GroupPair pair;
  ASSERT_TRUE(pairs.next(pair));
  ASSERT_TRUE(pairs.next(pair));
  try {
    read_real(pairs, pair);
    FAIL() << "no error";
  } catch (const ValueError& error) {
    EXPECT_STREQ(error.what(), "数値として読めない値です: 'abc'（4行目、グループコード 10）");
  }
}

// The reading options of the layout-aware reading: a damaged entity costs
// only itself, and the code page a file declares is the one it is read in.
TEST(ReadOptions, SkipDamagedEntitiesAndHonourTheDeclaredCodePage) {
  const std::string damaged = testing::DxfBuilder()
                                  .section("ENTITIES")
                                  .line(0, 0, 10, 0)
                                  .pair(0, "LINE")
                                  .pair(10, "-1.#IND")
                                  .line(0, 5, 10, 5)
                                  .text(1, 1, 2.5, "A")
                                  .endsec()
                                  .str();
  EXPECT_THROW(parse_geometry_lines(DxfLines::from_bytes(damaged)), ValueError);
  const auto tolerant = DxfLines::from_bytes(damaged, {.skip_damaged = true});
  EXPECT_EQ(parse_geometry_lines(tolerant), (std::vector<Segment>{{0, 0, 10, 0}, {0, 5, 10, 5}}));
  EXPECT_EQ(parse_dxf_lines(tolerant).size(), 1u);

  // "Ø20 ±0.1" in code page 1252, declared in the header.
  const std::string western = testing::DxfBuilder()
                                  .section("HEADER")
                                  .pair(9, "$DWGCODEPAGE")
                                  .pair(3, "ANSI_1252")
                                  .endsec()
                                  .section("ENTITIES")
                                  .text(0, 0, 2.5,
                                        "\xD8"
                                        "20 \xB1"
                                        "0.1")
                                  .endsec()
                                  .str();
  const auto declared = DxfLines::from_bytes(western, {.declared_code_page = true});
  EXPECT_EQ(declared.code_page(), "ANSI_1252");
  EXPECT_EQ(parse_dxf_lines(declared).front().text, "Ø20 ±0.1");
  const auto specified = DxfLines::from_bytes(western);
  EXPECT_EQ(specified.code_page(), "ANSI_932");
  EXPECT_NE(parse_dxf_lines(specified).front().text, "Ø20 ±0.1");
  EXPECT_EQ(declared.overruled_code_page(), "");

  // "品番 ベース" in code page 932 under the same declaration: the bytes tell.
  const std::string japanese = testing::DxfBuilder()
                                   .section("HEADER")
                                   .pair(9, "$DWGCODEPAGE")
                                   .pair(3, "ANSI_1252")
                                   .endsec()
                                   .section("ENTITIES")
                                   .text(0, 0, 2.5, "\x95\x69\x94\xD4 \x83\x78\x81\x5B\x83\x58")
                                   .endsec()
                                   .str();
  const auto overruled = DxfLines::from_bytes(japanese, {.declared_code_page = true});
  EXPECT_EQ(overruled.code_page(), "ANSI_932");
  EXPECT_EQ(overruled.overruled_code_page(), "ANSI_1252");
  EXPECT_EQ(parse_dxf_lines(overruled).front().text, "品番 ベース");
}

// Bytes read as Japanese in code page 932 only when nearly all they hold
// beyond ASCII are double-byte characters.
TEST(DxfLines, TellsJapaneseBytesFromASingleBytePage) {
  const std::pair<const char*, bool> cases[] = {
      {"\x95\x69\x94\xD4", true},                                     // 品番
      {"\x95\x69 A \x83\x78\x81\x5B", true},                          // 品 A ベー
      {"\x87\x40 \x87\x41 \x82\x6D\x82\x6E\x81\x44 \x83\x78", true},  // ① ② ＮＯ． ベ
      {"\x83\xD3"
       "10 \x8D\x95\x90\xF5",
       true},                       // φ10 黒染
      {"\xF0\x40\xF0\x41", false},  // user-defined characters
      {"\xD8"
       "20 \xB1"
       "0.1",
       false},                                // Ø20 ±0.1 in 1252
      {"\xC9\x63rou \xE9l\xE9v\xE9", false},  // Écrou élevé
      {"\x95\x69", false},                    // one character is no evidence
      {"\x95\x69\x94\xD4\x81", false},        // a lead byte without its trail
  };
  for (const auto& [bytes, japanese] : cases)
    EXPECT_EQ(reads_as_cp932_japanese(bytes), japanese) << bytes;
}

// A file of several release steps is checked and walked through its mapping a
// slice at a time, giving pages back behind each pass. It must read exactly
// like the same bytes in memory: with the only CR in the last slice, and with
// the only byte that is not UTF-8 there, which sends the whole file, pages
// already given back included, through code page 932.
TEST(DxfLines, LargeMappedFileReadsLikeTheSameBytesInMemory) {
  // Long Japanese texts, so that a slice cut anywhere but after a line feed
  // would split a character.
  std::string name;
  for (int i = 0; i < 200; ++i) name += "部品";
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES");
  for (int i = 0; i < 15000; ++i) dxf.text(i, -i, 2.5, name + std::to_string(i)).line(0, i, 9, i);
  dxf.endsec();
  const std::string drawing = dxf.str();
  for (const std::string_view tail : {"999\rX\n", "999\n\x95\x94\n"}) {
    const std::string bytes = drawing + std::string(tail);
    ASSERT_GT(bytes.size(), std::size_t{16} << 20);
    const auto path = testing::write_temp_file("large.dxf", bytes);
    const DxfLines mapped = DxfLines::read_file(path.string());
    const DxfLines in_memory = DxfLines::from_bytes(bytes);
    ASSERT_TRUE(mapped.text() == in_memory.text());  // too long to print
    std::size_t a = 0, b = 0;
    while (a < mapped.end() && b < in_memory.end()) {
      std::size_t next_a, next_b;
      ASSERT_EQ(mapped.line_at(a, next_a), in_memory.line_at(b, next_b)) << "at byte " << a;
      a = next_a;
      b = next_b;
    }
    EXPECT_TRUE(a == mapped.end() && b == in_memory.end());
    const auto sections = find_sections(mapped);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections.at("ENTITIES").start, find_sections(in_memory).at("ENTITIES").start);
    EXPECT_EQ(sections.at("ENTITIES").end, find_sections(in_memory).at("ENTITIES").end);

    const TextList texts = parse_dxf(path.string());
    const TextList expected = parse_dxf_lines(in_memory);
    ASSERT_EQ(texts.size(), 15000u);
    ASSERT_EQ(expected.size(), 15000u);
    EXPECT_EQ(texts.back().text, expected.back().text);
    EXPECT_EQ(texts.back().y, -14999.0);
    EXPECT_EQ(parse_geometry(path.string()), parse_geometry_lines(in_memory));
  }
}

}  // namespace
}  // namespace ostrel
