#pragma once

#include <array>

namespace hb {

class DefaultSkin;
class GlobalAssets;
class SceneObject;
class Transform;

// The two steps every dresser shares: emptying an item anchor and hanging an item on it.
// The rules that differ between the fighters, the shop model and the fighter object (what
// -1 means, what is remembered) stay with each dresser.

// Removes every child of the anchor, last child first; at the end of the frame unless
// `immediate`.
void ClearItemAnchor(Transform& anchor, bool immediate);

// The anchor of an item slot 0..2 on a body, or null.
Transform* ItemAnchor(const DefaultSkin* skin, int itemSlot);

// The player's stored look: slots 0..2 into `items`; returns the skin. Nothing is changed
// (and the skin is 0) while no record is loaded.
int ReadStoredLook(std::array<int, 3>& items);

// Instantiates the item of that slot and index under the anchor; null (and an error in the
// log naming the dresser) when the catalogue has no such item.
SceneObject* PutItem(const GlobalAssets& assets, Transform& anchor, int itemSlot, int itemIndex,
                     const char* who);

}  // namespace hb
