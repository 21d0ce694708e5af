/*
 * Turns mouse presses into steps or momentary switching of the bound value, and draws the arrows
 * to match. onMouseDown() changes the value at once, then starts a timer and captures the mouse;
 * onTimer() repeats the action of heldPart until onMouseUp() or removed() stops the timer. For two
 * arrows heldPart is the pressed state, for one arrow the value itself is. The mouse and timer
 * handlers that change the value hold a reference to the box first, so that it outlives whatever
 * the change sets off.
 */
#include "gui/controls/UUpDownBox.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/controls/ControlTimer.h"
#include "gui/skin/SkinColor.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(UUpDownBox, UControl)

namespace UUpDownBoxDetail {

constexpr int32 kColorButtonFace = 0;
constexpr int32 kColorLabel = 20;
constexpr int32 kColorLedBack = 38;
constexpr int32 kPartRaised = 9;
constexpr int32 kPartPressed = 10;

UScheme& schemeOf(const UView& view)
{
	if(UScheme* own = view.getScheme())
		return *own;
	return *UScheme::getCurrent(UScheme::getDefault());
}

// The first of the one-arrow bits that is set; -1 for none.
int32 singleArrowOf(int32 style)
{
	if(style & UUpDownBox::kUp)
		return UUpDownBox::kArrowUp;
	if(style & UUpDownBox::kDown)
		return UUpDownBox::kArrowDown;
	if(style & UUpDownBox::kLeft)
		return UUpDownBox::kArrowLeft;
	if(style & UUpDownBox::kRight)
		return UUpDownBox::kArrowRight;
	return -1;
}

// Width and height of an arrow's bounding box.
Point arrowExtent(int32 direction, int32 size)
{
	// Twice as wide as high for the vertical directions, the reverse for the others; the shapes of
	// makeArrow() fill just this box.
	if(direction == UUpDownBox::kArrowUp || direction == UUpDownBox::kArrowDown)
		return Point(2 * size, size);
	return Point(size, 2 * size);
}

Point centredIn(const Rect& rect, const Point& extent)
{
	return Point(rect.left + (rect.getWidth() - extent.x) / 2, rect.top + (rect.getHeight() - extent.y) / 2);
}

} // namespace UUpDownBoxDetail

UUpDownBox::UUpDownBox() : UControl()
{
}

UUpDownBox::UUpDownBox(const Rect& rect, int32 style, Binding::Value* value, const char16* name)
: UControl(rect, name, value, style)
{
	updateClientRect();
}

UUpDownBox::UUpDownBox(const UUpDownBox& other)
: UControl(other), ITimerCallback(), heldPart(other.heldPart), tickCount(other.tickCount)
{
}

UUpDownBox::~UUpDownBox()
{
	releaseTimer();
}

// The pointer is cleared before the release, so repeatTimer never names a timer that has been
// given back.
void UUpDownBox::releaseTimer()
{
	if(Timer* timer = repeatTimer)
	{
		repeatTimer = nullptr;
		timer->release();
	}
}

// Both parts share the middle line and so cover the box without a gap: height 15 gives 0 to 7
// above and 7 to 15 below. Without kUpDown the first part is the right half, since the first part
// is the one that increments.
Rect UUpDownBox::getFirstPart() const
{
	const int32 w = getWidth();
	const int32 h = getHeight();
	if(getStyle() & kUpDown)
		return Rect(0, 0, w, h / 2);
	return Rect(w / 2, 0, w, h);
}

Rect UUpDownBox::getSecondPart() const
{
	const int32 w = getWidth();
	const int32 h = getHeight();
	if(getStyle() & kUpDown)
		return Rect(0, h / 2, w, h);
	return Rect(0, 0, w / 2, h);
}

bool UUpDownBox::isPressed() const
{
	if(isTwoArrow())
		return heldPart != kNoPart;
	Binding::Value* value = getValue();
	return value->getValue() == value->getMax();
}

void UUpDownBox::decrement()
{
	getValue()->decrement();
}

void UUpDownBox::increment()
{
	getValue()->increment();
}

bool UUpDownBox::onMouseDown(const Point& where)
{
	IPtr<UUpDownBox> keep(this);
	if(isTwoArrow())
	{
		if(getFirstPart().pointInside(where))
		{
			// Set before the step, so that drawing caused by the value change already shows this
			// part pressed.
			heldPart = kFirstPart;
			increment();
		}
		else if(getSecondPart().pointInside(where))
		{
			heldPart = kSecondPart;
			decrement();
		}
	}
	else
	{
		Binding::Value* value = getValue();
		value->performEdit(value->getMax());
	}
	// Starts the delay of onTimer() afresh; a timer left from an earlier press is released before
	// the new one takes its place.
	tickCount = 0;
	releaseTimer();
	repeatTimer = ControlTimer::create(this, kRepeatPeriod);
	// The release reaches the box wherever the pointer is then, so that the repeat always ends.
	if(UWindow* window = getWindow())
		window->setMouseCaptureView(this);
	if(isTwoArrow())
		invalid();
	return true;
}

bool UUpDownBox::onMouseUp(const Point& where)
{
	IPtr<UUpDownBox> keep(this);
	// Stopped but kept: the next press or the destructor releases it.
	if(repeatTimer)
		repeatTimer->stop();
	if(isTwoArrow())
		heldPart = kNoPart;
	else
	{
		Binding::Value* value = getValue();
		value->performEdit(value->getMin());
	}
	invalid();
	return true;
}

void UUpDownBox::onTimer(Timer* timer)
{
	IPtr<UUpDownBox> keep(this);
	// Ticks 0, 1 and 2 pass without effect. With a period of 50 the first repeat comes on the
	// fourth tick, 200 after the press.
	const int32 n = tickCount;
	tickCount = n + 1;
	if(n < kDelayTicks)
		return;
	if(heldPart == kFirstPart)
		increment();
	else if(heldPart == kSecondPart)
		decrement();
	if(getStyle() & kRepeat)
	{
		// Ends at the maximum again, so a one-arrow box still counts as pressed after the value
		// has gone through a release and a new press.
		Binding::Value* value = getValue();
		value->performEdit(value->getMin());
		value->performEdit(value->getMax());
	}
}

bool UUpDownBox::onMouseEnter(const Point& where)
{
	return isPressed();
}

bool UUpDownBox::onMouseExit(const Point& where)
{
	return !isPressed();
}

bool UUpDownBox::removed(UView* parent)
{
	// A detached box must not go on changing its value; the timer object itself stays for
	// releaseTimer().
	if(repeatTimer)
		repeatTimer->stop();
	return UControl::removed(parent);
}

bool UUpDownBox::redrawRect(const Rect& rect)
{
	if(getStyle() & kTransparent)
		return true;
	return UControl::redrawRect(rect);
}

void UUpDownBox::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed == getValue() && (getStyle() & kTransparent))
	{
		updateFromValue();
		return;
	}
	UControl::update(changed, message);
}

const GTK::Color& UUpDownBox::ledGadgetColor()
{
	static const Scheme::SkinColor color("datafieldledgadget", GTK::kWhiteColor);
	return color.getColor();
}

Geometry::Polygon UUpDownBox::makeArrow(int32 direction, int32 size)
{
	// Size 4 upwards gives (4, 0), (8, 4) and (0, 4), a box of 8 by 4. Unknown directions fall to
	// the default and point right.
	const double s = size;
	Geometry::Polygon polygon(3);
	auto add = [&polygon](double x, double y) { polygon.addPoint(Geometry::Point{x, y}); };
	switch(direction)
	{
	case kArrowUp:
		add(s, 0), add(2 * s, s), add(0, s);
		break;
	case kArrowDown:
		add(s, s), add(2 * s, 0), add(0, 0);
		break;
	case kArrowLeft:
		add(0, s), add(s, 0), add(s, 2 * s);
		break;
	default:
		add(0, 0), add(s, s), add(0, 2 * s);
		break;
	}
	return polygon;
}

int32 UUpDownBox::twoArrowSize(int32 style, int32 width, int32 height)
{
	const int32 g = (style & kLedLook) ? 2 : 1;
	int32 w = width;
	int32 h = height / 2;
	if(!(style & kUpDown))
	{
		w = width / 2;
		h = height;
	}
	// Takes the smaller third of one part's sides, but not less than g. An up/down box of 30 by 40
	// has parts of 30 by 20 and gets min(10, 6) = 6.
	return std::min(std::max(g, w / 3), std::max(g, h / 3));
}

void UUpDownBox::drawArrow(GTK::IDevice& device, int32 direction, int32 size, const Point& topLeft)
{
	// A single arrow in a box under 5 pixels on a side comes out as size 0 and is left out.
	if(size <= 0)
		return;
	Geometry::Polygon arrow(3);
	Geometry::Polygon shape = makeArrow(direction, size);
	size_t count = 0;
	const Geometry::Point* points = shape.getPoints(count);
	for(size_t i = 0; i < count; i++)
		arrow.addPoint(Geometry::Point{points[i].x + topLeft.x, points[i].y + topLeft.y});
	device.fillPolygon(arrow);
	device.framePolygon(arrow);
}

int32 UUpDownBox::draw(const Rect& updateRect)
{
	using namespace UUpDownBoxDetail;
	const int32 style = getStyle();
	if(style & kTransparent)
		return 1;
	UScheme& scheme = schemeOf(*this);
	GTK::PortDevice port(this);
	const bool led = (style & kLedLook) != 0;
	GTK::Color arrowColor = scheme.getColor(kColorLabel).getColor();
	GTK::Brush face = scheme.getColor(kColorButtonFace);
	if(led)
		arrowColor = ledGadgetColor();
	const int32 w = getWidth();
	const int32 h = getHeight();
	// Called after the faces are painted, because those set brushes of their own on the same port.
	auto useArrowColor = [&port, &arrowColor]() {
		port.setBrush(GTK::Brush(arrowColor));
		port.setPen(GTK::Pen(arrowColor, 1, false));
	};

	if(!isTwoArrow())
	{
		if(led)
			face = scheme.getColor(kColorLedBack);
		const Rect r(0, 0, w, h);
		const bool pressed = isPressed();
		port.setBrush(face);
		port.fillRect(r);
		if(!led)
			scheme.drawPart(port, r, pressed ? kPartPressed : kPartRaised, nullptr);
		const int32 direction = singleArrowOf(style);
		if(direction >= 0)
		{
			const int32 s = std::min(w / 5, h / 5);
			Point at = centredIn(r, arrowExtent(direction, s));
			if(getValue()->getValue() != 0)
				at.x += 1;
			else
				at.y -= 1;
			useArrowColor();
			drawArrow(port, direction, s, at);
		}
		return UView::draw(updateRect);
	}

	const bool upDown = (style & kUpDown) != 0;
	const Rect first = getFirstPart();
	const Rect second = getSecondPart();
	const int32 s = twoArrowSize(style, w, h);
	const int32 firstArrow = upDown ? kArrowUp : kArrowRight;
	const int32 secondArrow = upDown ? kArrowDown : kArrowLeft;
	// Serves both arrows, as the two share an orientation.
	const Point extent = arrowExtent(firstArrow, s);
	Point firstAt, secondAt;
	if(!led)
	{
		port.setBrush(face);
		port.fillRect(first);
		scheme.drawPart(port, first, heldPart == kFirstPart ? kPartPressed : kPartRaised, nullptr);
		port.setBrush(face);
		port.fillRect(second);
		scheme.drawPart(port, second, heldPart == kSecondPart ? kPartPressed : kPartRaised, nullptr);
		firstAt = centredIn(first, extent);
		secondAt = centredIn(second, extent);
		firstAt.x -= 1, firstAt.y -= 1;
		secondAt.x -= 1, secondAt.y -= 1;
	}
	else if(upDown)
	{
		// Without faces the arrows sit near the outer edges: at height 40 and size 6 the lower one
		// starts at 31 and ends 3 pixels above the bottom.
		firstAt = Point(first.left + (first.getWidth() - extent.x) / 2, 1);
		secondAt = Point(second.left + (second.getWidth() - extent.x) / 2, h - extent.y - 3);
	}
	else
	{
		firstAt = Point(w - extent.x - 2, first.top + (first.getHeight() - extent.y) / 2);
		secondAt = Point(0, second.top + (second.getHeight() - extent.y) / 2);
	}
	useArrowColor();
	drawArrow(port, firstArrow, s, firstAt);
	drawArrow(port, secondArrow, s, secondAt);
	return UView::draw(updateRect);
}

} // namespace Quillmark
