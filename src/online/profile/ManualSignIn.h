#pragma once

#include "engine/tasks/Task.h"
#include "online/gameservices/SignInStatus.h"

namespace Module::Online {

// The profile screens' sign-in road: the connecting cover, the connectivity check with its dialogs, then the
// game-services sign-in asked by the player with every button locked meanwhile. The cover stays for the caller to
// hide; the buttons are unlocked whatever happens.
engine::Task<SignInStatus> ManualSignIn();

} // namespace Module::Online
