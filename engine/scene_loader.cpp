/*
 * Turns compiled scene files into node trees in two steps: bytes are read and decoded into flat
 * scene data, then nodes are built from that data. Building does not change the decoded data, so
 * each load makes fresh nodes from it. A node that refers to another scene file gets that file's
 * nodes built under it, which makes include_file() and build_into() call each other. The shared
 * list of open names bounds that recursion.
 */
#include "engine/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/scene_format.h"
#include "engine/sprite.h"
#include "engine/trace.h"

namespace eng {
namespace {

// Far above any scene the game has; a larger file is taken for a damaged one.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;
// Scene files referring to scene files, deeper than any the game nests.
constexpr size_t kMaxNesting = 16;

// The files being built, outermost first, to catch a file that refers to itself.
std::vector<std::string>& open_files() {
  static std::vector<std::string> files;
  return files;
}

// Keeps a name on the open list for one scope, so early returns take it off too. Scopes nest, so
// the name popped is the one this object pushed.
struct Opened {
  explicit Opened(std::string name) { open_files().push_back(std::move(name)); }
  ~Opened() { open_files().pop_back(); }
};

std::optional<std::vector<uint8_t>> read_bytes(const std::string& name,
                                               const std::optional<std::filesystem::path>& path) {
  if (!path) {
    report_error("scene file not found: " + name);
    return std::nullopt;
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(*path, ec);
  if (ec || size > kMaxFileSize) {
    report_error("scene file " + name + ": " + (ec ? "cannot be read" : "too large"));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size);
  std::ifstream in(*path, std::ios::binary);
  // A file that got shorter since its size was taken fails this read, so a partly filled buffer is
  // not returned.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    report_error("scene file " + name + ": cannot be read");
    return std::nullopt;
  }
  return bytes;
}

std::optional<scene::SceneData> decode(const std::string& label, std::span<const uint8_t> bytes) {
  std::string error;
  auto data = scene::decode(bytes, error);
  if (!data) report_error("scene file " + label + ": " + error);
  return data;
}

std::unique_ptr<Node> make_node(const scene::NodeSpec& s) {
  switch (s.kind) {
    case scene::Kind::Sprite:
      return std::make_unique<Sprite>(s.resource);
    case scene::Kind::LoadingBar:
      return std::make_unique<LoadingBar>(s.resource);
    case scene::Kind::Particles:
      return std::make_unique<ParticleSystem>(s.resource);
    // A reference starts as a plain node too; include_file() adds its content later.
    default:
      return std::make_unique<Node>();
  }
}

void apply(const scene::NodeSpec& s, Node& n) {
  n.set_name(s.name);
  n.set_position(s.position);
  n.set_anchor(s.anchor);
  // A sprite takes its image's size when it is made and keeps it unless the scene gives one.
  if (s.has_size) n.set_size(s.size);
  n.set_scale(s.scale_x, s.scale_y);
  n.set_rotation(s.rotation);
  n.set_visible(s.visible);
  n.set_opacity(s.opacity);
  n.set_color(s.color);
  n.set_global_z(s.global_z);
}

void build_into(Node& host, const scene::SceneData& data);

// Places the content of the referenced file under `host`.
void include_file(Node& host, const std::string& name) {
  auto& open = open_files();
  if (std::find(open.begin(), open.end(), name) != open.end()) {
    report_error("scene file " + open.back() + ": refers to " + name +
                 ", which contains it (a reference cycle); left empty");
    return;
  }
  // The outermost file counts as well: with 16 names open, a further reference is refused.
  if (open.size() >= kMaxNesting) {
    report_error("scene file " + open.back() + ": references nested too deep at " + name);
    return;
  }
  Opened guard(name);
  if (auto data = read_scene_file(name)) {
    // Only a host with neither width nor height takes the size of the file's root; 0 by 50 stays
    // as it is.
    if (!host.size().w && !host.size().h) host.set_size(data->nodes[0].size);
    build_into(host, *data);
  }
}

// Builds every node but the root under `host`, which stands for the file's root.
void build_into(Node& host, const scene::SceneData& data) {
  std::vector<Node*> built(data.nodes.size(), nullptr);
  built[0] = &host;
  for (size_t i = 1; i < data.nodes.size(); ++i) {
    const auto& s = data.nodes[i];
    auto node = make_node(s);
    apply(s, *node);
    // A parent must come before its children in the list, or its slot is still null here. With
    // parent 1, node 3 goes under built[1]. The tree owns the nodes; `built` only points at them.
    built[i] = built[size_t(s.parent)]->add_child(std::move(node), s.z);
    if (s.kind == scene::Kind::Reference) include_file(*built[i], s.resource);
  }
}

std::unique_ptr<Node> build(const std::string& label, const scene::SceneData& data) {
  Opened guard(label);
  const auto& top = data.nodes[0];
  auto root = make_node(top);
  apply(top, *root);
  // The root goes through no add_child() call that would pass its z, so it is set here.
  root->set_z_order(top.z);
  if (top.kind == scene::Kind::Reference) include_file(*root, top.resource);
  build_into(*root, data);
  return root;
}

}  // namespace

std::shared_ptr<const scene::SceneData> read_scene_file(const std::string& name) {
  return engine().scene_files().get(
      name, [](const std::string& name, const std::optional<std::filesystem::path>& path) {
        auto bytes = read_bytes(name, path);
        auto data = bytes ? decode(name, *bytes) : std::nullopt;
        return data ? std::make_shared<const scene::SceneData>(std::move(*data)) : nullptr;
      });
}

std::unique_ptr<Node> load_scene_bytes(const std::string& label, std::span<const uint8_t> bytes) {
  auto data = decode(label, bytes);
  if (!data) return std::make_unique<Node>();
  return build(label, *data);
}

std::unique_ptr<Node> load_scene_file(const std::string& name) {
  auto data = read_scene_file(name);
  if (!data) return std::make_unique<Node>();
  return build(name, *data);
}

}  // namespace eng
