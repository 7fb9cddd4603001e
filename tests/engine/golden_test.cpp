// End-to-end runs of ostrel_core over the folders of tests/data: each holds
// one drawing (*.dxf), the expected stdout (stdout.txt), optionally the
// expected CSV bytes (expected.csv; absent means no CSV may be written), the
// expected exit status (status, default 0), the expected stderr (stderr.txt,
// default empty) and extra command-line arguments (args).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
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
  // stdout shows the drawing's bare name.
  const fs::path work = fs::temp_directory_path() / "ostrel_golden" / GetParam();
  fs::remove_all(work);
  fs::create_directories(work);
  std::string drawing;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".dxf") continue;
    fs::copy_file(entry.path(), work / entry.path().filename());
    drawing = entry.path().filename().string();
  }
  ASSERT_FALSE(drawing.empty()) << "no drawing in " << source;
  const std::string args = fs::exists(source / "args") ? trimmed(slurp(source / "args")) : "";
  const std::string command = "cd '" + work.string() + "' && '" + OSTREL_CORE_EXE + "' '" +
                              drawing + "' " + args + " >stdout.out 2>stderr.out";
  const int raw = std::system(command.c_str());
  const int expected_status =
      fs::exists(source / "status") ? std::stoi(slurp(source / "status")) : 0;

  EXPECT_EQ(WEXITSTATUS(raw), expected_status);
  EXPECT_EQ(slurp(work / "stdout.out"), slurp(source / "stdout.txt"));
  EXPECT_EQ(slurp(work / "stderr.out"),
            fs::exists(source / "stderr.txt") ? slurp(source / "stderr.txt") : "");
  const fs::path csv = work / (fs::path(drawing).stem().string() + "_bom.csv");
  if (fs::exists(source / "expected.csv")) {
    EXPECT_EQ(slurp(csv), slurp(source / "expected.csv"));
  } else {
    EXPECT_FALSE(fs::exists(csv)) << "a CSV was written";
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, Golden, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ostrel
