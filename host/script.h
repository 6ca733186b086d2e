#pragma once
// Test and demo scripts: one command a line, read and checked before anything runs.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "host/script_verbs.h"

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
  Verb verb = Verb::wait;  // a javaesc line is a java command of the text it stands for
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

// A checked script, kept as its text: each command is read again as it comes to run, so a
// script costs little more than its size, however many lines it has. Copies share the text.
class Script {
 public:
  Script() = default;
  // Where a reader of the script has got to.
  struct Cursor {
    size_t at = 0;  // offset of the next line
    int line = 0;   // number of the line before it
  };
  // The command after `cursor`, which moves past it; nothing at the end.
  std::optional<Command> next(Cursor& cursor) const;

 private:
  friend Script parse_script(std::string text, std::optional<ScriptError>& error);
  std::shared_ptr<const std::string> text_;
};

// Checks a whole script; the first bad line gives the error (and an empty script).
Script parse_script(std::string text, std::optional<ScriptError>& error);
// Reads and checks the script file `file`; on failure, nothing and the error's one line.
std::optional<Script> load_script(const std::string& file, std::string& error);
std::optional<PointSpec> parse_point(std::string_view word);
// `text` for an error line: control characters as \xNN, never raw.
std::string shown(std::string_view text);

}  // namespace host
