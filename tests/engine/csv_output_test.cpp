/*
 * Checks how part rows become CSV, from single fields up to the file on disk. RowFiller turns a
 * row into the fields of the chosen columns and remembers the previous part number, so rows must
 * pass through one filler in order. csv_record quotes and ends a single record, and write_csv is
 * judged by the exact bytes it leaves, byte order mark and header included. The file tests share a
 * fixture that gives each an empty directory, and some count its entries to prove that no
 * temporary file stays behind.
 */
#include "engine/csv_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/report.h"
#include "tests/support/file_bytes.h"

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>

#include <csignal>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;

using Cells = std::vector<std::pair<std::string, std::string>>;

// A name left out of the pairs stays unset in its row, which lets the cases tell a missing cell
// from one set to an empty text.
std::vector<BomRow> make_rows(const std::vector<Cells>& rows) {
  std::vector<BomRow> out;
  for (const Cells& cells : rows) {
    BomRow row;
    for (const auto& [name, text] : cells) row.cells.set(name, text);
    out.push_back(row);
  }
  return out;
}

// Each row's fields joined by " | ".
std::vector<std::string> fill_all(const std::vector<std::string>& columns,
                                  const std::string& drawing_no, const std::vector<Cells>& rows) {
  // One filler serves all rows, since running numbers and shortened part numbers depend on the
  // rows before. A filler per row would start again at 1 and write every number in full.
  RowFiller filler(columns, drawing_no);
  std::vector<std::string> out;
  for (const BomRow& row : make_rows(rows)) {
    std::string line;
    // The separator is added once the line has text, so a case with several columns needs a
    // non-empty first field.
    for (const std::string& field : filler.next(row)) line += (line.empty() ? "" : " | ") + field;
    out.push_back(line);
  }
  return out;
}

struct FillCase {
  const char* name;
  std::vector<std::string> columns;
  std::string drawing_no;
  std::vector<Cells> rows;
  // One joined line for each row, in the order of rows.
  std::vector<std::string> expected;
};

const std::vector<std::string> NUMBER_COLUMNS = {"連番", "部品No."};

// The head is everything before the last hyphen of drawing number plus part number, and a row
// repeating the previous head shows only the rest. With K-45, part 3-1 gives K-45-3-1 with head
// K-45-3, so 3-2 shrinks to -2. A row without a part number clears the remembered head, and
// without a drawing number nothing is shortened.
const FillCase FILL_CASES[] = {
    {"prefixed numbers under one head are shortened",
     NUMBER_COLUMNS,
     "K-45",
     {{{"品番", "1"}}, {{"品番", "2"}}, {{"品番", "3"}}},
     {"1 | K-45-1", "2 | -2", "3 | -3"}},
    {"a hyphen in the part number changes the head",
     NUMBER_COLUMNS,
     "K-45",
     {{{"品番", "2"}}, {{"品番", "3-1"}}, {{"品番", "3-2"}}},
     {"1 | K-45-2", "2 | K-45-3-1", "3 | -2"}},
    {"a row without part number breaks the run",
     NUMBER_COLUMNS,
     "K-45",
     {{{"品番", "1"}}, {{"名称", "軸"}}, {{"品番", "3"}}},
     {"1 | K-45-1", "2 | ", "3 | K-45-3"}},
    {"no drawing number: bare part numbers",
     NUMBER_COLUMNS,
     "",
     {{{"品番", "3-1"}}, {{"品番", "3-2"}}},
     {"1 | 3-1", "2 | 3-2"}},
    {"型式・仕様・図番 takes the first non-empty cell",
     {"型式・仕様・図番"},
     "",
     {{{"型式", "M-1"}, {"仕様", "S"}},
      {{"仕様", "S-2"}, {"図番", "D-2"}},
      {{"型式", ""}, {"図番", "D-3"}},
      {{"名称", "軸"}}},
     {"M-1", "S-2", "D-3", ""}},
    {"name, categories, unknown names; texts untouched",
     {"部品名称", "品番", "数量", "材質", "重さ"},
     "K-45",
     {{{"品番", "1"}, {"名称", " ボルト "}, {"数量", "2"}}},
     {" ボルト  | 1 | 2 |  | "}},
};

TEST(RowFiller, CaseTable) {
  for (const FillCase& c : FILL_CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fill_all(c.columns, c.drawing_no, c.rows), c.expected);
  }
}

struct RecordCase {
  std::vector<std::string> fields;
  const char* expected;
};

// Commas, quotes, CR and LF force quoting, and inner quotes are doubled; outer spaces are kept
// without quoting. A lone empty field is written as "" so that it differs from a record without
// fields, which is a bare CRLF. Two empty fields need no quotes, because the comma already shows
// them.
const RecordCase RECORD_CASES[] = {
    {{"1", "ボルト", " M8 "}, "1,ボルト, M8 \r\n"},
    {{"a,b", "say \"hi\"", "x"}, "\"a,b\",\"say \"\"hi\"\"\",x\r\n"},
    {{"line\nbreak", "cr\r"}, "\"line\nbreak\",\"cr\r\"\r\n"},
    {{""}, "\"\"\r\n"},
    {{"", ""}, ",\r\n"},
    {{}, "\r\n"},
};

TEST(CsvRecord, CaseTable) {
  for (const RecordCase& c : RECORD_CASES) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(csv_record(c.fields), c.expected);
  }
}

class WriteCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the directory name, so the tests of this fixture do not share
    // files.
    dir_ = fs::temp_directory_path() /
           ("ostrel_csv_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an interrupted run would upset the tests that count directory entries.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(WriteCsvTest, DefaultColumnsByteForByte) {
  const fs::path path = dir_ / "K-45_bom.csv";
  std::ofstream(path) << "an older, longer file that must disappear completely\n";
  const std::vector<BomRow> rows = make_rows({
      {{"品番", "1"}, {"名称", "ボルト, M8"}, {"数量", "4"}, {"仕様", "JIS \"B\""}},
      {{"品番", "2"},
       {"名称", "座金"},
       {"メーカ", "A社"},
       {"表面処理", "三価"},
       {"備考", " 予備 "}},
  });
  // Passing nullopt for the columns selects the eight default ones seen in the header below.
  write_csv(rows, path, std::nullopt, "K-45");
  std::ostringstream console;
  print_csv_written(path, rows.size(), std::nullopt, console);

  // The comma in the first name and the quotes in JIS "B" force quoting. The second row shares the
  // head K-45, so its part number is just -2.
  EXPECT_EQ(read_bytes(path),
            "\xEF\xBB\xBF"
            "連番,部品No.,部品名称,数量,メーカ,表面処理,備考,型式・仕様・図番\r\n"
            "1,K-45-1,\"ボルト, M8\",4,,,,\"JIS \"\"B\"\"\"\r\n"
            "2,-2,座金,,A社,三価, 予備 ,\r\n");
  EXPECT_EQ(console.str(), "CSV出力完了: " + path.string() +
                               "\n  行数: 2\n  列: 連番, 部品No., 部品名称, 数量, メーカ, "
                               "表面処理, 備考, 型式・仕様・図番\n");
}

TEST_F(WriteCsvTest, EdgeShapes) {
  struct Case {
    const char* name;
    std::vector<Cells> rows;
    std::optional<std::vector<std::string>> columns;
    const char* bytes;
    const char* console_tail;
  };
  // An empty column list is not the same as nullopt: it selects no columns, so the header and the
  // one row are each a bare CRLF.
  const Case cases[] = {
      {"no rows: header only",
       {},
       std::vector<std::string>{"部品No.", "数量"},
       "\xEF\xBB\xBF部品No.,数量\r\n",
       "\n  行数: 0\n  列: 部品No., 数量\n"},
      {"one column, empty cell written as \"\"",
       {{{"品番", "1"}}, {{"品番", "2"}, {"数量", "3"}}},
       std::vector<std::string>{"数量"},
       "\xEF\xBB\xBF数量\r\n\"\"\r\n3\r\n",
       "\n  行数: 2\n  列: 数量\n"},
      {"empty column list: records without fields",
       {{{"品番", "1"}}},
       std::vector<std::string>{},
       "\xEF\xBB\xBF\r\n\r\n",
       "\n  行数: 1\n  列: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / "out.csv";
    write_csv(make_rows(c.rows), path, c.columns, "");
    std::ostringstream console;
    print_csv_written(path, c.rows.size(), c.columns, console);
    EXPECT_EQ(read_bytes(path), c.bytes);
    EXPECT_EQ(console.str(), "CSV出力完了: " + path.string() + c.console_tail);
  }
}

TEST_F(WriteCsvTest, FileThatCannotBeCreated) {
  // The parent directory does not exist, and write_csv must report that instead of creating it.
  const fs::path path = dir_ / "missing" / "out.csv";
  try {
    write_csv(make_rows({{{"品番", "1"}}}), path, std::nullopt, "");
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
}

TEST_F(WriteCsvTest, WriteThatFailsPartWay) {
  // This device opens normally but refuses every write with "no space", so the error arises only
  // after the file is open.
  const fs::path full = "/dev/full";
  if (!fs::exists(full)) GTEST_SKIP() << "no /dev/full";
  try {
    write_csv(make_rows({{{"品番", "1"}}}), full, std::nullopt, "");
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_space_on_device);
    EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
  }
}

#if __has_include(<sys/resource.h>)
// A full disk (here: the limit of a file's size) while the new file is
// written leaves the earlier good file as it was, and no part of the new one.
TEST_F(WriteCsvTest, AFailedWriteKeepsTheOldFileAndLeavesNoPartialOne) {
  const fs::path path = dir_ / "out.csv";
  std::ofstream(path, std::ios::binary) << "old,good\r\n";
  // The names alone take 200 times 22 bytes, 4400 in all, which is more than the limit of 4096 set
  // below.
  std::vector<Cells> many(200, Cells{{"品番", "1"}, {"名称", "六角ボルト M8×20"}});
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  // Only the soft limit is lowered, so the process may raise it again afterwards. With SIGXFSZ
  // ignored, a write past the limit returns an error instead of ending the process.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  try {
    write_csv(make_rows(many), path, std::nullopt, "K-45");
    // Not FAIL, which would return at once and leave the small limit in force for the tests that
    // follow.
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::file_too_large);
    // The message must start with the path the caller gave, not with the name of some temporary
    // file.
    EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(read_bytes(path), "old,good\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
#endif

// A link is followed: the file it names gets the new bytes, the link stays.
TEST_F(WriteCsvTest, ALinkedFileIsReplacedThroughItsLink) {
  // The target has a directory of its own, so the count at the end sees only what was written
  // beside it.
  const fs::path target = dir_ / "kept" / "real.csv";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "old\n";
  const fs::path link = dir_ / "link.csv";
  std::error_code unsupported;
  // The overload with an error code does not throw, so a system that refuses links skips the test.
  fs::create_symlink(target, link, unsupported);
  if (unsupported) GTEST_SKIP() << "no symbolic links here";
  write_csv({}, link, std::vector<std::string>{"数量"}, "");
  // Renaming a new file onto the link itself would have replaced the link and left the target old.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_bytes(target), "\xEF\xBB\xBF数量\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
            1);
}

}  // namespace
}  // namespace ostrel
