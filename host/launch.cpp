/*
 * Creates the app, ties the session's background and foreground hooks to it, then launches it.
 */
#include "app/station_app.h"
#include "host/run.h"

namespace host {

void launch_game(Session& session) {
  StationApp& app = StationApp::create();
  session.to_background = [&app] { app.toBackground(); };
  session.to_foreground = [&app] { app.toForeground(); };
  app.launch();
}

}  // namespace host
