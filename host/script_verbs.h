#pragma once
// The verbs of a script, each once: its name, the shape of what follows it and its usage as
// docs/scripts-and-trace.md gives it. The parser reads lines by the shape, the runner plays a
// command by its verb, and the recorder writes the verbs it records by their names here.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

enum class Verb {
  wait,
  until,
  down,
  move,
  up,
  cancel,
  tap,
  moveto,
  drag,
  scrub,
  java,
  javaesc,
  background,
  foreground,
  back,
  shot,
  probe,
  probekey,
  autoplay,
};

// What follows a verb.
enum class Shape {
  nothing,
  seconds,        // S
  scene,          // scene CLASS [S]
  point,          // P
  optionalPoint,  // [P]
  pointSeconds,   // P [S]
  twoPoints,      // P Q [S]
  pointCount,     // P N
  text,           // all after one blank
  escapedText,    // the same, with \\, \0, \r and \n escaped
  shotName,       // NAME
  node,           // @path
  keyType,        // NAME bool|int|string
};

struct VerbInfo {
  Verb verb;
  std::string_view name;
  Shape shape;
  std::string_view usage;
};

inline constexpr std::array<VerbInfo, 19> kVerbs = {{
    {Verb::wait, "wait", Shape::seconds, "wait S"},
    {Verb::until, "until", Shape::scene, "until scene CLASS [S]"},
    {Verb::down, "down", Shape::point, "down P"},
    {Verb::move, "move", Shape::point, "move P"},
    {Verb::up, "up", Shape::optionalPoint, "up [P]"},
    {Verb::cancel, "cancel", Shape::nothing, "cancel"},
    {Verb::tap, "tap", Shape::point, "tap P"},
    {Verb::moveto, "moveto", Shape::pointSeconds, "moveto P [S]"},
    {Verb::drag, "drag", Shape::twoPoints, "drag P Q [S]"},
    {Verb::scrub, "scrub", Shape::pointCount, "scrub P N"},
    {Verb::java, "java", Shape::text, "java TEXT"},
    {Verb::javaesc, "javaesc", Shape::escapedText, "javaesc TEXT"},
    {Verb::background, "background", Shape::nothing, "background"},
    {Verb::foreground, "foreground", Shape::nothing, "foreground"},
    {Verb::back, "back", Shape::nothing, "back"},
    {Verb::shot, "shot", Shape::shotName, "shot NAME"},
    {Verb::probe, "probe", Shape::node, "probe @path"},
    {Verb::probekey, "probekey", Shape::keyType, "probekey NAME bool|int|string"},
    {Verb::autoplay, "autoplay", Shape::nothing, "autoplay"},
}};

// The table lists every verb once, in the order of the enum.
constexpr bool verbs_in_order() {
  for (size_t i = 0; i < kVerbs.size(); ++i)
    if (kVerbs[i].verb != Verb(i)) return false;
  return kVerbs.size() == size_t(Verb::autoplay) + 1;
}
static_assert(verbs_in_order());

constexpr const VerbInfo& verb_info(Verb v) {
  return kVerbs[size_t(v)];
}

constexpr std::string_view verb_name(Verb v) {
  return verb_info(v).name;
}

constexpr std::optional<Verb> verb_named(std::string_view name) {
  for (const VerbInfo& info : kVerbs)
    if (info.name == name) return info.verb;
  return std::nullopt;
}

}  // namespace host
