#pragma once

#include "engine/ui/UISprite.h"

#include <cstdint>

// The kit's sprite with a two-colour gradient across it as well as down it. With the kit's gradient switch on, a
// Simple or Sliced sprite blends the gradient's top colour into its bottom colour from left to right (Horizontal) or
// from top to bottom (Vertical); the kit's own gradient shows otherwise.
class UIOstrelSprite : public engine::UISprite {
public:
    static constexpr const char* TypeName = "UIOstrelSprite";

    // The numbers are the ones templates store.
    enum class Gradient : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2 };

    Gradient gradientType = Gradient::None;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnFill(engine::UIGeometry& geometry) override;

private:
    // The colour of a grid corner: x counts the vertical grid lines from the left (0 the edge, 1 and 2 the inner
    // edges of the borders, 3 the right edge), y the horizontal ones from the bottom.
    engine::Color CornerColor(int x, int y) const;
    // True when the sprite draws as one quad: Simple, or Sliced without borders.
    bool IsPlain() const;
};
