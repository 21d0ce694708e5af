/*
 * Lays out and paints the frames around popup and palette content. Constructing or naming a frame
 * runs updateClientRect, which sets the client area and then calls updateShape. That places the
 * outline, title tab, grip and close boxes, and ends in makeShape, which joins outline and tab
 * into one list of corners. Painting and the close box test read these stored results, so the
 * geometry must be current before either runs. Activation changes just the outline's colour and
 * asks for a redraw without new geometry.
 */
#include "gui/appui/panels/PanelFrames.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/views/AppColorSlot.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <limits>

namespace Quillmark::AppUI::Panels {

namespace panelframes_detail {

// Colour slots, made on first use: a static initialiser would make them before the
// application scene that they read.
constexpr uint16 kBody = 3;
constexpr uint16 kGrip = 4;
constexpr uint16 kOutlineFill = 11;
constexpr uint16 kInactiveOutline = 13;
constexpr uint16 kActiveOutline = 15;

constexpr int32 kOutlineGrowth = 7;
constexpr int32 kOutlineRadius = 6;
constexpr int32 kTitleLeft = 27;
constexpr int32 kTitlePadding = 30;
// Must equal PopupFrame::getTitleHeight(): that value lowers the client area to make room for the
// tab, this one sets how far the tab rises above the outline.
constexpr int32 kTitleHeight = 20;
constexpr int32 kPaletteCloseWidth = 15;
constexpr int32 kPaletteCloseBox = 17;
constexpr int32 kDefaultPaletteMargin = 6;

// Frames come from skins: sums are taken in 64 bits and stop at the limits.
Rect makeRect(int64 left, int64 top, int64 right, int64 bottom)
{
	return Rect(saturateInt32(left), saturateInt32(top), saturateInt32(right), saturateInt32(bottom));
}

// Positive amounts move a side inwards and negative ones outwards: (10, 10, 90, 90) with -7 for
// all four sides becomes (3, 3, 97, 97).
Rect inset(const Rect& rect, int64 left, int64 top, int64 right, int64 bottom)
{
	return makeRect(int64(rect.left) + left, int64(rect.top) + top, int64(rect.right) - right, int64(rect.bottom) - bottom);
}

Rect grown(const Rect& rect, int64 by)
{
	return inset(rect, -by, -by, -by, -by);
}

// Read once, when a frame is constructed. Without a scheme the default font stays, still in white.
GTK::Font frameFont()
{
	GTK::Font font;
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
		font = scheme->getFont(5);
	font.setColor(GTK::Color(GTK::kWhiteColor));
	return font;
}

Rect paletteMargins(const Rect& given)
{
	Rect margins(std::max(given.left, 0), std::max(given.top, 0), std::max(given.right, 0), std::max(given.bottom, 0));
	// Added in 64 bits because four large margins would overflow 32. One positive margin is enough
	// to keep the given set: (4, 0, 0, 0) stays as it is, while (-3, 0, 0, 0) sums to 0 and takes
	// the default.
	const int64 sum = int64(margins.left) + margins.top + margins.right + margins.bottom;
	if(sum == 0 || sum > std::numeric_limits<int32>::max())
		return Rect(kDefaultPaletteMargin, kDefaultPaletteMargin, kDefaultPaletteMargin, kDefaultPaletteMargin);
	return margins;
}

} // namespace panelframes_detail

// ---- shared ----

PanelFrameBase::PanelFrameBase(const Rect& rect, const char16* name)
: UView(rect, name), font(panelframes_detail::frameFont())
{
}

PanelFrameBase::~PanelFrameBase() = default;

int32 PanelFrameBase::notify(FMessage* message)
{
	if(message && message->nameEquals("UpdateTitle"))
	{
		if(const char16* title = message->getString16("title"))
		{
			setName(title);
			return 1;
		}
		// The 16-bit text wins when both are present. A message with neither goes on to the base
		// class unhandled.
		if(const char8* title = message->getString8("title"))
		{
			setName(String(title, kCP_UTF8, -1, true).text16());
			return 1;
		}
	}
	return UView::notify(message);
}

// The button test has to come first: PopupFrame::updateShape fills closeRect even for a plain
// popup, which has no close box.
bool PanelFrameBase::hitsCloseBox(const UI::MouseEvent& event) const
{
	if(!hasCloseButton())
		return false;
	const Point where(Binding::truncateToInt32(event.position.x), Binding::truncateToInt32(event.position.y));
	return closeRect.pointInside(where) || secondCloseRect.pointInside(where);
}

int32 PanelFrameBase::mouseDownOutside(UI::MouseEvent& event)
{
	if(!hitsCloseBox(event))
		return kNotHandled;
	event.consumed = 1;
	return kHandled;
}

// The position at release decides, so moving off the box before letting go leaves the window open.
// The close is deferred because this frame, still handling the event, belongs to that window.
int32 PanelFrameBase::mouseUpOutside(UI::MouseEvent& event)
{
	if(!hitsCloseBox(event))
		return kNotHandled;
	event.consumed = 1;
	if(UWindow* window = getWindow())
		window->closeDeferred();
	return kHandled;
}

bool PanelFrameBase::onMouseDown(const Point& where)
{
	UView::onMouseDown(where);
	return true;
}

void PanelFrameBase::setName(const char16* text)
{
	UView::setName(text);
	updateClientRect();
}

// The top gives way to the title only when there is a name. A named PopupFrame of 200 by 100 with
// border 12 gets the client area (12, 32, 188, 88); without a name the top stays at 12.
// updateShape reads the client area, so it must follow setClientRect.
void PanelFrameBase::updateClientRect()
{
	const Rect& frame = getFrameRect();
	const int32 border = getBorder();
	Rect client = panelframes_detail::inset(Rect(0, 0, frame.getWidth(), frame.getHeight()), border, border, border, border);
	if(hasName())
		client.top = saturateInt32(int64(client.top) + getTitleHeight());
	setClientRect(client);
	updateShape();
	invalidFrame();
}

bool PanelFrameBase::attached(UView* parent)
{
	UWindow* window = getWindow();
	movable = window && window->hasStyle(UWindow::kStyleClientMovable);
	updateShape();
	// A window that already has a name keeps it; the frame's title only fills a gap.
	if(window && !window->hasName() && hasName())
		window->setName(getName().text16());
	return UView::attached(parent);
}

void PanelFrameBase::onActivate(bool active)
{
	invalidFrame();
	UView::onActivate(active);
}

void PanelFrameBase::makeShape()
{
	using namespace panelframes_detail;
	// Happens when a frame is too small for its borders, such as a PopupFrame 10 wide, whose
	// outline would run from 5 to 5. drawOutline then draws nothing.
	if(outlineRect.isEmpty())
	{
		shape = nullptr;
		return;
	}
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(outline.corners, GTK::RoundRect(outlineRect, kOutlineRadius));
	if(!titleRect.isEmpty())
	{
		// The tab's lower corners curve outwards into the body's top edge.
		const double topLeft = titleRect.left == outlineRect.left ? kOutlineRadius : 1;
		// A side of the tab that lines up with the outline takes the outline's radius. On the
		// right this happens when PopupFrame::updateShape cuts a long title at the outline's edge.
		const double topRight = titleRect.right == outlineRect.right ? kOutlineRadius : 1;
		GTK::ComplexShape::CornerList tab;
		GTK::ComplexShape::appendRectCorners(tab, GTK::RoundRect(titleRect, topLeft, topRight, 4, 4));
		GTK::ComplexShape::mergeAdjacent(outline.corners, tab);
	}
	// Radii are limited after the merge, since splicing in the tab changes which corners are
	// neighbours.
	GTK::ComplexShape::limitRadii(outline.corners);
	shape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

void PanelFrameBase::drawOutline(GTK::IDevice& port)
{
	using namespace panelframes_detail;
	if(!shape)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = getWindow();
	// Looked up at each paint; onActivate invalidates the frame so that the colour follows.
	// Without a desktop or window the outline counts as inactive.
	const bool active = desktop && window && desktop->getActiveWindow() == window;
	GTK::ComplexShape::Renderer renderer;
	renderer.strokeColor = appColorSlot(active ? kActiveOutline : kInactiveOutline).toARGB();
	renderer.fillColor = appColorSlot(kOutlineFill).toARGB();
	renderer.lineWidth = 2.0;
	renderer.draw(port, *shape, Graphics::kDrawFillAndStroke);
}

void PanelFrameBase::drawCloseBoxes(GTK::IDevice& port)
{
	if(!hasCloseButton())
		return;
	port.setFont(font);
	// PopupTitledFrame leaves the second box empty, so it is skipped here; the palette frame fills
	// both.
	for(const Rect* box : {&closeRect, &secondCloseRect})
		if(!box->isEmpty())
			port.drawStringInRect(u"X", *box, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
}

// ---- popup frames ----

PopupFrame::PopupFrame(const Rect& rect, const char16* name) : PanelFrameBase(rect, name)
{
	// The base's construction computed the client area before this class took part.
	updateClientRect();
}

bool PopupFrame::attached(UView* parent)
{
	if(UWindow* window = getWindow())
		window->setBackgroundBrush(GTK::Brush(GTK::Color(0x00FFFFFFu)));
	return PanelFrameBase::attached(parent);
}

// Continues from the client area: (12, 32, 188, 88) grows by 7 to the outline (5, 25, 195, 95). A
// title 60 wide then gets the tab (27, 5, 117, 25), and in a frame 200 wide the grip runs from 125
// to 190.
void PopupFrame::updateShape()
{
	using namespace panelframes_detail;
	outlineRect = grown(getClientRect(), kOutlineGrowth);
	closeRect = Rect(0, 7, kTitleLeft, 18);
	// Cleared first so that a frame that lost its name keeps no old tab; makeShape takes an empty
	// title rectangle to mean no tab.
	titleRect = gripRect = secondCloseRect = Rect();
	if(hasName())
	{
		const int64 tabRight = int64(kTitleLeft) + font.getStringWidth(getName().text16()) + kTitlePadding;
		titleRect = makeRect(kTitleLeft, int64(outlineRect.top) - kTitleHeight, std::min<int64>(tabRight, outlineRect.right),
		                     outlineRect.top);
	}
	gripRect = makeRect(int64(titleRect.right) + 8, 9, int64(getFrameRect().getWidth()) - 10, 16);
	makeShape();
}

void PopupFrame::drawBackground(const Rect&)
{
	using namespace panelframes_detail;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	const Rect bounds = getFrameBounds();
	port.setBrush(GTK::Brush(appColorSlot(kBody), false));
	port.fillRoundRect(bounds, 8);
	if(movable)
	{
		port.setPen(GTK::Pen(appColorSlot(kGrip), 1, false));
		for(int32 y : {gripRect.top, gripRect.bottom})
		{
			port.moveTo(Point(gripRect.left, y));
			port.lineTo(Point(gripRect.right, y));
		}
	}
	// The outline is filled as well as stroked, so the title and the close boxes must be drawn
	// after it or they would be covered.
	drawOutline(port);
	if(hasName())
	{
		port.setFont(font);
		port.drawStringInRect(getName().text16(), titleRect, GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
	}
	drawCloseBoxes(port);
}

PopupTitledFrame::PopupTitledFrame(const Rect& rect, const char16* name) : PopupFrame(rect, name) {}

// ---- palette frame ----

PopupPaletteFrame::PopupPaletteFrame(const Rect& given)
: PanelFrameBase(Rect(0, 0, 100, 100), nullptr), margins(panelframes_detail::paletteMargins(given))
{
	// Holds until the frame is attached, when the base class replaces it with the window's style.
	movable = true;
	updateClientRect();
}

// Takes no account of a name. With the starting size of 100 by 100 and margins of 6, the border
// gives (4, 4, 96, 96), the margins (10, 10, 90, 90) and the strips for the close boxes (25, 10,
// 75, 90).
void PopupPaletteFrame::updateClientRect()
{
	using namespace panelframes_detail;
	const Rect& frame = getFrameRect();
	Rect client = inset(Rect(0, 0, frame.getWidth(), frame.getHeight()), getBorder(), getBorder(), getBorder(), getBorder());
	client = inset(client, margins.left, margins.top, margins.right, margins.bottom);
	client = inset(client, kPaletteCloseWidth, 0, kPaletteCloseWidth, 0);
	setClientRect(client);
	updateShape();
	invalidFrame();
}

void PopupPaletteFrame::updateShape()
{
	using namespace panelframes_detail;
	// Adds the margins back, so they lie between outline and content: (25, 10, 75, 90) with
	// margins of 6 gives (19, 4, 81, 96). The close boxes, 0 to 17 and 83 to 100, stay clear of
	// it.
	outlineRect = inset(getClientRect(), -int64(margins.left), -int64(margins.top), -int64(margins.right),
	                    -int64(margins.bottom));
	const int32 width = getFrameRect().getWidth();
	closeRect = Rect(0, 2, kPaletteCloseBox, 15);
	secondCloseRect = makeRect(int64(width) - kPaletteCloseBox, 2, width, 15);
	makeShape();
}

void PopupPaletteFrame::drawBackground(const Rect&)
{
	using namespace panelframes_detail;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	const Rect bounds = getFrameBounds();
	// The whole rectangle is filled first so that the corners left out by the rounded body show
	// the outline's fill colour.
	port.setBrush(GTK::Brush(appColorSlot(kOutlineFill), false));
	port.fillRect(bounds);
	port.setBrush(GTK::Brush(appColorSlot(kBody), false));
	port.fillRoundRect(bounds, 4);
	drawOutline(port);
	drawCloseBoxes(port);
}

} // namespace Quillmark::AppUI::Panels
