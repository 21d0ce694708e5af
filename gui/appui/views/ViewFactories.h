#pragma once
// The view types of the newer control layer that a skin names by element: each name's view
// creator and skin node, entered into the creator registry once at start-up, before any skin is
// parsed.

#include "base/Rect.h"
#include "base/Types.h"

namespace Quillmark {

class UView;

namespace AppUI {

class CreatorParams;

namespace Views {

// Every view type in its fixed order, then the aliases "divider", "subspacer" and
// "sub-text-label". Names already registered are registered again.
void registerViewFactories();

// The view the parameters' controller makes for the node, the node's rectangle taken from the
// locale's unit size while it has none; null without controller or node.
UView* createControllerView(const CreatorParams& params);
// The node's "posture" words (its attribute, else its property child) as posture flags; 0 when
// both are absent or empty.
uint16 getPostureAttribute(const CreatorParams& params);
// A fill over the pixel rectangle in the colours of the ids.
UView* createFillDecor(const Rect& rect, uint16 fillColorId);
UView* createFillDecor(const Rect& rect, uint16 fillColorId, uint16 secondColorId);

} // namespace Views
} // namespace AppUI
} // namespace Quillmark
