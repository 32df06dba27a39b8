// Writes a generated drawing of cut plates (bench/plate_drawing_generator.h: every plate its own
// type, named "G1", "G2" ...) as DXF, with the plate list a tally must find as JSON beside it,
// for the end-to-end tests and the side-by-side timings of whole runs.
//
//   zelvart_generated_drawing PLATES OUT.dxf [SEED]
#include <cstdlib>
#include <iostream>
#include <string>

#include "../bench/plate_drawing_generator.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: zelvart_generated_drawing PLATES OUT.dxf [SEED]\n";
    return 64;
  }
  const int plates = std::atoi(argv[1]);
  const auto seed = static_cast<std::uint32_t>(argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1);
  if (plates < 1) {
    std::cerr << "zelvart_generated_drawing: PLATES must be at least 1\n";
    return 64;
  }
  const zelvart::tally_testing::GeneratedDrawing g =
      zelvart::tally_testing::GeneratePlateDrawing(plates, seed);
  std::string error;
  if (!zelvart::tally_testing::WriteGeneratedDrawing(g, argv[2], &error)) {
    std::cerr << "zelvart_generated_drawing: " << error << "\n";
    return 1;
  }
  std::cout << "plates " << g.plates << " columns " << g.columns << "\n";
  return 0;
}
