#pragma once
// Files that are whole under their final name or absent: the bytes go to the temporary name
// FILE.tmp in the same folder, are synced to the disk, and only then take the final name (the
// folder is synced after, so the new name survives a power cut too). A crash leaves at most
// that temporary file, which the next write of the file replaces.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` as `file`, replacing what was there; "" when it is written, otherwise the
// reason, and then nothing of this write is left behind.
std::string write_whole_file(const std::filesystem::path& file, std::string_view bytes);

}  // namespace eng
