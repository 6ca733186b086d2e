#pragma once
// The built-in player of the shopping job.
#include <functional>

#include "host/session.h"

namespace host {

// Plays the running shopping job to its level-up popup as a child would: it waits for a
// star, then drags the good under it into the customer's trolley, one touch event a frame,
// and saves a screenshot of every request. Call it before each frame; false once the popup
// is open (or the job never got there, which is reported).
std::function<bool()> shopping_player(Session& session);

}  // namespace host
