#pragma once

namespace Module::UI {

// An event's complete menu, made on the podium road under the finish menu and played once.
class IModeCompleteMenu {
public:
    virtual ~IModeCompleteMenu() = default;
    virtual void Play() = 0;
};

} // namespace Module::UI
