// The batch without its window: the scan, the decisions of the confirming
// mode, and the files the export writes, byte for byte.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/batch_export.h"
#include "app/batch_scan.h"
#include "app/batch_session.h"
#include "app/ui_text.h"
#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

using testing::DxfBuilder;

// A fixed export time makes the merged file's name predictable. The name holds the minute but not
// the seconds, so two exports with this value compete for one name.
const QDateTime WRITTEN_AT(QDate(2025, 3, 14), QTime(9, 30, 41));
// The drawings head their columns 品番, 品名 and 数量; the export writes these names instead, with a
// running number in front that no drawing contains.
const std::vector<std::string> COLUMNS = {"連番", "部品No.", "部品名称", "数量"};

// A parts list of the given part numbers, each row "<n>, 部品<n>, <n * 2>".
std::string parts_list(std::initializer_list<int> numbers) {
  DxfBuilder dxf;
  dxf.section("ENTITIES");
  // The header stands at y 100, and each row below repeats its three x positions so that the cells
  // line up under it. An empty list of numbers leaves the header alone.
  dxf.text(10, 100, 2.5, "品番").text(40, 100, 2.5, "品名").text(90, 100, 2.5, "数量");
  double y = 90;
  for (int n : numbers) {
    dxf.text(10, y, 2.5, std::to_string(n))
        .text(40, y, 2.5, "部品" + std::to_string(n))
        .text(90, y, 2.5, std::to_string(n * 2));
    // The first row stands at y 90 and the second at 80; the rectangle in the confirming test
    // depends on these heights.
    y -= 10;
  }
  return dxf.endsec().str();
}

// The only text is no header keyword, so the scan finds texts but no parts list.
std::string no_header() {
  DxfBuilder dxf;
  dxf.section("ENTITIES").text(0, 0, 2.5, "xyz");
  return dxf.endsec().str();
}

// A line without texts still counts as drawing data, so the scan reports a missing header here and
// not an error as for a blank file.
std::string no_texts() {
  DxfBuilder dxf;
  dxf.section("ENTITIES").line(0, 0, 10, 10);
  return dxf.endsec().str();
}

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file when a
// comparison fails.
QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Each test works in a temporary folder of its own, which is removed with the fixture. Inputs are
// written there first and then scanned by path.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString write(const QString& name, const std::string& bytes) {
    const QString path = dir_.filePath(name);
    // Names may contain a folder, such as "a/A-100.dxf", which has to exist before the file can be
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  // The entries are taken without polling finished() first; the tests count on getting one for
  // each file.
  std::vector<BatchFileEntry> scan(const QStringList& files) {
    BatchScan scan(files, {}, 2);
    return scan.take_entries();
  }

  QTemporaryDir dir_;
};

TEST_F(BatchTest, ScanKeepsTheListOrderAndSortsEachFileIntoItsState) {
  QStringList files;
  for (int i = 1; i <= 6; ++i)
    files.append(write(QStringLiteral("P%1.dxf").arg(i), parts_list({3, 1, 2})));
  // Inserting at 2 and then at 4 gives the order P1, P2, missing, P3, plain, P4, P5, P6, which the
  // indexes below refer to.
  files.insert(2, dir_.filePath(QStringLiteral("missing.dxf")));
  files.insert(4, write(QStringLiteral("plain.dxf"), no_header()));

  const std::vector<BatchFileEntry> entries = scan(files);
  ASSERT_EQ(entries.size(), 8u);
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].filepath, files[static_cast<qsizetype>(i)]);
  EXPECT_EQ(entries[0].filename, QStringLiteral("P1.dxf"));
  EXPECT_EQ(entries[0].status, BatchFileStatus::Detected);
  ASSERT_EQ(entries[0].part_count(), 3);
  // The drawing lists 3, 1, 2, so a 1 in the first row shows that the scan has sorted the rows.
  EXPECT_EQ(*entries[0].table.rows[0].cells.find("品番"), "1");  // ascending
  EXPECT_EQ(entries[2].status, BatchFileStatus::Error);
  EXPECT_FALSE(entries[2].error_message.isEmpty());
  EXPECT_EQ(entries[4].status, BatchFileStatus::NoHeader);
  EXPECT_EQ(entries[4].error_message, QStringLiteral("部品表のヘッダーが見つかりません"));
}

// A file without any drawing data is an error, as opened alone, not a
// drawing without a header.
TEST_F(BatchTest, EmptyAndBinaryFilesAreErrors) {
  // The length of 16 is given because the bytes contain zeros; read as a C string, the literal
  // would end after the first eight.
  const std::vector<BatchFileEntry> entries =
      scan({write(QStringLiteral("blank.dxf"), ""),
            write(QStringLiteral("binary.dxf"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))});
  for (const BatchFileEntry& entry : entries) {
    EXPECT_EQ(entry.status, BatchFileStatus::Error) << entry.filename.toStdString();
    EXPECT_EQ(entry.error_message, QStringLiteral("図面のデータ（文字・線）が見つかりません。"
                                                  "空のファイルか、DXF形式ではないファイルです"));
    EXPECT_EQ(scanned_status(entry), BatchFileStatus::Error);
  }
}

// How many files are done when the cancel takes effect depends on timing, so the test checks
// relations and not a fixed count.
TEST_F(BatchTest, AStoppedScanKeepsWhatItScannedInOrder) {
  QStringList files;
  for (int i = 1; i <= 40; ++i)
    files.append(write(QStringLiteral("P%1.dxf").arg(i), parts_list({1, 2})));
  BatchScan scan(files, {}, 2);
  scan.cancel();
  while (!scan.finished()) std::this_thread::yield();
  // Read once the scan has finished, when the number no longer changes, and before the entries are
  // taken out.
  const int scanned = scan.scanned();
  const std::vector<BatchFileEntry> entries = scan.take_entries();
  EXPECT_EQ(static_cast<int>(entries.size()), scanned);
  // Strictly rising positions rule out duplicates and swapped entries but allow gaps. With fewer
  // than two entries there is nothing to compare.
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_LT(files.indexOf(entries[i - 1].filepath), files.indexOf(entries[i].filepath));
}

// Every move of the confirming mode: OK, skip, back, correct and restart.
TEST_F(BatchTest, ConfirmingModeMovesEntriesThroughTheirStates) {
  // By index: 0 has two rows, 1 a header without rows, 2 no header, 3 is not on disk, and 4 holds
  // a line but no text.
  const QStringList files = {
      write(QStringLiteral("rows.dxf"), parts_list({1, 2})),
      write(QStringLiteral("header_only.dxf"), parts_list({})),
      write(QStringLiteral("plain.dxf"), no_header()),
      dir_.filePath(QStringLiteral("missing.dxf")),
      write(QStringLiteral("empty.dxf"), no_texts()),
  };
  BatchSession session;
  session.start(scan(files), dir_.path());
  // A reference into the session, not a copy, so the checks below see what the latest call has
  // changed.
  std::vector<BatchFileEntry>& e = session.entries();
  ASSERT_EQ(e[4].status, BatchFileStatus::NoHeader);  // no text: no header found

  // For an entry with rows, ok() only asks; it takes accept() to record the decision and move on.
  EXPECT_EQ(session.ok(), BatchSession::OkStep::AskConfirmation);
  EXPECT_EQ(session.index(), 0);  // answering no leaves it shown and undecided
  session.accept(BatchFileStatus::Confirmed);
  EXPECT_EQ(e[0].status, BatchFileStatus::Confirmed);
  EXPECT_EQ(session.ok(), BatchSession::OkStep::MovedOn);  // header without rows: skipped
  EXPECT_EQ(e[1].status, BatchFileStatus::Skipped);
  EXPECT_EQ(session.ok(), BatchSession::OkStep::MovedOn);  // no header: skipped
  EXPECT_EQ(session.ok(), BatchSession::OkStep::MovedOn);  // unreadable: skipped
  EXPECT_EQ(e[2].status, BatchFileStatus::Skipped);
  EXPECT_EQ(e[3].status, BatchFileStatus::Skipped);
  // One accept() and three calls of ok() have moved the session from entry 0 to entry 4.
  EXPECT_EQ(session.index(), 4);

  // Back undoes the decision on the shown entry and the one gone back to.
  e[4].status = BatchFileStatus::Skipped;
  // Each entry returns to the state its own scan gave it, here NoHeader for 4 and Error for 3, not
  // to one common undecided state.
  ASSERT_TRUE(session.back());
  EXPECT_EQ(e[4].status, BatchFileStatus::NoHeader);
  EXPECT_EQ(e[3].status, BatchFileStatus::Error);
  ASSERT_TRUE(session.back());
  EXPECT_EQ(e[2].status, BatchFileStatus::NoHeader);
  // These two steps lead to entry 1 and then to entry 0, where the next call has nothing to go
  // back to and returns false.
  ASSERT_TRUE(session.back());
  ASSERT_TRUE(session.back());
  EXPECT_EQ(e[1].status, BatchFileStatus::Detected);
  EXPECT_EQ(e[0].status, BatchFileStatus::Detected);
  EXPECT_FALSE(session.back());

  // A corrected rectangle: nothing inside it, then the lower row only.
  EXPECT_EQ(session.correct(RectBounds{500, 500, 600, 600}, {}),
            QStringLiteral("部品表のヘッダーが見つかりません"));
  // A correction that finds no header reports the message and leaves the entry's state as it was.
  EXPECT_EQ(e[0].status, BatchFileStatus::Detected);
  // The rectangle takes in the header at y 100 and the row at 90 but not the row at 80, so one
  // part remains.
  EXPECT_EQ(session.correct(RectBounds{0, 85, 100, 100}, {}), std::nullopt);
  EXPECT_EQ(e[0].status, BatchFileStatus::Modified);
  EXPECT_EQ(e[0].part_count(), 1);
  session.accept(BatchFileStatus::Modified);
  ASSERT_TRUE(session.back());
  EXPECT_EQ(e[0].status, BatchFileStatus::Detected);  // it has the corrected columns

  // A restart drops every decision and detects again from the kept texts.
  session.accept(BatchFileStatus::Confirmed);
  session.restart({});
  EXPECT_EQ(session.index(), 0);
  EXPECT_EQ(e[0].status, BatchFileStatus::Detected);
  // Both rows are back, because the new detection is no longer bound to the corrected rectangle.
  EXPECT_EQ(e[0].part_count(), 2);
  // Neither entry has texts to detect from: file 3 was never read and file 4 holds only a line.
  // Entry 4 therefore changes from NoHeader to Error.
  EXPECT_EQ(e[3].status, BatchFileStatus::Error);
  EXPECT_EQ(e[3].error_message, QStringLiteral("テキストデータなし"));
  EXPECT_EQ(e[4].status, BatchFileStatus::Error);
  EXPECT_EQ(e[4].error_message, QStringLiteral("テキストデータなし"));
  EXPECT_TRUE(session.exportable().empty());
  const BatchAccount account = account_batch(e);
  // The errors are entries 3 and 4. Entries 0, 1 and 2 are undecided after the restart and count
  // as skipped, so the two numbers add up to the five files.
  EXPECT_EQ(account.errors, 2);
  EXPECT_EQ(account.skipped, 3);
}

// 5 files: 3 accepted, 1 skipped, 1 without header passed over with OK.
TEST_F(BatchTest, MergedFileOfAConfirmingBatch) {
  // D-1 lists 2 before 1, yet its rows are expected in ascending order in both files.
  const QStringList files = {
      write(QStringLiteral("D-1.dxf"), parts_list({2, 1})),
      write(QStringLiteral("D-2.dxf"), parts_list({1, 2})),
      write(QStringLiteral("D-3.dxf"), parts_list({7})),
      write(QStringLiteral("D-4.dxf"), parts_list({1})),
      write(QStringLiteral("D-5.dxf"), no_header()),
  };
  BatchSession session;
  session.start(scan(files), dir_.path());
  for (int i = 0; i < 3; ++i) session.accept(BatchFileStatus::Confirmed);
  session.skip();
  // The fifth drawing has no header, so ok() skips it without asking; together with the explicit
  // skip() this makes the two skipped files of the account.
  ASSERT_EQ(session.ok(), BatchSession::OkStep::MovedOn);
  ASSERT_EQ(session.exportable(), (std::vector<int>{0, 1, 2}));

  const QString out = dir_.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  const BatchExportReport report =
      export_batch(session.entries(), session.exportable(), out, COLUMNS, WRITTEN_AT);
  EXPECT_EQ(report.success, 3);
  EXPECT_TRUE(report.merged_error.isEmpty());
  EXPECT_EQ(QFileInfo(report.merged_path).fileName(), QStringLiteral("merged_bom_250314_0930.csv"));
  EXPECT_EQ(
      QDir(out).entryList(QDir::Files),
      QStringList({"D-1_bom.csv", "D-2_bom.csv", "D-3_bom.csv", "merged_bom_250314_0930.csv"}));
  // The text starts with a UTF-8 byte order mark and ends its lines in CR LF. The count line is
  // quoted because it contains commas. The first row of a drawing has the drawing's name before
  // its part number, as in D-1-1, and the next row only -2. The running number starts again at 1
  // for each drawing.
  EXPECT_EQ(read_all(report.merged_path).toStdString(),
            "\xEF\xBB\xBF"
            "# 統合BOMデータ\r\n"
            "\"# 合計: 5件, 出力: 3件, スキップ: 2件, エラー: 0件\"\r\n"
            "# 未出力ファイル:\r\n"
            "#   D-4.dxf: スキップ\r\n"
            "#   D-5.dxf: スキップ (部品表のヘッダーが見つかりません)\r\n"
            "\r\n"
            "出力,連番,部品No.,部品名称,数量\r\n"
            "済,1,D-1-1,部品1,2\r\n"
            "済,2,-2,部品2,4\r\n"
            "済,1,D-2-1,部品1,2\r\n"
            "済,2,-2,部品2,4\r\n"
            "済,1,D-3-7,部品7,14\r\n");
  // The file of a single drawing has the same rows but neither the account lines nor the 出力
  // column.
  EXPECT_EQ(read_all(QDir(out).filePath(QStringLiteral("D-1_bom.csv"))).toStdString(),
            "\xEF\xBB\xBF連番,部品No.,部品名称,数量\r\n1,D-1-1,部品1,2\r\n2,-2,部品2,4\r\n");
  // The export works on the session's own entries and marks there what it has written.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(session.entries()[static_cast<std::size_t>(i)].status, BatchFileStatus::Exported);
}

TEST_F(BatchTest, SameNamesInOneExportAndOneMinuteGetDistinctFiles) {
  // The third name differs from the others only in case, yet it gets a number too: names that
  // would clash on a file system that ignores case count as equal.
  const QStringList files = {
      write(QStringLiteral("a/A-100.dxf"), parts_list({1})),
      write(QStringLiteral("b/A-100.dxf"), parts_list({2})),
      write(QStringLiteral("c/a-100.DXF"), parts_list({3})),
  };
  std::vector<BatchFileEntry> entries = scan(files);
  const QString out = dir_.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  const BatchExportReport first = export_batch(entries, {0, 1, 2}, out, COLUMNS, WRITTEN_AT);
  EXPECT_EQ(first.success, 3);
  EXPECT_EQ(first.renamed,
            QStringList({"A-100.dxf → A-100_bom (2).csv", "a-100.DXF → a-100_bom (3).csv"}));
  // Part 2 comes from the drawing in folder b, so the numbered file holds that drawing's rows and
  // not a copy of the first.
  EXPECT_TRUE(read_all(QDir(out).filePath(QStringLiteral("A-100_bom (2).csv"))).contains("部品2"));
  // A second export in the same minute keeps the first merged file.
  const BatchExportReport second = export_batch(entries, {0}, out, COLUMNS, WRITTEN_AT);
  EXPECT_EQ(QFileInfo(second.merged_path).fileName(),
            QStringLiteral("merged_bom_250314_0930 (2).csv"));
  EXPECT_TRUE(QFileInfo::exists(first.merged_path));
  EXPECT_TRUE(QFileInfo::exists(second.merged_path));
}

TEST_F(BatchTest, FilesThatCannotBeWrittenBecomeErrorsAndTheRestGoesOn) {
  std::vector<BatchFileEntry> entries = scan({write(QStringLiteral("E-1.dxf"), parts_list({1})),
                                              write(QStringLiteral("E-2.dxf"), parts_list({1}))});
  // A folder under a regular file cannot be written, whoever runs the test.
  const QString blocked = write(QStringLiteral("blocker"), "x") + QStringLiteral("/out");
  // Both drawings fail, and so does the merged file, but the export returns a report instead of
  // throwing.
  const BatchExportReport report = export_batch(entries, {0, 1}, blocked, COLUMNS, WRITTEN_AT);
  EXPECT_EQ(report.success, 0);
  EXPECT_EQ(entries[1].error_message, QStringLiteral("フォルダが見つかりません"));
  EXPECT_EQ(folder_write_failure(blocked), std::make_error_code(std::errc::not_a_directory));
  EXPECT_EQ(folder_write_failure(dir_.path()), std::nullopt);
  // The folder holds just the two inputs and the blocker, so neither the failed export nor the
  // checks of folder_write_failure have left a file behind. The names are listed without regard to
  // case, which puts "blocker" first.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
            QStringList({"blocker", "E-1.dxf", "E-2.dxf"}));
  EXPECT_TRUE(report.merged_path.isEmpty());
  EXPECT_EQ(entries[0].status, BatchFileStatus::Error);
}

TEST(BatchNames, IndividualFileNames) {
  // Only the last extension is dropped, in upper or lower case, so A.B.DXF keeps its A.B. The name
  // "..dxf" stays whole, where cutting would leave just a dot.
  const std::pair<const char*, const char*> cases[] = {
      {"A-100.dxf", "A-100_bom.csv"},     {"A.B.DXF", "A.B_bom.csv"},
      {".hidden.dxf", ".hidden_bom.csv"}, {"..dxf", "..dxf_bom.csv"},
      {"plain", "plain_bom.csv"},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(individual_csv_name(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

// The account every summary gives: the counts, then the drawings not
// written by name, ten at most.
TEST(BatchSummaries, NameTenDrawingsNotWrittenAndCountAll) {
  // The counts agree: 2 written, 9 skipped and 3 errors make 14. Twelve drawings are not written,
  // so ten are named and the last line counts the other 2.
  ui_text::BatchSummary summary;
  summary.total = 14;
  summary.written = 2;
  summary.skipped = 9;
  summary.errors = 3;
  for (int i = 1; i <= 12; ++i)
    summary.not_written.append(QStringLiteral("F%1.dxf: スキップ").arg(i));
  summary.merged_name = QStringLiteral("merged_bom_250314_0930.csv");
  summary.folder = QStringLiteral("/out");
  QStringList shown;
  for (int i = 1; i <= 10; ++i) shown.append(QStringLiteral("F%1.dxf: スキップ").arg(i));
  const QString account = QStringLiteral("スキップ: 9件\nエラー: 3件\n\n未出力ファイル:\n") +
                          shown.join(QLatin1Char('\n')) + QStringLiteral("\nほか2件");
  EXPECT_EQ(ui_text::batch_summary(summary),
            QStringLiteral("一括処理完了\n\n合計: 14件\nCSV出力成功: 2件（個別）\n統合CSV: "
                           "merged_bom_250314_0930.csv\n") +
                account + QStringLiteral("\n\n出力先: /out"));
  // Shares the account with the summary above but gives 0 files to export although written is 2,
  // so it does not use that count.
  EXPECT_EQ(ui_text::batch_confirm_nothing(summary),
            QStringLiteral("確認完了\n\n出力可能なファイル: 0件\n") + account);
}

}  // namespace
}  // namespace ostrel
