/*
 * Checks which line segments the geometry reader extracts from DXF text and in what order. Each
 * case builds a small drawing in memory, parses it and compares the segments as one string, so a
 * missing, extra or reordered segment fails the test.
 */
#include "engine/dxf_geometry_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/errors.h"
#include "tests/support/dxf_builder.h"

namespace ostrel {
namespace {

using testing::DxfBuilder;

// Segments as "(x1,y1)-(x2,y2)" rounded to 1e-9, joined by spaces.
std::string dump(const SegmentList& segments) {
  // Rotation can leave a coordinate such as -6e-16, which rounds to -0; adding 0.0 turns that into
  // plain 0, so it prints as "0" and not "-0".
  auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  std::ostringstream out;
  segments.for_each([&](const Segment& s) {
    out << (out.tellp() ? " " : "") << "(" << r(s.x1) << "," << r(s.y1) << ")-(" << r(s.x2) << ","
        << r(s.y2) << ")";
  });
  // An empty list gives "", which the single-vertex case relies on.
  return out.str();
}

// Uses the default read options, under which a damaged entity throws instead of being skipped.
std::string read(const DxfBuilder& dxf) {
  return dump(parse_geometry_lines(DxfLines::from_bytes(dxf.str())));
}

TEST(ParseGeometry, PolylineSegmentsFollowTheClosedFlag) {
  // Only bit 0 of the flags closes the outline: 3 has it, 128 does not. A closed polyline of two
  // vertices still gives one segment, not a second one back over it.
  const struct {
    int flags;
    std::initializer_list<std::pair<double, double>> vertices;
    const char* segments;
  } cases[] = {
      {1,
       {{0, 0}, {100, 0}, {100, 50}, {0, 50}},
       "(0,0)-(100,0) (100,0)-(100,50) (100,50)-(0,50) (0,50)-(0,0)"},
      {0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, "(0,0)-(100,0) (100,0)-(100,50) (100,50)-(0,50)"},
      {3, {{0, 0}, {1, 1}, {2, 0}}, "(0,0)-(1,1) (1,1)-(2,0) (2,0)-(0,0)"},
      {128, {{0, 0}, {1, 1}, {2, 0}}, "(0,0)-(1,1) (1,1)-(2,0)"},
      {1, {{0, 0}, {5, 5}}, "(0,0)-(5,5)"},
      {1, {{7, 7}}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read(DxfBuilder().section("ENTITIES").lwpolyline(c.vertices, c.flags).endsec()),
              c.segments)
        << c.flags;
}

TEST(ParseGeometry, VerticesComeFromCoordinatePairsNotTheDeclaredCount) {
  const auto dxf = DxfBuilder()
                       .section("ENTITIES")
                       .pair(0, "LWPOLYLINE")
                       .pair(90, "9")
                       .pair(70, "0")
                       .pair(10, "1")
                       .pair(20, "2")
                       .pair(42, "0.5")
                       .pair(20, "3")
                       .pair(70, "1")
                       .pair(10, "4")
                       .pair(20, "5")
                       .endsec();
  // The second 20 has no new 10 before it, so it reuses x = 1 and gives (1,3). The later 70
  // overrides the first and closes the outline, and the 42 value leaves the segments straight.
  EXPECT_EQ(read(dxf), "(1,2)-(1,3) (1,3)-(4,5) (4,5)-(1,2)");
}

TEST(ParseGeometry, LinesDefaultToTheOriginAndKeepTheirOrder) {
  const auto dxf = DxfBuilder()
                       .section("ENTITIES")
                       .pair(0, "LINE")
                       .pair(10, "3")
                       .pair(20, "4")
                       .line(5, 5, 1, 1)
                       .pair(0, "ARC")
                       .pair(10, "1")
                       .pair(20, "1")
                       .pair(0, "CIRCLE")
                       .pair(10, "x")
                       .pair(0, "POLYLINE")
                       .pair(0, "VERTEX")
                       .pair(10, "1")
                       .pair(20, "1")
                       .endsec();
  // The first LINE has no end point, so it ends at (0,0). The CIRCLE's "x" raises no error because
  // that entity's numbers are not read.
  EXPECT_EQ(read(dxf), "(3,4)-(0,0) (5,5)-(1,1)");
}

TEST(ParseGeometry, ResolvesInsertionsAfterTheDirectSegments) {
  const auto dxf = DxfBuilder()
                       .section("BLOCKS")
                       .line(0, 0, 1, 1)  // outside any block: ignored
                       .block("B", 10, 10)
                       .line(10, 10, 20, 10)
                       .insert("C", 0, 0)
                       .endblk()
                       .block("C", 0, 0)
                       .line(0, 0, 0, 1)
                       .endblk()
                       .endsec()
                       .section("ENTITIES")
                       .insert("B", 100, 100, 1, 90)
                       .line(1, 2, 3, 4)
                       .insert("B", 0, 0, 2)
                       .insert("B", 0, 0)
                       .insert("missing", 0, 0)
                       .endsec();
  // Base point (10,10) is subtracted first, so B's line becomes (0,0)-(10,0); turned 90 degrees
  // and moved by (100,100) it is (100,100)-(100,110). The insertion of C nested in B adds nothing,
  // nor does the unknown block name.
  EXPECT_EQ(read(dxf), "(1,2)-(3,4) (100,100)-(100,110) (0,0)-(20,0) (0,0)-(10,0)");
}

// Flags must be an integer, so "1.0" fails too. TEXT carries the same bad coordinate but yields no
// geometry, so it passes.
TEST(ParseGeometry, AMalformedNumberFailsTheRead) {
  for (const auto& dxf :
       {DxfBuilder().section("ENTITIES").pair(0, "LINE").pair(10, "x"),
        DxfBuilder().section("ENTITIES").pair(0, "LWPOLYLINE").pair(70, "1.0"),
        DxfBuilder().section("ENTITIES").pair(0, "INSERT").pair(2, "B").pair(41, "two")})
    EXPECT_THROW(read(dxf), ValueError) << dxf.str();
  EXPECT_NO_THROW(read(DxfBuilder().section("ENTITIES").pair(0, "TEXT").pair(10, "x")));
}

}  // namespace
}  // namespace ostrel
