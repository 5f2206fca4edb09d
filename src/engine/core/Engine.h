#pragma once

namespace engine {

// Starts and stops the engine's services. Tests boot a fresh engine per case; the app boots it once.
class Engine {
public:
    // Installs the frame stages' services and reads the project settings (layer names) from content/.
    static void Boot();
    // Unwinds waiting tasks, destroys every scene and object, unloads assets, forgets the registered component
    // types, and resets time and the random streams.
    static void Shutdown();
    static bool IsBooted();

private:
    static void LoadProjectSettings();
};

} // namespace engine
