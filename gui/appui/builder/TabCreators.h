#pragma once
// The creators of the tab-like control types: the navigation tabs that switch pages
// ("nav-tab-top", "nav-tab-side"), the handle of a zone tab ("zone-tab-handle") and the option
// menu of a zone ("zone-option-menu"). Each answers the control with the caller's reference or
// the report control of the node's authoring errors.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// Without a title the tab shows neither title text nor symbol and ignores the mouse.
UControl* createNavTabTop(const CreatorParams& params);
// "No Title?" and "No Symbol?" without either.
UControl* createNavTabSide(const CreatorParams& params);
// "No Title?" without a title text of its own; the menu arrow only over an aux-value proxy.
UControl* createZoneTabHandle(const CreatorParams& params);
// Compact below 1.75 units wide per unit of height when the node has a symbol or custom
// drawing; the arrow turns into the stepper for a stepped value.
UControl* createZoneOptionMenu(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
