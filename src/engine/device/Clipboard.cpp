/*
 * Passes clipboard text to a replaceable back end, which is an in-memory one until another is set.
 */
#include "engine/device/Clipboard.h"

#include <utility>

namespace engine {

namespace {

class MemoryClipboard : public IClipboardBackend {
public:
    void SetText(const std::string& value) override { text = value; }
    std::string GetText() override { return text; }

private:
    std::string text;
};

// Made on first use, so it is ready even for code that runs during static initialisation. The
// pointer is never null, because SetBackend replaces null.
std::shared_ptr<IClipboardBackend>& Backend() {
    static std::shared_ptr<IClipboardBackend> backend = std::make_shared<MemoryClipboard>();
    return backend;
}

} // namespace

void Clipboard::SetText(std::string text) {
    Backend()->SetText(text);
}

std::string Clipboard::GetText() {
    return Backend()->GetText();
}

std::shared_ptr<IClipboardBackend> Clipboard::SetBackend(std::shared_ptr<IClipboardBackend> backend) {
    // Going back to memory makes a new, empty clipboard; text held by an earlier one does not
    // return.
    return std::exchange(Backend(), backend ? std::move(backend) : std::make_shared<MemoryClipboard>());
}

} // namespace engine
