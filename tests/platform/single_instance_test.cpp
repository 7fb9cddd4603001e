// The single-instance rule across real processes: the first holder wins, a
// later start is refused while it lives, and the lock dies with its holder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

#include "platform/single_instance.h"

namespace {

// One platform_probe process that takes the lock and holds it until released.
class LockHolder {
 public:
  explicit LockHolder(const QString& name) {
    process_.start(QStringLiteral(PLATFORM_PROBE_EXE), {QStringLiteral("lock"), name});
    process_.waitForStarted();
    process_.waitForReadyRead(10000);
    outcome_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  ~LockHolder() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }
  const QString& outcome() const { return outcome_; }
  // Lets the probe end normally; returns its exit status.
  int release() {
    process_.closeWriteChannel();
    process_.waitForFinished(10000);
    return process_.exitCode();
  }
  void kill() {
    process_.kill();
    process_.waitForFinished(10000);
  }

 private:
  QProcess process_;
  QString outcome_;
};

QString unique_lock_name() {
  return QStringLiteral("Ostrel-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Lock files, where the system uses them, go to a folder of the test's own;
// the probes inherit the environment.
class SingleInstance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime_dir_ = new QTemporaryDir;
    qputenv("XDG_RUNTIME_DIR", runtime_dir_->path().toLocal8Bit());
  }
  static void TearDownTestSuite() {
    delete runtime_dir_;
    runtime_dir_ = nullptr;
  }
  static QTemporaryDir* runtime_dir_;
};
QTemporaryDir* SingleInstance::runtime_dir_ = nullptr;

TEST_F(SingleInstance, FirstHolderWinsUntilItEnds) {
  const QString name = unique_lock_name();
  auto first = std::make_unique<LockHolder>(name);
  ASSERT_EQ(first->outcome(), "first_instance");

  LockHolder second(name);
  EXPECT_EQ(second.outcome(), "already_running");
  EXPECT_EQ(second.release(), 0);

  LockHolder third(name);
  EXPECT_EQ(third.outcome(), "already_running") << "a refused start must not disturb the holder";

  first->kill();
  LockHolder after_kill(name);
  EXPECT_EQ(after_kill.outcome(), "first_instance") << "a killed holder leaves no stale lock";
  EXPECT_EQ(after_kill.release(), 0);

  LockHolder after_exit(name);
  EXPECT_EQ(after_exit.outcome(), "first_instance");
}

TEST_F(SingleInstance, NamesAreIndependent) {
  LockHolder one(unique_lock_name());
  LockHolder other(unique_lock_name());
  EXPECT_EQ(one.outcome(), "first_instance");
  EXPECT_EQ(other.outcome(), "first_instance");
}

TEST_F(SingleInstance, HeldByThisProcessRefusesOthersAndASecondTake) {
  const QString name = unique_lock_name();
  ASSERT_EQ(ostrel::_acquire_single_instance_mutex(name.toStdString()),
            ostrel::InstanceCheck::first_instance);
  EXPECT_EQ(ostrel::_acquire_single_instance_mutex(name.toStdString()),
            ostrel::InstanceCheck::already_running);
  LockHolder child(name);
  EXPECT_EQ(child.outcome(), "already_running");
}

}  // namespace
