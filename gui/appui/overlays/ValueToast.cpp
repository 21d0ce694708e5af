/*
 * Works out where a control's value bubble goes, then draws it. makeValueToastParams() turns the
 * product's toast position into a rectangle and a pointer side, and wraps them with a new toast
 * for the overlay service. setup() then reads units, value and colours, subscribes to the value
 * and builds the outline; draw() paints from that state. Value messages arrive through the inner
 * dependent, which shares the toast's reference count, and lead to a redraw or to the end of the
 * subscription. Geometry is computed in 64 bits and clamped to int32 at the end.
 */
#include "gui/appui/overlays/ValueToast.h"

#include "base/values/Value.h"
#include "components/Translator.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/controls/UControl.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstdint>

namespace Quillmark::AppUI::Overlays {

namespace ValueToastDetail {

constexpr uint8 kTitlePart = 3;
constexpr uint8 kGadgetPart = 5;
constexpr double kUnit = 25.0;
constexpr double kSizeLimit = 1000000.0;
// Half the width of the centred positions' room around the gadget.
constexpr int32 kGrow = 6;
constexpr int32 kTextInset = 6;
constexpr int32 kMinimumTitleWidth = 50;
constexpr uint16 kFillColor = 204;
constexpr uint16 kFrameColor = 205;
constexpr uint16 kTextColor = 206;

// Units to pixels in double, truncated and held to the limit; not given is 0.
int32 unitPixels(double units)
{
	// Written as a negated test so that a NaN also gives 0; units <= 0.0 would let it through.
	if(!(units > 0.0))
		return 0;
	// The limit is applied before the cast, since converting a double beyond int32 is undefined.
	// 1.5 units give 37 pixels; infinity gives 1000000.
	return int32(std::min(units * kUnit, kSizeLimit));
}

int32 clamp32(int64 value)
{
	return int32(std::clamp<int64>(value, INT32_MIN, INT32_MAX));
}

Rect partRect(IProduct& product, uint8 part)
{
	Rect rect;
	product.getPartRect(part, rect);
	return rect;
}

// Halves truncated toward zero, in 64 bits.
int64 centre(int64 low, int64 high)
{
	return low + (high - low) / 2;
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool inside(const Rect& inner, const Rect& outer)
{
	return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

Rect makeRect(int64 left, int64 top, int64 right, int64 bottom)
{
	return Rect(clamp32(left), clamp32(top), clamp32(right), clamp32(bottom));
}

} // namespace ValueToastDetail

// The pointer sits on the side opposite the direction of the toast: north (2) points from the
// bottom edge, side 4, and east (4) from the left edge, side 6.
int32 pointerSideFor(int32 position)
{
	static constexpr int32 sides[] = {4, 5, 6, 7, 0, 1, 2, 3};
	return position >= 2 && position <= 9 ? sides[position - 2] : kNoPointer;
}

int32 oppositePosition(int32 position)
{
	// Half a turn round the eight positions: 2 becomes 6, and 9 becomes (7 + 4) % 8 + 2 = 5.
	return position >= 2 && position <= 9 ? (position - 2 + 4) % 8 + 2 : position;
}

void toastPixelSize(IProduct& product, int32& width, int32& height)
{
	// Zeroed first, so a size the product leaves unwritten counts as not given.
	double units[2] = {0, 0};
	product.getToastUnitSize(units[0], units[1]);
	width = ValueToastDetail::unitPixels(units[0]);
	height = ValueToastDetail::unitPixels(units[1]);
}

Rect computeToastRect(IProduct& product, int32 position)
{
	using namespace ValueToastDetail;
	if(position < 2 || position > 9)
		return {};
	const Rect gadget = partRect(product, kGadgetPart);
	if(gadget.isEmpty())
		return {};
	int64 l = gadget.left, t = gadget.top, r = gadget.right, b = gadget.bottom;
	// Even positions are the ones centred on an edge. They keep a gap of 6 pixels for the
	// pointer's tip, while the odd ones touch the gadget's corner.
	if(position % 2 == 0)
	{
		l -= kGrow;
		t -= kGrow;
		r += kGrow;
		b += kGrow;
	}
	int32 unitWidth = 0, unitHeight = 0;
	toastPixelSize(product, unitWidth, unitHeight);
	const Rect title = partRect(product, kTitlePart);
	// Without a unit width the title's width is used, but at least 50.
	const int64 w = unitWidth > 0 ? unitWidth : std::max<int64>(int64(title.right) - title.left, kMinimumTitleWidth);
	const int64 h = unitHeight > 0 ? unitHeight : 25;
	const int64 cx = centre(l, r);
	const int64 cy = centre(t, b);
	// For a gadget at 100,100,140,140, position 2 and a toast of 75 by 25, the grown top is 94 and
	// cx is 120, giving 83,69,157,94. It is 74 wide because each half of 75 truncates to 37.
	switch(position)
	{
	case 2:
		return makeRect(cx - w / 2, t - h, cx + w / 2, t);
	case 3:
		return makeRect(r, t - h, r + w, t);
	case 4:
		return makeRect(r, cy - h / 2, r + w, cy + h / 2);
	case 5:
		return makeRect(r, b, r + w, b + h);
	case 6:
		return makeRect(cx - w / 2, b, cx + w / 2, b + h);
	case 7:
		return makeRect(l - w, b, l, b + h);
	case 8:
		return makeRect(l - w, cy - h / 2, l, cy + h / 2);
	// Only position 9 gets here; the range test above turned the others away.
	default:
		return makeRect(l - w, t - h, l, t);
	}
}

int32 autoToastPosition(IProduct& product)
{
	using namespace ValueToastDetail;
	const Rect title = partRect(product, kTitlePart);
	const Rect gadget = partRect(product, kGadgetPart);
	// With no title of its own outside the gadget there is no direction to read, so east is the
	// default.
	if(title.isEmpty() || inside(title, gadget))
		return 4;
	const int64 dx = centre(title.left, title.right) - centre(gadget.left, gadget.right);
	const int64 dy = centre(title.top, title.bottom) - centre(gadget.top, gadget.bottom);
	// -1 north or west, 0 centred, 1 south or east.
	const int32 horizontal = dx > -26 && dx < 26 ? 0 : (dx < 0 ? -1 : 1);
	const int32 vertical = dy > -26 && dy < 26 ? 0 : (dy < 0 ? -1 : 1);
	// The middle entry, 10, is for a title centred on the gadget without lying inside it;
	// pointerSideFor() gives that no pointer.
	static constexpr int32 table[3][3] = {
	    {9, 8, 7}, // west: north, centred, south
	    {2, 10, 6}, // centred
	    {3, 4, 5}, // east
	};
	return table[horizontal + 1][vertical + 1];
}

Rect autoToastRect(IProduct& product, int32& position, int32& pointerSide)
{
	using namespace ValueToastDetail;
	position = autoToastPosition(product);
	pointerSide = pointerSideFor(position);
	const Rect title = partRect(product, kTitlePart);
	const Rect gadget = partRect(product, kGadgetPart);
	// The same test as in autoToastPosition(), so an empty result comes with position 4, and the
	// caller can place the toast beside the gadget instead.
	if(title.isEmpty() || inside(title, gadget))
		return {};
	int64 l = title.left, t = title.top, r = title.right, b = title.bottom;
	int32 unitWidth = 0, unitHeight = 0;
	toastPixelSize(product, unitWidth, unitHeight);
	if(unitWidth > 0)
	{
		// The edge facing the gadget stays and the far one moves. A title at 200..240 to the west
		// with a unit width of 75 has d = 35 and becomes 165..240. A negative d shrinks the
		// title's rectangle in the same way.
		const int64 d = int64(unitWidth) - (r - l);
		if(position >= 7 && position <= 9)
			l -= d;
		else if(position >= 3 && position <= 5)
			r += d;
		else
		{
			l -= d / 2;
			r += d / 2;
		}
	}
	if(unitHeight > 0)
	{
		// South positions move the bottom, north ones the top; 4, 8 and 10 spread the difference
		// over both.
		const int64 d = int64(unitHeight) - (b - t);
		if(position >= 5 && position <= 7)
			b += d;
		else if(position == 2 || position == 3 || position == 9)
			t -= d;
		else
		{
			t -= d / 2;
			b += d / 2;
		}
	}
	const Rect result = makeRect(l, t, r, b);
	// A toast that exactly covers the title gets a plain bubble.
	if(result == title)
		pointerSide = kNoPointer;
	return result;
}

bool toastFitsWindow(UView* view, const Rect& rect)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	// Without a view or a window nothing fits, which makes the caller try the other side and then
	// end with an empty rectangle.
	if(!window)
		return false;
	const Point offset = view->getWindowOffset();
	const Rect inWindow = ValueToastDetail::makeRect(int64(rect.left) + offset.x, int64(rect.top) + offset.y,
	                                                 int64(rect.right) + offset.x, int64(rect.bottom) + offset.y);
	return ValueToastDetail::inside(inWindow, window->getClientBounds());
}

OverlayParams makeValueToastParams(IProduct& product)
{
	int32 position = product.getToastPosition();
	int32 side = pointerSideFor(position);
	Rect rect;
	if(position == 1)
		rect = autoToastRect(product, position, side);
	// Tests the position after auto has replaced it. An automatic rectangle that is not empty is
	// kept without the window test, and 10 is never placed beside the gadget.
	if(position != 1 && position != 10 && rect.isEmpty())
	{
		UView* view = product.getView();
		rect = computeToastRect(product, position);
		if(!rect.isEmpty() && !toastFitsWindow(view, rect))
		{
			// One flip only: if the opposite side fails too, the rectangle is emptied, while the
			// pointer side stays that of the flipped position.
			position = oppositePosition(position);
			side = pointerSideFor(position);
			rect = computeToastRect(product, position);
			if(!toastFitsWindow(view, rect))
				rect = Rect();
		}
	}
	OverlayParams params;
	auto* toast = new ValueToast(side);
	params.setToast(toast);
	toast->release();
	params.target = product.getView();
	params.toastRect = rect;
	for(double& margin : params.margins)
		margin = 0.5;
	return params;
}

// ---- the toast ----

ValueToast::ValueToast(int32 pointerSide) : pointerSide(pointerSide)
{
	style.strokeColor = 0;
	style.fillColor = 0;
	style.lineWidth = 1.0;
	style.defaultDrawMode = 0;
	style.antialias = true;
}

ValueToast::~ValueToast()
{
	// The value can outlive the toast, so it must forget the dependent before that member is
	// destroyed.
	dropValue();
}

tresult ValueToast::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDependent::iid)
	{
		// The dependent forwards its counting to the toast, so the reference handed out is one on
		// the toast.
		retain();
		*obj = static_cast<IDependent*>(&dependent);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

// Ends the subscription but keeps the value itself, so makeText() still works afterwards. The flag
// makes repeated calls harmless.
void ValueToast::dropValue()
{
	if(value && dependentAdded)
		value->removeDependent(&dependent);
	dependentAdded = false;
}

void ValueToast::update(FUnknown* sender, int32 message)
{
	// Dependents hear their sender by its dependent face.
	if(!value || sender != static_cast<FUnknown*>(static_cast<IDependent*>(static_cast<FObject*>(value.get()))))
		return;
	// Message 1 asks for a redraw, if a callback is still set; 2 and 3 end the subscription.
	if(message == 1)
	{
		if(invalidate)
			invalidate();
	}
	else if(message == 2 || message == 3)
		dropValue();
}

bool ValueToast::setup(Info& info, std::function<bool()> given)
{
	using namespace ValueToastDetail;
	invalidate = std::move(given);
	UView* view = info.getView();
	// The type test guards the static_cast below. Other views still get a bubble, but no value is
	// read for it.
	if(view && view->isTypeOf("UControl"))
	{
		auto* control = static_cast<UControl*>(view);
		units = String();
		if(FStringIDAttribute* attribute = control->find("units"))
		{
			String text;
			if(attribute->isWideString())
				text = String(attribute->getString16());
			else if(const char8* narrow = attribute->getString8())
				text.append(narrow);
			// Points into text or at the translator's string, so it must be copied into units
			// before text goes out of scope.
			const char16* shown = text.text16();
			if(Translator* translator = Translator::instance())
				if(const char16* translated = shown ? translator->translate16(shown) : nullptr)
					shown = translated;
			units = String(shown);
		}
		if(Binding::Value* bound = control->getValue())
		{
			// Leaves the former value first, so a repeated setup does not stay subscribed to it.
			dropValue();
			value = IPtr<Binding::Value>(bound);
			value->addDependent(&dependent);
			dependentAdded = true;
		}
	}
	Colors::IAlgorithm* algorithm = view ? Colors::getViewAlgorithm(view) : nullptr;
	const uint16 ids[3] = {kFillColor, kFrameColor, kTextColor};
	for(int32 i = 0; i < 3; ++i)
		colors[i] = algorithm ? algorithm->getColor(ids[i]) : 0;

	// The outline is fixed here, whereas draw() reads the toast rectangle afresh for the text.
	corners = makeOutline(info.getToastRect(), pointerSide);
	GTK::ComplexShape::Description description;
	description.corners = corners;
	shape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(description));

	style.strokeColor = colors[1];
	style.fillColor = colors[0];
	style.lineWidth = 1.0;
	style.defaultDrawMode = 3;
	style.antialias = true;
	return true;
}

// Corners run clockwise from the top left, and a radius of 0 makes a sharp point. Edge pointers
// add a tip a quarter of the height outside the rectangle: for 0,0,100,40 and side 4 the base lies
// at x 70 and 30 on the bottom edge and the tip at 50,50. Corner pointers add no point; they only
// sharpen the corner that faces the control.
GTK::ComplexShape::CornerList ValueToast::makeOutline(const Rect& r, int32 side)
{
	const double L = r.left, T = r.top, R = r.right, B = r.bottom;
	const double h = B - T;
	const double cx = double(int64(r.left) + (int64(r.right) - r.left) / 2);
	GTK::ComplexShape::CornerList list;
	auto add = [&list](double x, double y, double radius) { GTK::ComplexShape::appendCorner(list, x, y, radius); };
	switch(side)
	{
	case 0:
		add(L, T, 4), add(cx - h / 2, T, 2), add(cx, T - h / 4, 0), add(cx + h / 2, T, 2), add(R, T, 4), add(R, B, 4), add(L, B, 4);
		break;
	case 1:
		add(L, T, 4), add(R, T, 0), add(R, B, 4), add(L, B, 4);
		break;
	case 2:
		add(L, T, 4), add(R, T, 2), add(R + h / 4, T + h / 2, 0), add(R, B, 2), add(L, B, 4);
		break;
	case 3:
		add(L, T, 4), add(R, T, 4), add(R, B, 0), add(L, B, 4);
		break;
	case 4:
		add(L, T, 4), add(R, T, 4), add(R, B, 4), add(cx + h / 2, B, 2), add(cx, B + h / 4, 0), add(cx - h / 2, B, 2), add(L, B, 4);
		break;
	case 5:
		add(L, T, 4), add(R, T, 4), add(R, B, 4), add(L, B, 0);
		break;
	case 6:
		add(L, T, 2), add(R, T, 4), add(R, B, 4), add(L, B, 2), add(L - h / 4, T + h / 2, 0);
		break;
	case 7:
		add(L, T, 0), add(R, T, 4), add(R, B, 4), add(L, B, 4);
		break;
	default:
		add(L, T, 4), add(R, T, 4), add(R, B, 4), add(L, B, 4);
		break;
	}
	return list;
}

String ValueToast::makeText() const
{
	String text;
	// Without a value the text is empty, even if units are known.
	if(!value)
		return text;
	value->toString(text);
	if(!units.isEmpty())
	{
		text.append(u" ");
		text.append(units);
	}
	return text;
}

void ValueToast::draw(GTK::PortDevice& device, Info& info)
{
	using namespace ValueToastDetail;
	// Drawn before the value is checked, so a bubble without a value still shows its shape.
	if(shape)
		style.draw(device, *shape, 0);
	if(!value)
		return;
	const String text = makeText();
	const Rect toastRect = info.getToastRect();
	const Rect area = makeRect(int64(toastRect.left) + kTextInset, int64(toastRect.top) + kTextInset,
	                           int64(toastRect.right) - kTextInset, int64(toastRect.bottom) - kTextInset);
	// A bubble too low for its insets has no room for text.
	if(int64(area.bottom) - area.top <= 0)
		return;
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	if(!scheme)
		return;
	GTK::Font font(scheme->getFont(5));
	// The text is as tall as the inset area: a bubble 25 pixels high gets size 13.
	font.setSize(float(int64(area.bottom) - area.top));
	font.setStyle(0);
	font.setColor(GTK::Color(colors[2]));
	device.setFont(font);
	device.drawStringInRect(text.text16(), area, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
}

void ValueToast::detach(Info&)
{
	// Cleared first, so that a message arriving from here on no longer reaches the overlay's
	// callback.
	invalidate = nullptr;
	dropValue();
}

} // namespace Quillmark::AppUI::Overlays
