#pragma once

namespace Module::Online {

// Registers the online screens' component types under their template names.
void RegisterOnlineComponents();

} // namespace Module::Online
