/*
 * Fills the engine's image sizes first, then passes each scene file and particle description to
 * its loader by its path relative to the asset root. The loaders' results are not used here.
 */
#include "engine/read_ahead.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particle_description.h"
#include "engine/scene_loader.h"

namespace eng {

void read_asset_files_ahead(Engine& engine) {
  engine.textures().measure_walked();
  const auto& root = engine.files().asset_root();
  // In order, so that any error lines come the same way every run.
  std::vector<std::string> names;
  for (const auto& file : engine.files().walked_files()) {
    std::filesystem::path path(file);
    if (path.extension() == ".csb" || path.extension() == ".plist")
      names.push_back(path.lexically_relative(root).generic_string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    // Only the two extensions collected above get here, so anything else is a .plist.
    if (name.ends_with(".csb"))
      read_scene_file(name);
    else
      load_particle_description(name);
  }
}

}  // namespace eng
