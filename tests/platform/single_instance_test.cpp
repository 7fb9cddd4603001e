// The single-instance rule across real processes: the first holder wins, a
// later start is refused while it lives, and the lock dies with its holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/single_instance.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

// One platform_probe process that takes the lock and holds it until released.
class LockHolder {
 public:
  explicit LockHolder(const std::string& name)
      : probe_(PLATFORM_PROBE_EXE, {"lock", name}), outcome_(probe_.read_line()) {}
  const std::string& outcome() const { return outcome_; }
  // Lets the probe end normally; returns its exit status.
  int release() { return probe_.close_input_and_wait(); }
  void kill() { probe_.kill(); }

 private:
  ostrel::testing::ChildProcess probe_;
  std::string outcome_;
};

std::string unique_lock_name() {
  static std::mt19937_64 random{std::random_device{}()};
  return "Ostrel-test-" + std::to_string(random());
}

// Lock files, where the system uses them, go to a folder of the test's own;
// the probes inherit the environment.
class SingleInstance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    runtime_dir_ = fs::temp_directory_path() / ("ostrel_lock_test_" + unique_lock_name());
    fs::create_directories(runtime_dir_);
    ostrel::testing::set_environment_variable("XDG_RUNTIME_DIR", runtime_dir_.string());
  }
  static void TearDownTestSuite() { fs::remove_all(runtime_dir_); }
  static fs::path runtime_dir_;
};
fs::path SingleInstance::runtime_dir_;

TEST_F(SingleInstance, FirstHolderWinsUntilItEnds) {
  const std::string name = unique_lock_name();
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
  const std::string name = unique_lock_name();
  ASSERT_EQ(ostrel::_acquire_single_instance_mutex(name), ostrel::InstanceCheck::first_instance);
  EXPECT_EQ(ostrel::_acquire_single_instance_mutex(name), ostrel::InstanceCheck::already_running);
  LockHolder child(name);
  EXPECT_EQ(child.outcome(), "already_running");
}

}  // namespace
