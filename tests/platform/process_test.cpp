#include <gtest/gtest.h>

#include <QProcess>
#include <string_view>

#include "platform/process.h"

namespace {

TEST(ProcessName, NamesThisExecutableAndItsParent) {
  QProcess probe;
  probe.start(QStringLiteral(PLATFORM_PROBE_EXE), {QStringLiteral("names")});
  ASSERT_TRUE(probe.waitForFinished(10000));
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral(PLATFORM_PROBE_FILE_NAME).toLower());
  EXPECT_EQ(lines[1], QStringLiteral(PLATFORM_TEST_FILE_NAME).toLower());
}

TEST(ProcessName, UnknownProcessIsEmpty) {
  EXPECT_EQ(ostrel::_get_process_name(0), "");
  EXPECT_EQ(ostrel::_get_process_name(0xFFFFFFF0u), "");
}

TEST(CleanupExit, OrdinaryExitRunsExitHandlersWithStatusZero) {
  QProcess probe;
  probe.start(QStringLiteral(PLATFORM_PROBE_EXE), {QStringLiteral("exit")});
  ASSERT_TRUE(probe.waitForFinished(10000));
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 0);
  EXPECT_EQ(probe.readAllStandardOutput(), "exit handlers ran\n");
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
  for (const Case& c : cases) {
    EXPECT_EQ(ostrel::_is_launcher_parent(c.own, c.parent, c.own_name, c.parent_name), c.launcher)
        << c.what;
  }
}

}  // namespace
