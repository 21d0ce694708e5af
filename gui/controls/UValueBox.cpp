/*
 * Puts arrows, a value bar, a popup slider, wheel steps and focus actions around a text field
 * bound to a value. updateClientRect() cuts the room for arrows and bar out of the client
 * rectangle, and their drawing and hit tests work outward from it. Presses on the arrows end in
 * trackArrows(), which runs its own event loop; other presses go through onMouseDown(), where the
 * shared mouse mode picks typing, slider or stepping. A MouseEditing object is registered from
 * attached() until removed(), and is rebuilt when the box gets another value.
 */
#include "gui/controls/UValueBox.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "components/TranslatedString.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/ValueBoxMouseEditing.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "gui/view/UScheme.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Quillmark {

namespace UValueBoxDetail {

constexpr int32 kColorButtonFace = 0;
constexpr int32 kColorDataBack = 12;
constexpr int32 kColorLabel = 20;
constexpr int32 kColorLabelInactive = 21;
constexpr int32 kMetricBorder = 5;
constexpr int32 kPartEnabledField = 7;
constexpr int32 kPartDisabledField = 8;
constexpr int32 kPartRaised = 9;
constexpr int32 kPartPressed = 10;
constexpr int32 kReasonMouse = 1;
constexpr int32 kOptionModifier = 2;
constexpr int32 kShiftModifier = 1;
constexpr int32 kReversedType = 4;
constexpr uint32 kWholeStepFlag = 0x8000;
constexpr uint32 kFineRangeFlag = 0x40000;
constexpr int64 kWidestSteppedRange = 149;
constexpr int32 kTouchSliderMode = 1;
constexpr int32 kFirstRepeatDelay = 200;
constexpr int32 kRepeatDelay = 50;
// The longest wait between two looks at the pointer during an arrow repeat.
constexpr int32 kLongestRepeatWait = 10;

// One mode for all boxes, created at first use: the preference callback writes it and the press
// handling reads it.
std::atomic<int32>& mouseMode()
{
	static std::atomic<int32> mode{UValueBox::kTextInputOnClick};
	return mode;
}

// The preference's name and choices, made once and translated when shown.
const TranslatedString& preferenceText(int32 index)
{
	static const TranslatedString texts[] = {
	    {u"Value Box Mode", "UValueBox"},
	    {u"Text Input on Left-Click", "UValueBox"},
	    {u"Increment/Decrement on Left/Right-Click", "UValueBox"},
	    {u"Increment/Decrement on Left-Click and Drag", "UValueBox"},
	};
	return texts[index];
}

GTK::Color barColor(const UScheme& scheme, const char8* name)
{
	GTK::Color color;
	if(!scheme.findNamedColor(name, color))
		color = GTK::Color(GTK::kGreenColor);
	return color;
}

// Computed in 64 bits and saturated, so that edges near the int32 limits do not wrap. A negative
// amount shrinks the rectangle.
Rect grown(const Rect& rect, int32 by)
{
	return Rect(saturateInt32(int64(rect.left) - by), saturateInt32(int64(rect.top) - by),
	            saturateInt32(int64(rect.right) + by), saturateInt32(int64(rect.bottom) + by));
}

void fillPixels(GTK::IDevice& device, int32 left, int32 top, int32 right, int32 bottom)
{
	// Right and bottom are the last pixels painted, unlike those of a Rect: equal corners fill one
	// pixel.
	device.fillRect(Rect(left, top, right + 1, bottom + 1));
}

// The button of the press in progress: 1 left, 2 middle, 4 right.
uint32 pressedButton()
{
	// With several buttons down the lowest bit wins, so 1 and 4 together give 1. No button counts
	// as the left one.
	const uint32 buttons = UController::instance().getMouseDownButtons();
	if(buttons & 1)
		return 1;
	if(buttons & 2)
		return 2;
	if(buttons & 4)
		return 4;
	return 1;
}

int32 globalSliderMode()
{
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> setting = manager ? manager->getValue(Preferences::sliderModePath()) : std::nullopt;
	const int32* chosen = setting ? setting->getIf<int32>() : nullptr;
	return chosen ? *chosen : 0;
}

float normalizedOf(Binding::Value* value)
{
	const float n = value->getNormalized();
	// std::clamp passes NaN through, and rounding it to a pixel offset would give an unspecified
	// result.
	if(!std::isfinite(n))
		return 0.f;
	return std::clamp(n, 0.f, 1.f);
}

Point truncated(const Geometry::Point& point)
{
	return Point(Binding::truncateToInt32(point.x), Binding::truncateToInt32(point.y));
}

} // namespace UValueBoxDetail

UValueBox::UValueBox(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth)
: UTextEdit(rect, style, value ? value : owned<Binding::Value>(new Binding::IntValue(0, 100)).get(), name, textWidth)
{
	setUpBox();
}

UValueBox::UValueBox(const Rect& rect, int32 style, int32 initial, int32 minimum, int32 maximum, const char16* name,
                     int32 textWidth)
: UTextEdit(rect, style, owned<Binding::Value>(new Binding::IntValue(minimum, maximum)).get(), name, textWidth)
{
	Binding::Value* value = getValue();
	value->setValue(initial);
	// The starting value is no change to report: its pending updates are dropped and the text is
	// read directly instead.
	if(UpdateHandler* handler = UpdateHandler::instance(false))
		handler->cancelUpdates(value->asUnknown());
	getText(displayedText);
	setUpBox();
}

UValueBox::~UValueBox()
{
	dropMouseEditing();
}

// Belongs in the constructor bodies: while the base is being constructed, calls do not reach this
// class's overrides, so the client rectangle still lacks the room for arrows and bar.
void UValueBox::setUpBox()
{
	arrowState = kNoArrow;
	// The fit starts from the client rectangle without the gadget, so that it fits once.
	updateClientRect();
	if(hasTitle() && !(getStyle() & kSizeDisplay))
		sizeToFit(0, 0);
	updateClientRect();
	setFocusEnabled(true);
	setFlag(kWantsRightMouse, true);
}

// ---- mouse mode ----

int32 UValueBox::getMouseMode()
{
	return UValueBoxDetail::mouseMode();
}

void UValueBox::setMouseMode(int32 mode)
{
	// An accepted preference leaves the mode to its onChange callback; otherwise the mode is
	// stored here.
	if(!Preferences::setValue(mouseModePath(), Preferences::Value(mode)))
		UValueBoxDetail::mouseMode() = mode;
}

const Preferences::Path& UValueBox::mouseModePath()
{
	using namespace Preferences;
	static const Path path = [] {
		Path made;
		made.setCategory(preferenceText(PreferenceText::accessibility))
		    .setPage(preferenceText(PreferenceText::mouseAndZoom))
		    .setSection(preferenceText(PreferenceText::controlBehavior))
		    .setName(UValueBoxDetail::preferenceText(0));
		return made;
	}();
	return path;
}

void UValueBox::initMouseModePreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	Preferences::Definition definition{Preferences::Value(getMouseMode())};
	// The chosen number becomes the mode as it is, so the order of these items has to match the
	// mode constants.
	for(int32 index = 1; index <= 3; ++index)
		definition.items.emplace_back(UValueBoxDetail::preferenceText(index).text());
	definition.onChange = [](const Preferences::Value& value) {
		if(const int32* chosen = value.getIf<int32>())
			UValueBoxDetail::mouseMode() = *chosen;
	};
	definition.defaultsGroup = Preferences::SettingsNames::kValueBoxSection;
	definition.defaultsKey = Preferences::SettingsNames::kMouseMode;
	definition.keyCommandName = "Controls - Value Box/Time Control Mode";
	definition.keyCommandKeys = "";
	manager->addPreference(definition, mouseModePath());
}

bool UValueBox::isPopupSliderModifier()
{
	// Compared as a whole: a second modifier held down, such as Shift giving 3, makes this false.
	return UController::instance().getModifiers() == uint32(UValueBoxDetail::kOptionModifier);
}

// ---- stepping ----

void UValueBox::stepValue(int32 steps, Binding::Value* value, bool fine)
{
	using namespace UValueBoxDetail;
	if(!value)
		return;
	const uint32 flags = value->getFlags();
	const int64 width = int64(value->getMax()) - int64(value->getMin());
	// Wide ranges move by a share of the range, narrow or whole-step ones by units. For 0..1000
	// one step adds 0.01, that is 10 units, or 0.002 and 2 units when fine; 0..100 moves by single
	// steps and ignores fine.
	if(!(flags & kWholeStepFlag) && width > kWidestSteppedRange)
	{
		const double k = (flags & kFineRangeFlag) ? 0.05 : 1.0;
		float start = value->getNormalized();
		if(!std::isfinite(start))
			start = 0.f;
		const double p = double(start) + double(steps) * k * (fine ? 0.002 : 0.01);
		value->setNormalized(std::clamp(float(p), 0.f, 1.f));
		value->commit();
		return;
	}
	if(steps == 1)
		value->increment();
	else if(steps == -1)
		value->decrement();
	else
		value->stepBy(steps);
}

// ---- geometry ----

int32 UValueBox::getGadgetWidth() const
{
	return isLed() ? 7 : 10;
}

void UValueBox::updateClientRect()
{
	UTextEdit::updateClientRect();
	// A base rectangle of 0, 0, 60, 20 with arrows 10 wide and a bar becomes 0, 2, 50, 16.
	Rect client = getClientRect();
	const int32 style = getStyle();
	if(!(style & kNoUpDown))
		client.right = saturateInt32(int64(client.right) - getGadgetWidth());
	if(style & kValueBar)
	{
		client.top += 2;
		client.bottom -= 4;
	}
	// A frame too small for the gadget or bar ends as an empty rectangle, never an inverted one.
	if(client.right < client.left)
		client.right = client.left;
	if(client.bottom < client.top)
		client.bottom = client.top;
	setClientRect(client);
}

void UValueBox::sizeToFit(int32 extraRight, int32 extraBottom)
{
	if(!hasTitle())
		return;
	const int32 gadget = getGadgetWidth();
	// Summed in 64 bits. Client 50, title 30, borders of 2 and a gadget of 10 give 50 + 30 + 6 + 4
	// + 10 = 100; the LED look has no borders to add.
	int64 width = int64(getClientRect().getWidth()) + titleWidth() + 6;
	if(isLed())
		width += gadget;
	else
		width += 2 * int64(scheme().getMetric(UValueBoxDetail::kMetricBorder)) + gadget;
	Rect frame = getFrameRect();
	int64 height = frame.getHeight();
	if(hasValueBar())
		height += kValueBarHeight;
	if(width == frame.getWidth() && height == frame.getHeight())
		return;
	frame.right = saturateInt32(int64(frame.left) + width);
	frame.bottom = saturateInt32(int64(frame.top) + height);
	if(UView* parent = getParent())
		parent->setChildViewRect(this, frame, isOpen());
	else
		setRect(frame, false);
}

// ---- drawing ----

void UValueBox::drawBackground(const Rect& updateRect)
{
	using namespace UValueBoxDetail;
	UControl::drawBackground(updateRect);
	const int32 style = getStyle();
	if(style & kNoDraw)
		return;
	const bool framed = (style & kBorder) != 0;
	if((style & kNoUpDown) && !(style & kValueBar) && !framed && !hasTitle())
		return;
	UScheme& scheme = UTextDisplay::scheme();
	const int32 border = scheme.getMetric(kMetricBorder);
	GTK::PortDevice port(this);
	port.prepareFrame();
	const Rect client = getClientRect();
	Rect r = client;
	if(style & kValueBar)
		r.bottom = saturateInt32(int64(r.bottom) + kValueBarHeight);
	const bool gadget = !(style & kNoUpDown);
	if(gadget)
		r.right = saturateInt32(int64(r.right) + getGadgetWidth());
	// LED arrows go below the frame line; the other look draws them after the field part, which
	// would cover them.
	if(gadget && isLed())
		drawGadget(port, client, border);
	if(framed)
	{
		if(isLed())
		{
			port.setPen(GTK::Pen(ownStyle.getColor(), 1, false));
			port.frameRect(r);
		}
		else
		{
			r = grown(r, border);
			scheme.drawPart(port, r, getValue()->isEnabled() ? kPartEnabledField : kPartDisabledField, nullptr);
		}
	}
	if(gadget && !isLed())
		drawGadget(port, client, border);
	if(style & kValueBar)
		drawValueBar(port, client, border);
	if(hasTitle())
		drawTitle(port, r);
}

void UValueBox::drawGadget(GTK::IDevice& device, const Rect& client, int32 border)
{
	using namespace UValueBoxDetail;
	const int32 style = getStyle();
	UScheme& scheme = UTextDisplay::scheme();
	Rect g = client;
	g.right = saturateInt32(int64(g.right) + getGadgetWidth());
	if(style & kBorder)
		g = grown(g, border - 1);
	// Reset after growing: the arrows follow the border on three sides but start at the edge of
	// the client rectangle.
	g.left = client.right;
	const int32 mid = int32((int64(g.top) + g.bottom) / 2);
	const Rect upper(g.left, g.top, g.right, mid);
	const Rect lower(g.left, mid, g.right, g.bottom);
	GTK::Color arrows;
	if(!isLed())
	{
		device.setBrush(scheme.getColor(kColorButtonFace));
		device.fillRect(g);
		scheme.drawPart(device, upper, arrowState == kUpperArrow ? kPartPressed : kPartRaised, nullptr);
		scheme.drawPart(device, lower, arrowState == kLowerArrow ? kPartPressed : kPartRaised, nullptr);
		arrows = scheme.getColor(getValue()->isEnabled() ? kColorLabel : kColorLabelInactive).getColor();
	}
	else
	{
		if(!(style & kTransparent))
		{
			Rect back = g;
			if(style & kValueBar)
			{
				back.top -= 4;
				back.bottom += 4;
			}
			device.setBrush(scheme.getColor(kColorDataBack));
			device.fillRect(back);
		}
		arrows = UUpDownBox::ledGadgetColor();
	}
	const int32 cx = g.left + (g.right - g.left) / 2;
	const int32 u = upper.top + (upper.bottom - upper.top) / 2;
	const int32 d = lower.top + (lower.bottom - lower.top) / 2;
	device.setBrush(GTK::Brush(arrows));
	// Rows of 1, 3 and 5 pixels form the upper arrow, the widest at u. The lower one runs 5, then
	// 3, and the last call adds its tip at d + 1.
	fillPixels(device, cx, u - 2, cx, u - 2);
	fillPixels(device, cx - 1, u - 1, cx + 1, u - 1);
	fillPixels(device, cx - 2, u, cx + 2, u);
	fillPixels(device, cx - 2, d - 1, cx + 2, d - 1);
	fillPixels(device, cx - 1, d, cx + 1, d);
	fillPixels(device, cx, d - 1, cx, d + 1);
}

Rect UValueBox::valueBarStripe() const
{
	const int32 border = scheme().getMetric(UValueBoxDetail::kMetricBorder);
	Rect b = getClientRect();
	if(getStyle() & kBorder)
	{
		b = UValueBoxDetail::grown(b, border - 1);
		b.right -= 1;
	}
	// The bar hangs below the client rectangle, so the old bottom becomes the top before the
	// bottom moves down.
	b.top = b.bottom;
	b.bottom = saturateInt32(int64(b.bottom) + kValueBarHeight);
	return Rect(b.left + 1, b.top + 1, b.right - 1, b.bottom - 4);
}

Rect UValueBox::getValueBarHandle() const
{
	if(!hasValueBar())
		return Rect();
	const Rect s = valueBarStripe();
	// The handle is 3 pixels wide and travels the rest. A stripe from 1 to 49 leaves 45, so the
	// full value puts it at 46 to 49, flush with the end.
	const int32 w = s.getWidth() - 3;
	const int32 h = int32(std::lround(double(w) * UValueBoxDetail::normalizedOf(getValue())));
	return Rect(s.left + h, s.top, s.left + h + 3, s.bottom);
}

void UValueBox::drawValueBar(GTK::IDevice& device, const Rect& client, int32 border)
{
	using namespace UValueBoxDetail;
	const int32 style = getStyle();
	UScheme& scheme = UTextDisplay::scheme();
	if(!(style & kTransparent))
	{
		device.setBrush(GTK::Brush(UView::getBackgroundColor()));
		device.fillRect(Rect(client.left, client.top - 2, client.right, client.bottom + 4));
	}
	const Rect s = valueBarStripe();
	device.setBrush(GTK::Brush(barColor(scheme, "valuebarback")));
	device.fillRect(s);
	const Rect handle = getValueBarHandle();
	const int32 w = s.getWidth() - 3;
	Rect filled(s.left, s.top, handle.left, s.bottom);
	// Bilinear bars fill from the middle towards the handle. With a stripe from 1 to 49 the middle
	// is 23: the full value fills 23 to 46, the smallest 4 to 23.
	if(style & kBilinear)
	{
		const int32 c = s.left + w / 2;
		if(handle.left > c)
			filled = Rect(c, s.top, handle.left, s.bottom);
		else
			filled = Rect(handle.right, s.top, c, s.bottom);
	}
	if(filled.right > filled.left)
	{
		device.setBrush(GTK::Brush(barColor(scheme, "valuebar")));
		device.fillRect(filled);
	}
	device.setBrush(GTK::Brush(barColor(scheme, "valuebarhandle")));
	device.fillRect(handle);
}

// ---- popup slider ----

void UValueBox::openPopupSlider(bool horizontal)
{
	IPtr<UValueBox> keep(this);
	const Rect client = getClientRect();
	Point anchor = horizontal ? Point(client.left + client.getWidth() / 2, client.bottom + 5)
	                          : Point(client.right + 10, client.top + client.getHeight() / 2);
	frameToScreen(anchor);
	USlider::openPopup(this, anchor, getValue(), horizontal ? 2 : 1);
}

bool UValueBox::valueBarPress(const Point& frameWhere)
{
	using namespace UValueBoxDetail;
	if(!hasValueBar())
		return false;
	const Rect client = getClientRect();
	Rect bar(1, client.bottom, client.getWidth() - 1, client.bottom + kValueBarHeight);
	if(getStyle() & kBorder)
		bar = grown(bar, scheme().getMetric(kMetricBorder) - 1);
	const int32 left = bar.left + int32(std::lround(double(bar.getWidth() - 3) * normalizedOf(getValue())));
	const Rect handle(left, bar.top, left + 3, bar.bottom);
	// In touch mode the press must hit the 3 pixel handle; otherwise the bar takes it over its
	// full width.
	const Rect& target = globalSliderMode() == kTouchSliderMode ? handle : bar;
	if(!target.pointInside(frameWhere))
		return false;
	openPopupSlider(!(getStyle() & kPopupVerticalSlider));
	return true;
}

// ---- mouse ----

bool UValueBox::onMouseDown(const Point& where)
{
	using namespace UValueBoxDetail;
	IPtr<UValueBox> keep(this);
	if(!getValue()->isEnabled())
		return true;
	if(handleResetToDefault())
		return true;
	const int32 style = getStyle();
	const uint32 button = pressedButton();
	// The lowest 6 pixel rows belong to the bar. In touch mode the press is turned down here
	// instead of opening the slider.
	if(hasValueBar() && button == 1 && where.y >= getHeight() - 6)
	{
		if(globalSliderMode() == kTouchSliderMode)
			return false;
		openPopupSlider(!(style & kPopupVerticalSlider));
		return true;
	}
	if(button != 2)
	{
		const bool option = isPopupSliderModifier();
		const int32 mode = getMouseMode();
		if(mode == kTextInputOnClick)
		{
			// The modifier swaps the two actions: a popup-style box opens its slider on a plain
			// press and edits text with the modifier, another box the other way round unless
			// kNoSlider forbids it.
			const bool popupStyle = (style & (kPopupSlider | kPopupVerticalSlider)) != 0;
			if(option)
			{
				if(popupStyle || (style & kNoSlider))
					return UTextEdit::onMouseDown(where);
				openPopupSlider((style & kAltPopupHorizontalSlider) != 0);
				return true;
			}
			if(popupStyle)
			{
				openPopupSlider((style & kPopupSlider) != 0);
				return true;
			}
			return UTextEdit::onMouseDown(where);
		}
		if(option && !(style & kNoSlider))
		{
			openPopupSlider((style & kAltPopupHorizontalSlider) != 0);
			return true;
		}
		// The right button goes to the text field in this mode, while in the left/right mode it
		// passes on to the stepping.
		if(mode == kStepOnClickAndDrag && button == 4)
			return UTextEdit::onMouseDown(where);
	}
	// In the stepping modes a double click is the way into typing. A box that already has the
	// focus cannot start the editor by gaining it, so the editor is opened directly.
	if(UWindow* window = getWindow(); window && window->getClickCount() == 2)
	{
		UDesktop* desktop = UDesktop::getInstance();
		if(desktop && desktop->getDesktopFocusView() == this)
		{
			if(!isEditing())
				showPlatformEdit();
		}
		else
			takeFocus();
		return true;
	}
	// The view's own handling hands the press to the mouse editing.
	return UView::onMouseDown(where);
}

int32 UValueBox::mouseDownOutside(UI::MouseEvent& event)
{
	IPtr<UValueBox> keep(this);
	if(!getValue()->isEnabled())
	{
		event.consumed = 1;
		return kHandled;
	}
	if(handleResetToDefault())
		return kNotHandled;
	const Point where = UValueBoxDetail::truncated(event.position);
	if(!(getStyle() & kNoUpDown))
	{
		// Typed text is taken over before any step; otherwise the arrows would count from the old
		// value. Unchanged text is left alone.
		if(isEditing())
		{
			String typed, current;
			getFieldText(typed);
			UTextDisplay::getText(current);
			if(typed.compare(current) != 0)
				applyText(typed.text16());
		}
		const int32 r = getClientRect().right;
		const int32 g = getGadgetWidth();
		const int32 h = getFrameRect().getHeight();
		// Halves of the frame height, in frame coordinates, since the arrows lie outside the
		// client rectangle.
		const Rect upper(r, 0, saturateInt32(int64(r) + g), h / 2);
		const Rect lower(r, h / 2, saturateInt32(int64(r) + g), h);
		if(upper.pointInside(where) || lower.pointInside(where))
			return trackArrows(event, upper, lower);
	}
	if(valueBarPress(where))
	{
		event.consumed = 1;
		return kHandled;
	}
	return kNotHandled;
}

int32 UValueBox::trackArrows(UI::MouseEvent& event, const Rect& upper, const Rect& lower)
{
	using namespace UValueBoxDetail;
	IPtr<UValueBox> keep(this);
	// The bracket closes on the value it opened on, whatever the box is bound to meanwhile.
	IPtr<Binding::Value> value(getValue());
	UController& controller = UController::instance();
	// Events handled in the loop may destroy the window; the guarded pointer then reads null and
	// ends the loop.
	GuardedPtr<UWindow> window(getWindow());
	const Point press = truncated(event.position);
	Point tracked = press;
	// Due at once, so that the first pass steps without waiting; after it 200 ms pass, then 50 ms
	// between steps.
	uint32 next = Time::getProcessMilliseconds();
	int32 delay = kFirstRepeatDelay;
	value->beginEdit();
	for(;;)
	{
		// Off both arrows nothing steps, but the loop keeps running and stepping resumes when the
		// pointer returns.
		const int32 part = upper.pointInside(tracked) ? kUpperArrow : (lower.pointInside(tracked) ? kLowerArrow : kNoArrow);
		if(part != arrowState)
		{
			invalid();
			arrowState = part;
		}
		const uint32 now = Time::getProcessMilliseconds();
		// The signed difference survives the wrap of the millisecond counter: now 5 and next
		// 0xFFFFFFF0 give 21, so the step is due.
		if(int32(now - next) >= 0)
		{
			const bool reversed = value->getType() == kReversedType;
			if(part == kLowerArrow)
				reversed ? value->increment() : value->decrement();
			else if(part == kUpperArrow)
				reversed ? value->decrement() : value->increment();
			next = now + uint32(delay);
			delay = kRepeatDelay;
		}
		controller.processPendingEvents();
		// Checked after the events, which may have closed the window, moved the box elsewhere or
		// seen the button released.
		UWindow* current = window.get();
		if(!current || getWindow() != current || !current->isWindowLive() || controller.isQuitting() ||
		   getMouseButtons() == 0)
			break;
		Point mouse;
		if(getMouseLocation(mouse))
		{
			const Rect& client = getClientRect();
			// Keeps the x of the press, so sideways drift does not leave the arrow, and shifts y
			// by the client's top to match the frame coordinates of upper and lower.
			tracked = Point(press.x, saturateInt32(int64(mouse.y) + client.top));
		}
		const int32 remaining = int32(next - Time::getProcessMilliseconds());
		if(remaining > 0)
			controller.waitForEvent(std::min(remaining, kLongestRepeatWait));
	}
	arrowState = kNoArrow;
	invalid();
	value->endEdit(true);
	closeAfterChange();
	event.consumed = 1;
	return kHandled;
}

void UValueBox::closeAfterChange()
{
	if(!(getStyle() & kCloseAfterChange))
		return;
	if(UWindow* window = getWindow())
		window->closeDeferred();
}

// ---- focus ----

void UValueBox::onFocusGained(int32 reason)
{
	using namespace UValueBoxDetail;
	if(reason == kReasonMouse)
	{
		const int32 mode = getMouseMode();
		// In these modes a mouse press is meant for stepping, so gaining the focus by mouse must
		// not open the editor.
		if(mode == kStepOnLeftRightClick || mode == kStepOnClickAndDrag)
			return;
		Geometry::Point screen;
		if(pressedButton() == 1 && hasValueBar() && UController::instance().getMousePosition(screen))
		{
			Point local = truncated(screen);
			screenToLocal(local);
			// The same bottom 6 rows as in onMouseDown(), where a left press belongs to the bar:
			// at height 20 both tests begin with row 14.
			if(local.y > getHeight() - 7)
				return;
		}
	}
	UTextEdit::beginEdit();
}

Structures::UInt32List UValueBox::getBoxFocusActions()
{
	// Has to name the cases of performFocusAction(); other actions are turned down there with 2.
	return {5, 6, 9, 10, 13, 14};
}

int32 UValueBox::performFocusAction(int32 action)
{
	int32 steps = 0;
	switch(action)
	{
	case 5:
	case 9:
		steps = 1;
		break;
	case 6:
	case 10:
		steps = -1;
		break;
	case 13:
		steps = 10;
		break;
	case 14:
		steps = -10;
		break;
	default:
		return 2;
	}
	IPtr<UValueBox> keep(this);
	IPtr<Binding::Value> value(getValue());
	value->beginEdit();
	// Actions 13 and 14 make ten single steps inside one edit bracket, so the ten belong to one
	// edit.
	for(int32 i = 0; i < std::abs(steps); i++)
		steps > 0 ? value->increment() : value->decrement();
	value->endEdit(true);
	closeAfterChange();
	return 0;
}

tresult UValueBox::handleFocusAction(uint32 action)
{
	return performFocusAction(int32(action)) == 0 ? ResultOk : ResultFalse;
}

// ---- value and messages ----

int32 UValueBox::notify(FMessage* message)
{
	using namespace UValueBoxDetail;
	if(!message || !message->getName() || std::strcmp(message->getName(), "Wheel") != 0)
		return UTextEdit::notify(message);
	IPtr<UValueBox> keep(this);
	IPtr<Binding::Value> value(getValue());
	// Reports the wheel as handled although nothing moves, so the message does not go on to the
	// base class.
	if(!value->isEnabled() || message->getInt("Axis") == 2)
		return 1;
	double distance = message->getFloat("Distance");
	if(!std::isfinite(distance) || std::abs(distance) <= 0.00001)
		return 1;
	if(message->getInt("Inverted") != 0)
		distance = -distance;
	// Two reversals cancel out: an inverted wheel on a reversed value steps as usual.
	if(value->getType() == kReversedType)
		distance = -distance;
	value->beginEdit();
	// Just the sign of the distance counts, so one message is one step however far the wheel
	// moved.
	stepValue(distance > 0 ? 1 : -1, value, (UController::instance().getModifiers() & kShiftModifier) != 0);
	value->endEdit(false);
	return 1;
}

void UValueBox::update(CmObject* changed, int32 message)
{
	// The bar lies outside the client rectangle, so the frame is marked for repainting as well.
	if(message == 1 && changed == getValue() && isOpen() && hasValueBar())
		invalidFrame();
	UTextEdit::update(changed, message);
}

void UValueBox::setValue(Binding::Value* newValue)
{
	UTextEdit::setValue(newValue);
	// The mouse editing was made for the former value; a new one is built after the base has
	// switched. A box without one waits for attached().
	if(mouseEditing)
	{
		mouseEditing->unregister();
		createMouseEditing();
	}
}

bool UValueBox::attached(UView* parent)
{
	const bool result = UTextEdit::attached(parent);
	if(!mouseEditing)
		createMouseEditing();
	return result;
}

bool UValueBox::removed(UView* parent)
{
	dropMouseEditing();
	return UTextEdit::removed(parent);
}

void UValueBox::createMouseEditing()
{
	auto made = std::make_unique<MouseEditing>(*this);
	// The old object is unregistered before the new one registers, so the two are never registered
	// together.
	if(mouseEditing)
		mouseEditing->unregister();
	mouseEditing = std::move(made);
	mouseEditing->registerWithBox();
}

void UValueBox::dropMouseEditing()
{
	if(!mouseEditing)
		return;
	// Unregistered before it is destroyed, so that no registration outlives the object. A second
	// call, as from the destructor after removed(), returns early.
	mouseEditing->unregister();
	mouseEditing.reset();
}

} // namespace Quillmark
