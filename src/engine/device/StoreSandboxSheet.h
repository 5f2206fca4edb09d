#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/StoreSandbox.h"

#include <array>
#include <functional>

namespace engine {

class UILabel;
class UITexture;

// The store sandbox's purchase sheet, a layer of the device overlay: what is bought and at what price, with Buy,
// Pay later, Decline card and Cancel, each handing its answer to the sandbox. It shows while the sandbox's sheet is
// open, over everything of the game.
class StoreSandboxSheet : public Component {
public:
    static constexpr int TitleFontSize = 22;
    static constexpr int ProductFontSize = 34;

    using Answering = std::function<void(StoreSandbox::SheetAnswer)>;

    // The sheet of the store's open purchase; a button hands its answer to `answer`.
    static void Show(const StoreSandbox& store, Answering answer);
    static void Hide();
    static StoreSandboxSheet* Current();

    const UILabel& ProductLabel() const { return *product; }
    const UILabel& PriceLabel() const { return *price; }
    // The button giving the answer.
    const UITexture& Button(StoreSandbox::SheetAnswer answer) const;

private:
    void Build(const StoreSandbox& store, const Answering& answer);

    Ref<UILabel> product;
    Ref<UILabel> price;
    std::array<Ref<UITexture>, 4> buttons;
};

} // namespace engine
