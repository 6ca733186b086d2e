// station_scenec SRC.scene OUT.csb: compiles a scene source into a scene file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/scene_text.h"
#include "tools/scene_writer.h"

// Reads the whole source, parses it, encodes the result and only then opens the output, so a
// source that does not parse leaves an existing output file as it was. The exit status is 2 for a
// wrong call and 1 for a failed read, parse or write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: station_scenec SRC.scene OUT.csb\n");
    return 2;
  }
  std::string source = argv[1];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "station_scenec: cannot read %s\n", source.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto data = scenec::parse(text, source, error);
  if (!data) {
    std::fprintf(stderr, "station_scenec: %s\n", error.c_str());
    return 1;
  }
  auto bytes = scenec::encode(*data);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so the check below also sees a write that fails only
  // now.
  out.close();
  if (!out) {
    std::fprintf(stderr, "station_scenec: cannot write %s\n", argv[2]);
    std::remove(argv[2]);  // no half-written file for the build to take as done
    return 1;
  }
  return 0;
}
