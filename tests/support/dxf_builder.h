// A tiny writer of DXF group pairs for readable fixtures.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/dxf_text_reader.h"

namespace ostrel::testing {

// A left-aligned text record as the reader returns it. Its bytes live as long
// as the test program.
inline DxfText text_record(double x, double y, double height, std::string_view text) {
  static TextBytes bytes;
  DxfText record;
  record.x = x;
  record.y = y;
  record.height = height;
  record.text = bytes.keep(text);
  return record;
}

class DxfBuilder {
 public:
  // Appends one group pair.
  DxfBuilder& pair(int code, const std::string& value);
  DxfBuilder& section(const std::string& name);
  DxfBuilder& endsec();
  // A TEXT entity; justification and alignment point only when given.
  DxfBuilder& text(double x, double y, double height, const std::string& text,
                   const std::string& layer = "0");
  DxfBuilder& aligned_text(double x, double y, double height, const std::string& text, int h_align,
                           double align_x, double align_y);
  DxfBuilder& line(double x1, double y1, double x2, double y2);
  DxfBuilder& lwpolyline(std::initializer_list<std::pair<double, double>> vertices, int flags);
  DxfBuilder& block(const std::string& name, double base_x, double base_y);
  DxfBuilder& endblk();
  DxfBuilder& insert(const std::string& name, double x, double y, double scale = 1.0,
                     double rotation = 0.0);
  // An MTEXT at its attachment point (1 top left ... 9 bottom right).
  DxfBuilder& mtext(double x, double y, double height, const std::string& value,
                    int attachment = 1);
  // An ATTRIB of the insertion before it; flags 1: invisible.
  DxfBuilder& attrib(double x, double y, double height, const std::string& value, int flags = 0);
  // An old-style POLYLINE with its VERTEX entities, without the closing SEQEND.
  DxfBuilder& polyline(std::initializer_list<std::pair<double, double>> vertices, int flags);
  DxfBuilder& seqend();
  // A table object (ACAD_TABLE) of `rows` by `columns` cells at (x, y), its
  // drawn cells held by the block `block` (by convention "*T<n>").
  DxfBuilder& table_object(const std::string& block, double x, double y, int rows, int columns);
  // The drawing with a final EOF pair.
  std::string str() const;

 private:
  std::string out_;
};

// Writes bytes to a fresh file in the test's temporary folder and returns its path.
std::filesystem::path write_temp_file(const std::string& name, const std::string& bytes);

}  // namespace ostrel::testing
