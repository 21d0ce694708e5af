/*
 * Supplies the focus frame of a switch and the value operations it can run, directly or as
 * deferred actions. Each operation goes through one helper, which looks the value up when the
 * operation runs, holds it and puts the edit in a single bracket.
 */
#include "gui/appui/controls/CommonSwitchBase.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "platform/flatcanvas/IGraphicsPath.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

// Runs the edit on the connect's value inside one edit bracket, with the value held: the edit
// may notify a listener that lets go of the control.
template <class Edit>
void editValue(const IConnect& connect, Edit&& edit)
{
	IPtr<Binding::Value> value(valueOf(connect));
	if(!value)
		return;
	ValueEditScope scope(value.get());
	edit(*value);
}

} // namespace

Binding::Value* valueOf(const IConnect& connect)
{
	// The connect's getters do not change it; the interface just is not const.
	return const_cast<IConnect&>(connect).getValue();
}

int32 CommonSwitchBase::drawFocus(Graphics::IGraphicsPathSink* sink)
{
	IProduct* product = getConnect();
	if(!product)
		return 3;
	// Part 2 both supplies the outline and decides the answer: an empty rectangle returns 3, like
	// a missing product. A null sink still gets 0 when there is something to outline, so a caller
	// can ask without drawing.
	Rect rect;
	product->getPartRect(2, rect);
	if(rect.isEmpty())
		return 3;
	if(sink)
	{
		sink->beginFigure({double(rect.left), double(rect.top)}, false);
		sink->addLine({double(rect.right), double(rect.top)});
		sink->addLine({double(rect.right), double(rect.bottom)});
		sink->addLine({double(rect.left), double(rect.bottom)});
		sink->endFigure(true);
	}
	return 0;
}

void pushValue(const IConnect& connect)
{
	// In a range of 0 to 1 the value goes to 1 as an edit and is back at 0 before the bracket
	// closes.
	editValue(connect, [](Binding::Value& value) {
		value.performEdit(value.getMax());
		value.setValue(value.getMin());
	});
}

void switchValueOn(const IConnect& connect)
{
	editValue(connect, [](Binding::Value& value) { value.performEdit(value.getMax()); });
}

void switchValueOff(const IConnect& connect)
{
	editValue(connect, [](Binding::Value& value) { value.performEdit(value.getMin()); });
}

void toggleValue(const IConnect& connect)
{
	// In a range of 0 to 5, a value of 3 goes to 5, and only 5 goes to 0.
	editValue(connect, [](Binding::Value& value) {
		const int32 maximum = value.getMax();
		value.performEdit(value.getValue() == maximum ? value.getMin() : maximum);
	});
}

void incrementValue(const IConnect& connect)
{
	editValue(connect, [](Binding::Value& value) { value.increment(); });
}

void decrementValue(const IConnect& connect)
{
	editValue(connect, [](Binding::Value& value) { value.decrement(); });
}

void incrementValueWrapped(const IConnect& connect)
{
	// In a range of 0 to 3, a value of 3 goes to 0 instead of being incremented.
	editValue(connect, [](Binding::Value& value) {
		if(value.getValue() == value.getMax())
			value.performEdit(value.getMin());
		else
			value.increment();
	});
}

void noAction(const IConnect&) {}

} // namespace Quillmark::AppUI::Controls::Behaviors
