#pragma once
// The "dialog-button" control type of the newer control layer: the push button of dialogs,
// made from a skin node or from a description in code. A node without a rectangle makes a
// button sized to its title, at least as wide and as high as its "min-unit-size" in units of
// the standard control height.

namespace Quillmark {

class UView;

namespace AppUI {

class CreatorParams;

inline constexpr const char* kDialogButtonType = "dialog-button";

// Registers the type with the creator registry; later calls change nothing.
void registerDialogButton();
// The button (one reference for the caller).
UView* createDialogButton(const CreatorParams& params);

} // namespace AppUI
} // namespace Quillmark
