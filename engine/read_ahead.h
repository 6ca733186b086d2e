#pragma once
// Whoever draws every frame reads the asset tree's image sizes, scene files and particle
// descriptions once, at start (a few milliseconds): a scene made later, in the frame of the
// tap that asks for it, then opens no file.
namespace eng {

class Engine;

// On the engine's thread. A file that cannot be read is reported now, once, by its name
// under the asset root.
void read_asset_files_ahead(Engine& engine);

}  // namespace eng
