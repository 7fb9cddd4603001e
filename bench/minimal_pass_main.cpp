// minimal_pass <drawing.dxf>: the yardstick pass over one file, for timing
// beside the full command line.
#include <iostream>

#include "bench/minimal_pass.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: minimal_pass <drawing.dxf>\n";
    return 2;
  }
  std::cout << ostrel::bench::minimal_pass(argv[1]) << "\n";
  return 0;
}
