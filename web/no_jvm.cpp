// A browser has no JVM: every message goes to the receiver the host installed.
#include "bridge/jvm.h"

namespace bridge {

bool send_through_jvm(const std::string&) {
  return false;
}

}  // namespace bridge
