/*
 * Keeps soundOn, the stored soundState key, the music volume and the button image in step. The
 * constructor reads the key, addSoundButton picks the matching image, and a press goes through
 * menuSoundCallback to toggleSound, which updates all four.
 */
#include "framework/music.h"

#include "keys/keys.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/sprite.h"

namespace {

const char* const kSoundOnImage = "soundOn.png";
const char* const kSoundOffImage = "soundOff.png";

}  // namespace

Music::Music() {
  soundOn = eng::engine().store().get_bool(keys::soundState, false);
  eng::engine().audio().set_music_volume(soundOn ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const std::string& path) {
  // With sound off nothing starts, and toggleSound changes only the volume, so the track needs
  // another call once sound is on.
  if (soundOn) eng::engine().audio().play_music(path, true);
}

void Music::playEffect(const std::string& path, bool loop) {
  eng::engine().audio().play_effect(path, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() {
  eng::engine().audio().stop_all_effects();
}

void Music::addSoundButton(eng::Vec2 position, eng::Node* layer) {
  const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
  // The callback captures this, so the Music object must outlive the menu added to the layer.
  auto button = std::make_unique<eng::MenuItem>(
      image, image, [this](eng::MenuItem* sender) { menuSoundCallback(sender); });
  button->set_position(position);
  auto menu = std::make_unique<eng::Menu>();
  menu->set_position(0, 0);
  soundButton = menu->add_item(std::move(button));
  soundMenu = layer->add(std::move(menu), 2);
}

void Music::addSoundButton(float x, float y, eng::Node* layer) {
  addSoundButton({x, y}, layer);
}

void Music::menuSoundCallback(eng::MenuItem* sender) {
  if (sender == soundButton) toggleSound();
}

void Music::toggleSound() {
  using namespace eng::act;
  soundButton->run(seq(eased(eng::Easing::CubicInOut, scale_to(0.2, 0.8f)),
                       eased(eng::Easing::CubicInOut, scale_to(0.2, 1.0f))));
  auto& store = eng::engine().store();
  // The button has already begun its pulse, so a press with touchState false still shows a
  // response but changes nothing.
  if (!store.get_bool(keys::touchState, true)) return;
  soundOn = !soundOn;
  store.set_bool(keys::soundState, soundOn);
  eng::engine().audio().set_music_volume(soundOn ? 1.0f : 0.0f);
  const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
  soundButton->set_images(image, image);
}

void Music::showSoundBtn() {
  // soundMenu is null until addSoundButton has run.
  if (!soundMenu) return;
  soundMenu->set_visible(true);
  soundMenu->set_enabled(true);
}

void Music::hideSoundBtn() {
  if (!soundMenu) return;
  soundMenu->set_visible(false);
  soundMenu->set_enabled(false);
}
