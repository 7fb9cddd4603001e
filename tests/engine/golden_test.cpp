// End-to-end runs of ostrel_core over the folders of tests/data: each holds
// one drawing (*.dxf), the expected stdout (stdout.txt), optionally the
// expected CSV bytes (expected.csv; absent means no CSV may be written), the
// expected exit status (status, default 0), the expected stderr (stderr.txt,
// default empty) and extra command-line arguments (args, one a line).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;

std::vector<std::string> lines_of(const fs::path& path) {
  std::istringstream in(read_bytes(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(OSTREL_TEST_DATA_DIR))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesStdoutStatusAndCsvBytes) {
  const fs::path source = fs::path(OSTREL_TEST_DATA_DIR) / GetParam();
  // Run in a scratch copy so that the derived CSV lands beside the drawing and
  // stdout shows the drawing's bare name. The folder is this program's own, so
  // that test runs of several checkouts at once never share it.
  const fs::path work = fs::temp_directory_path() /
                        ("ostrel_golden_" + std::to_string(current_process_id())) / GetParam();
  fs::remove_all(work);
  fs::create_directories(work);
  std::string drawing;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".dxf") continue;
    fs::copy_file(entry.path(), work / entry.path().filename());
    drawing = entry.path().filename().string();
  }
  ASSERT_FALSE(drawing.empty()) << "no drawing in " << source;
  std::vector<std::string> args{drawing};
  if (fs::exists(source / "args"))
    for (const std::string& arg : lines_of(source / "args")) args.push_back(arg);
  const testing::ProgramRun run = testing::run_program(OSTREL_CORE_EXE, args, work);
  const int expected_status =
      fs::exists(source / "status") ? std::stoi(read_bytes(source / "status")) : 0;

  EXPECT_EQ(run.status, expected_status);
  EXPECT_EQ(run.out, read_bytes(source / "stdout.txt"));
  EXPECT_EQ(run.err, fs::exists(source / "stderr.txt") ? read_bytes(source / "stderr.txt") : "");
  const fs::path csv = work / (fs::path(drawing).stem().string() + "_bom.csv");
  if (fs::exists(source / "expected.csv")) {
    EXPECT_EQ(read_bytes(csv), read_bytes(source / "expected.csv"));
  } else {
    EXPECT_FALSE(fs::exists(csv)) << "a CSV was written";
  }
  fs::remove_all(work.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Drawings, Golden, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ostrel
