/*
 * Checks process names, the ordinary exit and the rule that tells a launcher parent from any
 * other. What needs a second process runs the probe program and compares its captured output; the
 * launcher rule takes plain ids and names, so a table covers it without starting anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/process.h"
#include "tests/support/child_process.h"

namespace {

using ostrel::testing::run_program;
using ostrel::testing::without_cr;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(ProcessName, NamesThisExecutableAndItsParent) {
  const auto probe = run_program(PLATFORM_PROBE_EXE, {"names"});
  ASSERT_EQ(probe.status, 0);
  // The probe's parent is this test program, hence the second name. Both are expected in lower
  // case.
  EXPECT_EQ(without_cr(probe.out),
            lower(PLATFORM_PROBE_FILE_NAME) + "\n" + lower(PLATFORM_TEST_FILE_NAME) + "\n");
}

TEST(ProcessName, UnknownProcessIsEmpty) {
  EXPECT_EQ(ostrel::_get_process_name(0), "");
  EXPECT_EQ(ostrel::_get_process_name(0xFFFFFFF0u), "");
}

TEST(CleanupExit, OrdinaryExitRunsExitHandlersWithStatusZero) {
  const auto probe = run_program(PLATFORM_PROBE_EXE, {"exit"});
  EXPECT_EQ(probe.status, 0);
  EXPECT_EQ(without_cr(probe.out), "exit handlers ran\n");
}

TEST(LauncherParent, OnlyAParentRunningTheSameImage) {
  struct Case {
    const char* what;
    ostrel::ProcessId own, parent;
    std::string_view own_name, parent_name;
    bool launcher;
  };
  const Case cases[] = {
      {"same image", 200, 100, "ostrel.exe", "ostrel.exe", true},
      {"started from the explorer", 200, 100, "ostrel.exe", "explorer.exe", false},
      {"parent unknown", 200, 0, "ostrel.exe", "ostrel.exe", false},
      {"parent id is our own", 200, 200, "ostrel.exe", "ostrel.exe", false},
      {"names unreadable", 200, 100, "", "", false},
      {"parent name unreadable", 200, 100, "ostrel.exe", "", false},
  };
  // Equal names are not enough: two empty names match, yet the answer must be false.
  for (const Case& c : cases) {
    EXPECT_EQ(ostrel::_is_launcher_parent(c.own, c.parent, c.own_name, c.parent_name), c.launcher)
        << c.what;
  }
}

}  // namespace
