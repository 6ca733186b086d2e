#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/files.h"
#include "host/run.h"

namespace host {
namespace fs = std::filesystem;

std::optional<fs::path> find_assets(const Options& o) {
  std::error_code ec;
  if (!o.assets.empty()) {
    return fs::is_directory(o.assets, ec) ? std::optional(fs::absolute(o.assets)) : std::nullopt;
  }
  // When the link cannot be read the path is empty, so the loop is skipped and nothing is found.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    for (auto candidate : {dir / "assets", dir / "share" / "station" / "assets"})
      if (fs::is_directory(candidate / "scenes", ec) || fs::is_directory(candidate / "misc", ec))
        return candidate;
    // The root is its own parent, so without this stop the climb would never end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

std::optional<fs::path> data_folder(const Options& o, std::string& error) {
  std::error_code ec;
  // A folder that cannot be made is said once here; the run plays on and its writes fail,
  // each saying so.
  auto make = [&](const fs::path& dir) {
    if (!fs::create_directories(dir, ec) && ec)
      std::fprintf(stderr, "station: cannot make the data folder %s (%s)\n", dir.c_str(),
                   ec.message().c_str());
    return dir;
  };
  if (!o.data.empty()) return make(fs::absolute(o.data));
  // Never the temporary folder itself: the run removes its folder when it ends.
  if (o.headless) {
    auto made = eng::make_temp_folder("station-", &error);
    if (!made) error = "no folder for this run's data (" + error + "); pass --data DIR";
    return made;
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
  return make(base / "station-jobs");
}

}  // namespace host
