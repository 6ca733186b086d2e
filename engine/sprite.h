#pragma once
// Nodes that show images: a sprite, a loading bar that shows part of its image, and a menu
// of image buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/textures.h"
#include "engine/touch.h"

namespace eng {

class Sprite : public Node {
 public:
  explicit Sprite(std::string image = {});
  static std::unique_ptr<Sprite> make(std::string image) {
    return std::make_unique<Sprite>(std::move(image));
  }
  const std::string& image() const { return image_; }
  // Takes the new image and its size.
  void set_image(std::string image);
  void draw(Canvas& canvas) const override;

 protected:
  const Image* picture() const { return picture_.get(); }

 private:
  std::string image_;
  std::shared_ptr<const Image> picture_;  // held while shown, so it stays decoded
};

// Fills from the left up to its percentage, clamped to 0..100.
class LoadingBar : public Sprite {
 public:
  using Sprite::Sprite;
  float percent() const { return percent_; }
  void set_percent(float p);
  void draw(Canvas& canvas) const override;

 private:
  float percent_ = 0;
};

class MenuItem : public Sprite {
 public:
  MenuItem(std::string normal, std::string pressed, std::function<void(MenuItem*)> on_press);
  void set_images(std::string normal, std::string pressed);
  bool enabled() const { return enabled_; }
  void set_enabled(bool e) { enabled_ = e; }
  void set_pressed(bool pressed);
  void press() {
    if (on_press_) on_press_(this);
  }

 private:
  std::string normal_, pressed_;
  std::function<void(MenuItem*)> on_press_;
  bool enabled_ = true;
};

// Holds menu items; a touch that begins on an enabled item of a visible, enabled menu is
// taken, and the item is pressed when the touch ends still on it.
class Menu : public Node {
 public:
  Menu();
  MenuItem* add_item(std::unique_ptr<MenuItem> item) { return add(std::move(item)); }
  bool enabled() const { return enabled_; }
  void set_enabled(bool e) { enabled_ = e; }
  void on_enter() override;
  void on_exit() override;

 private:
  MenuItem* item_at(Vec2 world) const;
  bool shown() const;
  bool enabled_ = true;
  MenuItem* selected_ = nullptr;
  Touches::Id listener_ = 0;
};

}  // namespace eng
