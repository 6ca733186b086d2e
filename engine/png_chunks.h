#pragma once
// A PNG file's bytes as its pixels need them, read chunk by chunk with every chunk bounded
// before anything is read or allocated for it: the header first (at most
// kLargestImageSide a side), then only what makes the pixels (the image data and the small
// chunks that set its palette, transparency and gamma); text, colour profiles and other extras
// are stepped over unread. All that is kept stays within what the header's pixels can need
// (their raw rows and an eighth, and a megabyte), so no file makes a reader allocate more.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// The signature and the kept chunks, ready for libpng; nothing, and `why`, when the file
// cannot be read or asks for more than its pixels can need.
std::optional<std::string> read_pixel_chunks(const std::filesystem::path& file, std::string& why);
// The error of an image whose header asks for more than kLargestImageSide a side.
std::string beyond_largest_image(double width, double height);

}  // namespace eng
