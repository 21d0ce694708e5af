#pragma once
// The AppUI views that code builds hand themselves to the layout manager as flow items, so
// that a skin's layout sizes them like the views it made itself.

#include "ui/layout/LayoutData.h"
#include "ui/layout/LayoutEnums.h"

namespace Quillmark {

class UView;

namespace AppUI {

// With the defaults of the preset.
void addFlowLayoutItem(UView* view, UI::LayoutPreset preset);
void addFlowLayoutItem(UView* view, const UI::Layout::PresetDefaults& defaults);
// The view and the layouts around it are laid out again.
void relayoutUp(UView* view);

} // namespace AppUI
} // namespace Quillmark
