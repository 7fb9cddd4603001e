// Deterministic generator of large DXF drawings for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel::bench {

enum class Encoding { utf8, cp932 };

struct DrawingShape {
  std::size_t target_bytes = 50u << 20;  // stops adding entities past this size
  std::size_t target_entities = 0;       // or past this many entities (0: no limit)
  unsigned seed = 0;                     // varies the drawing, not its shape
  Encoding encoding = Encoding::utf8;
  std::size_t bom_rows = 300;  // rows of the parts list drawn as a grid
};

// A drawing with texts of every justification, LINE and LWPOLYLINE entities,
// blocks inserted thousands of times and one parts list drawn as a grid.
std::string generate_drawing(const DrawingShape& shape);

}  // namespace ostrel::bench
