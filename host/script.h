#pragma once
// Test and demo scripts: one command a line, read and checked before anything runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace host {

// X,Y in design points, or a node: @a/b/c, optionally +DX,DY (design offset) or :X,Y (a
// point of the node's own space).
struct PointSpec {
  bool at_node = false;
  std::string path;  // as written, without '@'
  std::vector<std::string> names;
  eng::Vec2 xy;  // the point, the offset, or the node-space point
  bool node_space = false;
};

struct Command {
  int line = 0;
  std::string verb;
  std::vector<PointSpec> points;
  double seconds = 0;
  bool has_seconds = false;
  int count = 0;
  std::string text;  // scene class, java text, shot name, key name
  std::string type;  // probekey type
};

struct ScriptError {
  int line;
  std::string message;
};

// Parses a whole script; the first bad line gives the error.
std::vector<Command> parse_script(const std::string& text, std::optional<ScriptError>& error);
std::optional<PointSpec> parse_point(const std::string& word);

}  // namespace host
