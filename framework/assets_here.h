#pragma once
// The page fetches most of the asset tree while the splash and the menu play
// (eng::Files::complete). What needs those files is run through here: at once when the tree
// is whole, else within a tenth of a second of the rest's arrival.
#include <functional>

namespace eng {
class Node;
}

namespace framework {

// Runs `then` once the whole asset tree is here, as actions of `owner` (dropped with it).
// When `shown`, the host is told that the game waits, so that it shows so.
void once_assets_here(eng::Node& owner, std::function<void()> then, bool shown);

}  // namespace framework
