/*
 * Draws widgets flat in the platform's colours and keeps the scheme's colours, fonts and two
 * metrics in step with the platform scheme. A platform notice reaches Impl, which passes it to
 * platformAppearanceChanged; that reloads colours, then fonts, then tells the registered
 * listeners. Most frame, button, box and tab methods pass a kind number to drawSystemPart, and run
 * the base scheme's drawing when it returns false. Colours for the flat look are fetched by name
 * at each draw, so they do not depend on the reloaded colour table.
 */
#include "gui/view/USystemScheme.h"

#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/PlatformSchemeListeners.h"
#include "platform/flatcanvas/DashPattern.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmark {

namespace {

// Null when there is no factory, so callers test the result before using it.
UI::Platform::IScheme* platformScheme()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getScheme() : nullptr;
}

} // namespace

namespace USystemSchemeDetail {

constexpr int32 kMarginMetric = 0;
constexpr int32 kDialogBackColor = 18;
constexpr double kFlatRadius = 3;
// Radii up to this draw square corners.
constexpr double kSquareRadius = 2.2e-16;

Graphics::RectF rectF(double x, double y, double width, double height)
{
	return {x, y, width, height};
}

// The closed disclosure triangle: pointing down when expanded, else right. None without a
// graphics factory.
IPtr<Graphics::IGraphicsPath> disclosureTriangle(const Rect& rect, int32 state)
{
	// The path object is requested first and the sink is opened on it; if either is missing the
	// result is empty, which drawExpandBox takes as its cue to use the base drawing.
	IPtr<Graphics::IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
	IPtr<Graphics::IGraphicsPathSink> sink = path ? owned(path->openSink()) : IPtr<Graphics::IGraphicsPathSink>();
	if(!sink)
		return {};
	const double L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
	if(state == 1)
	{
		// For a rect of 0, 0, 10, 10 the corners are (1, 2), (9, 2) and (5, 10), so the tip
		// touches the bottom edge.
		sink->beginFigure({L + 1, T + 2}, true);
		sink->addLine({R - 1, T + 2});
		sink->addLine({L + 1 + (R - L - 2) / 2, B});
	}
	else
	{
		// For the same rect the corners are (2, 0), (2, 8) and (10, 4), so the tip touches the
		// right edge.
		sink->beginFigure({L + 2, T}, true);
		sink->addLine({L + 2, B - 2});
		sink->addLine({R, T + (B - T - 2) / 2});
	}
	sink->endFigure(true);
	return path;
}

} // namespace USystemSchemeDetail

// The platform scheme's listener; owned by the scheme, so its counting does nothing.
struct USystemScheme::Impl final : public UI::Platform::ISchemeListener
{
	// Reads the starting appearance before joining the listeners, so that a later notice is
	// compared with a real value. If the read fails, appearance stays 0.
	explicit Impl(USystemScheme& owner) : owner(owner)
	{
		if(UI::Platform::IScheme* scheme = platformScheme())
		{
			int32 value = 0;
			if(scheme->getAppearance(value) == ResultOk)
				appearance = value;
		}
		// The platform scheme's one listener slot serves the colour scenes too.
		PlatformSchemeListeners::add(this);
	}
	~Impl() { PlatformSchemeListeners::remove(this); }

	// Answers the FUnknown id alone; for any other id the out pointer is nulled before the error
	// is returned.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid)
		{
			*obj = static_cast<FUnknown*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	// A constant count can't fall to zero, so a release by the platform does not delete this
	// object. Its lifetime is that of the scheme's unique_ptr.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void appearanceChanged() override { owner.platformAppearanceChanged(); }

	USystemScheme& owner;
	// Plain pointers, not owned: a listener has to remove itself before it is destroyed. Entries
	// may be null while notifying is set.
	std::vector<ISystemSchemeChangeListener*> listeners;
	// The value as the platform gave it, possibly outside 1 to 4; getAppearance does the range
	// check.
	int32 appearance = 0;
	bool notifying = false;
};

// Impl is built in the initializer list, so the listener list exists before registerScheme makes
// this object reachable by name. Impl's constructor just stores the reference to the scheme, which
// is still under construction at that point.
USystemScheme::USystemScheme() : impl(std::make_unique<Impl>(*this))
{
	acceptsSkin = 0;
	USchemeClass::registerScheme("system", this);
}

USystemScheme::~USystemScheme()
{
	// Destroying Impl takes it off the platform's listener list while the rest of the scheme is
	// still intact, so no notice can arrive at a half-destroyed object.
	impl.reset();
}

bool USystemScheme::addSystemSchemeListener(ISystemSchemeChangeListener* listener)
{
	// Rejects null because a null entry means "removed" in this list. A listener removed during a
	// notification can be added again at once, since its old slot no longer matches.
	if(!listener || std::find(impl->listeners.begin(), impl->listeners.end(), listener) != impl->listeners.end())
		return false;
	impl->listeners.push_back(listener);
	return true;
}

bool USystemScheme::removeSystemSchemeListener(ISystemSchemeChangeListener* listener)
{
	// Erasing inside the loop of platformAppearanceChanged would move later entries down by one
	// and make it skip a listener. The slot is therefore nulled there and swept out when the loop
	// ends.
	auto found = std::find(impl->listeners.begin(), impl->listeners.end(), listener);
	if(found == impl->listeners.end())
		return false;
	// Removing during a notification only marks the entry.
	if(impl->notifying)
		*found = nullptr;
	else
		impl->listeners.erase(found);
	return true;
}

int32 USystemScheme::getAppearance() const
{
	// Other values are reported as 0 but stay stored as they are, so a change from 5 to 6 still
	// counts as a change although both read as 0 here.
	return impl->appearance >= 1 && impl->appearance <= 4 ? impl->appearance : 0;
}

// Does nothing without a scheme, on a failed read or when the value is unchanged, so repeated
// notices cost no reload.
void USystemScheme::platformAppearanceChanged()
{
	UI::Platform::IScheme* scheme = platformScheme();
	int32 value = 0;
	if(!scheme || scheme->getAppearance(value) != ResultOk || value == impl->appearance)
		return;
	// Stored before the listeners run, so that getAppearance already gives them the new value.
	impl->appearance = value;
	// Colours go first because resetFonts reads the label colour out of the refreshed table.
	resetColors();
	resetFonts();
	impl->notifying = true;
	// Walks by index and reads the size anew each time: a listener may add another during its
	// callback, which could reallocate the vector and invalidate iterators. One added this way is
	// called in the same round.
	for(size_t index = 0; index < impl->listeners.size(); ++index)
		if(ISystemSchemeChangeListener* listener = impl->listeners[index])
			listener->onSystemSchemeChanged();
	impl->notifying = false;
	// Drops the slots that removeSystemSchemeListener nulled during the loop.
	impl->listeners.erase(std::remove(impl->listeners.begin(), impl->listeners.end(), nullptr), impl->listeners.end());
}

const GTK::Font& USystemScheme::getFont(int32 role) const
{
	return UScheme::getFont(role == 5 || role == 6 ? 0 : role);
}

bool USystemScheme::resetColors()
{
	// The base colours are loaded first, so an index the platform has no colour for keeps its base
	// value.
	UScheme::resetColors();
	UI::Platform::IScheme* scheme = platformScheme();
	for(int32 index = 0; index < kColorCount && scheme; ++index)
	{
		uint32 argb = 0;
		if(scheme->getSystemColor(index, argb) == ResultOk)
			setColor(index, GTK::Color(argb));
	}
	return true;
}

bool USystemScheme::resetFonts()
{
	UScheme::resetFonts();
	// Taken from the colour table, so resetColors must have run for the label colour to be
	// current.
	const GTK::Color label = getColor(kLabelColor).getColor();
	for(int32 role = 0; role < kFontCount; ++role)
		setFontColor(role, label);
	return true;
}

bool USystemScheme::resetMetrics()
{
	UI::Platform::IScheme* scheme = platformScheme();
	if(!scheme)
		return true;
	double value = 0;
	// The finite test comes first because clamp would pass NaN through, and converting NaN to an
	// integer is undefined. Clamping then keeps the conversion in range: 6.5 becomes 7, and 1e12
	// becomes 2147483647. A failed read leaves the metric as it was.
	if(scheme->getMetric(0, value) == ResultOk && std::isfinite(value))
		setMetric(6, int32(std::clamp(std::round(value), -2147483648.0, 2147483647.0)));
	if(scheme->getMetric(1, value) == ResultOk && std::isfinite(value))
		setMetric(12, int32(std::clamp(std::round(value), -2147483648.0, 2147483647.0)));
	return true;
}

GTK::Color USystemScheme::getPlatformColor(const char8* name)
{
	UI::Platform::IScheme* scheme = platformScheme();
	uint32 argb = 0;
	if(!scheme || !name || scheme->getNamedColor(name, argb) != ResultOk)
		return GTK::Color(GTK::kRedColor);
	return GTK::Color(argb);
}

void USystemScheme::drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction)
{
	// Directions outside 1 to 3 count as 0, and together with 1 and low rects they go to the base
	// scheme with the caller's direction unchanged.
	const int32 kind = direction >= 1 && direction <= 3 ? direction : 0;
	if((kind != 2 && kind != 3) || rect.getHeight() < 15)
		return UScheme::drawArrow(device, rect, direction);
	// For a rect of 0, 0, 16, 15 the inner one is 3, 4, 13, 11, with cx 8 and h 3. The upper
	// chevron runs (3, 5), (8, 4), (13, 5) and the lower one (3, 9), (8, 11), (13, 9).
	const Rect inner(rect.left + 3, rect.top + 4, rect.right - 3, rect.bottom - 4);
	const int32 cx = inner.left + inner.getWidth() / 2;
	const int32 h = inner.getHeight() / 2;
	device.moveTo(Point(inner.left, inner.top + h - 2));
	device.lineTo(Point(cx, inner.top));
	device.lineTo(Point(inner.right, inner.top + h - 2));
	device.moveTo(Point(inner.left, inner.top + h + 2));
	device.lineTo(Point(cx, inner.bottom));
	device.lineTo(Point(inner.right, inner.top + h + 2));
}

UView* USystemScheme::createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title)
{
	// The platform's own controls; the scroll bar's flags are its orientation, the progress
	// bar's its style bits.
	switch(type)
	{
	case 0: return new UPlatformTextButton(rect, value, title);
	case 2: return new UPlatformCheckBox(rect, value, title);
	case 3: return new UPlatformRadioButton(rect, value, title);
	case 4: return new UPlatformScrollBar(rect, uint32(style), value);
	case 8: return new UPlatformProgressBar(rect, value, style);
	case 9: return new UPlatformListBox(rect, value);
	default: return UScheme::createControl(type, rect, style, value, title);
	}
}

bool USystemScheme::drawSystemPart(GTK::IDevice& device, const Rect& rect, int32 kind)
{
	// The switch settles fill, corner radius and area before the device is touched. A null
	// fillName selects the translucent tint instead of a named colour.
	const char8* fillName = "controlColor";
	double radius = 0;
	Rect area = rect;
	switch(kind)
	{
	case 1:
		fillName = "controlBackgroundColor";
		radius = USystemSchemeDetail::kFlatRadius;
		area.inset(1);
		break;
	case 2:
	case 3:
	case 10:
	case 11:
		fillName = nullptr;
		radius = USystemSchemeDetail::kFlatRadius;
		break;
	case 4: break;
	case 5: fillName = "controlAccentColor"; break;
	case 6:
	case 7: area.inset(1); break;
	case 12:
	case 13:
		fillName = kind == 12 ? "controlAccentColor" : "controlBackgroundColor";
		// Top tabs give up two units at the bottom and bottom tabs two at the top, on the side
		// away from the tab's outer edge.
		area.bottom -= 2;
		break;
	case 14:
	case 15:
		fillName = kind == 14 ? "controlAccentColor" : "controlBackgroundColor";
		area.top += 2;
		break;
	default: return false;
	}
	GTK::Color fill, stroke;
	if(fillName)
	{
		fill = getPlatformColor(fillName);
		stroke = getPlatformColor("separatorColor");
	}
	else
	{
		// Frames and boxes only tint what lies below: darker on a light window, lighter on a
		// dark one.
		const bool light = getPlatformColor("windowBackgroundColor").isBrighterThan(0.45f);
		// Both colours start the same, and the outline gets about twice the fill's alpha so that
		// it stands out from it.
		fill = stroke = GTK::Color(light ? GTK::kBlackColor : GTK::kWhiteColor);
		fill.alpha = 0x0CCC;
		stroke.alpha = 0x1999;
	}

	Graphics::IDrawDevice* target = device.DEPRECATED_toDrawDevice(GTK::IDevice::kFrame);
	// Nothing has been drawn yet at this point, so a caller can still draw the base look on an
	// untouched area.
	if(!target)
		return false;
	target->setFillColor(fill.toARGB());
	target->setStrokeColor(stroke.toARGB());
	target->setLineWidth(1.0);
	target->setAntialias(true);
	const double x = area.left, y = area.top, w = area.getWidth(), h = area.getHeight();
	if(radius <= USystemSchemeDetail::kSquareRadius)
	{
		target->drawRect(USystemSchemeDetail::rectF(x, y, w, h), Graphics::kDrawFill);
		// A line of width 1 is centred on its coordinates, so the half-unit shift puts it on whole
		// pixels. With x 10 and w 20 it runs from 10.5 to 29.5 and covers pixels 10 to 29, inside
		// the filled area.
		target->drawRect(USystemSchemeDetail::rectF(x + 0.5, y + 0.5, w - 1, h - 1), Graphics::kDrawStroke);
		return true;
	}
	if(IPtr<Graphics::IGraphicsPath> path = GTK::createRoundRectPath(x, y, w, h, radius))
		target->drawPath(path, Graphics::kDrawFill, 0);
	if(IPtr<Graphics::IGraphicsPath> path = GTK::createRoundRectPath(x + 0.5, y + 0.5, w - 1, h - 1, radius))
		target->drawPath(path, Graphics::kDrawStroke, 0);
	return true;
}

void USystemScheme::drawWorkAreaFrame(GTK::IDevice& device, const Rect& rect, bool notch)
{
	if(!drawSystemPart(device, rect, 1))
		UScheme::drawWorkAreaFrame(device, rect, notch);
}

void USystemScheme::drawFrameTitle(GTK::IDevice& device, const Rect& box, const char16* title)
{
	// Compares complete ARGB values: on the dialog background the box takes the platform's control
	// colour, elsewhere a lightened, slightly translucent version of the background itself.
	GTK::Color back = getClientBackground(device);
	if(back.toARGB() == getColor(USystemSchemeDetail::kDialogBackColor).getColor().toARGB())
		back = getPlatformColor("controlColor");
	else
	{
		back.scaleLightness(1.5f);
		back.alpha = 0xE665;
	}
	device.setBrush(GTK::Brush(back));
	device.fillRect(box);
	device.drawStringInRect(title, box, 0, getMetric(USystemSchemeDetail::kMarginMetric) / 2);
}

void USystemScheme::drawDialogFrame(GTK::IDevice& device, const Rect& rect, const char16* title)
{
	// Laid out before the frame is drawn because heading.top sets the frame's upper edge. The
	// title comes last, as its box is filled and would otherwise be drawn over by the frame.
	FrameTitle heading = layoutFrameTitle(device, rect, title, true);
	if(!drawSystemPart(device, Rect(rect.left, heading.top, rect.right, rect.bottom), 2))
		return UScheme::drawDialogFrame(device, rect, title);
	if(title)
		drawFrameTitle(device, heading.box, title);
}

void USystemScheme::drawGroupFrame(GTK::IDevice& device, const Rect& rect, const char16* title)
{
	FrameTitle heading = layoutFrameTitle(device, rect, title, false);
	if(!drawSystemPart(device, Rect(rect.left + 1, heading.top + 1, rect.right, rect.bottom), 3))
		return UScheme::drawGroupFrame(device, rect, title);
	if(title)
		drawFrameTitle(device, heading.box, title);
}

void USystemScheme::drawButton(GTK::IDevice& device, const Rect& rect, const char16* text)
{
	if(!drawSystemPart(device, rect, 4))
		UScheme::drawButton(device, rect, text);
}

void USystemScheme::drawRaisedPanel(GTK::IDevice& device, const Rect& rect)
{
	if(!drawSystemPart(device, rect, 4))
		UScheme::drawRaisedPanel(device, rect);
}

void USystemScheme::drawPushedButton(GTK::IDevice& device, const Rect& rect, const char16* text, int32 faceColor)
{
	// The flat look uses the accent colour; faceColor and text matter to the base drawing alone.
	if(!drawSystemPart(device, rect, 5))
		UScheme::drawPushedButton(device, rect, text, faceColor);
}

void USystemScheme::drawFramedFace(GTK::IDevice& device, const Rect& rect)
{
	if(!drawSystemPart(device, rect, 5))
		UScheme::drawFramedFace(device, rect);
}

void USystemScheme::drawDataFieldFrame(GTK::IDevice& device, const Rect& rect)
{
	if(!drawSystemPart(device, rect, 6))
		UScheme::drawDataFieldFrame(device, rect);
}

void USystemScheme::drawDialogAreaFrame(GTK::IDevice& device, const Rect& rect)
{
	if(!drawSystemPart(device, rect, 7))
		UScheme::drawDialogAreaFrame(device, rect);
}

void USystemScheme::drawBox(GTK::IDevice& device, const Rect& rect, bool primary)
{
	if(!drawSystemPart(device, rect, primary ? 10 : 11))
		UScheme::drawBox(device, rect, primary);
}

void USystemScheme::drawTopTab(GTK::IDevice& device, const Rect& rect, bool active)
{
	if(!drawSystemPart(device, rect, active ? 12 : 13))
		UScheme::drawTopTab(device, rect, active);
}

void USystemScheme::drawBottomTab(GTK::IDevice& device, const Rect& rect, bool active)
{
	if(!drawSystemPart(device, rect, active ? 14 : 15))
		UScheme::drawBottomTab(device, rect, active);
}

void USystemScheme::drawColumnHeader(GTK::IDevice& device, const Rect& rect, bool, bool pressed)
{
	if(pressed)
	{
		device.setBrush(GTK::Brush(getPlatformColor("controlHighlightColor")));
		device.fillRect(rect);
	}
	// The separator sits at right - 1, inside the rect, so the next column's header does not paint
	// over it.
	device.setPen(GTK::Pen(getPlatformColor("separatorColor"), 1, false));
	device.moveTo(Point(rect.right - 1, rect.top + 1));
	device.lineTo(Point(rect.right - 1, rect.bottom - 1));
}

void USystemScheme::drawEdge(GTK::IDevice& device, const Rect& rect, bool raised)
{
	GTK::Color color = getPlatformColor(raised ? "highlightColor" : "controlShadowColor");
	color.alpha = 0x547A;
	device.setBrush(GTK::Brush(color));
	device.fillRect(rect);
}

void USystemScheme::drawExpandBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame,
                                  const GTK::Color& fill, const GTK::Color& mark)
{
	Graphics::IDrawDevice* target = device.DEPRECATED_toDrawDevice(GTK::IDevice::kFrame);
	IPtr<Graphics::IGraphicsPath> triangle;
	if(target)
		triangle = USystemSchemeDetail::disclosureTriangle(rect, state);
	// Covers both a missing draw device and a failed path, so target is known to be valid below.
	if(!triangle)
		return UScheme::drawExpandBox(device, rect, state, frame, fill, mark);
	// Saved and restored around the drawing so that the line style, colours and width set here do
	// not leak into later drawing on the same device.
	target->saveState();
	target->setAntialias(true);
	target->setFillColor(fill.toARGB());
	target->setStrokeColor(frame.toARGB());
	target->setLineStyle(GTK::DashPattern::solid());
	target->setLineWidth(1.0);
	target->drawPath(triangle, Graphics::kDrawFillAndStroke, 0);
	target->restoreState();
}

} // namespace Quillmark
