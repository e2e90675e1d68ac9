// Build-time tool: turns a text list of standard values into a value file.
//   trilloben_make_values LIST.txt OUT.DAT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/value_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: trilloben_make_values LIST.txt OUT.DAT\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw trilloben::ValueListError("cannot open");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<double> values = trilloben::ParseValueList(text);
    if (values.empty()) throw trilloben::ValueListError("no values");
    trilloben::WriteValueFile(argv[2], values);
  } catch (const trilloben::ValueListError& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
