#pragma once
// Draws what the screen shows onto a canvas: the scene's nodes back to front, then the black
// of a fade between scenes. And, apart, gets a coming scene's images ready on the canvas, so
// a host can do that once the frame is shown.
namespace eng {

class Canvas;
class Engine;
class Node;

void paint_frame(Engine& engine, Canvas& canvas);
// While the outgoing scene of a fade is still shown, hands the new one's images to the
// canvas's prepare() a few a frame, so that the frame that first shows it has little left to
// do. Call it after each frame is painted.
void prepare_coming_scene(Engine& engine, Canvas& canvas);
// A node is drawn only while it and all its ancestors are visible.
bool shown(const Node& node);

}  // namespace eng
