#pragma once

// The null back ends every run starts with: no window, nothing drawn, nothing heard, everything else the same. A
// GameWindow puts its SDL and OpenGL back ends in their place for as long as it is open.
void InstallNullBackends();
