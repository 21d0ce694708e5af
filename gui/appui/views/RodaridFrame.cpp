/*
 * Paints a dialog body as a plain background with a rounded outline on top. The geometry flows one
 * way: updateClientRect insets the client rectangle from the frame, updateOutline derives the
 * outline rectangle and its shape from that, and drawBackground only reads the result. Activation
 * affects nothing but the stroke colour, so it just asks for a repaint.
 */
#include "gui/appui/views/RodaridFrame.h"

#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UViewCore.h"
#include "gui/appui/views/AppColorSlot.h"
#include "gui/window/UWindow.h"
#include "ui/context/View.h"

namespace Quillmark::AppUI {

namespace rodaridframe_detail {

constexpr uint16 kBackground = 3;
constexpr uint16 kOutlineFill = 11;
constexpr uint16 kInactiveStroke = 13;
constexpr uint16 kActiveStroke = 15;
// On a side whose edge flag is set the client begins 4 + 8 = 12 pixels in, and the outline, grown
// by 7, lies at 5. Without the flag they lie at 8 and 1.
constexpr int32 kEdgeInset = 4;
constexpr int32 kInset = 8;
constexpr int32 kOutlineGrowth = 7;

} // namespace rodaridframe_detail

RodaridFrame::RodaridFrame(const Rect& rect, uint32 edges) : UView(rect, nullptr), edges(edges) {}

RodaridFrame::~RodaridFrame() = default;

Core::ReferencePtr<GTK::ComplexShape::ShapePoints> RodaridFrame::makeOutlineShape(const Rect& rect)
{
	// The null result makes drawBackground stop after the background fill.
	if(rect.left >= rect.right || rect.top >= rect.bottom)
		return {};
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(outline.corners, GTK::RoundRect(rect, 6.0));
	return Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

bool RodaridFrame::attached(UView* parent)
{
	const bool done = UView::attached(parent);
	if(UWindow* window = getWindow())
		window->setBackgroundColor(appColorSlot(rodaridframe_detail::kBackground));
	// The constructor builds no shape, so one is made here from the current client rectangle.
	updateOutline();
	return done;
}

void RodaridFrame::updateOutline()
{
	using rodaridframe_detail::kOutlineGrowth;
	const Rect& client = getClientRect();
	outlineRect = Rect(client.left - kOutlineGrowth, client.top - kOutlineGrowth, client.right + kOutlineGrowth,
	                   client.bottom + kOutlineGrowth);
	shape = makeOutlineShape(outlineRect);
}

void RodaridFrame::updateClientRect()
{
	using namespace rodaridframe_detail;
	const Rect& frame = getFrameRect();
	Rect client(0, 0, frame.getWidth(), frame.getHeight());
	if(edges & kLeft)
		client.left += kEdgeInset;
	if(edges & kTop)
		client.top += kEdgeInset;
	if(edges & kRight)
		client.right -= kEdgeInset;
	if(edges & kBottom)
		client.bottom -= kEdgeInset;
	client = Rect(client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kInset);
	setClientRect(client);
	UI::ViewContext::deriveSpacings(*getCore());
	// Has to follow setClientRect, because it reads the client rectangle back from the view.
	updateOutline();
	invalidFrame();
}

void RodaridFrame::drawBackground(const Rect&)
{
	using namespace rodaridframe_detail;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	const Rect& frame = getFrameRect();
	port.setBrush(GTK::Brush(appColorSlot(kBackground), false));
	port.fillRect(Rect(0, 0, frame.getWidth(), frame.getHeight()));
	if(!shape)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	// Without a desktop or a window the outline takes the inactive colour.
	const bool active = desktop && getWindow() && desktop->getActiveWindow() == getWindow();
	GTK::ComplexShape::Renderer renderer;
	renderer.strokeColor = appColorSlot(active ? kActiveStroke : kInactiveStroke).toARGB();
	renderer.fillColor = appColorSlot(kOutlineFill).toARGB();
	renderer.lineWidth = 2.0;
	renderer.draw(port, *shape, Graphics::kDrawFillAndStroke);
}

void RodaridFrame::onActivate(bool active)
{
	invalidFrame();
	UView::onActivate(active);
}

bool RodaridFrame::onMouseDown(const Point& where)
{
	UView::onMouseDown(where);
	return true;
}

void RodaridFrame::setClientSize(const Rect& rect, bool invalidate)
{
	// Brings the client rectangle up to date first, because the difference to it is what gets
	// added to the frame. The insets do not depend on the size, so a client 100 wide that should
	// be 120 moves the frame's right edge by 20.
	updateClientRect();
	const Rect& client = getClientRect();
	const int32 dx = rect.getWidth() - client.getWidth();
	const int32 dy = rect.getHeight() - client.getHeight();
	if(dx == 0 && dy == 0)
		return;
	const Rect& frame = getFrameRect();
	// Added in 64 bits and then saturated, so that a very large size cannot wrap around. The left
	// and top edges stay in place.
	setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.right) + dx), saturateInt32(int64(frame.bottom) + dy)),
	        invalidate);
}

} // namespace Quillmark::AppUI
