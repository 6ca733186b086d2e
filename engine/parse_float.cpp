#include "engine/parse_float.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace eng {

std::optional<float> parse_float(std::string_view text) {
  // strtof takes more than from_chars does: leading space, a '+', hexadecimal numbers.
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])) ||
      text.find_first_of("xX") != std::string_view::npos)
    return std::nullopt;
  std::string copy(text);  // strtof needs the end marked
  char* end = nullptr;
  errno = 0;
  float f = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return f;
}

}  // namespace eng
