// The command line: option handling, derived values and the first stage's console report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/cli_options.h"
#include "tests/support/child_process.h"
#include "tests/support/dxf_builder.h"
#include "tests/support/file_bytes.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using CoreRun = testing::ProgramRun;

// Runs the built ostrel_core, its standard input read from `input` when one is given.
CoreRun run_core(const std::vector<std::string>& args, const std::filesystem::path& input = {}) {
  return testing::run_program(OSTREL_CORE_EXE, args, {}, input);
}

// Only the last dot of the last path component starts an extension, and that part gives way to
// "_bom.csv". A dot in a directory name does not count, and neither does one that opens the name:
// ".hidden" keeps its whole name and becomes ".hidden_bom.csv".
TEST(DeriveOutputPath, ReplacesTheLastExtensionOfTheLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"drawings/A-100.dxf", "drawings/A-100_bom.csv"},
      {"a.b.dxf", "a.b_bom.csv"},
      {"plan", "plan_bom.csv"},
      {"dir.v2/plan", "dir.v2/plan_bom.csv"},
      {".hidden", ".hidden_bom.csv"},
      {"dir/.hidden", "dir/.hidden_bom.csv"},
      {"C:\\図面\\部品.DXF", "C:\\図面\\部品_bom.csv"},
      {"plan.", "plan_bom.csv"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(derive_output_path(input), output) << input;
}

// Names are split at commas and trimmed of ASCII spaces and of the ideographic space U+3000. Empty
// names stay in the list, because each one still stands for a column.
TEST(ParseColumnList, SplitsTrimsAndKeepsEmptyNames) {
  EXPECT_EQ(parse_column_list(" 品番 ,名称"), (std::vector<std::string>{"品番", "名称"}));
  // Three commas make four names: the second is empty, the third loses its wide spaces, and the
  // trailing comma leaves an empty fourth.
  EXPECT_EQ(parse_column_list("品番,,\u3000数量\u3000,"),
            (std::vector<std::string>{"品番", "", "数量", ""}));
  // An empty argument gives no list at all, which is different from a list holding one empty name.
  EXPECT_EQ(parse_column_list(""), std::nullopt);
}

// The texts differ in Y, height and layer length so that one listing shows the sort order, the
// rounding and the padding. None of them is a header keyword, so the run must fail after the
// listing.
TEST(CommandLine, VerboseListsTextsByDescendingYBeforeAnyLaterFailure) {
  const std::string dxf = testing::DxfBuilder()
                              .section("BLOCKS")
                              .block("B", 0, 0)
                              .text(0, 0, 2.5, "from block", "L")
                              .endblk()
                              .endsec()
                              .section("ENTITIES")
                              .insert("B", 5, 10)
                              .text(1.25, 10, 3.5, "部品表", "図面枠")
                              .text(-12345.67, 0.05, 100, "low", "LONGLAYER")
                              .text(0, 20.25, 0, "top", "TITLE")
                              .endsec()
                              .str();
  const auto path = testing::write_temp_file("plan.dxf", dxf);
  const CoreRun run = run_core({"-v", path.string()});
  // No header keyword among these texts: the listing comes first, then the error.
  EXPECT_EQ(run.status, 1);
  // Numbers are rounded to one decimal: 20.25 prints as 20.2 and 0.05 as 0.1. Layer names are
  // padded to five characters, not bytes, so 図面枠 gets two spaces, while LONGLAYER overflows uncut.
  // At equal Y the direct text at X 1.2 precedes the block's text at 5.0, although the insertion
  // comes first in the file.
  EXPECT_EQ(run.out, "DXFファイル読み込み: " + path.string() +
                         "\n"
                         "  TEXTエンティティ数: 4\n"
                         "\n"
                         "  --- 全TEXTエンティティ ---\n"
                         "    Y=    20.2  X=     0.0  H= 0.0  [TITLE]  \"top\"\n"
                         "    Y=    10.0  X=     1.2  H= 3.5  [図面枠  ]  \"部品表\"\n"
                         "    Y=    10.0  X=     5.0  H= 2.5  [L    ]  \"from block\"\n"
                         "    Y=     0.1  X=-12345.7  H=100.0  [LONGLAYER]  \"low\"\n"
                         "\n");
  EXPECT_EQ(run.err, "エラー: 部品表のヘッダーが見つかりません\n");
  // Without -o the output path would be derived from plan.dxf, so plan_bom.csv is the name to look
  // for.
  EXPECT_FALSE(std::filesystem::exists(path.parent_path() / "plan_bom.csv"));
}

// Status 0 is for help, 2 for a command line that cannot be used, and 1 for a drawing that cannot
// be read.
TEST(CommandLine, ExitStatusesAndMessages) {
  const CoreRun help = run_core({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("DXF部品表（BOM）抽出ツール"), std::string::npos);
  for (const char* text : {"入力DXFファイルパス", "出力CSVファイルパス（省略時は自動生成）",
                           "出力列の指定（カンマ区切り）", "全TEXTエンティティを表示"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;

  // In turn: no arguments at all, an unknown option beside a valid path, and -o without its value.
  const std::vector<std::string> usage_errors[] = {{}, {"--bogus", "plan.dxf"}, {"plan.dxf", "-o"}};
  for (const auto& args : usage_errors) {
    const CoreRun usage = run_core(args);
    EXPECT_EQ(usage.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(usage.err.find("Usage:"), std::string::npos) << ::testing::PrintToString(args);
    // Usage errors go to standard error alone; not even the line announcing the drawing may
    // appear, since nothing has been read yet.
    EXPECT_EQ(usage.out, "") << ::testing::PrintToString(args);
  }

  const CoreRun missing = run_core({"/nonexistent/plan.dxf"});
  EXPECT_EQ(missing.status, 1);
  // The path is announced before the read succeeds, so a file that does not exist still leaves
  // this line on standard output.
  EXPECT_EQ(missing.out, "DXFファイル読み込み: /nonexistent/plan.dxf\n");
  EXPECT_NE(missing.err.find("/nonexistent/plan.dxf"), std::string::npos);

  // Group code 10 needs a number, and the error must quote the value found there, 'x'.
  const auto bad = testing::write_temp_file(
      "bad.dxf", testing::DxfBuilder().section("ENTITIES").pair(0, "TEXT").pair(10, "x").str());
  const CoreRun malformed = run_core({bad.string()});
  EXPECT_EQ(malformed.status, 1);
  // The read fails before the texts are counted, so the count line is absent here.
  EXPECT_EQ(malformed.out, "DXFファイル読み込み: " + bad.string() + "\n");
  EXPECT_NE(malformed.err.find("'x'"), std::string::npos);
}

// What the tool promises on bad input: each case ends with status 1, the
// message on standard error, and no CSV written.
TEST(CommandLine, BadInputEndsWithAMessageNamingTheProblem) {
  // Every fixture below relies on write_temp_file using one directory, whose path is taken from
  // the first file.
  const auto dir = testing::write_temp_file("empty.dxf", "").parent_path();
  // The explicit lengths here and below are needed because the literals contain NUL bytes, at
  // which a plain C string would end. Here 8 signature bytes, 4 length bytes and "IHDR" make 16.
  testing::write_temp_file("picture.dxf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  testing::write_temp_file("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  std::filesystem::create_directories(dir / "folder.dxf");
  // Little-endian UTF-16 with a byte order mark, holding "0" and a newline. The next file is
  // big-endian without a mark, so it has to be recognised by where its zero bytes fall.
  testing::write_temp_file("utf16.dxf", std::string("\xFF\xFE\x30\0\n\0", 6));
  testing::write_temp_file("utf16be.dxf", std::string("\0\x30\0\n\0S", 6));
  const std::string table = std::string(OSTREL_TEST_DATA_DIR) + "/full_grid/TS-1001A_frame.dxf";
  // A block of 1000 texts inserted 3000 times: 3 M texts from a file of 70 kB.
  testing::DxfBuilder explosive;
  explosive.section("BLOCKS").block("B", 0, 0);
  for (int i = 0; i < 1000; ++i) explosive.text(0, i, 2.5, "T");
  explosive.endblk().endsec().section("ENTITIES");
  // 1000 texts times 3000 insertions would make 3,000,000, above the limit of 2,129,152 that the
  // expected message names.
  for (int i = 0; i < 3000; ++i) explosive.insert("B", i, 0);
  testing::write_temp_file("explosive.dxf", explosive.endsec().str());
  // The cases that name the drawing as its own output work on a copy, so a failing test cannot
  // damage the shared test data.
  const fs::path self = dir / "self.dxf";
  fs::copy_file(table, self, fs::copy_options::overwrite_existing);
  // create_hard_link throws when the name exists, so an alias left by an earlier run has to go
  // first.
  fs::remove(dir / "alias.dxf");
  // A hard link is the same file under another name, which comparing the two paths as text would
  // not reveal.
  fs::create_hard_link(self, dir / "alias.dxf");
  const std::string replacing_input =
      " は入力の図面と同じファイルです。図面を守るため書き込みません。"
      "別の出力先を -o で指定してください\n";
  const std::string utf16_saved =
      " はUTF-16で保存されています。UTF-8またはShift JISで保存し直してください\n";
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the whole of stderr
    // True where the drawing reads well and only the writing fails: by then its rows, which start
    // with "    Y=", are already on standard output.
    bool lists_rows;
  };
  // Binary content is no error of its own: the picture and the binary DXF end like the empty file,
  // as drawings without a header. The alias case also puts "." into its path, so its spelling
  // differs in more than the file name.
  std::vector<Case> cases = {
      {{(dir / "empty.dxf").string()}, "エラー: 部品表のヘッダーが見つかりません\n", false},
      {{(dir / "picture.dxf").string()}, "エラー: 部品表のヘッダーが見つかりません\n", false},
      {{(dir / "binary.dxf").string()}, "エラー: 部品表のヘッダーが見つかりません\n", false},
      {{(dir / "folder.dxf").string()},
       "エラー: " + (dir / "folder.dxf").string() + ": Is a directory\n",
       false},
      {{(dir / "utf16.dxf").string()},
       "エラー: " + (dir / "utf16.dxf").string() + utf16_saved,
       false},
      {{(dir / "utf16be.dxf").string()},
       "エラー: " + (dir / "utf16be.dxf").string() + utf16_saved,
       false},
      {{self.string(), "-o", self.string()},
       "エラー: 出力先 " + self.string() + replacing_input,
       false},
      {{self.string(), "-o", (dir / "." / "alias.dxf").string()},
       "エラー: 出力先 " + (dir / "." / "alias.dxf").string() + replacing_input,
       false},
      {{(dir / "explosive.dxf").string()},
       "エラー: ブロック挿入を展開すると文字が3000000個になり、読み込める上限（2129152個）を"
       "超えます。図面を分割するか、ブロック挿入を減らしてください\n",
       false},
      {{table, "-o", (dir / "missing" / "out.csv").string()},
       "エラー: " + (dir / "missing" / "out.csv").string() + ": No such file or directory\n",
       true},
  };
#ifndef _WIN32
  // A FIFO without a writer would hold the open, a device never ends.
  const auto not_regular = [](const std::string& path) {
    return "エラー: " + path +
           " は通常のファイルではありません（デバイス、パイプなど）。DXFファイルを指定してください"
           "\n";
  };
  const std::string fifo = (dir / "fifo.dxf").string();
  // mkfifo fails on an existing name, so a FIFO left by an earlier run is removed first.
  std::filesystem::remove(fifo);
  // Fatal on purpose: without the FIFO the case below would meet a missing file and a different
  // message.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({{fifo}, not_regular(fifo), false});
  cases.push_back({{"/dev/zero"}, not_regular("/dev/zero"), false});
#endif
  for (const auto& c : cases) {
    const CoreRun run = run_core(c.args);
    EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.error) << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.out.find("    Y=") != std::string::npos, c.lists_rows)
        << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.out.find("CSV出力完了"), std::string::npos) << ::testing::PrintToString(c.args);
  }
  // Both refused outputs are covered, because a write in place through alias.dxf would change the
  // bytes of self.dxf too.
  EXPECT_EQ(testing::read_bytes(self), testing::read_bytes(table)) << "the drawing was replaced";
}

// A drawing given on standard input is read through /dev/stdin, the file
// itself, whole (a pipe is no regular file and is refused, above). The
// drawing is large enough for two readers of one stream to split it.
TEST(CommandLine, DrawingFromAPipeGivesAllItsTexts) {
  if (std::filesystem::path::preferred_separator != '/') GTEST_SKIP() << "no /dev/stdin";
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES");
  // Each text comes with a LINE, which adds to the size but must not add to the count of 100000
  // expected below.
  for (int i = 0; i < 100000; ++i) dxf.text(0, i, 2.5, "M6 BOLT").line(0, i, 9, i);
  dxf.endsec();
  const auto drawing = testing::write_temp_file("piped.dxf", dxf.str());
  const auto out = drawing.parent_path() / "piped.csv";
  // The drawing's path goes in as the child's standard input, while the program itself is told
  // only /dev/stdin.
  const CoreRun from_pipe = run_core({"/dev/stdin", "-o", out.string()}, drawing);
  EXPECT_EQ(from_pipe.out, "DXFファイル読み込み: /dev/stdin\n  TEXTエンティティ数: 100000\n");
  // "M6 BOLT" is no header keyword, so this error is the expected end; the count above is what
  // shows that the whole drawing was read.
  EXPECT_EQ(from_pipe.err, "エラー: 部品表のヘッダーが見つかりません\n");
}

// Names and paths are UTF-8 on every system, also where the system's own
// code page is another.
TEST(CommandLine, NonAsciiNamesReadAndWrite) {
  // The file itself is not used; writing it is a way to learn the temporary directory.
  const auto dir = testing::write_temp_file("unused", "").parent_path();
  // Appending an empty component to dir adds the trailing separator, so the UTF-8 name can be
  // joined as plain bytes.
  const std::string drawing = (dir / "").string() + "図面 TS.dxf";
  // The u8 literal makes the path convert from UTF-8, whatever the narrow encoding of the system
  // is.
  std::filesystem::copy_file(std::string(OSTREL_TEST_DATA_DIR) + "/full_grid/TS-1001A_frame.dxf",
                             dir / std::filesystem::path(u8"図面 TS.dxf"),
                             std::filesystem::copy_options::overwrite_existing);
  const CoreRun run = run_core({drawing});
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind with position 0 finds a match only at the very start, so the announcement has to be the
  // first output.
  EXPECT_EQ(run.out.rfind("DXFファイル読み込み: " + drawing + "\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("CSV出力完了: " + (dir / "").string() + "図面 TS_bom.csv\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::exists(dir / std::filesystem::path(u8"図面 TS_bom.csv")));
}

// Where the layout-aware reading reads no list, its run is the default
// reading's, byte for byte: console, status and the absence of a CSV.
TEST(CommandLine, LayoutReadingFallsBackToTheDefaultReadingByteForByte) {
  // One drawing has no header and the other a header without rows, the two ways in which no list
  // is found.
  for (const char* drawing : {"/no_header/no_header.dxf", "/header_without_rows/empty_list.dxf"}) {
    const std::string path = std::string(OSTREL_TEST_DATA_DIR) + drawing;
    const CoreRun specified = run_core({path, "-v"});
    const CoreRun layout = run_core({path, "-v", "--layout"});
    // The two runs are compared with each other, not with fixed text, so a change to the default
    // console needs no change here.
    EXPECT_EQ(layout.status, specified.status) << drawing;
    EXPECT_EQ(layout.out, specified.out) << drawing;
    EXPECT_EQ(layout.err, specified.err) << drawing;
  }
  // The counterpart: on a drawing with a readable table, the layout reading succeeds and reports
  // the header it found. This run uses the short option -l.
  const std::string table = std::string(OSTREL_TEST_DATA_DIR) + "/full_grid/TS-1001A_frame.dxf";
  // The output file exists already and is empty, so only its size, not its existence, can show
  // that the CSV was written.
  const auto csv = testing::write_temp_file("layout.csv", "");
  const CoreRun read = run_core({table, "-l", "-v", "-o", csv.string()});
  EXPECT_EQ(read.status, 0);
  EXPECT_NE(read.out.find("  レイアウト: 表1 ヘッダー「"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(csv), 0u);
}

}  // namespace
}  // namespace ostrel
