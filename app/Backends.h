#pragma once

// The one place the game chooses its window, drawing and sound back ends. This build has only the null ones (no
// window, nothing drawn, nothing heard, everything else the same); the window, OpenGL and OpenAL back ends are
// chosen here once they are built, unless headless is asked for or no display exists.
void InstallBackends(bool headless);
