/*
 * Paints a button out of its bound value, its momentary sub state and its style bits. draw() first
 * works out whether the button is on, looks pressed and is lit, then layers face, edge, icon and
 * text in that order, because each may cover the one before. Every path through draw() ends in the
 * base control's draw().
 */
#include "gui/controls/UTransparentButton.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace UTransparentButtonDetail {

constexpr int32 kButtonFaceColor = 0;
constexpr int32 kLabelColor = 20;
constexpr int32 kLabelInactiveColor = 21;
constexpr int32 kSmallLabelFont = 2;

} // namespace UTransparentButtonDetail

UTransparentButton::UTransparentButton(const Rect& rect, UBitmap* icon, int32 style) : USwitchBase(rect, icon, style) {}

UTransparentButton::UTransparentButton(const Rect& rect, const char16* name, int32 style)
: USwitchBase(rect, nullptr, style)
{
	setName(name);
}

UTransparentButton::UTransparentButton(const Rect& rect, Binding::Value* value, UBitmap* icon, int32 style,
                                       const char16* name)
: USwitchBase(rect, value, icon, style)
{
	if(name)
		setName(name);
}

int32 UTransparentButton::draw(const Rect& updateRect)
{
	using namespace UTransparentButtonDetail;
	const int32 style = getStyle();
	const bool noDraw = (style & kNoDraw) != 0;
	const bool rollover = (style & kRollover) != 0;
	UBitmap* icon = getBitmap();
	// Returns before the name is looked at, so a name alone does not show under kNoDraw without
	// kRollover.
	if(noDraw && !rollover && !icon)
		return UControl::draw(updateRect);

	Binding::Value* value = getValue();
	const int32 sub = getSubState();
	// The comparison acts as an exclusive or: with kInvert a value at its minimum counts as on.
	const bool on = (value->getValue() > value->getMin()) != ((style & kInvert) != 0);
	const bool hi = sub == kPressed || on;
	// A kMultiple button is lit by its sub state alone; the other types are lit while on as well.
	const bool lit = sub != kNormal || (getType() != kMultiple && hi);
	if(!hi && noDraw && !lit && !icon)
		return UControl::draw(updateRect);

	UScheme* scheme = getScheme();
	if(!scheme)
		scheme = UScheme::getDefault();
	const String& name = getName();
	const bool hasText = !name.isEmpty();
	const Rect bounds = getClientBounds();
	GTK::PortDevice port(this);

	if((!noDraw || hasText) && (!rollover || lit))
	{
		if(rollover)
		{
			GTK::Color color;
			if(!UScheme::getCurrent(UScheme::getDefault())->findNamedColor("rolloverButton", color))
				color = GTK::Color(GTK::kGray30Color);
			color.alpha = 0xFFFF;
			port.setBrush(GTK::Brush(color));
		}
		else
			port.setBrush(scheme->getColor(kButtonFaceColor));
		port.fillRect(bounds);
	}
	// The scheme's edge takes the whole rect: it draws its last line one pixel inside.
	if(!rollover || lit || hi)
		scheme->drawEdge(port, bounds, hi);

	int32 textStart = 0;
	if(icon)
	{
		Rect place(0, 0, icon->getWidth(), icon->getHeight());
		if(hasText)
		{
			place.centerVertically(bounds);
			place.moveTo(Point(place.left + kIconInset, place.top));
			textStart = icon->getWidth() + kTextGap;
		}
		else
			place.centerInside(bounds);
		// The pressed look moves the icon one pixel right and down; a rollover button does so just
		// under kNoDraw.
		if(hi && (!rollover || noDraw))
			place.moveTo(Point(place.left + 1, place.top + 1));
		UBitmap* shown = value->isEnabled() ? icon : getDesaturatedBitmap();
		if(shown)
			port.drawBitmapAt(shown, Point(place.left, place.top), 0);
	}
	if(hasText)
	{
		GTK::Font font(scheme->getFont(kSmallLabelFont));
		font.setFlags(0);
		font.setColor(scheme->getColor(value->isEnabled() ? kLabelColor : kLabelInactiveColor).getColor());
		port.setFont(font);
		// Narrowed by the same amount at both ends: a 16 pixel icon in a button 100 wide gives
		// text from 22 to 78.
		const Rect textRect(textStart, 0, getWidth() - textStart, getHeight());
		port.drawStringInRect(name.text16(), textRect, UTextDisplay::deviceTextFlags(icon ? UTextDisplay::kAlignLeft : 0), 0);
	}
	return UControl::draw(updateRect);
}

bool UTransparentButton::canBePlugTarget() const
{
	// A button with neither icon nor name is refused just when it is drag transparent and lacks
	// kNoDraw.
	if(getBitmap() || !getName().isEmpty())
		return true;
	const int32 style = getStyle();
	return !((style & kDragTransparent) && !(style & kNoDraw));
}

} // namespace Quillmark
