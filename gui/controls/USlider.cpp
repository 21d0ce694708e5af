#include "gui/controls/USlider.h"

#include "base/FMessage.h"
#include "core/Polygon.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/controls/UPopupSlider.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

namespace USliderDetail {

constexpr int32 kDefaultHandleSize = 10;
constexpr int32 kLightStripHandleLength = 6;
constexpr int32 kHorizontalWheelAxis = 2;
constexpr int32 kButtonFacePart = 4;
constexpr int32 kPageSteps = 10;

enum FocusAction : uint32
{
	kHit = 3,
	kIncrease = 5,
	kDecrease = 6,
	kLeft = 7,
	kRight = 8,
	kUp = 9,
	kDown = 10,
	kTop = 11,
	kBottom = 12,
	kPageUp = 13,
	kPageDown = 14
};

USlider::PopupOpener gPopupOpener = nullptr;

Geometry::Point polygonPoint(int32 x, int32 y)
{
	return Geometry::Point{double(x), double(y)};
}

int32 logicStyleOf(int32 style)
{
	int32 flags = 0;
	if(style & USlider::kVertical)
		flags |= SliderLogicImpl::kVertical;
	if(!(style & USlider::kNoReverse))
		flags |= SliderLogicImpl::kHonourReverse;
	if(style & USlider::kInvert)
		flags |= SliderLogicImpl::kInverted;
	if(style & USlider::kSmall)
		flags |= SliderLogicImpl::kHandleMargin;
	if(style & USlider::kMessageLoop)
		flags |= SliderLogicImpl::kModal;
	if(style & USlider::kMouseTransparent)
		flags |= SliderLogicImpl::kHandleOnly;
	if(style & USlider::kSnapToStep)
		flags |= SliderLogicImpl::kStepped;
	return flags;
}

int16 logicModeOf(int32 style)
{
	if(style & USlider::kJump)
		return SliderLogicImpl::kJump;
	if(style & USlider::kTouch)
		return SliderLogicImpl::kTouch;
	if(style & USlider::kRelative)
		return SliderLogicImpl::kRelative;
	if(style & USlider::kRamp)
		return SliderLogicImpl::kRamp;
	return SliderLogicImpl::kFollowPreference;
}

GTK::Color schemeColor(const UScheme* scheme, const char8* name)
{
	GTK::Color color;
	if(!scheme || !scheme->findNamedColor(name, color))
		color = GTK::Color(GTK::kGreenColor);
	return color;
}

// A copy of a wheel message with its own axis and distance.
IPtr<FMessage> wheelMessage(FMessage* original, int64 axis, double distance)
{
	IPtr<FMessage> message = owned(new FMessage("Wheel"));
	message->setInt("Axis", axis);
	message->setFloat("Distance", distance);
	message->setInt("Inverted", original->getInt("Inverted"));
	return message;
}

} // namespace USliderDetail

void USlider::setPopupOpener(PopupOpener opener)
{
	USliderDetail::gPopupOpener = opener;
}

void USlider::openPopup(UView* control, const Point& screenAnchor, Binding::Value* value, int32 orientation)
{
	// The popup runs its own drag; the control stays until it returns.
	IPtr<UView> keep(control);
	if(USliderDetail::gPopupOpener)
		USliderDetail::gPopupOpener(control, screenAnchor, value, orientation);
	else
		UPopupSlider::open(castTo<UControl>(control), screenAnchor, value, orientation == 1 ? UPopupSlider::kVertical : 0);
}

USlider::USlider(const Rect& rect, int32 style, Binding::Value* value) : UControl(rect, nullptr, value, style)
{
	if(value)
		applyReversedFlag();
	makeLogic();
	setUp();
}

USlider::USlider(const USlider& other)
: UControl(other),
  ISliderComponent(other),
  foregroundColor(other.foregroundColor),
  handleColor(other.handleColor),
  backgroundColor(other.backgroundColor)
{
	makeLogic();
	logic->setHandleSize(other.getHandleSize());
	logic->setHandleMargin(other.getRampSize());
	setFocusEnabled(true);
}

USlider::~USlider()
{
	releaseLogic();
}

void USlider::releaseLogic()
{
	if(!logic)
		return;
	// A gesture still running ends its edit before the logic goes.
	logic->endGesture();
	logic->setComponent(nullptr);
	logic->release();
	logic = nullptr;
}

void USlider::makeLogic()
{
	releaseLogic();
	logic = new SliderLogicImpl(USliderDetail::logicStyleOf(getStyle()), USliderDetail::logicModeOf(getStyle()));
	logic->setComponent(this);
}

void USlider::applyReversedFlag()
{
	if(getStyle() & kReversed)
		getValue()->setFlags(kValueReversed, true);
}

void USlider::setUp()
{
	const bool lit = (getStyle() & kLitTrackMask) != 0;
	setHandleSize(lit ? std::min(getWidth(), getHeight()) : USliderDetail::kDefaultHandleSize);
	updateClientRect();
	setFocusEnabled(true);
	UScheme* scheme = getScheme();
	foregroundColor = USliderDetail::schemeColor(scheme, "valuebar");
	handleColor = USliderDetail::schemeColor(scheme, "valuebarhandle");
	backgroundColor = USliderDetail::schemeColor(scheme, "valuebarback");
}

void USlider::setStyle(int32 newStyle)
{
	UControl::setStyle(newStyle);
	applyReversedFlag();
	makeLogic();
	setUp();
	if(isAttached())
		logic->attached();
}

int32 USlider::getHandleSize() const
{
	return logic ? logic->getHandleSize() : 0;
}

void USlider::setHandleSize(int32 size)
{
	if(logic)
		logic->setHandleSize(std::max(size, 0));
}

int32 USlider::getRampSize() const
{
	return logic ? logic->getHandleMargin() : 0;
}

void USlider::setRampSize(int32 size)
{
	if(logic)
		logic->setHandleMargin(size);
}

Rect USlider::getBounds()
{
	return getClientBounds();
}

int32 USlider::getHandleThickness(int32 handleSize)
{
	return (getStyle() & kLightStripHandle) ? USliderDetail::kLightStripHandleLength : handleSize;
}

// ---- value, messages and the mouse ----

void USlider::update(CmObject* changed, int32 message)
{
	if(changed == getValue())
	{
		if(message == Binding::Value::kMarkedChanged && (getStyle() & kShowAutomatedState))
			invalid();
		if(message == kChanged && logic)
			logic->syncFromValue();
	}
	UControl::update(changed, message);
}

int32 USlider::notify(FMessage* message)
{
	if(!message || !message->nameEquals("Wheel"))
		return UControl::notify(message);
	if(message->getInt("Axis") == USliderDetail::kHorizontalWheelAxis && !(getStyle() & kVertical))
	{
		IPtr<FMessage> turned = USliderDetail::wheelMessage(message, 1, message->getFloat("Distance"));
		return UControl::notify(turned);
	}
	if((getStyle() & kReversed) && !(getStyle() & kNoReverse))
	{
		IPtr<FMessage> negated =
		    USliderDetail::wheelMessage(message, message->getInt("Axis"), -message->getFloat("Distance"));
		return UControl::notify(negated);
	}
	return UControl::notify(message);
}

Point USlider::getPopupAnchor() const
{
	if(getStyle() & kVertical)
		return Point(getWidth() + 10, getHeight() / 2);
	return Point(getWidth() / 2, getHeight() + 5);
}

bool USlider::onMouseDown(const Point& where)
{
	if(getStyle() & kPopup)
	{
		Point anchor = getPopupAnchor();
		localToScreen(anchor);
		openPopup(this, anchor, getValue(), (getStyle() & kVertical) ? 1 : 2);
		return true;
	}
	IPtr<UView> keep(this);
	return logic && logic->onMouseDown(where);
}

bool USlider::onMouseUp(const Point& where)
{
	if(logic)
		logic->onMouseUp(where);
	return true;
}

bool USlider::onMouseMoved(const Point& where)
{
	if(logic)
		logic->onMouseMoved(where);
	return true;
}

bool USlider::onMouseEnter(const Point&)
{
	return logic ? logic->onMouseEnter() : false;
}

bool USlider::onMouseExit(const Point&)
{
	return logic ? logic->onMouseExit() : true;
}

void USlider::onIdle()
{
	if(logic)
		logic->onIdle();
}

bool USlider::onSized(const Rect& oldClient)
{
	if(logic)
		logic->sizeChanged();
	return UControl::onSized(oldClient);
}

void USlider::updateClientRect()
{
	const Rect& frame = getFrameRect();
	const int32 width = frame.right - frame.left;
	const int32 height = frame.bottom - frame.top;
	if(getStyle() & kBorder)
		setClientRect(Rect(2, 2, std::max(width - 2, 2), std::max(height - 2, 2)));
	else
		setClientRect(Rect(0, 0, width, height));
}

bool USlider::removed(UView* parent)
{
	if(logic)
		logic->removed();
	return UControl::removed(parent);
}

bool USlider::attached(UView* parent)
{
	bool result = UControl::attached(parent);
	if(logic)
		logic->attached();
	return result;
}

// ---- focus actions ----

Structures::UInt32List USlider::getFocusActions()
{
	if(!getValue()->isEnabled())
		return {};
	using namespace USliderDetail;
	return {kHit, kIncrease, kDecrease, kLeft, kRight, kUp, kDown, kTop, kBottom, kPageUp, kPageDown};
}

tresult USlider::handleFocusAction(uint32 action)
{
	using namespace USliderDetail;
	Binding::Value* value = getValue();
	if(!value->isEnabled())
		return ResultFalse;
	IPtr<Binding::Value> keep(value);
	switch(action)
	{
	case kHit: value->resetToDefault(); break;
	case kIncrease:
	case kRight:
	case kUp: value->increment(); break;
	case kDecrease:
	case kLeft:
	case kDown: value->decrement(); break;
	case kTop: value->performEdit(value->getMax()); break;
	case kBottom: value->performEdit(value->getMin()); break;
	case kPageUp:
		for(int32 i = 0; i < kPageSteps; i++)
			value->increment();
		break;
	case kPageDown:
		for(int32 i = 0; i < kPageSteps; i++)
			value->decrement();
		break;
	default: return ResultFalse;
	}
	return ResultOk;
}

// ---- drawing ----

int32 USlider::draw(const Rect& updateRect)
{
	GTK::PortDevice device(this);
	drawTrack(device, updateRect);
	if(logic && getValue()->isEnabled())
	{
		int32 trackLength = 0;
		int32 trackStart = 0;
		Rect handle = logic->handleRectForValue(logic->normalizedPosition(getValue()), trackLength, trackStart);
		drawHandle(device, handle);
	}
	return UControl::draw(updateRect);
}

void USlider::drawBackground(const Rect& updateRect)
{
	if(!(getStyle() & kBorder))
		return;
	GTK::PortDevice device(this);
	Point size = getFrameSize();
	Rect frame(0, 0, size.x, size.y);
	device.setBrush(GTK::Brush(getBackgroundColor()));
	device.fillRect(frame);
	if(getStyle() & kLightStripMask)
	{
		device.setPen(GTK::Pen(handleColor, 1, false));
		device.frameRect(frame);
	}
	else if(UScheme* scheme = getScheme())
		scheme->drawEdge(device, frame, false);
}

void USlider::drawTrack(GTK::IDevice& device, const Rect& updateRect)
{
	const int32 style = getStyle();
	if(style & kNoBackground)
		return;
	UScheme* scheme = getScheme();
	const Rect client = getClientBounds();
	if(style & kLitTrackMask)
	{
		Point size = getFrameSize();
		device.setPen(GTK::Pen(USliderDetail::schemeColor(scheme, "datafieldback"), 1, false));
		device.frameRect(Rect(0, 0, size.x, size.y));
		device.setBrush(GTK::Brush(backgroundColor));
		device.fillRect(client);
		return;
	}
	if(style & kVolume)
	{
		Rect wedge = client;
		wedge.left += 3;
		wedge.right -= 3;
		wedge.top += 2 - 1;
		wedge.bottom -= 2 + 1;
		Geometry::Polygon triangle;
		triangle.addPoint(USliderDetail::polygonPoint(wedge.left, wedge.bottom));
		triangle.addPoint(USliderDetail::polygonPoint(wedge.right, wedge.bottom));
		triangle.addPoint(USliderDetail::polygonPoint(wedge.right, wedge.top));
		device.setBrushColor(GTK::kGray30Color);
		device.fillPolygon(triangle);
		device.setPenColor(GTK::kGray20Color);
		device.moveTo(Point(wedge.left, wedge.bottom));
		device.lineTo(Point(wedge.right, wedge.bottom));
		device.lineTo(Point(wedge.right, wedge.top));
		device.setPen(GTK::Pen(GTK::Color(GTK::kGray80Color), 1, true));
		device.moveTo(Point(wedge.right, wedge.top));
		device.lineTo(Point(wedge.left, wedge.bottom));
		return;
	}

	device.setBrush(GTK::Brush(getBackgroundColor()));
	device.fillRect(updateRect);
	device.setClipRect(updateRect);
	const int32 handleSize = getHandleSize();
	const int32 rampSize = getRampSize();
	const bool vertical = (style & kVertical) != 0;
	const bool small = (style & kSmall) != 0;
	Rect groove = client;
	int32 across = vertical ? client.getWidth() / 2 - 1 : client.getHeight() / 2 - 1;
	int32 along = handleSize / 2 + (small ? rampSize / 2 : 0);
	if(vertical)
	{
		groove.left += across;
		groove.right -= across;
		groove.top += along;
		groove.bottom -= along + (small ? 1 : 0);
	}
	else
	{
		groove.left += along;
		groove.right -= along + (small ? 1 : 0);
		groove.top += across;
		groove.bottom -= across;
	}
	if(scheme)
		scheme->drawEdge(device, groove, false);
	device.setClipRect(client);
	if(!small)
		return;
	// The ramp zones' markers: small triangles pointing along the track at both ends.
	const int32 thickness = vertical ? client.getWidth() : client.getHeight();
	const int32 mark = std::max(thickness / 5, 1);
	if(getBackgroundColor().isBrighterThan(0.45f))
		device.setBrushColor(GTK::kBlackColor);
	else
		device.setBrushColor(GTK::kWhiteColor);
	const int32 mid = vertical ? client.left + client.getWidth() / 2 : client.top + client.getHeight() / 2;
	Geometry::Polygon first;
	Geometry::Polygon last;
	if(vertical)
	{
		first.addPoint(USliderDetail::polygonPoint(mid - mark, client.top + mark));
		first.addPoint(USliderDetail::polygonPoint(mid + mark, client.top + mark));
		first.addPoint(USliderDetail::polygonPoint(mid, client.top));
		last.addPoint(USliderDetail::polygonPoint(mid - mark, client.bottom - mark));
		last.addPoint(USliderDetail::polygonPoint(mid + mark, client.bottom - mark));
		last.addPoint(USliderDetail::polygonPoint(mid, client.bottom));
	}
	else
	{
		first.addPoint(USliderDetail::polygonPoint(client.left + mark, mid - mark));
		first.addPoint(USliderDetail::polygonPoint(client.left + mark, mid + mark));
		first.addPoint(USliderDetail::polygonPoint(client.left, mid));
		last.addPoint(USliderDetail::polygonPoint(client.right - mark, mid - mark));
		last.addPoint(USliderDetail::polygonPoint(client.right - mark, mid + mark));
		last.addPoint(USliderDetail::polygonPoint(client.right, mid));
	}
	device.fillPolygon(first);
	device.fillPolygon(last);
}

void USlider::drawHandle(GTK::IDevice& device, const Rect& handleRect)
{
	if(getStyle() & kLitTrackMask)
	{
		Rect lit;
		getLightStripRect(handleRect, lit);
		if(!lit.isEmpty())
		{
			device.setBrush(GTK::Brush(foregroundColor));
			device.fillRect(lit);
		}
		device.setBrush(GTK::Brush(handleColor));
		device.fillRect(handleRect);
		return;
	}
	UScheme* scheme = getScheme();
	device.setBrush(GTK::Brush(USliderDetail::schemeColor(scheme, "buttonface")));
	device.fillRect(handleRect);
	if(scheme)
		scheme->drawPart(device, handleRect, USliderDetail::kButtonFacePart, nullptr);
}

bool USlider::getLightStripRect(const Rect& handle, Rect& lit)
{
	const int32 style = getStyle();
	lit = getClientBounds();
	int32 kind = style & (kLightStripMask | kPopup);
	if(style & kLightStripAuto)
		kind = (getValue()->getFlags() & kValueBipolar) ? kLightStripBilinear : kLightStripLinear;
	const bool linear = (kind & (kLightStripLinear | kPopup)) && !(kind & (kLightStripLinearMax | kLightStripBilinear));
	const int32 handleSize = getHandleSize();
	if(style & kHorizontal && !(style & kVertical))
	{
		const int32 centre = lit.left + lit.getWidth() / 2;
		if(kind & kLightStripBilinear)
		{
			if(handle.left < centre)
			{
				lit.left = handle.left + getHandleThickness(handleSize);
				lit.right = centre;
			}
			else
			{
				lit.left = centre;
				lit.right = handle.left;
			}
		}
		else if(kind & kLightStripLinearMax)
			lit.left = handle.right;
		else if(linear)
			lit.right = handle.left;
	}
	else if(style & kVertical)
	{
		const int32 centre = lit.top + lit.getHeight() / 2;
		if(kind & kLightStripBilinear)
		{
			if(handle.top < centre)
			{
				lit.top = handle.top + handleSize;
				lit.bottom = centre;
			}
			else
			{
				lit.top = centre;
				lit.bottom = handle.top;
			}
		}
		else if(kind & kLightStripLinearMax)
			lit.bottom = handle.top;
		else if(linear)
			lit.top = handle.top + handleSize;
	}
	return true;
}

} // namespace Quillmark
