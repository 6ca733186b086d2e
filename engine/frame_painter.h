#pragma once
// Draws what the screen shows onto a canvas: the scene's nodes back to front, then the black
// of a fade between scenes.
namespace eng {

class Canvas;
class Engine;
class Node;

void paint_frame(Engine& engine, Canvas& canvas);
// A node is drawn only while it and all its ancestors are visible.
bool shown(const Node& node);

}  // namespace eng
