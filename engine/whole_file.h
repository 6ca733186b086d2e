#pragma once
// Files that are whole under their final name or absent: the bytes go to the temporary name
// FILE.tmp-PID in the same folder (a name of this process's own, so two runs writing the same
// file never share one), are synced to the disk, and only then take the final name (the folder
// is synced after, so the new name survives a power cut too). A crash leaves at most that
// temporary file, which the owner of its folder clears away (remove_stale_temporaries).
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` as `file`, replacing what was there; "" when it is written, otherwise the
// reason, and then nothing of this write is left behind.
std::string write_whole_file(const std::filesystem::path& file, std::string_view bytes);

// The temporary name this process writes `file` under.
std::filesystem::path temporary_name(const std::filesystem::path& file);
// Whether a file name is one of write_whole_file's temporary names (NAME.tmp-DIGITS).
bool is_temporary_name(const std::string& name);

}  // namespace eng
