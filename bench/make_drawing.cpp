// Writes a generated benchmark drawing: make_drawing <path> [megabytes] [--cp932]
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "bench/drawing_generator.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_drawing <path> [megabytes] [--cp932]\n";
    return 2;
  }
  ostrel::bench::DrawingShape shape;
  if (argc > 2) shape.target_bytes = static_cast<std::size_t>(std::atof(argv[2]) * (1u << 20));
  if (argc > 3 && std::strcmp(argv[3], "--cp932") == 0) shape.encoding = ostrel::bench::Encoding::cp932;
  std::ofstream(argv[1], std::ios::binary) << ostrel::bench::generate_drawing(shape);
  return 0;
}
