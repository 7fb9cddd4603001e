/*
 * Writes DXF text for tests and puts test files on disk. Every builder method ends up in pair(),
 * which appends one group, a code line and a value line, to out_ and returns the builder, so calls
 * chain in file order. Nothing checks that order: the test itself opens and closes sections,
 * blocks and vertex lists, and can add more groups to the latest entity with pair(). str() adds
 * the end marker, and write_temp_file() stores bytes in a folder for the running test.
 */
#include "tests/support/dxf_builder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace ostrel::testing {
namespace {

// Default stream formatting keeps six significant digits: 2.5 gives "2.5", but 1234567 gives
// "1.23457e+06". Tests that need finer coordinates must write them through pair().
std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// This program's own folder for test files, so that test runs of several
// checkouts at once never share a file; removed when the program ends.
const std::filesystem::path& program_temp_dir() {
  // Built at the first call and destroyed at normal program exit. The error_code form of
  // remove_all keeps a file still in use from throwing out of the destructor.
  static const struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ostrel_tests_" + std::to_string(current_process_id()));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

}  // namespace

// pair(8, "0") appends "8\n0\n". A line break inside the value would shift all later groups, since
// readers take the lines in twos.
DxfBuilder& DxfBuilder::pair(int code, const std::string& value) {
  out_ += std::to_string(code) + "\n" + value + "\n";
  return *this;
}

DxfBuilder& DxfBuilder::section(const std::string& name) {
  return pair(0, "SECTION").pair(2, name);
}
DxfBuilder& DxfBuilder::endsec() { return pair(0, "ENDSEC"); }

DxfBuilder& DxfBuilder::text(double x, double y, double height, const std::string& text,
                             const std::string& layer) {
  return pair(0, "TEXT")
      .pair(8, layer)
      .pair(10, number(x))
      .pair(20, number(y))
      .pair(40, number(height))
      .pair(1, text);
}

DxfBuilder& DxfBuilder::aligned_text(double x, double y, double height, const std::string& text,
                                     int h_align, double align_x, double align_y) {
  // The parameter hides the method of the same name, hence this->. The alignment groups follow the
  // text value and still belong to the same TEXT, as no new group 0 has begun.
  return this->text(x, y, height, text)
      .pair(72, std::to_string(h_align))
      .pair(11, number(align_x))
      .pair(21, number(align_y));
}

DxfBuilder& DxfBuilder::line(double x1, double y1, double x2, double y2) {
  return pair(0, "LINE")
      .pair(8, "0")
      .pair(10, number(x1))
      .pair(20, number(y1))
      .pair(11, number(x2))
      .pair(21, number(y2));
}

// Vertices are repeated 10/20 groups within the one entity, unlike in polyline(), and group 90
// states their number. Bit 1 of the flags closes the outline.
DxfBuilder& DxfBuilder::lwpolyline(std::initializer_list<std::pair<double, double>> vertices,
                                   int flags) {
  pair(0, "LWPOLYLINE").pair(90, std::to_string(vertices.size())).pair(70, std::to_string(flags));
  for (const auto& [x, y] : vertices) pair(10, number(x)).pair(20, number(y));
  return *this;
}

// Entities added from here until endblk() belong to the block, with (base_x, base_y) as the point
// an insert places at its own position.
DxfBuilder& DxfBuilder::block(const std::string& name, double base_x, double base_y) {
  return pair(0, "BLOCK")
      .pair(2, name)
      .pair(10, number(base_x))
      .pair(20, number(base_y))
      .pair(3, name);
}

DxfBuilder& DxfBuilder::endblk() { return pair(0, "ENDBLK"); }

// One scale serves X and Y alike, and the rotation is in degrees.
DxfBuilder& DxfBuilder::insert(const std::string& name, double x, double y, double scale,
                               double rotation) {
  return pair(0, "INSERT")
      .pair(2, name)
      .pair(10, number(x))
      .pair(20, number(y))
      .pair(41, number(scale))
      .pair(42, number(scale))
      .pair(50, number(rotation));
}

DxfBuilder& DxfBuilder::mtext(double x, double y, double height, const std::string& value,
                              int attachment) {
  return pair(0, "MTEXT")
      .pair(8, "0")
      .pair(10, number(x))
      .pair(20, number(y))
      .pair(40, number(height))
      .pair(71, std::to_string(attachment))
      .pair(1, value);
}

DxfBuilder& DxfBuilder::attrib(double x, double y, double height, const std::string& value,
                               int flags) {
  return pair(0, "ATTRIB")
      .pair(8, "0")
      .pair(10, number(x))
      .pair(20, number(y))
      .pair(40, number(height))
      .pair(1, value)
      .pair(2, "TAG")
      .pair(70, std::to_string(flags));
}

// Each vertex is an entity of its own, and group 66 announces that they follow. The list stays
// open until the caller adds seqend().
DxfBuilder& DxfBuilder::polyline(std::initializer_list<std::pair<double, double>> vertices,
                                 int flags) {
  pair(0, "POLYLINE").pair(8, "0").pair(66, "1").pair(70, std::to_string(flags));
  for (const auto& [x, y] : vertices) pair(0, "VERTEX").pair(10, number(x)).pair(20, number(y));
  return *this;
}

DxfBuilder& DxfBuilder::seqend() { return pair(0, "SEQEND"); }

// Only the numbers of rows and columns are written; the groups of the cells are left to the
// caller.
DxfBuilder& DxfBuilder::table_object(const std::string& block, double x, double y, int rows,
                                     int columns) {
  // The block reference's groups, then the table's own after its subclass
  // marker: its direction along X, its flags and its size.
  return pair(0, "ACAD_TABLE")
      .pair(100, "AcDbEntity")
      .pair(8, "0")
      .pair(100, "AcDbBlockReference")
      .pair(2, block)
      .pair(10, number(x))
      .pair(20, number(y))
      .pair(30, "0")
      .pair(100, "AcDbTable")
      .pair(280, "0")
      .pair(11, "1")
      .pair(21, "0")
      .pair(31, "0")
      .pair(90, "22")
      .pair(91, std::to_string(rows))
      .pair(92, std::to_string(columns));
}

// The end marker goes on a copy, so the builder can be extended and read again.
std::string DxfBuilder::str() const { return out_ + "0\nEOF\n"; }

// Must be called while a test runs, because the folder is named after the current test, such as
// "Suite.Name". The same file name used twice in one test overwrites the first file.
std::filesystem::path write_temp_file(const std::string& name, const std::string& bytes) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir =
      program_temp_dir() / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / name;
  // Binary mode keeps the bytes exact, with no "\n" turned into "\r\n". The temporary stream
  // closes at the end of this statement, so the file is written out before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace ostrel::testing
