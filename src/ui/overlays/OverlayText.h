#pragma once

#include "ui/localization/Manager.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <string>

namespace Module::UI {

// Shows a text that callers pass as a localization key. A key of the language table shows its text with the table's
// markup; any other text came from outside (a server's message, an error text) and is shown literally, so brackets
// in it are never read as markup.
inline void ShowKeyOrLiteral(UIOstrelLabel& label, const std::string& key) {
    label.SetSupportEncoding(key.empty() || Localization::Manager::HasValue(key));
    label.SetText(key);
}

} // namespace Module::UI
