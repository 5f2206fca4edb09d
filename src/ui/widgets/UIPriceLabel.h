#pragma once

#include "ui/widgets/UIOstrelLabel.h"

// A label for prices: when created it builds a font of its own from the system fonts its template's font was made
// from; that font goes with the label.
class UIPriceLabel : public UIOstrelLabel {
public:
    static constexpr const char* TypeName = "UIPriceLabel";

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
