#pragma once
// The sound mix-in of every scene: background music, effects and the sound on/off button.
// The button only mutes the music; effects always play.
#include <string>

#include "engine/geometry.h"

namespace eng {
class Menu;
class MenuItem;
class Node;
}  // namespace eng

class Music {
 public:
  Music();

  void playbackGroundMusic(const std::string& path);
  void playEffect(const std::string& path, bool loop = false);
  void stopAllEffect();
  void addSoundButton(eng::Vec2 position, eng::Node* layer);
  void addSoundButton(float x, float y, eng::Node* layer);
  void menuSoundCallback(eng::MenuItem* sender);
  void toggleSound();
  void showSoundBtn();
  void hideSoundBtn();

  bool soundOn = false;
  eng::MenuItem* soundButton = nullptr;
  eng::Menu* soundMenu = nullptr;
};
