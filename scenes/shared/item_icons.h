#pragma once

#include <string>

namespace hb {

// The shop's item icons, painted to match the procedural models: every icon is a rounded
// tile with the item on it, so a grid of cells needs no separate frames. The rare-item
// and chest-room panels show the same hat and skin icons.
void RegisterItemIcons();

// "icon_weapon_<i>", "icon_shield_<i>", "icon_hat_<i>" or "icon_skin_<i>" by item slot.
std::string ItemIconId(int slot, int item);
// The take-off cell and a locked cell.
inline constexpr const char* kNoItemIcon = "icon_none";
inline constexpr const char* kLockedIcon = "icon_locked";

}  // namespace hb
