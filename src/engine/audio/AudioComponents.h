#pragma once

namespace engine {

// Makes the audio components known to scenes and prefabs by type name.
void RegisterAudioComponents();

} // namespace engine
