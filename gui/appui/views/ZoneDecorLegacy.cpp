/*
 * Draws a zone's frame and optional title, and converts between the zone's outer frame and the
 * client area inside it. The private layout step derives the outline area, title strip and outline
 * shape from the current frame size and name, and drawing just reads those results. It runs on
 * attaching and inside updateClientRect, so a change of size or name has to pass through
 * updateClientRect before the next paint.
 */
#include "gui/appui/views/ZoneDecorLegacy.h"

#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/appui/views/AppColorSlot.h"
#include "gui/appui/views/RodaridFrame.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

namespace Quillmark::AppUI {

namespace zonedecor_detail {

constexpr uint16 kBackground = 3;
constexpr uint16 kOutlineFill = 11;
constexpr uint16 kOutline = 13;
constexpr int32 kTitleFontRole = 1;

GTK::Font titleFont()
{
	GTK::Font font = UScheme::getCurrent(UScheme::getDefault())->getFont(kTitleFontRole);
	font.setColor(GTK::Color(GTK::kWhiteColor));
	return font;
}

} // namespace zonedecor_detail

ZoneDecorLegacy::ZoneDecorLegacy(const Rect& rect, const char16* name, const GTK::Color& customColor)
: UView(rect, name), titleFont(zonedecor_detail::titleFont()), customColor(customColor)
{
}

ZoneDecorLegacy::~ZoneDecorLegacy() = default;

bool ZoneDecorLegacy::attached(UView* parent)
{
	layoutDecor();
	if(UWindow* window = getWindow())
	{
		if(window->getTitle().isEmpty())
			window->setTitle(getName().text16());
		window->setBackgroundColor(appColorSlot(zonedecor_detail::kBackground));
	}
	return UView::attached(parent);
}

// Works in the view's own coordinates. A named 200 by 100 frame gives frameArea (1, 1, 199, 99)
// and titleRect (17, 1, 183, 17); clearing titleRect first leaves it empty once the name is gone.
void ZoneDecorLegacy::layoutDecor()
{
	const Rect& frame = getFrameRect();
	frameArea = Rect(1, 1, frame.getWidth() - 1, frame.getHeight() - 1);
	titleRect = Rect();
	if(hasName())
		titleRect = Rect(frameArea.left + kTitleHeight, frameArea.top, frameArea.right - kTitleHeight,
		                 frameArea.top + kTitleHeight);
	shape = RodaridFrame::makeOutlineShape(frameArea);
}

void ZoneDecorLegacy::updateClientRect()
{
	const Rect& frame = getFrameRect();
	Rect client(kInset, kInset, frame.getWidth() - kInset, frame.getHeight() - kInset);
	if(hasName())
		client.top += kTitleHeight;
	setClientRect(client);
	layoutDecor();
	invalidFrame();
}

void ZoneDecorLegacy::setName(const char16* text)
{
	// The base stores the name first because updateClientRect asks hasName to decide whether to
	// reserve the title strip.
	UView::setName(text);
	updateClientRect();
}

bool ZoneDecorLegacy::onMouseDown(const Point& where)
{
	UView::onMouseDown(where);
	// The base's own answer is dropped, and false comes back just when the right button alone is
	// down.
	return UController::instance().getMouseDownButtons() != UI::MouseEvent::kRightButton;
}

void ZoneDecorLegacy::drawBackground(const Rect&)
{
	using namespace zonedecor_detail;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	const bool custom = customColor.toARGB() != 0;
	// With a custom colour the plain rectangle is not painted, so the corners outside the rounded
	// outline keep what was drawn before.
	if(!custom)
	{
		const Rect& frame = getFrameRect();
		port.setBrush(GTK::Brush(appColorSlot(kBackground), false));
		port.fillRect(Rect(0, 0, frame.getWidth(), frame.getHeight()));
	}
	if(shape)
	{
		GTK::ComplexShape::Renderer renderer;
		renderer.strokeColor = appColorSlot(kOutline).toARGB();
		renderer.fillColor = custom ? customColor.toARGB() : appColorSlot(kOutlineFill).toARGB();
		renderer.lineWidth = 2.0;
		renderer.draw(port, *shape, Graphics::kDrawFillAndStroke);
	}
	if(hasName())
	{
		port.setFont(titleFont);
		port.drawStringInRect(getName().text16(), titleRect, 0, 0);
		port.setPen(GTK::Pen(appColorSlot(kOutline), 1, false));
		port.moveTo(Point(frameArea.left, titleRect.bottom));
		port.lineTo(Point(frameArea.right, titleRect.bottom));
	}
}

void ZoneDecorLegacy::setClientSize(const Rect& rect, bool invalidate)
{
	// Brings the client area up to date before measuring the difference. A named 200 by 100 frame
	// has a 190 by 74 client; asking for 200 by 80 gives dx 10 and dy 6, so the frame becomes 210
	// by 106.
	updateClientRect();
	const Rect& client = getClientRect();
	const int32 dx = rect.getWidth() - client.getWidth();
	const int32 dy = rect.getHeight() - client.getHeight();
	if(dx == 0 && dy == 0)
		return;
	const Rect& frame = getFrameRect();
	// The top left corner stays put, and the sums are made in 64 bits so that an overflowing edge
	// is clamped instead of wrapping.
	setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.right) + dx), saturateInt32(int64(frame.bottom) + dy)),
	        invalidate);
}

} // namespace Quillmark::AppUI
