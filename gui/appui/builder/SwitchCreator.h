#pragma once
// The creator of the button-like control types: each instance fixes a behaviour, a switch gadget
// and the symbol's colours, and the skin node decides the layout and whether a title, a symbol or
// a custom-drawn renderer goes into the gadget. The parts every creator of the newer control
// layer makes the same way (text styles, the title renderer over an optional title value) are
// here too.

#include "base/Types.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/strings/TextStyle.h"
#include "gui/appui/symbols/SymbolData.h"

namespace Quillmark {

class UControl;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

class CreatorParams;

inline constexpr const char* kDialogButtonType = "dialog-button";

namespace Controls {

namespace Behaviors {
class IBehavior;
}

// A text style of one font style in both value states; justification 0 centre, 1 left, 2 right.
Strings::TextStyle makeTextStyle(uint32 fontStyle, int32 justification, uint16 colorId, uint16 colorId2,
                                 uint8 sizePercent = 0);
// An AuxStateTitle over the title value, a Title without one.
Renderers::RendererPtr makeTitleRenderer(Binding::Value* titleValue, const Strings::TextStyle& style);

// A new layout, renderer or behaviour with its one reference.
template <class T, class... Args>
Core::ReferencePtr<T> makePart(Args&&... args)
{
	return Core::ReferencePtr<T>::adopt(new T(static_cast<Args&&>(args)...));
}
// The same as a renderer of the tree.
template <class T, class... Args>
Renderers::RendererPtr makeRenderer(Args&&... args)
{
	return Renderers::RendererPtr::adopt(new T(static_cast<Args&&>(args)...));
}

// What one instance of the switch creator fixes; both makers answer one reference.
struct SwitchKind
{
	Behaviors::IBehavior* (*makeBehavior)();
	Renderers::IRenderer* (*makeGadget)();
	Symbols::SymbolColorIds symbolColors;
};

template <class T>
Behaviors::IBehavior* newBehavior()
{
	return new T;
}
template <class T>
Renderers::IRenderer* newRenderer()
{
	return new T;
}

// The control (the caller's reference) or, when the node has neither title, title value,
// symbol nor "custom-draw", a report control listing "No Title?", "No Symbol?" and
// "No Custom Draw ID?".
UControl* createSwitchControl(const CreatorParams& params, const SwitchKind& kind);

UControl* createAccordionOnOffSwitch(const CreatorParams& params);
UControl* createAccordionPushSwitch(const CreatorParams& params);
UControl* createDialogButton(const CreatorParams& params);

// What a builder hands out, as the control it always is.
UControl* asCreatedControl(UView* view);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
