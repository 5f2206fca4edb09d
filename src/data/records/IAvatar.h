#pragma once

#include "data/records/IPurchasable.h"

// An avatar of the avatar catalogue, as the player data reads it: its id is its purchasable id.
class IAvatar : public IPurchasable {};
