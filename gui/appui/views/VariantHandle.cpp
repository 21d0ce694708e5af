/*
 * Steps an integer value from mouse input and shows the input's state in the grip's colour.
 * onMouseDown covers the whole gesture: it marks the handle pressed, lets detectDrag choose
 * between one step and the loop in drag, and clears the marks when either is done. The state bits
 * are shared by the mouse handlers, the drag and getGripColor, and each change is followed by
 * invalid().
 */
#include "gui/appui/views/VariantHandle.h"

#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/window/UWindow.h"

namespace Quillmark::AppUI {

namespace varianthandle_detail {

constexpr uint16 kIdleColorId = 19;
constexpr const char8* kSizeCursor = "size-horizontal";
constexpr const char8* kRefusedCursor = "no";

} // namespace varianthandle_detail

using namespace varianthandle_detail;

VariantHandle::VariantHandle(Binding::Value* value) : UControl(Rect(), nullptr, value, 0)
{
	setRect(Rect(0, 0, kWidth, kHeight), true);
}

uint32 VariantHandle::getGripColor() const
{
	// The order is the priority: during a drag the pressed bit is set as well, so the overshoot
	// has to be tested before it to show.
	if(state & kBeyondRange)
		return GTK::Color(GTK::kRedColor).toARGB();
	if(state & kPressed)
		return GTK::Color(GTK::kGreenColor).toARGB();
	if(state & kMouseInside)
		return GTK::Color(GTK::kOrangeColor).toARGB();
	return Colors::getAppColor(kIdleColorId);
}

int32 VariantHandle::draw(const Rect&)
{
	GTK::PortDevice port(this);
	const uint32 color = getGripColor();
	Glyphs::drawDragHandleGlyph(port, Rect(0, 0, getWidth(), getHeight()), 0, color, color);
	return true;
}

bool VariantHandle::onMouseEnter(const Point&)
{
	setCursor(kSizeCursor);
	state |= kMouseInside;
	invalid();
	return true;
}

bool VariantHandle::onMouseExit(const Point&)
{
	resetCursor();
	state &= ~kMouseInside;
	invalid();
	return true;
}

void VariantHandle::setBeyondRange(bool beyond)
{
	if(beyond == ((state & kBeyondRange) != 0))
		return;
	state = beyond ? state | kBeyondRange : state & ~kBeyondRange;
	invalid();
	setCursor(beyond ? kRefusedCursor : kSizeCursor);
}

bool VariantHandle::onMouseDown(const Point& where)
{
	// The value's commands may remove the handle or close its window meanwhile.
	IPtr<UView> keep(this);
	state |= kPressed;
	invalid();
	if(UController::instance().detectDrag())
		drag(where);
	else
	{
		Binding::Value* value = getValue();
		const int32 current = value->getIntValue();
		value->performEdit(current == value->getIntMax() ? value->getIntMin() : current + 1);
	}
	// A drag can end while the overshoot still shows, so that bit goes together with the pressed
	// one and the cursor is put back.
	state &= ~(kPressed | kBeyondRange);
	invalid();
	setCursor(kSizeCursor);
	return true;
}

void VariantHandle::drag(const Point& where)
{
	UController& controller = UController::instance();
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = getWindow();
	if(!desktop || !window)
		return;
	Point start = where;
	localToScreen(start);
	const int32 base = getValue()->getIntValue();
	Point last;
	bool handled = false;
	// Tested again after each edit and event, since either may take the handle out of its window;
	// the window is asked whether it is live only while the handle still belongs to it.
	auto inWindow = [&] { return isAttached() && getWindow() == window && window->isWindowLive(); };
	while(controller.getMouseButtons() != 0 && !controller.isQuitting() && inWindow())
	{
		Point mouse;
		// The first position is handled even without movement; after that an unchanged pointer
		// only lets events run.
		if(!desktop->getMousePosition(mouse) || (handled && mouse == last))
		{
			if(!controller.processEventOrMessages())
				break;
			continue;
		}
		// In 64 bits: a start near either end of int32 and the steps of a long drag overflow it.
		const int64 target = int64(base) + (int64(mouse.x) - start.x) / kPixelsPerStep;
		// Counted from the value at the start, not the last one, so dragging back undoes the
		// steps. The division rounds toward zero: from 4, a move of 24 pixels either way keeps 4,
		// 25 to the right gives 5 and 50 to the left gives 2.
		getValue()->performEdit(saturateInt32(target));
		if(!inWindow())
			break;
		Binding::Value* value = getValue();
		// Compared with the unclamped target: with a maximum of 10, 12 is still accepted quietly
		// and 13 shows the overshoot.
		if(target < int64(value->getIntMin()) - kOvershootSteps)
			setBeyondRange(true);
		else
			setBeyondRange(target > int64(value->getIntMax()) + kOvershootSteps);
		last = mouse;
		handled = true;
		// One event per turn: every position the pointer passes is handled.
		if(!controller.processEventOrMessages())
			break;
	}
}

} // namespace Quillmark::AppUI
