/*
 * Draws image nodes and turns touches on a menu into button presses. Setting a sprite's image also
 * sets its size, which drawing then uses. The menu's touch handlers share one selected item, set
 * when a touch begins, changed as it moves and cleared when it ends or is cancelled.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/engine.h"

namespace eng {

Sprite::Sprite(std::string image) {
  set_anchor({0.5f, 0.5f});
  set_image(std::move(image));
}

void Sprite::set_image(std::string image) {
  image_ = std::move(image);
  picture_ = image_.empty() ? nullptr : engine().textures().get(image_);
  if (picture_) set_size(picture_->size());
}

void Sprite::draw(Canvas& canvas) const {
  if (!picture_) return;
  canvas.draw_image(*picture_, to_world(), {{0, 0}, size()}, {{0, 0}, {1, 1}}, displayed_color(),
                    displayed_opacity());
}

void LoadingBar::set_percent(float p) {
  percent_ = std::clamp(p, 0.0f, 100.0f);
}

void LoadingBar::draw(Canvas& canvas) const {
  if (!picture() || percent_ <= 0) return;
  // At 25 percent a bar 200 wide is drawn 50 wide from the left quarter of the image, so the
  // picture is cut, not squeezed.
  float f = percent_ / 100;
  canvas.draw_image(*picture(), to_world(), {{0, 0}, {size().w * f, size().h}}, {{0, 0}, {f, 1}},
                    displayed_color(), displayed_opacity());
}

// The base is built first, so it copies `normal` before the member takes it by move.
MenuItem::MenuItem(std::string normal, std::string pressed, std::function<void(MenuItem*)> on_press)
    : Sprite(normal),
      normal_(std::move(normal)),
      pressed_(std::move(pressed)),
      on_press_(std::move(on_press)) {}

void MenuItem::set_images(std::string normal, std::string pressed) {
  normal_ = std::move(normal);
  pressed_ = std::move(pressed);
  set_image(normal_);
}

void MenuItem::set_pressed(bool pressed) {
  set_image(pressed ? pressed_ : normal_);
}

Menu::Menu() {
  set_size({960, 640});
}

bool Menu::shown() const {
  for (const Node* n = this; n; n = n->parent())
    if (!n->visible()) return false;
  return enabled_;
}

MenuItem* Menu::item_at(Vec2 world) const {
  Vec2 p = to_local(world);
  auto kids = sorted_children();
  // Goes from last to first, so where items overlap the one later in the order gets the touch.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->visible() && item->enabled() && item->bounds().contains(p)) return item;
  }
  return nullptr;
}

void Menu::on_enter() {
  TouchHandlers h;
  h.swallow = true;
  h.began = [this](Vec2 p) {
    if (!shown()) return false;
    selected_ = item_at(p);
    if (selected_) selected_->set_pressed(true);
    return selected_ != nullptr;
  };
  // Sliding onto another item presses that one instead; sliding off leaves none selected until the
  // touch reaches an item again.
  h.moved = [this](Vec2 p) {
    MenuItem* now = item_at(p);
    if (now == selected_) return;
    if (selected_) selected_->set_pressed(false);
    selected_ = now;
    if (selected_) selected_->set_pressed(true);
  };
  h.ended = [this](Vec2 p) {
    MenuItem* item = selected_;
    selected_ = nullptr;
    if (!item) return;
    // The normal image is back before the hit test, so its size counts there; press() comes last,
    // when no selection is left.
    item->set_pressed(false);
    if (item == item_at(p) && shown()) item->press();
  };
  h.cancelled = [this](Vec2) {
    if (selected_) selected_->set_pressed(false);
    selected_ = nullptr;
  };
  listener_ = engine().touches().add(*this, std::move(h));
}

void Menu::on_exit() {
  engine().touches().remove(listener_);
}

}  // namespace eng
