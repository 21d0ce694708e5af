/*
 * Lays out, draws and runs a scroll bar over a bound value. updateMetrics derives the button and
 * track lengths from the client size, and getThumbRect derives the thumb from those and the value,
 * so the metrics must be current before drawing, hit testing or a press. mouseDown creates the
 * press state, onTimer and mouseMoved advance it through applyPosition, and endPress drops it.
 * Writing the value can run other code that ends the press, so the press state is tested again
 * after a write.
 */
#include "gui/views/UCustomScrollBar.h"

#include "base/FMessage.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/app/UController.h"
#include "gui/controls/ControlTimer.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace UCustomScrollBarDetail {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr int32 kRaisedFace = 9;
constexpr int32 kPressedFace = 10;
constexpr uint32 kPrimaryButton = 1;
constexpr double kButtonExtent = 16;

bool contains(const Geometry::Rect& rect, double x, double y)
{
	// All four edges count as inside, so a point on the edge between two parts lies in both and
	// the order of the callers' tests decides which one gets it.
	return x >= rect.left() && x <= rect.right() && y >= rect.top() && y <= rect.bottom();
}

bool isEmpty(const Geometry::Rect& rect)
{
	return rect.size.width == 0 || rect.size.height == 0;
}

// Each edge truncated.
Rect truncated(const Geometry::Rect& rect)
{
	auto cut = [](double value) {
		// Clamped first, because converting a double outside the int32 range is undefined.
		return int32(std::clamp(value, double(std::numeric_limits<int32>::min()), double(std::numeric_limits<int32>::max())));
	};
	return Rect(cut(rect.left()), cut(rect.top()), cut(rect.right()), cut(rect.bottom()));
}

int32 sign(double value)
{
	return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

UScheme& schemeOf(const UView& view)
{
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getCurrent(UScheme::getDefault());
}

} // namespace UCustomScrollBarDetail

UCustomScrollBar::UCustomScrollBar(const Rect& rect, Binding::Value* value, int32 style)
: UViewDrawable<UControl>(rect, nullptr, value ? value : owned(new UScrollValue).get(), style)
{
	// Only a value passed in is asked for its steps. With the bar's own scroll value the field
	// defaults stay until update() takes over the steps on a change.
	if(UScrollValue* scroll = value ? castTo<UScrollValue>(value) : nullptr)
	{
		lineStep = scroll->getLineStep();
		pageStep = scroll->getPageStep();
	}
}

UCustomScrollBar::~UCustomScrollBar()
{
	pressState.reset();
}

UScrollValue* UCustomScrollBar::scrollValue() const
{
	return castTo<UScrollValue>(getValue());
}

// ---- geometry ----

Geometry::Size UCustomScrollBar::getButtonSize()
{
	if(getStyle() & kScrollBarNoButtons)
		return {0, 0};
	const Geometry::Rect& client = getPreciseClientRect();
	if(isVertical())
		return {client.size.width, UCustomScrollBarDetail::kButtonExtent};
	return {UCustomScrollBarDetail::kButtonExtent, client.size.height};
}

void UCustomScrollBar::updateMetrics()
{
	const Geometry::Size button = getButtonSize();
	buttonBreadth = button.width;
	// The height in both orientations: a horizontal bar's buttons are as long as it is high.
	buttonLength = button.height;
	const Geometry::Rect& client = getPreciseClientRect();
	// A vertical bar 200 high has two buttons of 16, which leaves a track of 168.
	trackLength = (isVertical() ? client.size.height : client.size.width) - 2 * buttonLength;
	// At a height of 32 the buttons just meet and the track of 0 is taken as 1. A bar 20 high
	// gives -12, which counts as overlapping.
	if(std::abs(trackLength) <= UCustomScrollBarDetail::kEpsilon)
		trackLength = 1.0;
	buttonsOverlap = trackLength < 0;
}

Geometry::Rect UCustomScrollBar::getTrackRect()
{
	const Geometry::Rect& client = getPreciseClientRect();
	const double w = client.size.width, h = client.size.height;
	if(isVertical())
		return {{0, buttonLength}, {w, h - 2 * buttonLength}};
	return {{buttonLength, 0}, {w - 2 * buttonLength, h}};
}

// More than a query: it also sets thumbLength and thumbHidden, so callers that read those must
// call it first. With a track of 168 after a button of 16, a range of 0 to 150 and a page of 50,
// the thumb is 168 * 50 / 200 = 42 long. At position 75 it starts at (168 - 42) * 75 / 150 + 16 =
// 79.
Geometry::Rect UCustomScrollBar::getThumbRect()
{
	Binding::Value* value = getValue();
	UScrollValue* scroll = scrollValue();
	// In doubles: the range of a full int32 value does not fit an int32, and a negative
	// visible extent must not divide by zero.
	const double minimum = value->getMin();
	const double range = double(value->getMax()) - minimum;
	// A bound value that is no scroll value has no page size and counts as showing one unit.
	const double visible = scroll ? double(scroll->getPageSize()) : 1.0;
	thumbLength = trackLength;
	if(range != 0 && visible + range > 0)
		thumbLength = trackLength * visible / (visible + range);
	// A page of 1 in a range of 1000 would give a thumb shorter than a pixel. The offset below
	// uses the length after this adjustment, so the thumb still reaches both ends of the track.
	if(getMinThumbSize() > thumbLength)
		thumbLength = getMinThumbSize();
	// Without travel or range there is nothing to drag. An overlapping bar ends up here too, since
	// its negative track is shorter than the minimum thumb.
	if(trackLength - thumbLength <= 0 || range <= 0 || visible + range <= 0)
	{
		thumbLength = trackLength;
		thumbHidden = true;
		return {};
	}
	thumbHidden = false;
	const double position = scroll ? scroll->getPosition() : double(value->getValue());
	const double offset = (trackLength - thumbLength) * (position - minimum) / range + buttonLength;
	const Geometry::Rect& client = getPreciseClientRect();
	if(isVertical())
		return {{0, offset}, {client.size.width, thumbLength}};
	return {{offset, 0}, {thumbLength, client.size.height}};
}

int32 UCustomScrollBar::getPartAt(double x, double y)
{
	using UCustomScrollBarDetail::contains;
	// The thumb lies within the track, so it has to be tested first. A hit on the rest of the
	// track is reported as kTrack, without telling which side of the thumb it is on.
	if(contains(getThumbRect(), x, y))
		return kThumb;
	if(contains(getTrackRect(), x, y))
		return kTrack;
	const double W = getWidth(), H = getHeight();
	const bool vertical = isVertical();
	if(x >= 0 && x <= (vertical ? W : buttonLength) && y >= 0 && y <= (vertical ? buttonLength : H))
		return kDecrementButton;
	const double ox = vertical ? 0 : W - buttonLength, oy = vertical ? H - buttonLength : 0;
	if(x >= ox && y >= oy && x <= ox + W && y <= oy + H)
		return kIncrementButton;
	return kNoPart;
}

bool UCustomScrollBar::onSized(const Rect& oldClient)
{
	// The new lengths must be in place before anything repaints with them.
	updateMetrics();
	invalid();
	return UViewDrawable<UControl>::onSized(oldClient);
}

bool UCustomScrollBar::attached(UView* parent)
{
	// The constructor leaves the lengths at zero; attaching works them out even when no resize has
	// come before.
	updateMetrics();
	return UViewDrawable<UControl>::attached(parent);
}

bool UCustomScrollBar::removed(UView* parent)
{
	// The release would never reach a bar outside its window: the repeat ends here.
	if(pressState)
		endPress(false);
	return UViewDrawable<UControl>::removed(parent);
}

// ---- drawing ----

void UCustomScrollBar::draw(const UI::ViewDrawData& data)
{
	if(!data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	// Emptied first, so that a pass that draws no thumb leaves no old rectangle behind for
	// update() to compare with.
	drawnThumbRect = {};
	const Geometry::Rect& client = getPreciseClientRect();
	const double w = client.size.width, h = client.size.height;
	const bool vertical = isVertical();
	const bool hasButtons = !(getStyle() & kScrollBarNoButtons);
	// Buttons that do not fit share the bar in halves and no track or thumb is drawn: a bar 20
	// high gets two buttons of 10.
	if(buttonsOverlap && hasButtons)
	{
		drawBarBackground(port);
		if(vertical)
		{
			drawDecrementButton(port, {{0, 0}, {w, h / 2}});
			drawIncrementButton(port, {{0, h / 2}, {w, h / 2}});
		}
		else
		{
			drawDecrementButton(port, {{0, 0}, {w / 2, h}});
			drawIncrementButton(port, {{w / 2, 0}, {w / 2, h}});
		}
		return;
	}
	if(UView::isEnabled() && getValue()->isEnabled())
	{
		// Called before the test of thumbHidden, because this call sets that flag.
		const Geometry::Rect thumb = getThumbRect();
		drawBarBackground(port);
		if(!thumbHidden)
		{
			drawTrack(port, getTrackRect());
			drawThumb(port, thumb);
			drawnThumbRect = thumb;
		}
	}
	else
		drawBarBackground(port);
	if(!hasButtons)
		return;
	if(vertical)
	{
		drawDecrementButton(port, {{0, 0}, {w, buttonLength}});
		drawIncrementButton(port, {{0, h - buttonLength}, {w, buttonLength}});
	}
	else
	{
		drawDecrementButton(port, {{0, 0}, {buttonLength, h}});
		drawIncrementButton(port, {{w - buttonLength, 0}, {buttonLength, h}});
	}
}

void UCustomScrollBar::drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace UCustomScrollBarDetail;
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	UScheme& scheme = schemeOf(*this);
	const Rect face = truncated(rect);
	scheme.drawPart(*device, face, getPressedPart() == kDecrementButton ? kPressedFace : kRaisedFace, nullptr);
	scheme.drawArrow(*device, face, isVertical() ? 2 : 0);
}

void UCustomScrollBar::drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace UCustomScrollBarDetail;
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	UScheme& scheme = schemeOf(*this);
	const Rect face = truncated(rect);
	scheme.drawPart(*device, face, getPressedPart() == kIncrementButton ? kPressedFace : kRaisedFace, nullptr);
	scheme.drawArrow(*device, face, isVertical() ? 3 : 1);
}

void UCustomScrollBar::drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace UCustomScrollBarDetail;
	if(GTK::IDevice* device = port.getDevice())
		schemeOf(*this).drawPart(*device, truncated(rect), getPressedPart() == kThumb ? kPressedFace : kRaisedFace, nullptr);
}

// ---- presses ----

std::unique_ptr<UCustomScrollBar::PressState> UCustomScrollBar::makePressState(double x, double y)
{
	using UCustomScrollBarDetail::contains;
	// Sets thumbHidden and thumbLength, which the rest of this method reads.
	const Geometry::Rect thumb = getThumbRect();
	const Geometry::Rect& client = getPreciseClientRect();
	const double w = client.size.width, h = client.size.height;
	const bool vertical = isVertical();
	double trackStart = buttonLength;
	// Overlapping buttons are drawn as halves, so a press is divided at the middle as well.
	if(buttonsOverlap)
		trackStart = vertical ? h * 0.5 : std::round(w * 0.5);
	auto state = std::make_unique<PressState>();
	state->thumbRect = thumb;
	state->trackStart = trackStart;
	// Half the thumb is only the starting value; a press on the thumb, or paging that reaches the
	// mouse, replaces it with the real distance.
	state->grabOffset = thumbLength * 0.5;
	const bool inDecrement =
	    vertical ? (x >= 0 && x <= w && y >= 0 && y <= trackStart) : (x >= 0 && x <= trackStart && y >= 0 && y <= h);
	const bool inIncrement = vertical ? (x >= 0 && y >= h - trackStart) : (x >= w - trackStart && y >= 0);
	auto set = [&](int32 action, int32 part) {
		state->action = action;
		state->part = part;
	};
	// Without a thumb only the buttons react. A press between them gives null, and mouseDown then
	// starts nothing.
	if(thumbHidden)
	{
		if(inDecrement)
			set(kLineBack, kDecrementButton);
		else if(inIncrement)
			set(kLineForward, kIncrementButton);
		else
			return nullptr;
		return state;
	}
	const double point = vertical ? y : x;
	const double thumbStart = vertical ? thumb.top() : thumb.left();
	// The thumb wins over a button on a shared edge, and the page actions take what neither of
	// them covers.
	if(contains(thumb, x, y))
	{
		set(kDragThumb, kThumb);
		// Keeps the grabbed spot under the mouse: a press at 90 on a thumb that starts at 79
		// stores 11, so the thumb does not jump when the drag begins.
		state->grabOffset = point - thumbStart;
	}
	else if(inDecrement)
		set(kLineBack, kDecrementButton);
	else if(inIncrement)
		set(kLineForward, kIncrementButton);
	else if(point < thumbStart)
		set(kPageBack, kTrackBefore);
	else
		set(kPageForward, kTrackAfter);
	return state;
}

void UCustomScrollBar::sendToWindow(const char8* name)
{
	if(UWindow* window = getWindow())
	{
		IPtr<FMessage> message = owned(new FMessage(name));
		window->notify(message);
	}
}

int32 UCustomScrollBar::mouseDown(UI::MouseEvent& event)
{
	event.consumed = 1;
	// An event with kind 0 counts as primary when the left button is among the buttons held. Other
	// presses are consumed without effect.
	const bool primary = event.kind == UI::MouseEvent::kLeftButton ||
	                     (event.kind == 0 && (event.buttons & UI::MouseEvent::kLeftButton));
	if(!primary || !getValue()->isEnabled())
		return kHandled;
	pressState = makePressState(event.position.x, event.position.y);
	if(!pressState)
		return kHandled;
	// Both start from the current value, so the first step counts from there and applyPosition
	// writes nothing until the target moves.
	pressState->appliedValue = pressState->targetValue = getValue()->getValue();
	pressState->mousePos = along(event.position);
	// The pressed part shows its pressed face.
	invalid();
	sendToWindow(isVertical() ? "VerticalScroll" : "HorizontalScroll");
	// The window's handling of the message may have ended the press, hence the new test. Arrows
	// and track make their first step at once, and that call also starts the repeat; a thumb drag
	// waits for the mouse to move.
	if(pressState && pressState->action != kDragThumb)
		onTimer(nullptr);
	return kHandled;
}

Geometry::Rect UCustomScrollBar::applyPosition()
{
	Binding::Value* value = getValue();
	PressState& state = *pressState;
	// Clamping the stored target keeps steps from piling up past the end: from 98 with a step of 5
	// and a maximum of 100 it becomes 100, not 103.
	state.targetValue = std::clamp(state.targetValue, double(value->getMin()), double(value->getMax()));
	// With nothing to write, the stored rectangle goes back and the callers see no movement.
	if(std::abs(state.targetValue - state.appliedValue) <= UCustomScrollBarDetail::kEpsilon)
		return state.thumbRect;
	if(UScrollValue* scroll = scrollValue())
		scroll->setPositionAndCommit(state.targetValue);
	else
		value->performEdit(int32(state.targetValue));
	// The write may have dropped the press, for example by taking the bar out of its window. The
	// reference above is then dangling and must not be used.
	if(!pressState)
		return {};
	state.appliedValue = state.targetValue;
	return getThumbRect();
}

void UCustomScrollBar::onTimer(Timer*)
{
	if(!pressState)
		return;
	// A release that never reaches the bar (it left its window, the button went up elsewhere)
	// must not page for ever.
	if(!getWindow() || (pressState->repeatTimer && !(UController::instance().getMouseButtons() & UCustomScrollBarDetail::kPrimaryButton)))
	{
		// The mouse button is only checked once a timer exists, so the first step, made straight
		// from mouseDown, is not subject to that check.
		endPress(getWindow() != nullptr);
		return;
	}
	// The value write can lead to the bar being released; this reference keeps it alive until the
	// method returns.
	IPtr<UView> keep(this);
	PressState& state = *pressState;
	switch(state.action)
	{
	case kLineBack: state.targetValue -= lineStep; break;
	case kLineForward: state.targetValue += lineStep; break;
	case kPageBack: state.targetValue -= pageStep; break;
	case kPageForward: state.targetValue += pageStep; break;
	default: break;
	}
	const Geometry::Rect old = state.thumbRect;
	const Geometry::Rect moved = applyPosition();
	if(!pressState)
		return;
	// Paging back watches the leading edge of the thumb, other actions its trailing edge.
	const double edge = state.part == kTrackBefore ? 0 : thumbLength;
	const double oldOrigin = isVertical() ? old.top() : old.left();
	const double newOrigin = isVertical() ? moved.top() : moved.left();
	// Both signs use the present mouse position, so only movement of the thumb can change the
	// result. With the mouse at 150 and a thumb of 42 moving from 79 to 121, the trailing edge
	// goes from 121 to 163 and passes the mouse. The drag then begins with a grab offset of 29.
	if(UCustomScrollBarDetail::sign(state.mousePos - (newOrigin + edge)) != UCustomScrollBarDetail::sign(state.mousePos - (oldOrigin + edge)))
	{
		// The thumb reached the mouse: from here on it follows it.
		state.action = kDragThumb;
		state.part = kThumb;
		state.grabOffset = state.mousePos - newOrigin;
		state.repeatTimer.reset();
	}
	else
	{
		// No timer yet means this was the first step, which is followed by the long delay; later
		// steps find one and use the short period.
		const uint32 period = state.repeatTimer ? kRepeatPeriod : kRepeatDelay;
		state.repeatTimer = owned(ControlTimer::create(this, period));
	}
	state.thumbRect = moved;
	if(!(moved == old))
		invalid();
}

int32 UCustomScrollBar::mouseMoved(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(!pressState)
		return kHandled;
	PressState& state = *pressState;
	// Stored during paging as well, because onTimer compares the thumb with it.
	state.mousePos = along(event.position);
	if(state.action == kDragThumb)
	{
		state.part = kThumb;
		Binding::Value* value = getValue();
		const double range = double(value->getMax()) - double(value->getMin());
		// The reverse of the offset in getThumbRect. With a range of 0 to 150, a travel of 126, a
		// track start of 16 and a grab offset of 11, the mouse at 132 gives 150 / 126 * 105 = 125.
		// Without travel the middle of the range is taken.
		if(trackLength > thumbLength)
			state.targetValue = value->getMin() + range / (trackLength - thumbLength) * (state.mousePos - state.grabOffset - state.trackStart);
		else
			state.targetValue = value->getMin() + range * 0.5;
	}
	IPtr<UView> keep(this);
	// Outside a drag the target has not changed here, so this normally just returns the stored
	// rectangle.
	const Geometry::Rect moved = applyPosition();
	if(pressState)
	{
		if(!(moved == pressState->thumbRect))
			invalid();
		pressState->thumbRect = moved;
	}
	return kHandled;
}

void UCustomScrollBar::endPress(bool notify)
{
	const bool pressed = pressState != nullptr;
	// Dropped before the message goes out, so a window that looks at the bar on "ScrollDone" finds
	// no press. The repaint brings back the raised faces.
	pressState.reset();
	if(pressed)
		invalid();
	if(notify)
		sendToWindow("ScrollDone");
}

int32 UCustomScrollBar::mouseUp(UI::MouseEvent& event)
{
	event.consumed = 1;
	const bool primary = event.kind == UI::MouseEvent::kLeftButton ||
	                     (event.kind == 0 && (event.buttons & UI::MouseEvent::kLeftButton));
	// Releasing another button leaves the press running.
	if(pressState && primary)
		endPress(true);
	return kHandled;
}

int32 UCustomScrollBar::mouseEntered(UI::MouseEvent& event)
{
	event.consumed = 1;
	event.keepTracking = 1;
	return kHandled;
}

int32 UCustomScrollBar::mouseExited(UI::MouseEvent& event)
{
	event.consumed = 1;
	return pressState ? kNotHandled : kHandled;
}

// ---- value and wheel ----

void UCustomScrollBar::update(CmObject* changed, int32 message)
{
	UScrollValue* scroll = message == 1 ? castTo<UScrollValue>(changed) : nullptr;
	if(!scroll)
	{
		UControl::update(changed, message);
		return;
	}
	// The steps are kept as copies, so each change of the scroll value has to refresh them.
	lineStep = scroll->getLineStep();
	pageStep = scroll->getPageStep();
	if(drawnThumbRect.size.width != 0 && drawnThumbRect.size.height != 0)
	{
		// When the thumb has moved, only its old and new places are repainted and the base
		// handling is skipped. An unmoved or undrawn thumb goes to the base.
		const Geometry::Rect fresh = getThumbRect();
		if(!(fresh == drawnThumbRect))
		{
			invalidRect(drawnThumbRect);
			invalidRect(fresh);
			return;
		}
	}
	UControl::update(changed, message);
}

int32 UCustomScrollBar::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
	{
		const bool inverted = message->getInt("Inverted") != 0;
		const double precise = message->getFloat("PreciseDistance");
		bool negate;
		// On a vertical bar, or with a precise distance, the sign turns unless the message is
		// marked inverted: 3 becomes -3, and stays 3 when inverted. A plain wheel on a horizontal
		// bar turns when the horizontal setting equals the inverted mark.
		if(isVertical() || precise != 0)
			negate = !inverted;
		else
			negate = UScrollView::invertHorizontalWheel() == inverted;
		// Changed in the message itself, so the base class and whoever reads the message later see
		// the turned distance.
		if(negate)
			message->setFloat("Distance", -message->getFloat("Distance"));
	}
	return UControl::notify(message);
}

} // namespace Quillmark
