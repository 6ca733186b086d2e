#pragma once
// Where the layers meet: fills in the framework's ways between scenes with the job
// selection, the popup and the job sequence. A job joins the game by its line here.
namespace app {

void compose();

}  // namespace app
