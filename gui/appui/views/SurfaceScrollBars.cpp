/*
 * Draws two kinds of scroll bar from flat rounded rectangles on top of UCustomScrollBar. Mouse
 * events first pass through trackHover, which records the part under the pointer and redraws only
 * when that part changes; the drawing methods combine it with the pressed part to choose what to
 * paint. The simple kind is created without buttons and paints its track and thumb without regard
 * to hovering.
 */
#include "gui/appui/views/SurfaceScrollBars.h"

#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/appui/views/AppColorSlot.h"

#include <algorithm>

namespace Quillmark::AppUI {

namespace surfacescrollbars_detail {

constexpr uint16 kBackground = 23;
constexpr uint16 kTrack = 24;
constexpr uint16 kThumb = 25;
constexpr uint16 kButtonHovered = 26;
constexpr uint16 kButtonPressed = 27;
constexpr uint16 kArrow = 28;
constexpr uint16 kArrowPressed = 29;
// Out of 255, so one fifth of full opacity.
constexpr uint32 kFadedAlpha = 51;

uint32 slot(uint16 id)
{
	return appColorSlot(id).toARGB();
}

// Antialiased. A bar thinner than its insets asks for a negative radius, which counts as none.
void fillRounded(GTK::ViewDrawPort& port, const Geometry::Rect& rect, double radius, uint32 color)
{
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(
	    outline.corners,
	    GTK::RoundRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, std::max(radius, 0.0)));
	auto shape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
	GTK::ComplexShape::Renderer renderer;
	renderer.fillColor = color;
	renderer.antialias = true;
	renderer.draw(*device, *shape, Graphics::kDrawFill);
}

Geometry::Rect inset(const Geometry::Rect& rect, double by)
{
	// The centre stays put: a rectangle 12 wide, inset by 2, starts 2 further in and is 8 wide.
	return {{rect.origin.x + by, rect.origin.y + by}, {rect.size.width - 2 * by, rect.size.height - 2 * by}};
}

} // namespace surfacescrollbars_detail

SurfaceScrollBar* SurfaceScrollBar::create(const Rect& rect, Binding::Value* value)
{
	// A square bar counts as horizontal, here and in attached.
	return new SurfaceScrollBar(rect, value, rect.getWidth() < rect.getHeight() ? kScrollBarVertical : 0);
}

bool SurfaceScrollBar::attached(UView* parent)
{
	const bool done = UCustomScrollBar::attached(parent);
	const Rect& frame = getFrameRect();
	const bool vertical = frame.getHeight() > frame.getWidth();
	// The frame may have another orientation by now than when the style was chosen. The style bit
	// is corrected, and the base's onSized is run with the same frame because changing the style
	// is not a resize.
	if(vertical != isVertical())
	{
		setStyle(vertical ? getStyle() | kScrollBarVertical : getStyle() & ~kScrollBarVertical);
		UCustomScrollBar::onSized(frame);
	}
	return done;
}

Geometry::Rect SurfaceScrollBar::getThumbRect()
{
	// Asking for the thumb also decides whether the bar shows: a thumb of 80 on a track of 80
	// leaves nothing to scroll, so the bar hides.
	setVisible(getTrackLength() > getThumbLength());
	return UCustomScrollBar::getThumbRect();
}

void SurfaceScrollBar::trackHover(const UI::MouseEvent& event)
{
	// While a mouse button is down the hovered part stays frozen, so dragging the thumb away from
	// the bar does not change its look.
	if(event.buttons != 0)
		return;
	const int32 part = getPartAt(event.position.x, event.position.y);
	if(part == hoverPart)
		return;
	hoverPart = part;
	redraw();
}

int32 SurfaceScrollBar::mouseMoved(UI::MouseEvent& event)
{
	trackHover(event);
	return UCustomScrollBar::mouseMoved(event);
}

int32 SurfaceScrollBar::mouseEntered(UI::MouseEvent& event)
{
	trackHover(event);
	return UCustomScrollBar::mouseEntered(event);
}

int32 SurfaceScrollBar::mouseExited(UI::MouseEvent& event)
{
	// Leaving is no special case: the hovered part becomes whatever getPartAt reports for the exit
	// position.
	trackHover(event);
	return UCustomScrollBar::mouseExited(event);
}

void SurfaceScrollBar::drawBarBackground(GTK::ViewDrawPort& port)
{
	const Geometry::Rect& client = getPreciseClientRect();
	surfacescrollbars_detail::fillRounded(port, {{0, 0}, client.size}, 2, surfacescrollbars_detail::slot(surfacescrollbars_detail::kBackground));
}

double SurfaceScrollBar::getPartRadius(double barBreadth)
{
	// The 4 is the inset of 2 on both sides, so the radius is a quarter of the breadth that is
	// painted: a bar 16 broad gives 3, and one of 4 or less gives 0.
	return std::max((barBreadth - 4) * 0.25, 0.0);
}

void SurfaceScrollBar::drawTrack(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace surfacescrollbars_detail;
	if(hoverPart != kThumb && hoverPart != kTrack)
		return;
	fillRounded(port, inset(rect, 2), getPartRadius(isVertical() ? rect.size.width : rect.size.height), slot(kTrack));
}

void SurfaceScrollBar::drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace surfacescrollbars_detail;
	// The breadth is the side across the scrolling direction, hence the width of a vertical bar.
	fillRounded(port, inset(rect, 2), getPartRadius(isVertical() ? rect.size.width : rect.size.height), slot(kThumb));
}

uint32 SurfaceScrollBar::getArrowColor(int32 button) const
{
	using namespace surfacescrollbars_detail;
	// Pressed is tested before hovered, because a button is normally both during a click.
	if(getPressedPart() == button)
		return slot(kArrowPressed);
	if(hoverPart == button)
		return slot(kArrow);
	Binding::Value* value = getValue();
	// Without a value, or with an empty range, the resting arrow is faded. A hovered or pressed
	// arrow has already returned above and keeps its full colour.
	const uint32 alpha = value && value->getMin() < value->getMax() ? 255 : kFadedAlpha;
	// Swaps only the alpha byte: 0xFF202020 with an alpha of 51 becomes 0x33202020.
	return (slot(kArrow) & 0x00FFFFFFu) | alpha << 24;
}

void SurfaceScrollBar::drawButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect, int32 button)
{
	using namespace surfacescrollbars_detail;
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	// A button at rest gets no fill, so its arrow stands directly on the bar's background.
	if(getPressedPart() == button)
		fillRounded(port, rect, 2, slot(kButtonPressed));
	else if(hoverPart == button)
		fillRounded(port, rect, 2, slot(kButtonHovered));
	const bool decrement = button == kDecrementButton;
	Glyphs::Direction direction;
	if(isVertical())
		direction = decrement ? Glyphs::kDirectionUp : Glyphs::kDirectionDown;
	else
		direction = decrement ? Glyphs::kDirectionLeft : Glyphs::kDirectionRight;
	// The far edges are added up before truncation, so an origin of 0.5 and a width of 10.5 end at
	// 11 and not at 10.
	const Rect area(int32(rect.origin.x), int32(rect.origin.y), int32(rect.origin.x + rect.size.width),
	                int32(rect.origin.y + rect.size.height));
	Glyphs::drawScrollerArrowGlyph(*device, area, direction, 0, getArrowColor(button), 0);
}

void SurfaceScrollBar::drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	drawButton(port, rect, kDecrementButton);
}

void SurfaceScrollBar::drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	drawButton(port, rect, kIncrementButton);
}

SimpleSurfaceScrollBar* SimpleSurfaceScrollBar::create(const Rect& rect, Binding::Value* value)
{
	const int32 style = kScrollBarNoButtons | (rect.getWidth() < rect.getHeight() ? kScrollBarVertical : 0);
	return new SimpleSurfaceScrollBar(rect, value, style);
}

void SimpleSurfaceScrollBar::drawTrack(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace surfacescrollbars_detail;
	// Inset and radius are fixed here and do not follow the breadth of the bar.
	fillRounded(port, inset(rect, 1), 2, slot(kTrack));
}

void SimpleSurfaceScrollBar::drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace surfacescrollbars_detail;
	fillRounded(port, inset(rect, 1), 2, slot(kThumb));
}

} // namespace Quillmark::AppUI
