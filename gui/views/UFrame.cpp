/*
 * Derives the client rectangle from the frame kind and title, and has the scheme draw the matching
 * part. The kind number steers nearly everything: insets, pen, reported background colour and
 * which input is swallowed. The client rectangle depends on frame size, kind and name, so
 * updateClientRect must run again after a change to one of them, as setName and setClientSize do.
 */
#include "gui/views/UFrame.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace FrameDetail {

// Kinds whose client area is the whole frame.
bool fillsWhole(int32 kind)
{
	// The ovals are absent, so they get the inset of 2 like the remaining kinds.
	return kind == UFrame::kFrameRoundRect || kind == UFrame::kFrameDottedRect || kind == UFrame::kFrameRect ||
	       kind == UFrame::kSolidRoundRect || kind == UFrame::kSolidRect;
}

// Pushes the corner radius for the scheme and pops it on every way out.
class FrameRadiusScope
{
public:
	explicit FrameRadiusScope(int32 radius) { UScheme::pushFrameRadius(radius); }
	~FrameRadiusScope() { UScheme::popFrameRadius(); }
	// A copy would pop a radius it had not pushed.
	FrameRadiusScope(const FrameRadiusScope&) = delete;
	FrameRadiusScope& operator=(const FrameRadiusScope&) = delete;
};

} // namespace FrameDetail

UFrame::UFrame(const Rect& rect, int32 kind, const char16* title) : UFrame(rect, kind, kNoColor, title) {}

UFrame::UFrame(const Rect& rect, int32 kind, uint32 argb, const char16* title)
: UView(rect, title), frameKind(kind), frameBrush(GTK::Color(argb), false)
{
	// The base constructor cannot reach this class's override, so the insets are applied here,
	// once the kind is set.
	updateClientRect();
}

UFrame::UFrame(const UFrame& other)
: UView(other), frameKind(other.frameKind), frameBrush(other.frameBrush), cornerRadius(other.cornerRadius),
  lineWidth(other.lineWidth)
{
}

void UFrame::updateClientRect()
{
	const Rect& frame = getFrameRect();
	const int32 w = frame.getWidth(), h = frame.getHeight();
	Rect client(0, 0, w, h);
	if(!FrameDetail::fillsWhole(frameKind))
	{
		// Only kinds 2 and 3 make room for a title: a text height of 14 in a frame of 200 by 100
		// gives the client (2, 16, 198, 98).
		int32 top = 2;
		const char16* title = getName().text16();
		if((frameKind == 2 || frameKind == 3) && title && *title)
		{
			UScheme* scheme = getScheme();
			if(!scheme)
				scheme = UScheme::getDefault();
			top = scheme->getFont(1).getStringSize(title).height + 2;
		}
		client = Rect(2, top, w - 2, h - 2);
	}
	setClientRect(client);
	invalidFrame();
}

void UFrame::setName(const char16* text)
{
	// The name is stored first, since the title's height is measured from it.
	UView::setName(text);
	updateClientRect();
}

void UFrame::setClientSize(const Rect& r, bool invalidate)
{
	// The difference is taken against fresh insets. With insets of 2, a frame 200 wide has a
	// client of 196; asking for 300 adds 104, and the frame becomes 304 wide.
	updateClientRect();
	const Rect& client = getClientRect();
	const int32 dx = r.getWidth() - client.getWidth();
	const int32 dy = r.getHeight() - client.getHeight();
	if(dx == 0 && dy == 0)
		return;
	const Rect& frame = getFrameRect();
	setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.right) + dx), saturateInt32(int64(frame.bottom) + dy)),
	        invalidate);
}

int32 UFrame::notify(FMessage* message)
{
	if(frameKind == kTakesWheel && message && message->nameEquals("Wheel"))
		return 1;
	return UView::notify(message);
}

bool UFrame::onMouseDown(const Point& where)
{
	if(frameKind == kTakesClicks)
		return true;
	return UView::onMouseDown(where);
}

GTK::Color UFrame::getBackgroundColor() const
{
	// Kinds from 0 up report the parent's colour; negative kinds, and views without a parent,
	// report the frame's own.
	if(frameKind >= 0)
		if(UView* parent = getParent())
			return parent->getBackgroundColor();
	return frameBrush.getColor();
}

void UFrame::drawBackground(const Rect& updateRect)
{
	if(frameKind == kInvisible)
		return;
	UScheme* scheme = getScheme();
	if(!scheme)
		scheme = UScheme::getDefault();
	const Rect& frame = getFrameRect();
	// The frame's own rectangle: the outline encloses the title and the client area.
	Rect r(0, 0, frame.getWidth(), frame.getHeight());
	GTK::PortDevice port(this);
	port.prepareFrame();
	port.setBrush(frameBrush);
	const int32 width = getLineWidth();
	switch(frameKind)
	{
	case kFrameOval:
	case kFrameRoundRect:
	case kFrameRect:
	{
		port.setPen(GTK::Pen(frameBrush.getColor(), width, false));
		if(width >= 2)
		{
			// The outline stays inside the frame.
			const int32 inset = saturateInt32(int64(width % 2) + width / 2);
			r.inset(inset);
		}
		break;
	}
	case kFrameDottedRect:
	{
		GTK::Pen pen(frameBrush.getColor(), width, false);
		pen.setLineStyle(GTK::LineStyle(GTK::LineStyle::kDotted));
		port.setPen(pen);
		break;
	}
	// These two kinds keep a pen of width 1, whatever line width is set.
	case 17:
	case 18: port.setPen(GTK::Pen(frameBrush.getColor(), 1, false)); break;
	default: break;
	}
	const char16* title = getName().text16();
	// The radius has to stay pushed until drawPart returns.
	FrameDetail::FrameRadiusScope radius(cornerRadius);
	// An empty title is passed as null, so the scheme sees one form of no title.
	scheme->drawPart(port, r, frameKind, title && *title ? title : nullptr);
}

} // namespace Quillmark
