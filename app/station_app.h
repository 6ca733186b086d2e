#pragma once
// The application object: the engine's entry into the game at launch and when the
// application goes to the background or comes back.

class StationApp {
 public:
  // Makes the one application object, replacing (and destroying) any earlier one, with the
  // ways between the scenes filled in.
  static StationApp& create();
  static StationApp* current();

  // Sets up the view and the search paths, seeds the per-run keys, asks for the banner and
  // runs the first scene.
  bool launch();
  // Stops the frame loop; nothing else (the music is not paused, no key is written).
  void toBackground();
  void toForeground();
};
