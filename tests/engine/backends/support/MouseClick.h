#pragma once

namespace backend_test {

// Queues a move of the mouse to the window pixel (from the top left) and a left click there, as SDL would report
// them; the next event pump delivers them.
void PushMouseClick(int x, int y);

} // namespace backend_test
