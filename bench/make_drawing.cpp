// Writes a generated benchmark drawing:
//   make_drawing <path> [--megabytes N] [--entities N] [--seed N] [--cp932]
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "bench/drawing_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_drawing <path> [--megabytes N] [--entities N] [--seed N] [--cp932]\n";
    return 2;
  }
  ostrel::bench::DrawingShape shape;
  for (int i = 2; i < argc; ++i) {
    // An option without its value fails the checks below and is reported as unknown.
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--megabytes") == 0 && has_value) {
      // Fractions work: 0.5 gives 524288 bytes. Text that is no number gives 0, which leaves just
      // the blocks and the parts list.
      shape.target_bytes = static_cast<std::size_t>(std::atof(argv[++i]) * (1u << 20));
    } else if (std::strcmp(argv[i], "--entities") == 0 && has_value) {
      shape.target_entities = std::strtoull(argv[++i], nullptr, 10);
      // Lifts the byte limit so that the count alone decides; a later --megabytes sets a limit
      // again, and the first one reached then ends the drawing.
      shape.target_bytes = SIZE_MAX;
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value) {
      shape.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--cp932") == 0) {
      shape.encoding = ostrel::bench::Encoding::cp932;
    } else {
      std::cerr << "make_drawing: unknown argument " << argv[i] << "\n";
      return 2;
    }
  }
  std::ofstream(argv[1], std::ios::binary) << ostrel::bench::generate_drawing(shape);
  return 0;
}
