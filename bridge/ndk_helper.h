#pragma once
// Named JSON messages between the game and the Java side. A message is one object with
// "calling_method_name" and, when it has parameters, "calling_method_params".
#include <jansson.h>

#include <string>

#include "bridge/param.h"

namespace bridge {

class NDKHelper {
 public:
  // Turns an answer of the Java side into key writes; either value may be null. Called on
  // whatever thread the answer arrives on: it only writes keys and may send "hideAd".
  static void HandleMessage(json_t* name, json_t* params);
  // The JSON form of a native parameter value (a new reference), or null when it has none.
  static json_t* GetJsonFromObject(const Param& value);
};

// Sends a message to the Java side; an empty name sends nothing, a value without JSON form
// sends no parameters. Returns when the Java side has taken it.
void SendMessageWithParams(const std::string& name, const Param& params = {});

}  // namespace bridge
