/*
 * Arranges the buttons of a radio group in a row or a column by leaving the geometry to a
 * layouter. The style lives twice, in the control and in the layouter, and setStyle keeps both in
 * step. Adding a child, attaching and finishing creation lay the buttons out again when an
 * arrangement bit is set.
 */
#include "gui/controls/URadioGroup.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/view/UViewCore.h"
#include "ui/context/View.h"

namespace Quillmark {

URadioGroup::URadioGroup(const Rect& rect, const char16* title, Binding::IntValue* value, int32 style, int32 itemHeight)
: RadioGroup(rect, title, value, uint32(style))
{
	// In a row the item height has no say, so the layouter keeps its own item size.
	if(!(uint32(style) & kArrangeHorizontal))
		layouter.itemSize = itemHeight;
	setRangeOnAttach((uint32(style) & kRangeFromChoices) ? 1 : 0);
	Binding::Value* bound = getValue();
	if(!bound->getListener() && !(uint32(style) & kRangeFromChoices))
		bound->setMax(0);
	// Comes last because it lays out at once, and the item size has to be in place by then.
	setStyle(style);
}

void URadioGroup::setStyle(int32 style)
{
	UControl::setStyle(style);
	layouter.setStyle(uint32(style));
	relayout();
}

void URadioGroup::relayout()
{
	layouter.layout(this);
	setLayoutSpecToCurrentSize();
}

void URadioGroup::setSpacing(int32 a, int32 b, int32 c, int32 d)
{
	layouter.setMargins(a, b, c, d);
	relayout();
}

bool URadioGroup::addView(UView* child)
{
	const bool added = RadioGroup::addView(child);
	if(added && arranges())
		relayout();
	return added;
}

bool URadioGroup::attached(UView* parent)
{
	// A row of buttons is a grouped view: the layout engine sizes it as one.
	if(getStyle() & kArrangeHorizontal)
		UI::ViewContext::setLayoutMode(*getCore(), UI::kDimensionNone);
	if(arranges())
		relayout();
	return RadioGroup::attached(parent);
}

bool URadioGroup::finishCreation()
{
	if(arranges())
		relayout();
	return RadioGroup::finishCreation();
}

bool URadioGroup::onSized(const Rect& oldClient)
{
	if(hasFlag(kNoAutosize))
		return true;
	const bool result = RadioGroup::onSized(oldClient);
	layouter.onViewSized(this, oldClient);
	return result;
}

int32 URadioGroup::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
	{
		const int64 axis = message->getInt("Axis");
		// Axis 1 goes with a row and axis 2 with a column; a wheel across the arrangement still
		// reaches the radio group.
		if((axis == 1 && (layouter.getStyle() & kArrangeHorizontal)) || (axis == 2 && (layouter.getStyle() & kArrangeVertical)))
			return 0;
	}
	return RadioGroup::notify(message);
}

} // namespace Quillmark
