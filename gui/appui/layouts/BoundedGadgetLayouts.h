#pragma once
// The layouts of a caption beside a gadget that is only as wide as its content needs: within
// the value range and never narrower than the control's height, at one end of the control, the
// title in the rest. When no title can be shown the gadget takes the whole control. Meters,
// progress bars, colour fields, colour selectors and menus with a caption use them.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Layouts {

// The gadget's widths of one pass.
struct GadgetFit
{
	int32 gadget = 0; // g: the natural width within the range, H and W
	int32 titleWidth = 0; // a: what is left for the title
	int32 title = 0; // t: the width the fitted title takes
	int32 shown = 0; // gw: g, or W without a title
	int32 left = 0; // x: where a gadget at the right begins
};

class BoundedGadgetLayout : public BoundedGadgetLayoutBase
{
public:
	uint8 getPrimaryPart() override { return 5; }

protected:
	// From the natural width g0, which goes through the range when it is in force.
	GadgetFit fitGadget(const LayoutMetrics& metrics, int32 natural) const;
	// The same with the title's width W - (g + titleMargins) in place of W - (L + R) - g.
	GadgetFit fitGadget(const LayoutMetrics& metrics, int32 natural, int32 titleMargins) const;
	// H, except below the value-text width, where the widget shows only under the mouse.
	int32 widgetWidth(const LayoutMetrics& metrics, int32 gadgetWidth) const;
};

#define SW_BOUNDED_GADGET_LAYOUT(Name, Mask) \
	class Name : public BoundedGadgetLayout \
	{ \
	public: \
		uint16 getDirtyMask() override { return Mask; } \
		void layout() override; \
	};

SW_BOUNDED_GADGET_LAYOUT(TitleGadgetValue, 0x3c1)
// An empty gadget (a colour field, a swatch) of side H, or the range's minimum.
SW_BOUNDED_GADGET_LAYOUT(TitleEmptyGadget, 0x3c1)
SW_BOUNDED_GADGET_LAYOUT(EmptyGadgetTitle, 0x3c1)
// Half the width, or with a range the range's minimum.
SW_BOUNDED_GADGET_LAYOUT(TitleGadgetMeter, 0x3c1)
// A value box whose right end is a widget square such as a menu triangle.
SW_BOUNDED_GADGET_LAYOUT(TitleGadgetValueWidget, 0x3c1)
SW_BOUNDED_GADGET_LAYOUT(TitleGadgetValueOverWidget, 0x3c1)
SW_BOUNDED_GADGET_LAYOUT(TitleGadgetWidgetHoriz, 0x3c1)
SW_BOUNDED_GADGET_LAYOUT(TitleGadgetWidget, 0x3d1)
SW_BOUNDED_GADGET_LAYOUT(GadgetWidgetTitle, 0x3d1)
// Gadget and widget over a one-unit title band; no range.
SW_BOUNDED_GADGET_LAYOUT(GadgetWidgetOverTitle, 0x3c1)
// The title inside a gadget that hugs the right end, with no lower limit.
SW_BOUNDED_GADGET_LAYOUT(SpaceGadgetTitle, 0x301)

#undef SW_BOUNDED_GADGET_LAYOUT

} // namespace Quillmark::AppUI::Layouts
