#pragma once
// Where messages cross to and from the Java side. Inside a JVM they go through JNI; on the
// desktop the host installs a receiver that stands in for the Java side.
#include <functional>
#include <string>
#include <string_view>

namespace bridge {

// The one entry for messages from the Java side (the JNI entry and the desktop hosts):
// UTF-8 text, parsed and handed to NDKHelper::HandleMessage. Safe from any thread.
void receive_from_java(std::string_view text);

// Takes the outgoing texts while no JVM has loaded the library; none drops them.
using JavaReceiver = std::function<void(const std::string& text)>;
void set_java_receiver(JavaReceiver receiver);

// Hands one serialised message to the JVM or the installed receiver.
void deliver_to_java(const std::string& text);

}  // namespace bridge
