#pragma once
// The scene graph. A node owns its children; everything else holds plain pointers (or a
// NodeRef where it must notice that a node is gone). Removing a node detaches it at once
// and destroys it at the end of the frame, so a callback may remove the node that runs it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace eng {

class Node;
class Canvas;

// Something a node owns and steps with it every frame, which stop_all_actions leaves alone
// (a timeline, for one). It dies with the node.
class Component {
 public:
  virtual ~Component() = default;
  virtual void step(Node& owner, double dt) = 0;
};

// A weak handle: get() is null once the node has been destroyed.
class NodeRef {
 public:
  NodeRef() = default;
  Node* get() const { return life_ ? *life_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class Node;
  explicit NodeRef(std::shared_ptr<Node*> life) : life_(std::move(life)) {}
  std::shared_ptr<Node*> life_;

  void report_missing(std::string_view name) const;
};

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Tree.
  Node* add_child(std::unique_ptr<Node> child, int z = 0);
  template <class T>
  T* add(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    add_child(std::move(child), z);
    return raw;
  }
  void remove_from_parent();
  void remove_all_children();
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Children in drawing order: local z-order, then order of arrival.
  std::vector<Node*> sorted_children() const;
  Node* child(std::string_view name) const;
  // Breadth first: the shallowest match, the earlier child among equally deep ones.
  Node* find(std::string_view name) const;
  // A descendant that must exist: when it is missing (or of another kind) the error is
  // reported and an inert, invisible stand-in of that kind is added here under that name,
  // so the game goes on.
  template <class T = Node>
  T* lookup(std::string_view name) {
    if (auto* found = dynamic_cast<T*>(find(name))) return found;
    report_missing(name);
    auto standin = std::make_unique<T>();
    standin->set_name(std::string(name));
    standin->set_visible(false);
    return add(std::move(standin));
  }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  NodeRef ref();

  // Properties.
  Vec2 position() const { return position_; }
  void set_position(Vec2 p) { position_ = p; }
  void set_position(float x, float y) { position_ = {x, y}; }
  Vec2 anchor() const { return anchor_; }
  void set_anchor(Vec2 a) { anchor_ = a; }
  Size size() const { return size_; }
  void set_size(Size s) { size_ = s; }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  void set_scale(float s) { scale_x_ = scale_y_ = s; }
  void set_scale(float sx, float sy) { scale_x_ = sx, scale_y_ = sy; }
  void set_scale_x(float s) { scale_x_ = s; }
  void set_scale_y(float s) { scale_y_ = s; }
  // Degrees, clockwise.
  float rotation() const { return rotation_; }
  void set_rotation(float degrees) { rotation_ = degrees; }
  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  uint8_t opacity() const { return opacity_; }
  void set_opacity(uint8_t o) { opacity_ = o; }
  // Own opacity times the displayed opacity of the parent: fading a panel fades its content.
  uint8_t displayed_opacity() const;
  Color3 color() const { return color_; }
  void set_color(Color3 c) { color_ = c; }
  Color3 displayed_color() const;
  int z_order() const { return z_; }
  void set_z_order(int z) { z_ = z; }
  float global_z() const { return global_z_; }
  void set_global_z(float z) { global_z_ = z; }

  // Space conversions. Node space has its origin at the bottom left of the content box.
  Affine to_parent() const;
  Affine to_world() const;
  Vec2 to_local(Vec2 world) const { return to_world().inverse().apply(world); }
  Vec2 to_world_point(Vec2 local) const { return to_world().apply(local); }
  // The axis-aligned box of the transformed content rectangle, in the parent's space.
  Rect bounds() const;
  // The same box in design (world) space.
  Rect world_bounds() const;

  // Actions and scheduled callbacks advance only while the node is in the running scene.
  void run(ActionPtr action);
  void stop_all_actions();
  size_t action_count() const;
  // True while the action being stepped on this node has been stopped (composite actions
  // check it after each of their steps).
  bool action_stopped() const { return current_ && current_->stopped; }
  void schedule(std::string key, double interval, std::function<void(double)> fn);
  void unschedule(std::string_view key);
  void step(double dt);
  template <class T>
  T* add_component(std::unique_ptr<T> c) {
    T* raw = c.get();
    components_.push_back(std::move(c));
    return raw;
  }
  // Per-frame work of a kind of node (a particle system), after its actions.
  virtual void tick(double) {}

  // Lifecycle, called by the director and when a node joins or leaves a running tree.
  virtual void on_enter() {}
  virtual void on_enter_finished() {}
  virtual void on_exit() {}
  bool running() const { return running_; }
  void enter();
  void enter_finished();
  void exit();

  // Draws this node alone (not its children).
  virtual void draw(Canvas&) const {}

  // The director brackets the stepping of its scenes with these. An action started while a
  // frame is stepped begins at that moment: its steps that take no time run before the frame
  // ends, and its first time passes with the next frame.
  static void begin_frame();
  static void start_actions_of_frame();

  // Destroys the nodes removed since the last call; the director calls it once a frame.
  static void collect_removed();
  // Destroys a detached node at the end of the frame instead of now.
  static void release_later(std::unique_ptr<Node> node);

 private:
  struct Run {
    ActionPtr action;
    bool started = false;
    bool stopped = false;
    bool fresh = false;  // started during the frame being stepped
  };
  struct Schedule {
    std::string key;
    double interval = 0;
    double elapsed = 0;
    std::function<void(double)> fn;
  };

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  uint64_t arrival_ = 0;
  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scale_x_ = 1, scale_y_ = 1, rotation_ = 0, global_z_ = 0;
  bool visible_ = true, running_ = false, finished_ = false, stepping_ = false;
  uint8_t opacity_ = 255;
  Color3 color_;
  int z_ = 0;
  std::vector<std::unique_ptr<Run>> runs_;
  Run* current_ = nullptr;
  std::vector<Schedule> schedules_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<Node*> life_;

  void report_missing(std::string_view name) const;
  void start_fresh_runs();
};

}  // namespace eng
