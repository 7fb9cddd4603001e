#include "engine/drawing_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/dxf_drawing_reader.h"
#include "engine/errors.h"
#include "tests/support/dxf_builder.h"

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Where the system maps no files, a drawing is read whole when it is opened.
#if __has_include(<sys/mman.h>)
// A drawing of a few megabytes, so that a walk over it meets pages the file
// no longer holds once it is cut short.
std::string large_drawing() {
  testing::DxfBuilder dxf;
  dxf.section("ENTITIES");
  for (int i = 0; i < 40000; ++i) dxf.text(i, -i, 2.5, "部品名称 " + std::to_string(i));
  return dxf.endsec().str();
}

// A drawing saved while it is read (by a CAD program, over a network share)
// is no drawing: whatever the read made of it, the read ends in the error
// that says so, never in SIGBUS.
TEST(DrawingFile, AFileChangedWhileMappedEndsTheReadWithReadError) {
  const std::string drawing = large_drawing();
  const struct {
    const char* name;
    void (*change)(const fs::path&);
  } cases[] = {
      {"cut short", [](const fs::path& path) { fs::resize_file(path, 100); }},
      {"emptied", [](const fs::path& path) { fs::resize_file(path, 0); }},
      {"written again",
       [](const fs::path& path) {
         std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "999\nsaved\n";
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
       }},
  };
  for (const auto& c : cases) {
    const auto path = testing::write_temp_file("saved.dxf", drawing);
    const DxfLines lines = DxfLines::map_file(path.string());
    lines.finish_scan();  // the first pass gives the pages back: the walk maps them in again
    c.change(path);
    try {
      read_drawing_lines(lines);
      ADD_FAILURE() << c.name << ": read as a drawing";
    } catch (const ReadError& error) {
      EXPECT_EQ(error.what(), path.string() +
                                  " は読み込みの途中で変更されました（保存中など）。"
                                  "保存が終わってから、もう一度読み込んでください")
          << c.name;
    }
  }
}

// The handler that keeps a mapped drawing's read alive stands aside for any
// other SIGBUS: a mapping of the program's own still ends it.
TEST(DrawingFileDeathTest, OtherMappingsStillFaultAsBefore) {
  const auto path = testing::write_temp_file("other.bin", std::string(1 << 16, 'x'));
  const DrawingFile drawing = DrawingFile::open(path.string());  // the handler is in place
  EXPECT_DEATH(
      {
        const int fd = ::open(path.c_str(), O_RDWR);
        auto* other =
            static_cast<volatile char*>(::mmap(nullptr, 1 << 16, PROT_READ, MAP_PRIVATE, fd, 0));
        if (::ftruncate(fd, 0) == 0) (void)other[1 << 15];
        ::_exit(0);
      },
      "");
}
#endif

}  // namespace
}  // namespace ostrel
