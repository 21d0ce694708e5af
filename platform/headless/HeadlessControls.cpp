/*
 * Emulates native controls with in-process objects that keep their state in plain fields and draw
 * simple shapes. A control is attached to a container, which leads to its window and gives the
 * offset of its frame. Mouse and key events enter through onStandInMouse and onStandInKey, and the
 * base class passes them on to onPress, onClick and onKey, where the concrete controls change
 * their state and talk to their listener. Setters change the same state without telling the
 * listener. The text editor sends its edits through one method that records undo steps, and a
 * factory at the end builds the controls.
 */
#include "platform/headless/HeadlessControls.h"

#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessPlugViewWrapper.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

namespace Quillmark::UI::Platform::Headless {

namespace HeadlessControlsDetail {

constexpr uint32 kFrameColor = 0xFF505050;
constexpr uint32 kFaceColor = 0xFFE8E8E8;
constexpr uint32 kMarkColor = 0xFF1060D0;
constexpr uint32 kSelectionColor = 0xFF9CC2F0;
constexpr uint64 kDoubleClickTime = 400;
// Virtual keys of the toolkit's key table.
constexpr uint8 kBackspace = 1;
constexpr uint8 kReturn = 4;
constexpr uint8 kSpace = 7;
constexpr uint8 kLeftArrow = 11;
constexpr uint8 kUpArrow = 12;
constexpr uint8 kRightArrow = 13;
constexpr uint8 kDownArrow = 14;
constexpr uint8 kDelete = 22;

Graphics::RectF toRectF(const Geometry::Rect& rect)
{
	return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

// Unpacks the number that handleKeyDown and handleKeyUp pack with toNumber, so the controls read
// keys in one form.
KeyCode keyOf(const KeyEventRecord& event)
{
	return KeyCode::fromNumber(event.key);
}

// Answers null when there is no factory, and the editor's clipboard commands then do nothing.
IClipboard* platformClipboard()
{
	IFactory* factory = getFactory();
	return factory ? factory->getClipboard() : nullptr;
}

} // namespace HeadlessControlsDetail

using namespace HeadlessControlsDetail;

// ---------------------------------------------------------------------------------------------

StandInControl::~StandInControl() = default;

void StandInControl::beforeDestruction()
{
	// A control released while attached leaves its window without calling anybody.
	removeFromWindow();
}

tresult StandInControl::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// Several bases of this class are interfaces, so FUnknown is answered through one fixed base.
	// Callers that compare identities need the same pointer each time.
	if(iid == FUnknown::iid || iid == IPlugView::iid)
		return answer(static_cast<IPlugView*>(this), object);
	if(iid == IFocusSupport::iid)
		return answer(static_cast<IFocusSupport*>(this), object);
	if(iid == IOptimalControlSize::iid)
		return answer(static_cast<IOptimalControlSize*>(this), object);
	// What the base does not know goes to the concrete control, which ends in a refusal for
	// interfaces it lacks.
	return answerInterface(iid, object);
}

tresult StandInControl::supportsPlatformType(const char8* type)
{
	return type && std::strcmp(type, kPlatformTypeNSView) == 0 ? ResultOk : ResultFalse;
}

tresult StandInControl::attachToParent(void* parent, const char8* type)
{
	if(supportsPlatformType(type) != ResultOk)
		return ResultInvalidArgument;
	// The parent pointer is looked up as a container rather than used directly. One without a
	// window is refused, because the attach below calls the window without another check.
	StandInContainer* found = StandInContainer::find(parent);
	if(!found || !found->getWindow())
		return ResultInvalidArgument;
	// A second attach needs a detach first, or the earlier window would still list the control.
	if(container)
		return ResultInternalError;
	// Set before the redraw, which finds both the window and the frame's offset through the
	// container and does nothing without one.
	container = found;
	container->getWindow()->addStandIn(this);
	redraw();
	return ResultOk;
}

void StandInControl::removeFromWindow()
{
	if(!container)
		return;
	// Must come before the container is cleared, since the window and the frame are found through
	// it. It invalidates the place the control leaves.
	redraw();
	if(HeadlessWindow* window = container->getWindow())
		window->removeStandIn(this);
	container = nullptr;
}

tresult StandInControl::detachFromParent()
{
	if(!container)
		return ResultInternalError;
	// The native focus goes with the control, and its listener hears so.
	if(focused)
		focusChanged(false);
	removeFromWindow();
	return ResultOk;
}

tresult StandInControl::handleKeyDown(char16 character, int16 keyCode, int16 modifiers)
{
	KeyEventRecord event;
	event.kind = KeyEventRecord::kDown;
	// Key code and modifiers are cut to their low 8 bits to fit the packed key: a code of 0x0107
	// arrives as 7. The event then goes straight to onKey, without the enabled test that
	// onStandInKey makes.
	event.key = KeyCode{character, uint8(keyCode & 0xFF), uint8(modifiers & 0xFF)}.toNumber();
	return onKey(event) ? ResultOk : ResultFalse;
}

tresult StandInControl::handleKeyUp(char16 character, int16 keyCode, int16 modifiers)
{
	KeyEventRecord event;
	event.kind = KeyEventRecord::kUp;
	event.key = KeyCode{character, uint8(keyCode & 0xFF), uint8(modifiers & 0xFF)}.toNumber();
	return onKey(event) ? ResultOk : ResultFalse;
}

tresult StandInControl::querySize(PlugViewRect* result)
{
	if(!result)
		return ResultInvalidArgument;
	*result = size;
	return ResultOk;
}

tresult StandInControl::applySize(PlugViewRect* newSize)
{
	if(!newSize)
		return ResultInvalidArgument;
	// Two redraws are needed: this one invalidates the old frame, the one after the assignment the
	// new frame. Without the first, a shrinking control would leave its old edge on the screen.
	redraw();
	size = *newSize;
	redraw();
	return ResultOk;
}

tresult StandInControl::focusChanged(bool gained)
{
	// A repeated state is dropped here, so the listener hears one call for each real change.
	if(gained == focused)
		return ResultOk;
	// Stored before the listener is called, so a nested call with the same value returns at once
	// instead of recursing.
	focused = gained;
	redraw();
	// The listener may release the control: keep it alive for the call.
	IPtr<StandInControl> keep(this);
	if(IControlListener* listener = focusListener())
		listener->onFocusChanged(static_cast<IPlugView*>(this), gained);
	return ResultOk;
}

tresult StandInControl::assignFrame(IPlugFrame* frame)
{
	plugFrame = frame;
	return ResultOk;
}

tresult StandInControl::getFocusActions(uint32* actions, uint32& count)
{
	const uint32 available = offersPress() ? 1 : 0;
	// A null array asks only for the count. Otherwise count gives the array's room on entry and
	// the number written on return, so a room of 0 writes nothing.
	if(!actions)
	{
		count = available;
		return ResultOk;
	}
	const uint32 written = std::min(count, available);
	if(written > 0)
		actions[0] = kFocusActionPress;
	count = written;
	return ResultOk;
}

tresult StandInControl::performFocusAction(uint32 action)
{
	if(action != kFocusActionPress || !offersPress())
		return ResultInvalidArgument;
	// The action is played as a mouse release in the middle of the frame: a control 40 wide at x
	// 10 gets x 30. It goes directly to onClick, so neither the pressed flag nor the focus
	// changes. A disabled control answers ResultOk without a click.
	MouseEventRecord event;
	event.kind = MouseEventRecord::kUp;
	const Geometry::Rect frame = getStandInFrame();
	event.x = frame.origin.x + frame.size.width / 2;
	event.y = frame.origin.y + frame.size.height / 2;
	if(enabled)
		onClick(event);
	return ResultOk;
}

PlugViewRect StandInControl::optimalSize() const
{
	// The default is the current size moved to the origin. Controls that measure themselves in
	// another way override it.
	return {0, 0, size.getWidth(), size.getHeight()};
}

tresult StandInControl::getOptimalSize(PlugViewRect& result)
{
	result = optimalSize();
	return ResultOk;
}

bool StandInControl::isStandInVisible() const
{
	if(!container)
		return false;
	// A container shrunk to nothing in either direction hides its control, though the control
	// stays attached.
	const Geometry::Size& room = container->getFrame().size;
	return room.width > 0 && room.height > 0;
}

Geometry::Rect StandInControl::getStandInFrame() const
{
	// The stored size is relative to the container, whose origin is added to reach window
	// coordinates: left 10 in a container at x 100 gives 110. While detached, the frame stays
	// relative.
	Geometry::Rect frame{{double(size.left), double(size.top)}, {double(size.getWidth()), double(size.getHeight())}};
	if(container)
	{
		frame.origin.x += container->getFrame().origin.x;
		frame.origin.y += container->getFrame().origin.y;
	}
	return frame;
}

Geometry::Point StandInControl::toLocal(const MouseEventRecord& event) const
{
	const Geometry::Rect frame = getStandInFrame();
	return {event.x - frame.origin.x, event.y - frame.origin.y};
}

void StandInControl::redraw()
{
	if(container)
		if(HeadlessWindow* window = container->getWindow())
			window->invalidateRect(getStandInFrame());
}

void StandInControl::takeNativeFocus()
{
	if(!focused)
		focusChanged(true);
}

bool StandInControl::onStandInMouse(const MouseEventRecord& event)
{
	// A listener called from onPress or onClick may release the control, and the pressed flag is
	// still written after those calls.
	IPtr<StandInControl> keep(this);
	redraw();
	const Geometry::Point local = toLocal(event);
	// The right and bottom edges are outside: with a width of 40, x 0 is inside and x 40 is not.
	const bool inside =
	    local.x >= 0 && local.y >= 0 && local.x < size.getWidth() && local.y < size.getHeight();
	switch(event.kind)
	{
	case MouseEventRecord::kDown:
		// A disabled control still answers true for the press, but takes no focus and is not
		// marked pressed, so the release cannot click it.
		if(!enabled)
			return true;
		// Focus moves before onPress, so the focus listener hears of it before the press has any
		// effect of its own.
		if(takesKeyboardFocus())
			takeNativeFocus();
		pressed = true;
		onPress(event);
		return true;
	case MouseEventRecord::kUp:
		// A click needs both ends: the press must have begun on this control and the release must
		// fall inside it. Dragging out before the release cancels the click.
		if(pressed && inside && enabled)
		{
			// Cleared before onClick, so a listener that runs a nested loop or redraws finds the
			// button released.
			pressed = false;
			onClick(event);
		}
		pressed = false;
		return true;
	// Moves belong to the control only during a drag that began on it.
	case MouseEventRecord::kMove: return pressed;
	default: return false;
	}
}

bool StandInControl::onStandInKey(const KeyEventRecord& event)
{
	IPtr<StandInControl> keep(this);
	return enabled && onKey(event);
}

void StandInControl::drawStandIn(Graphics::IDrawDevice& device)
{
	const Graphics::RectF rect = toRectF(getStandInFrame());
	// The saved state confines the clip to this control; without the restore, later drawing would
	// be cut to its frame. The border is stroked last so that the content cannot cover it.
	device.saveState();
	device.setClipRect(rect);
	drawContent(device, rect);
	device.setStrokeColor(kFrameColor);
	device.setLineWidth(1.0);
	device.drawRect(rect, Graphics::kDrawStroke);
	device.restoreState();
}

// ---------------------------------------------------------------------------------------------

StandInButton::StandInButton(Kind buttonKind) : kind(buttonKind), state(buttonKind == kPush ? kOn : kOff)
{
}

StandInButton::~StandInButton() = default;

// One class serves three kinds of button. The specific interface is answered only for the matching
// kind, so a push button cannot be queried as a check box.
tresult StandInButton::answerInterface(const FUID& iid, void** object)
{
	if(iid == IButton::iid)
		return answer(static_cast<IButton*>(this), object);
	if(kind == kPush && iid == ITextButton::iid)
		return answer(static_cast<ITextButton*>(this), object);
	if(kind == kCheck && iid == ICheckBox::iid)
		return answer(static_cast<ICheckBox*>(this), object);
	if(kind == kRadio && iid == IRadioButton::iid)
		return answer(static_cast<IRadioButton*>(this), object);
	return refuse(object);
}

tresult StandInButton::setTitle(const char16* text, uint32 length)
{
	// A null text gives an empty title whatever the length says. The literal stands in because
	// assign must not be handed a null pointer.
	title.assign(text ? text : u"", text ? length : 0);
	return ResultOk;
}

tresult StandInButton::setEnabled(bool on)
{
	enabled = on;
	redraw();
	return ResultOk;
}

tresult StandInButton::setState(ButtonState newState)
{
	// Other values are ignored but still answered with ResultOk.
	if(newState != kOn && newState != kOff)
		return ResultOk;
	// A push button has no state to switch, and an unchanged state needs no redraw. The listener
	// is told in onClick, not here, so a listener that sets the state cannot call itself in a
	// circle.
	if(kind != kPush && state != newState)
	{
		state = newState;
		redraw();
	}
	return ResultOk;
}

tresult StandInButton::getState(ButtonState& result)
{
	result = kind == kPush ? kOn : state;
	return ResultOk;
}

tresult StandInButton::setListener(IButtonListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

tresult StandInButton::setDefault(bool on)
{
	isDefaultButton = on;
	return ResultOk;
}

tresult StandInButton::isDefault(int32& on)
{
	on = isDefaultButton ? 1 : 0;
	return ResultOk;
}

void StandInButton::onClick(const MouseEventRecord&)
{
	// A check box flips with each click. A radio button only turns on, so a second click leaves it
	// on; turning off its neighbours is not done here.
	if(kind == kCheck)
		state = state == kOn ? kOff : kOn;
	else if(kind == kRadio)
		state = kOn;
	redraw();
	// The local reference keeps the listener alive through the call, even when it replaces itself
	// with setListener.
	if(IPtr<IButtonListener> told = listener)
		told->onStateChanged(static_cast<IButton*>(this), kind == kPush ? kOn : state);
}

PlugViewRect StandInButton::optimalSize() const
{
	// Room for the title at 7 points a unit, and the box of a check box or radio button.
	const int32 box = kind == kPush ? 24 : 22;
	// A push button titled with 4 units is 4 * 7 + 24 = 52 wide and 22 high; a check box with the
	// same title is 50 by 18. The cap of 10000 units keeps the product well inside int32.
	return {0, 0, int32(std::min<size_t>(title.size(), 10000)) * 7 + box, kind == kPush ? 22 : 18};
}

void StandInButton::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(pressed ? kSelectionColor : kFaceColor);
	device.drawRect(rect, Graphics::kDrawFill);
	if(kind == kPush)
		return;
	// The box at the left: filled while on.
	const double side = std::min(14.0, std::min(rect.width, rect.height) - 2);
	// The box is at most 14 wide and leaves a point at each side in low controls. A height of 18
	// gives side 14 with 2 points above; a height of 12 gives side 10 with 1 point above.
	const Graphics::RectF box{rect.x + 2, rect.y + (rect.height - side) / 2, side, side};
	device.setStrokeColor(kFrameColor);
	device.setFillColor(state == kOn ? kMarkColor : 0xFFFFFFFF);
	if(kind == kRadio)
		device.drawEllipse(box, Graphics::kDrawFillAndStroke);
	else
		device.drawRect(box, Graphics::kDrawFillAndStroke);
}

// ---------------------------------------------------------------------------------------------

tresult StandInProgressBar::answerInterface(const FUID& iid, void** object)
{
	if(iid == IProgressBar::iid)
		return answer(static_cast<IProgressBar*>(this), object);
	if(iid == IControlNoKeyboardFocusTag::iid)
		return answer(static_cast<IControlNoKeyboardFocusTag*>(this), object);
	return refuse(object);
}

tresult StandInProgressBar::setMode(int32 newMode)
{
	// Any value but the indeterminate one counts as determinate, so drawing has just two cases.
	mode = newMode == kIndeterminate ? kIndeterminate : kDeterminate;
	return ResultOk;
}

tresult StandInProgressBar::getMode(int32& result)
{
	result = mode;
	return ResultOk;
}

tresult StandInProgressBar::setValue(double newValue)
{
	// Values are held to 0 to 1, so 1.7 becomes 1. NaN and both infinities become 0; clamp alone
	// would let a NaN through into the drawing.
	value = std::isfinite(newValue) ? std::clamp(newValue, 0.0, 1.0) : 0.0;
	redraw();
	return ResultOk;
}

tresult StandInProgressBar::getValue(double& result)
{
	result = value;
	return ResultOk;
}

void StandInProgressBar::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(kFaceColor);
	device.drawRect(rect, Graphics::kDrawFill);
	// An indeterminate bar is drawn full, whatever its value. A determinate one of 0.25 in a width
	// of 200 fills 50 points.
	const double fraction = mode == kIndeterminate ? 1.0 : value;
	device.setFillColor(kMarkColor);
	device.drawRect({rect.x, rect.y, rect.width * fraction, rect.height}, Graphics::kDrawFill);
}

// ---------------------------------------------------------------------------------------------

StandInScrollBar::StandInScrollBar(Orientation barOrientation) : orientation(barOrientation)
{
}

StandInScrollBar::~StandInScrollBar() = default;

tresult StandInScrollBar::answerInterface(const FUID& iid, void** object)
{
	if(iid == IScrollBar::iid)
		return answer(static_cast<IScrollBar*>(this), object);
	if(iid == IControlNoKeyboardFocusTag::iid)
		return answer(static_cast<IControlNoKeyboardFocusTag*>(this), object);
	return refuse(object);
}

tresult StandInScrollBar::setScrollRange(int32 newMinimum, int32 newMaximum, int32 newVisible, int32 newPosition)
{
	// The numbers are stored as given, without a check of their order. Drawing and press handling
	// cope with a maximum that is not above the minimum.
	minimum = newMinimum;
	maximum = newMaximum;
	visible = newVisible;
	position = newPosition;
	++rangeCalls;
	redraw();
	return ResultOk;
}

tresult StandInScrollBar::setListener(IScrollBarListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

void StandInScrollBar::performGesture(ScrollBarGesture gesture, int32 thumbPosition)
{
	// The listener may release the bar or replace itself during any of these calls, so both are
	// kept alive to the end.
	IPtr<StandInScrollBar> keep(this);
	IPtr<IScrollBarListener> told = listener;
	if(!told)
		return;
	told->onScrollBegin(this);
	// Only a thumb drag carries a position; other gestures pass 0. The bar does not move its own
	// position: it stays until setScrollRange is called.
	told->onScroll(this, gesture, gesture == kThumbTrack ? thumbPosition : 0);
	// The end goes out only if the listener that heard the beginning is still the one set.
	if(listener == told)
		told->onScrollEnd(this);
}

tresult StandInScrollBar::handleWheel(float distance)
{
	if(distance == 0 || !std::isfinite(distance))
		return ResultFalse;
	// One wheel event is one line, whatever its distance: 0.1 and 12 both scroll up by a single
	// line.
	performGesture(distance > 0 ? kLineUp : kLineDown);
	return ResultOk;
}

void StandInScrollBar::onPress(const MouseEventRecord& event)
{
	// Arrows of one thickness at both ends, the track between them.
	const Geometry::Point local = toLocal(event);
	const PlugViewRect& extent = getSize();
	// Length runs along the bar and thickness across it, so the rest of the method is the same for
	// both orientations.
	const double length = orientation == kHorizontal ? extent.getWidth() : extent.getHeight();
	const double thickness = orientation == kHorizontal ? extent.getHeight() : extent.getWidth();
	const double along = orientation == kHorizontal ? local.x : local.y;
	if(along < thickness)
		performGesture(kLineUp);
	else if(along >= length - thickness)
		performGesture(kLineDown);
	else
	{
		// Converted before subtracting, because the distance between two int32 values can exceed
		// int32.
		const double range = double(maximum) - minimum;
		const double track = length - 2 * thickness;
		// A vertical bar 16 wide and 216 high has a track of 184. With range 0 to 100 and position
		// 50 the thumb is at 16 + 92 = 108, so a press at 60 pages up and one at 150 pages down.
		// Without a range the thumb counts as at the track's start, and a press on the track pages
		// down.
		const double thumb = range > 0 && track > 0 ? thickness + (double(position) - minimum) / range * track : thickness;
		performGesture(along < thumb ? kPageUp : kPageDown);
	}
}

void StandInScrollBar::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(kFaceColor);
	device.drawRect(rect, Graphics::kDrawFill);
	const double range = double(maximum) - minimum;
	// With nothing to scroll, the bar is drawn without a thumb; this also avoids dividing by zero
	// below.
	if(range <= 0)
		return;
	// Clamped so that a position outside the range still draws the thumb within the bar.
	const double fraction = std::clamp((double(position) - minimum) / range, 0.0, 1.0);
	device.setFillColor(kMarkColor);
	// The thumb is a square as thick as the bar, so it travels the length less one thickness: in a
	// bar 216 long and 16 thick, half way puts it at 100.
	if(orientation == kHorizontal)
		device.drawRect({rect.x + fraction * (rect.width - rect.height), rect.y, rect.height, rect.height},
		                Graphics::kDrawFill);
	else
		device.drawRect({rect.x, rect.y + fraction * (rect.height - rect.width), rect.width, rect.width},
		                Graphics::kDrawFill);
}

// ---------------------------------------------------------------------------------------------

StandInListBox::~StandInListBox() = default;

tresult StandInListBox::answerInterface(const FUID& iid, void** object)
{
	if(iid == IListBox::iid)
		return answer(static_cast<IListBox*>(this), object);
	return refuse(object);
}

tresult StandInListBox::setDataSource(IListBoxDataSource* newSource)
{
	source = newSource;
	// Reloads at once, so the row count never belongs to the previous source.
	return reloadData();
}

tresult StandInListBox::setListener(IListBoxListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

tresult StandInListBox::setFont(FUnknown* font)
{
	return font ? ResultOk : ResultInvalidArgument;
}

tresult StandInListBox::scrollRowToVisible(uint32 row)
{
	if(row >= rowCount)
		return ResultInvalidArgument;
	// At least one row counts as visible, even in a box lower than a row. With 5 visible rows and
	// topRow 0, asking for row 7 sets topRow to 3, which shows rows 3 to 7. A row already in view
	// moves nothing.
	const uint32 visibleRows = std::max<uint32>(1, uint32(std::max(0, getSize().getHeight()) / kRowHeight));
	if(row < topRow)
		topRow = row;
	else if(row >= uint64(topRow) + visibleRows)
		topRow = row - visibleRows + 1;
	return ResultOk;
}

tresult StandInListBox::selectRow(uint32 row)
{
	if(row >= rowCount)
		return ResultInvalidArgument;
	// A selection set by the program is not reported to the listener; chooseRow is the path that
	// reports.
	selected = row;
	redraw();
	return ResultOk;
}

tresult StandInListBox::reloadData()
{
	++reloads;
	IPtr<IListBoxDataSource> asked = source;
	uint32 count = 0;
	// A missing or failing source counts as empty, even if it wrote a count before it failed.
	if(!asked || asked->getRowCount(this, count) != ResultOk)
		count = 0;
	rowCount = count;
	// A selection whose row is gone is dropped rather than moved to another row.
	if(selected >= int64(rowCount))
		selected = -1;
	if(topRow >= rowCount)
		topRow = 0;
	redraw();
	return ResultOk;
}

namespace HeadlessControlsDetail {

// Receives one row's text from the data source. It lives on the stack in getRowText and its
// reference counts are fixed, so a source must not keep it after the call.
class RowText : public UI::Platform::IStringResult
{
public:
	std::u16string text;

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == UI::Platform::IStringResult::iid || iid == FUnknown::iid)
		{
			*object = static_cast<UI::Platform::IStringResult*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult setText(const char16* value, uint32 length) override
	{
		text.assign(value ? value : u"", value ? length : 0);
		return ResultOk;
	}
};

} // namespace HeadlessControlsDetail

std::u16string StandInListBox::getRowText(uint32 row)
{
	IPtr<IListBoxDataSource> asked = source;
	if(!asked || row >= rowCount)
		return {};
	RowText result;
	// A source that reports failure yields an empty text, even if it had already set one.
	if(asked->getRowText(this, row, &result) != ResultOk)
		return {};
	return result.text;
}

void StandInListBox::chooseRow(uint32 row)
{
	if(row >= rowCount)
		return;
	selected = row;
	redraw();
	// The callback takes an int32, so larger row numbers are capped instead of turning negative.
	if(IPtr<IListBoxListener> told = listener)
		told->onSelectionChanged(this, int32(std::min<uint32>(row, 0x7FFFFFFF)));
}

void StandInListBox::onPress(const MouseEventRecord& event)
{
	const Geometry::Point local = toLocal(event);
	if(local.y < 0)
		return;
	// With topRow 3, a press two and a half row heights down hits row 5. Negative offsets are
	// turned away above, because converting them to an unsigned number is not defined.
	const uint64 row = uint64(topRow) + uint64(local.y / kRowHeight);
	// A press below the last row changes neither the selection nor the memory of the last press.
	if(row >= rowCount)
		return;
	// The second press must hit the same row at most 400 later: after one at 1000, 1400 counts and
	// 1401 does not. A time before the last press never counts, as the clock can be set.
	const bool second = int64(row) == lastPressRow && event.time - lastPressTime <= kDoubleClickTime &&
	                    event.time >= lastPressTime;
	// Stored for each press on a row, so three quick presses report two double clicks.
	lastPressRow = int64(row);
	lastPressTime = event.time;
	// Selection comes before the double click, so its handler finds the pressed row already
	// chosen.
	if(int64(row) != selected)
		chooseRow(uint32(row));
	if(second)
		if(IPtr<IListBoxListener> told = listener)
			told->onDoubleClick(this, int32(row));
}

bool StandInListBox::onKey(const KeyEventRecord& event)
{
	if(event.kind != KeyEventRecord::kDown || rowCount == 0)
		return false;
	const KeyCode key = keyOf(event);
	// Up does nothing on the first row or without a selection. Down without a selection goes from
	// -1 to row 0. A key that moves nothing is answered with false.
	if(key.virtualKey == kUpArrow && selected > 0)
		chooseRow(uint32(selected - 1));
	else if(key.virtualKey == kDownArrow && selected + 1 < int64(rowCount))
		chooseRow(uint32(selected + 1));
	else
		return false;
	return true;
}

void StandInListBox::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(0xFFFFFFFF);
	device.drawRect(rect, Graphics::kDrawFill);
	// Without a selection the value is -1, which is below any topRow, so no bar is drawn. The row
	// texts are not drawn at all.
	if(selected >= int64(topRow))
	{
		const double y = rect.y + double(selected - topRow) * kRowHeight;
		if(y < rect.y + rect.height)
		{
			device.setFillColor(kSelectionColor);
			device.drawRect({rect.x, y, rect.width, kRowHeight}, Graphics::kDrawFill);
		}
	}
}

// ---------------------------------------------------------------------------------------------

void StandInText::select(uint32 start, uint32 length)
{
	// The start is clamped first, so the subtraction in the next line cannot wrap. In a text of 10
	// units, start 8 with length 5 becomes 8 and 2, and start 12 becomes 10 and 0.
	selStart = std::min<uint32>(start, uint32(text.size()));
	selLength = std::min<uint32>(length, uint32(text.size()) - selStart);
}

void StandInText::replaceSelection(const std::u16string& with)
{
	// Relies on select having kept the start within the text, since replace throws beyond the end.
	// The caret lands after the new text: two units put in at 2 leave it at 4.
	text.replace(selStart, selLength, with);
	selStart += uint32(with.size());
	selLength = 0;
}

StandInTextField::StandInTextField(TextEditFieldStyle fieldStyle) : style(fieldStyle)
{
}

StandInTextField::~StandInTextField() = default;

tresult StandInTextField::answerInterface(const FUID& iid, void** object)
{
	if(iid == ITextEditField::iid)
		return answer(static_cast<ITextEditField*>(this), object);
	if(iid == IMacTextEditField::iid)
		return answer(static_cast<IMacTextEditField*>(this), object);
	if(iid == IPlugViewRenderScaleSupport::iid)
		return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
	return refuse(object);
}

tresult StandInTextField::setAlignment(uint32 value)
{
	// Values above 2 are ignored and the old alignment stays, though the answer is ResultOk.
	if(value <= 2)
		alignment = value;
	return ResultOk;
}

tresult StandInTextField::setHorizontalOffset(int32 points)
{
	if(isSecure())
		return ResultFalse;
	horizontalOffset = points;
	return ResultOk;
}

tresult StandInTextField::setFont(FUnknown* font)
{
	return font ? ResultOk : ResultInvalidArgument;
}

tresult StandInTextField::setColors(uint32 newTextColor, uint32 newBackgroundColor, const uint32*, const uint32*)
{
	backgroundColor = newBackgroundColor;
	textColor = newTextColor;
	return ResultOk;
}

tresult StandInTextField::setListener(ITextEditFieldListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

tresult StandInTextField::setText(const char16* value, uint32 length)
{
	text.assign(value ? value : u"", value ? length : 0);
	// The old selection may lie beyond the new text, so the caret moves to its end. The listener
	// is not told of text set by the program.
	select(uint32(text.size()), 0);
	return ResultOk;
}

tresult StandInTextField::getText(char16* buffer, uint32* length)
{
	if(!length)
		return ResultInvalidArgument;
	// A null buffer asks for the length alone, so a caller can size its buffer first.
	if(!buffer)
	{
		*length = uint32(text.size());
		return ResultOk;
	}
	const uint32 copied = std::min<uint32>(uint32(text.size()), *length);
	std::copy_n(text.data(), copied, buffer);
	return ResultOk;
}

tresult StandInTextField::setSelection(uint32 start, uint32 length)
{
	// A range beyond the text is refused here, not clamped as select would do. The sum is made in
	// 64 bits so that a huge start and length cannot wrap into a valid range.
	if(!isEditing() || uint64(start) + length > text.size())
		return ResultFalse;
	select(start, length);
	return ResultOk;
}

tresult StandInTextField::getSelection(int32* start, int32* length)
{
	if(!isEditing())
		return ResultNotImplemented;
	// Either pointer may be null when the caller wants just the other value.
	if(start)
		*start = int32(selStart);
	if(length)
		*length = int32(selLength);
	return ResultOk;
}

tresult StandInTextField::applyRenderScale(double factor)
{
	if(std::isfinite(factor) && factor > 0)
		renderScale = factor;
	return ResultOk;
}

PlugViewRect StandInTextField::optimalSize() const
{
	// The field's own frame moved down by one point: it is not sized to its text.
	const PlugViewRect& extent = getSize();
	return {extent.left, extent.top + 1, extent.right, extent.bottom + 1};
}

void StandInTextField::onPress(const MouseEventRecord&)
{
	// The whole text is selected when editing starts.
	select(0, uint32(text.size()));
}

bool StandInTextField::onKey(const KeyEventRecord& event)
{
	const KeyCode key = keyOf(event);
	IPtr<ITextEditFieldListener> told = listener;
	// The listener's answer is inverted for a key release: true from it makes this method return
	// false.
	if(event.kind != KeyEventRecord::kDown)
		return told ? !told->onKeyUpOrModifiers(this, key) : false;
	// The listener sees the key first, and true from it swallows the key before it reaches the
	// text.
	if(told && told->onKeyDown(this, key))
		return true;
	// Below, a character is inserted only from 0x20 up and with no modifier but Shift held, so
	// shortcuts are left to others.
	if(key.virtualKey == kBackspace || key.virtualKey == kDelete)
	{
		// With nothing selected, the neighbouring unit is selected first and then removed like any
		// selection. In "abc" with the caret at 2, Backspace leaves "ac" and Delete leaves "ab".
		// At the end of the text select clamps Delete's unit to nothing.
		if(selLength == 0 && selStart > 0 && key.virtualKey == kBackspace)
			select(selStart - 1, 1);
		else if(selLength == 0 && key.virtualKey == kDelete)
			select(selStart, 1);
		replaceSelection({});
	}
	else if(key.virtualKey == kLeftArrow)
		select(selStart > 0 ? selStart - 1 : 0, 0);
	else if(key.virtualKey == kRightArrow)
		select(selStart + selLength + (selLength == 0 ? 1 : 0), 0);
	else if(key.character >= 0x20 && (key.virtualKey == 0 || key.virtualKey == kSpace || key.virtualKey >= 128) &&
	        (key.modifiers & ~kShift) == 0)
		replaceSelection(std::u16string(1, key.character));
	else
		return false;
	// The arrows only move the caret, so they report no change of text. The call comes last, when
	// the listener can already read the new text.
	if(told && key.virtualKey != kLeftArrow && key.virtualKey != kRightArrow)
		told->onTextChanged(this);
	return true;
}

void StandInTextField::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(backgroundColor);
	device.drawRect(rect, Graphics::kDrawFill);
	if(isEditing() && selLength > 0)
	{
		device.setFillColor(kSelectionColor);
		// Uses a fixed 7 points a unit instead of measuring: start 3 and length 2 give a bar 23
		// points from the left edge and 14 wide.
		device.drawRect({rect.x + 2 + selStart * 7.0, rect.y + 2, selLength * 7.0, rect.height - 4}, Graphics::kDrawFill);
	}
}

// ---------------------------------------------------------------------------------------------

StandInTextEditor::StandInTextEditor(int32 editorOptions) : options(editorOptions)
{
}

StandInTextEditor::~StandInTextEditor() = default;

tresult StandInTextEditor::answerInterface(const FUID& iid, void** object)
{
	if(iid == ITextEditor::iid)
		return answer(static_cast<ITextEditor*>(this), object);
	if(iid == IPlugViewRenderScaleSupport::iid)
		return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
	return refuse(object);
}

tresult StandInTextEditor::setListener(ITextEditorListener* newListener)
{
	listener = newListener;
	return ResultOk;
}

tresult StandInTextEditor::setFont(FUnknown* font)
{
	return font ? ResultOk : ResultInvalidArgument;
}

tresult StandInTextEditor::setColors(uint32 newTextColor, uint32 newBackgroundColor)
{
	textColor = newTextColor;
	backgroundColor = newBackgroundColor;
	return ResultOk;
}

void StandInTextEditor::edit(const std::u16string& newText)
{
	// Saves the whole old text as one undo step. The redo steps are dropped because they no longer
	// follow from the new text.
	undoStack.push_back(text);
	redoStack.clear();
	text = newText;
	// Clamps the selection again, since the new text may be shorter. Callers that move the caret
	// do so before edit, so it is checked against the new text and not the old.
	select(selStart, selLength);
}

tresult StandInTextEditor::setText(const char16* value, uint32 length)
{
	edit(std::u16string(value ? value : u"", value ? length : 0));
	return ResultOk;
}

tresult StandInTextEditor::insertText(const char16* value, uint32 length, uint32 position)
{
	// A position equal to the length is allowed and appends.
	if(!value || position > text.size())
		return ResultInvalidArgument;
	// The change is made in a copy, because edit still needs the old text for its undo step.
	std::u16string changed = text;
	changed.insert(position, value, length);
	edit(changed);
	return ResultOk;
}

tresult StandInTextEditor::deleteRange(TextRange range)
{
	if(uint64(range.start) + range.length > text.size())
		return ResultInvalidArgument;
	std::u16string changed = text;
	changed.erase(range.start, range.length);
	edit(changed);
	return ResultOk;
}

tresult StandInTextEditor::getText(char16* buffer, uint32 bufferSize, TextRange range)
{
	// The range must fit both the buffer and the text, or nothing is copied. No terminating zero
	// is written.
	if(!buffer || range.length > bufferSize || uint64(range.start) + range.length > text.size())
		return ResultInvalidArgument;
	std::copy_n(text.data() + range.start, range.length, buffer);
	return ResultOk;
}

tresult StandInTextEditor::getTextLength(int32* length)
{
	if(!length)
		return ResultInvalidArgument;
	if(text.size() > 0x7FFFFFFF)
		return ResultFalse;
	*length = int32(text.size());
	return ResultOk;
}

tresult StandInTextEditor::setSelection(TextRange range)
{
	select(range.start, range.length);
	return ResultOk;
}

tresult StandInTextEditor::getSelection(TextRange* range)
{
	if(!range)
		return ResultInvalidArgument;
	*range = {selStart, selLength};
	return ResultOk;
}

tresult StandInTextEditor::getLineRange(uint32 glyphIndex, TextRange* range)
{
	if(!range)
		return ResultInvalidArgument;
	if(glyphIndex > text.size())
		return ResultFalse;
	// Lines end after their line feed.
	const size_t begin = glyphIndex == 0 ? 0 : text.rfind(u'\n', glyphIndex - 1);
	// In "ab\ncd", index 4 finds the line feed at 2 and starts at 3, giving start 3 and length 2.
	// Index 1 gives start 0 and length 3, with the line feed included. The line feed at index 2
	// belongs to the line it ends.
	const size_t start = begin == std::u16string::npos || glyphIndex == 0 ? 0 : begin + 1;
	size_t end = text.find(u'\n', glyphIndex);
	end = end == std::u16string::npos ? text.size() : end + 1;
	*range = {uint32(start), uint32(end - start)};
	return ResultOk;
}

tresult StandInTextEditor::getCursorPosition(int32* position)
{
	if(!position)
		return ResultInvalidArgument;
	*position = int32(selStart);
	return ResultOk;
}

tresult StandInTextEditor::setCursorPosition(uint32 position)
{
	if(position > text.size())
		return ResultInvalidArgument;
	// Setting the cursor also drops the selection.
	select(position, 0);
	return ResultOk;
}

namespace HeadlessControlsDetail {

char16 foldCase(char16 c)
{
	// Only ASCII letters are folded; other units match only themselves, so the result does not
	// hang on the locale's treatment of them.
	return c < 0x80 ? char16(std::towlower(c)) : c;
}

bool isWordUnit(char16 c)
{
	// Units from 0x80 up count as parts of words, so accented letters and the halves of surrogate
	// pairs do not split a word.
	return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

bool matchesAt(const std::u16string& text, size_t at, const std::u16string& pattern, bool matchCase, bool wholeWord)
{
	// Keeps the comparison below from reading past the end of the text.
	if(at + pattern.size() > text.size())
		return false;
	for(size_t i = 0; i < pattern.size(); ++i)
	{
		const char16 a = text[at + i];
		const char16 b = pattern[i];
		if(matchCase ? a != b : foldCase(a) != foldCase(b))
			return false;
	}
	if(!wholeWord)
		return true;
	// Both ends of the text count as word borders. As a whole word, "cat" is found in "a cat." but
	// not in "concat".
	const bool startsWord = at == 0 || !isWordUnit(text[at - 1]);
	const bool endsWord = at + pattern.size() == text.size() || !isWordUnit(text[at + pattern.size()]);
	return startsWord && endsWord;
}

} // namespace HeadlessControlsDetail

tresult StandInTextEditor::find(const char16* value, uint32 length, uint32 startPosition, TextRange* found,
                                bool backwards, uint32 findOptions)
{
	if(!value || length == 0)
		return ResultInvalidArgument;
	const std::u16string pattern(value, length);
	const bool matchCase = (findOptions & kMatchCase) != 0;
	const bool wholeWord = (findOptions & kWholeWord) != 0;
	const size_t start = startPosition < text.size() ? startPosition : 0;
	if(!backwards)
	{
		for(size_t at = start; at + pattern.size() <= text.size(); ++at)
			if(matchesAt(text, at, pattern, matchCase, wholeWord))
			{
				// The caller may pass null to learn only whether there is a match.
				if(found)
					*found = {uint32(at), length};
				return ResultOk;
			}
		return ResultFalse;
	}
	// Here end is the match's end, so a match must lie wholly before the start position. Searching
	// "abcabc" for "abc" from 5 tries 2 and 1, then finds 0. The size test keeps the subtraction
	// from wrapping.
	for(size_t end = start; end >= pattern.size() && end > 0; --end)
	{
		const size_t at = end - pattern.size();
		if(matchesAt(text, at, pattern, matchCase, wholeWord))
		{
			if(found)
				*found = {uint32(at), length};
			return ResultOk;
		}
	}
	return ResultFalse;
}

tresult StandInTextEditor::performCommand(uint32 command)
{
	switch(command)
	{
	case kUndo:
		if(!undoStack.empty())
		{
			// The current text moves to the redo stack before the old one returns. This cannot go
			// through edit, which would clear that stack. The selection is only clamped to the
			// restored text, not restored with it.
			redoStack.push_back(text);
			text = undoStack.back();
			undoStack.pop_back();
			select(selStart, selLength);
		}
		break;
	case kRedo:
		if(!redoStack.empty())
		{
			undoStack.push_back(text);
			text = redoStack.back();
			redoStack.pop_back();
			select(selStart, selLength);
		}
		break;
	case kCopy:
	case kCut:
		if(selLength > 0)
			if(IClipboard* clipboard = platformClipboard())
			{
				auto* data = new SimpleDataSource;
				data->setString(text.substr(selStart, selLength));
				// The clipboard takes over the reference the new object started with, so it is not
				// released here.
				clipboard->setData(data);
				if(command == kCut)
				{
					// The text is removed only once its copy is on the clipboard. The erase needs
					// the selection's length, which is cleared afterwards to leave a caret at the
					// cut.
					std::u16string changed = text;
					changed.erase(selStart, selLength);
					selLength = 0;
					edit(changed);
				}
			}
		break;
	case kPaste:
		if(IClipboard* clipboard = platformClipboard())
			if(IDataSource* data = clipboard->getData(); data && data->hasString())
				if(IString* string = data->getString(); string && string->isWideString() && string->getText16())
				{
					std::u16string changed = text;
					// Copied out, because the string is only borrowed from the clipboard's data.
					const std::u16string pasted(string->getText16());
					changed.replace(selStart, selLength, pasted);
					// The replacement above needs the old selection, so the caret moves only now,
					// to the end of the pasted text. Pasting 3 units at 5 leaves it at 8.
					selStart += uint32(pasted.size());
					selLength = 0;
					edit(changed);
				}
		break;
	case kSelectAll: select(0, uint32(text.size())); break;
	// The caret goes to the selection's start, not its end.
	case kCollapseSelection: select(selStart, 0); break;
	default: break;
	}
	return ResultOk;
}

void StandInTextEditor::onPress(const MouseEventRecord&)
{
	takeNativeFocus();
}

bool StandInTextEditor::onKey(const KeyEventRecord& event)
{
	const KeyCode key = keyOf(event);
	const bool down = event.kind == KeyEventRecord::kDown;
	// The listener is asked for presses and releases alike, and false drops the key. This is the
	// opposite of the text field, whose listener swallows a key with true.
	if(IPtr<ITextEditorListener> told = listener)
		if(!told->onKeyEvent(this, key, down))
			return true; // dropped
	if(!down)
		return false;
	if(key.virtualKey == kBackspace && (selLength > 0 || selStart > 0))
	{
		// Without a selection the unit before the caret is selected, so one erase serves both
		// cases. The condition above guarantees that such a unit exists.
		if(selLength == 0)
			select(selStart - 1, 1);
		std::u16string changed = text;
		changed.erase(selStart, selLength);
		selLength = 0;
		edit(changed);
		return true;
	}
	// Return types a line feed with any modifiers held. Other characters need at least 0x20 and no
	// modifier but Shift.
	const char16 typed = key.virtualKey == kReturn ? u'\n' : key.character;
	if(typed == u'\n' || (typed >= 0x20 && (key.modifiers & ~kShift) == 0))
	{
		std::u16string changed = text;
		changed.replace(selStart, selLength, 1, typed);
		selStart += 1;
		selLength = 0;
		edit(changed);
		return true;
	}
	return false;
}

void StandInTextEditor::drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect)
{
	device.setFillColor(backgroundColor);
	device.drawRect(rect, Graphics::kDrawFill);
}

// ---------------------------------------------------------------------------------------------

tresult HeadlessControlFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IControlFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IControlFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

ITextButton* HeadlessControlFactory::createTextButton()
{
	// The caller receives the reference the new control starts with, as with the other create
	// methods, and has to release it.
	return new StandInButton(StandInButton::kPush);
}

ICheckBox* HeadlessControlFactory::createCheckBox()
{
	return new StandInButton(StandInButton::kCheck);
}

IRadioButton* HeadlessControlFactory::createRadioButton()
{
	return new StandInButton(StandInButton::kRadio);
}

IProgressBar* HeadlessControlFactory::createProgressBar()
{
	return new StandInProgressBar;
}

ITextEditField* HeadlessControlFactory::createTextEditField(TextEditFieldStyle style)
{
	return new StandInTextField(style == kSecure ? kSecure : style);
}

IScrollBar* HeadlessControlFactory::createScrollBar(Orientation orientation)
{
	// Any value but vertical becomes horizontal, so the bar holds one of the two orientations its
	// geometry handles.
	return new StandInScrollBar(orientation == kVertical ? kVertical : kHorizontal);
}

IListBox* HeadlessControlFactory::createListBox()
{
	return new StandInListBox;
}

ITextEditor* HeadlessControlFactory::createTextEditor(int32 options)
{
	return new StandInTextEditor(options);
}

} // namespace Quillmark::UI::Platform::Headless
