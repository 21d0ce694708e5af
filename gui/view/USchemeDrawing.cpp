// The standard parts that the scheme draws for classic controls and frames.

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Rounding.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace Quillmark {

namespace USchemeDrawingDetail {

// Scheme colour indices by their skin names.
enum Colour : int32
{
	// Every value here is handed to getPen or getColor, and the base versions index their tables
	// without a check. A value must therefore stay between 0 and kColorCount - 1. One index names
	// both a pen for edges and a brush for fills.
	kButtonFace = 0,
	kButtonHilight = 1,
	kButtonTop = 2,
	kButtonBottom = 3,
	kButtonTop2 = 4,
	kButtonBottom2 = 5,
	kFrame = 6,
	kFrameTop = 7,
	kFrameBottom = 8,
	kDataFieldBack = 12,
	kDataFieldFore = 13,
	kDataFieldTop = 15,
	kDataFieldBottom = 16,
	// Has to stay equal to UScheme::kWindowBack. Inside the member functions the class's own
	// enumerator is found before this one, even with the using-directive, while qualified uses
	// take this one.
	kWindowBack = 17,
	kDialogBack = 18,
	// The last valid index, as the tables hold 40 entries.
	kProgressBar = 39
};

// Indices for getMetric, which is virtual, so a derived scheme may compute the value instead of
// reading the table.
enum Metric : int32
{
	kMargin = 0,
	// Also the side of the square that drawWorkAreaFrame leaves out at the bottom right corner.
	kScrollBarWidth = 6
};

// Roles for getFont: button texts use the message font, frame titles the label font and progress
// bars the data font.
enum Font : int32
{
	kMessageFont = 0,
	kLabelFont = 1,
	kDataFont = 5
};

// One stack serves all schemes, since the radius methods are static. It is built on first use, and
// pushes and pops take no lock, so they belong on a single thread.
std::vector<int32>& frameRadii()
{
	static std::vector<int32> radii;
	return radii;
}

// A polyline with the scheme pen of the colour.
void lines(GTK::IDevice& device, const UScheme& scheme, int32 colour, std::initializer_list<Point> points)
{
	// The pen stays set on the device afterwards. Later calls overpaint earlier ones where paths
	// share a corner, so the order of calls in the methods below decides the corner's colour.
	device.setPen(scheme.getPen(colour));
	bool first = true;
	for(const Point& p : points)
	{
		// The first point only places the pen, and each further point draws a segment. A list of
		// one point draws nothing.
		if(first)
			device.moveTo(p);
		else
			device.lineTo(p);
		first = false;
	}
}

void fill(GTK::IDevice& device, const UScheme& scheme, int32 colour, const Rect& rect)
{
	// Uses the virtual getColor, so a derived scheme that answers differently there changes the
	// fills without touching the drawing code. The brush stays set.
	device.setBrush(scheme.getColor(colour));
	device.fillRect(rect);
}

} // namespace USchemeDrawingDetail

UScheme::FrameTitle UScheme::layoutFrameTitle(GTK::IDevice& device, const Rect& rect, const char16* title, bool dialog) const
{
	// Only null counts as no title. An empty string is still measured and gets a box.
	if(!title)
		return {Rect(), rect.top};
	// The font must be on the device before the text is measured. It also stays there, and the
	// frame methods rely on that when they draw the title without setting a font again.
	device.setFont(GTK::Font(getFont(USchemeDrawingDetail::kLabelFont)));
	Geometry::IntSize size = device.getFont().getStringSize(title);
	int32 margin = getMetric(USchemeDrawingDetail::kMargin);
	// With a margin of 8 and a text 40 wide, the box runs from left + 8 to left + 56: the text
	// plus one margin.
	Rect box(rect.left + margin, 0, rect.left + 2 * margin + size.width, size.height + (dialog ? 4 : 0));
	// The frame's top edge moves down to the middle of the title's height. A text 12 high lowers
	// it by 6 in a group frame, and by (12 + 4) / 2 = 8 in a dialog frame.
	return {box, rect.top + (dialog ? box.bottom : size.height) / 2};
}

GTK::Color UScheme::getClientBackground(GTK::IDevice& device) const
{
	// The cast also gives null when the client is something other than a UView, and then the
	// scheme's window back is used.
	if(auto* view = dynamic_cast<UView*>(device.getClient()))
		return view->getBackgroundColor();
	return getColor(USchemeDrawingDetail::kWindowBack).getColor();
}

// Each push needs its own pop after the drawing, or the radius stays in force for whatever is
// drawn next. After pushing 4 and then 8 the radius is 8; one pop brings back 4, a second one 0.
void UScheme::pushFrameRadius(int32 radius)
{
	USchemeDrawingDetail::frameRadii().push_back(radius);
}

void UScheme::popFrameRadius()
{
	// A pop without a push is ignored, because pop_back on an empty vector is undefined behaviour.
	if(!USchemeDrawingDetail::frameRadii().empty())
		USchemeDrawingDetail::frameRadii().pop_back();
}

int32 UScheme::getFrameRadius()
{
	return USchemeDrawingDetail::frameRadii().empty() ? 0 : USchemeDrawingDetail::frameRadii().back();
}

// Negative codes draw plain shapes with the pen and brush the caller has already set on the
// device. Codes from 0 go to the virtual part methods, which mostly set their own, so a derived
// scheme can replace each part singly. The text matters only for codes 2 to 6.
bool UScheme::drawPart(GTK::IDevice& device, const Rect& rect, int32 code, const char16* text)
{
	// The arc calls take their angles in radians, so 2 pi covers the whole ellipse.
	constexpr float fullTurn = float(2 * std::numbers::pi);
	switch(code)
	{
	case -7: device.frameArc(rect, 0, fullTurn); break;
	// Takes the innermost pushed radius, so the caller must push before it asks for this part.
	case -6: device.frameRoundRect(rect, getFrameRadius()); break;
	case -5:
	case -4: device.frameRect(rect); break;
	case -3: device.fillArc(rect, 0, fullTurn, false); break;
	case -2: device.fillRoundRect(rect, getFrameRadius()); break;
	case -1: device.fillRect(rect); break;
	case 0: drawWorkAreaFrame(device, rect, false); break;
	case 1: drawWorkAreaFrame(device, rect, true); break;
	case 2: drawDialogFrame(device, rect, text); break;
	case 3: drawGroupFrame(device, rect, text); break;
	case 4: drawButton(device, rect, text); break;
	case 5: drawPushedButton(device, rect, text, USchemeDrawingDetail::kButtonFace); break;
	case 6: drawPushedButton(device, rect, text, USchemeDrawingDetail::kButtonHilight); break;
	case 7: drawDataFieldFrame(device, rect); break;
	case 8: drawDialogAreaFrame(device, rect); break;
	case 9: drawRaisedPanel(device, rect); break;
	case 10: drawFramedFace(device, rect); break;
	case 11:
	case 12: drawBox(device, rect, code == 11); break;
	case 13:
	case 14: drawTopTab(device, rect, code == 13); break;
	case 15:
	case 16: drawBottomTab(device, rect, code == 15); break;
	case 17: drawSeparator(device, rect); break;
	// The arrow takes its colour from the pen on the device, unlike the other parts with codes
	// from 0.
	case 18: drawArrow(device, rect, 3); break;
	// An unknown code draws nothing, yet the result is still true, so callers cannot use it to
	// detect support.
	default: break;
	}
	return true;
}

void UScheme::drawWorkAreaFrame(GTK::IDevice& device, const Rect& rect, bool notch)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	const int32 l = L + 1, t = T + 1, r = rect.right - 2, b = rect.bottom - 2;
	// Dark and light sides are opposite to those of a raised drawEdge: the bottom colour lies on
	// the top and left, so the area looks sunken.
	lines(device, *this, kFrameBottom, {{L, rect.bottom - 2}, {L, T}, {R1, T}});
	lines(device, *this, kFrame, {{l, b - 1}, {l, t}, {r, t}});
	if(!notch)
	{
		lines(device, *this, kFrameTop, {{L, B1}, {R1, B1}, {R1, T}});
		lines(device, *this, kFrameBottom, {{l, b}, {r, b}, {r, t}});
		return;
	}
	// The outline steps around a square of side s at the bottom right corner. For a rect of 0, 0,
	// 100, 80 and s = 16 the outer path is (0, 79), (83, 79), (83, 63), (99, 63), (99, 0). The
	// inner path makes the same step 1 further in.
	int32 s = getMetric(kScrollBarWidth);
	lines(device, *this, kFrameTop, {{L, B1}, {R1 - s, B1}, {R1 - s, B1 - s}, {R1, B1 - s}, {R1, T}});
	lines(device, *this, kFrameBottom, {{l, b}, {r - s, b}, {r - s, b - s}, {r, b - s}, {r, t}});
}

void UScheme::drawDialogFrame(GTK::IDevice& device, const Rect& rect, const char16* title)
{
	using namespace USchemeDrawingDetail;
	// Comes first because the edges need the lowered top it returns, and because it sets the
	// title's font.
	FrameTitle heading = layoutFrameTitle(device, rect, title, true);
	const int32 L = rect.left, T = heading.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	lines(device, *this, kFrameTop, {{L, B1}, {L, T}, {rect.right - 2, T}});
	lines(device, *this, kFrameBottom, {{L + 1, B1}, {R1, B1}, {R1, T + 1}});
	if(!title)
		return;
	GTK::Color back = getClientBackground(device);
	back.scaleLightness(1.5f);
	back.alpha = 0xE665;
	device.setBrush(GTK::Brush(back));
	device.fillRect(heading.box);
	fill(device, *this, kDialogBack, heading.box);
	// The text has to follow the fills, which would otherwise cover it.
	device.drawStringInRect(title, heading.box, 0, getMetric(kMargin) / 2);
}

void UScheme::drawGroupFrame(GTK::IDevice& device, const Rect& rect, const char16* title)
{
	using namespace USchemeDrawingDetail;
	FrameTitle heading = layoutFrameTitle(device, rect, title, false);
	device.setPen(getPen(kFrameTop));
	// Two rectangles shifted by 1 against each other make an etched line. Both fit in the rect, as
	// this one starts 1 later and the next ends 1 earlier.
	device.frameRect(Rect(rect.left + 1, heading.top + 1, rect.right, rect.bottom));
	device.setPen(getPen(kFrameBottom));
	// Drawn second, so its colour wins where the two rectangles cross.
	device.frameRect(Rect(rect.left, heading.top, rect.right - 1, rect.bottom - 1));
	if(!title)
		return;
	device.setBrush(GTK::Brush(getClientBackground(device)));
	device.fillRect(heading.box);
	device.drawStringInRect(title, heading.box, 0, getMetric(kMargin) / 2);
}

namespace USchemeDrawingDetail {

// The face and the two-line edges of a button; `pushed` exchanges the edge colours.
void button(UScheme& scheme, GTK::IDevice& device, const Rect& rect, const char16* text, int32 face, bool pushed)
{
	fill(device, scheme, face, rect);
	// Without a text the device keeps the font it had.
	if(text)
	{
		device.setFont(scheme.getFont(kMessageFont));
		device.drawStringInRect(text, rect, 0, 0);
	}
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	const int32 l = L + 1, t = T + 1, r = rect.right - 2, b = rect.bottom - 2;
	// Pushing is not a plain mirror of the four colours. The outer top and left go from
	// kButtonTop2 to kButtonBottom, the outer bottom and right from kButtonBottom2 to kButtonTop2,
	// the inner top and left from kButtonTop to kButtonBottom2, and the inner bottom and right
	// from kButtonBottom to kButtonTop.
	lines(device, scheme, pushed ? kButtonBottom : kButtonTop2, {{L, rect.bottom - 2}, {L, T}, {pushed ? R1 : rect.right - 2, T}});
	lines(device, scheme, pushed ? kButtonTop2 : kButtonBottom2, {{L, B1}, {R1, B1}, {R1, T}});
	lines(device, scheme, pushed ? kButtonBottom2 : kButtonTop, {{l, b - 1}, {l, t}, {r, t}});
	lines(device, scheme, pushed ? kButtonTop : kButtonBottom, {{l, b}, {r, b}, {r, t}});
}

} // namespace USchemeDrawingDetail

void UScheme::drawButton(GTK::IDevice& device, const Rect& rect, const char16* text)
{
	USchemeDrawingDetail::button(*this, device, rect, text, USchemeDrawingDetail::kButtonFace, false);
}

// faceColor is a scheme colour index, not a colour value, and must lie within the table. drawPart
// passes the normal face or the highlighted one.
void UScheme::drawPushedButton(GTK::IDevice& device, const Rect& rect, const char16* text, int32 faceColor)
{
	USchemeDrawingDetail::button(*this, device, rect, text, faceColor, true);
}

void UScheme::drawBevel(GTK::IDevice& device, const Rect& rect, bool pressed)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
	// Only one line per side and no fill, so the content beneath stays. For a rect ending at 80
	// the right line lies at 80, where drawButton would put it at 79.
	lines(device, *this, pressed ? kButtonBottom : kButtonTop2, {{L, B - 1}, {L, T}, {pressed ? R : R - 1, T}});
	lines(device, *this, pressed ? kButtonTop2 : kButtonBottom, {{L, B}, {R, B}, {R, T}});
}

void UScheme::drawDataFieldFrame(GTK::IDevice& device, const Rect& rect)
{
	// The fill covers the whole rect including its border, so the frame has to come after it.
	USchemeDrawingDetail::fill(device, *this, USchemeDrawingDetail::kDataFieldBack, rect);
	drawWorkAreaFrame(device, rect, false);
}

void UScheme::drawDialogAreaFrame(GTK::IDevice& device, const Rect& rect)
{
	USchemeDrawingDetail::fill(device, *this, USchemeDrawingDetail::kDialogBack, rect);
	drawWorkAreaFrame(device, rect, false);
}

void UScheme::drawRaisedPanel(GTK::IDevice& device, const Rect& rect)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	// Leaves out the last column and row, which the kButtonBottom2 line below paints. For a rect
	// of 0, 0, 50, 30 the face ends before 49 and 29, the outer lines lie on 49 and 29 and the
	// inner ones on 48 and 28.
	fill(device, *this, kButtonFace, Rect(L, T, R1, B1));
	lines(device, *this, kButtonTop, {{L, B1 - 1}, {L, T}, {R1, T}});
	lines(device, *this, kButtonBottom2, {{L, B1}, {R1, B1}, {R1, T - 1}});
	lines(device, *this, kButtonTop2, {{L + 1, B1 - 2}, {L + 1, T + 1}, {R1 - 1, T + 1}});
	lines(device, *this, kButtonBottom, {{L + 1, B1 - 1}, {R1 - 1, B1 - 1}, {R1 - 1, T}});
}

void UScheme::drawFramedFace(GTK::IDevice& device, const Rect& rect)
{
	USchemeDrawingDetail::fill(device, *this, USchemeDrawingDetail::kButtonFace, rect);
	device.setPen(getPen(USchemeDrawingDetail::kButtonBottom2));
	device.frameRect(rect);
}

// The base ignores the flag, so codes 11 and 12 of drawPart look alike unless a derived scheme
// tells them apart. The null title keeps the frame's top at the rect's top and leaves the device's
// font alone.
void UScheme::drawBox(GTK::IDevice& device, const Rect& rect, bool)
{
	drawDialogFrame(device, rect, nullptr);
}

void UScheme::drawTopTab(GTK::IDevice& device, const Rect& rect, bool active)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	fill(device, *this, kWindowBack, rect);
	// The slanted step from T + 2 to L + 2 cuts the upper left corner; the next path does the same
	// on the right.
	lines(device, *this, kButtonTop2, {{L, B1 - 1}, {L, T + 2}, {L + 2, T}, {R1 - 2, T}});
	lines(device, *this, kButtonBottom, {{R1 - 2, T + 1}, {R1 - 1, T + 2}, {R1 - 1, B1 - 1}});
	lines(device, *this, kButtonBottom2, {{R1, T + 3}, {R1, B1 - 1}});
	// An inactive tab is closed by a line along its bottom, while the active one stays open there.
	if(!active)
		lines(device, *this, kButtonTop2, {{L, B1 - 1}, {rect.right, B1 - 1}});
}

void UScheme::drawBottomTab(GTK::IDevice& device, const Rect& rect, bool active)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	fill(device, *this, kWindowBack, rect);
	lines(device, *this, kButtonTop2, {{L, B1 - 2}, {L, T + 1}});
	lines(device, *this, kButtonBottom2, {{L + 2, B1}, {R1 - 2, B1}, {R1, B1 - 2}, {R1, T}});
	lines(device, *this, kButtonBottom, {{L + 1, B1 - 2}, {L + 1, B1 - 1}, {R1 - 2, B1 - 1}, {R1 - 1, B1 - 2}});
	lines(device, *this, kButtonBottom, {{R1 - 2, B1 - 2}, {R1 - 1, B1 - 2}, {R1 - 1, T + 1}});
	if(active)
		return;
	// An inactive tab is closed at the top by two lines. The first starts 1 left of the rect, so
	// it paints outside the tab's own area.
	lines(device, *this, kButtonBottom, {{L - 1, T}, {rect.right, T}});
	lines(device, *this, kButtonBottom2, {{L, T + 1}, {R1, T + 1}});
}

void UScheme::drawSeparator(GTK::IDevice& device, const Rect& rect)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
	// The shape decides the direction: 2 by 40 gives vertical lines, 40 by 2 horizontal ones, and
	// a square counts as horizontal. The two lines take the first two columns or rows, and the
	// rest of the rect stays untouched.
	if(R - L < B - T)
	{
		lines(device, *this, kFrameTop, {{L, T}, {L, B}});
		lines(device, *this, kFrameBottom, {{L + 1, T}, {L + 1, B}});
	}
	else
	{
		lines(device, *this, kFrameTop, {{L, T}, {R, T}});
		lines(device, *this, kFrameBottom, {{L, T + 1}, {R, T + 1}});
	}
}

void UScheme::drawFieldEdges(GTK::IDevice& device, const Rect& rect, bool sidesOnly)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	fill(device, *this, kWindowBack, rect);
	// With sidesOnly the top and bottom get the background but no edge.
	if(sidesOnly)
	{
		lines(device, *this, kDataFieldBottom, {{L, T}, {L, B1}});
		lines(device, *this, kDataFieldTop, {{R1, rect.bottom - 2}, {R1, T + 1}});
		return;
	}
	lines(device, *this, kDataFieldBottom, {{L, rect.bottom - 2}, {L, T}, {rect.right, T}});
	lines(device, *this, kDataFieldTop, {{L, B1}, {R1, B1}, {R1, T + 1}});
}

void UScheme::drawMarkRect(GTK::IDevice& device, const Rect& rect, bool flag)
{
	// These are fixed standard colours, so no skin or setColor changes them.
	device.setBrush(GTK::Brush(GTK::Color(flag ? GTK::kBlueColor : GTK::kRedColor)));
	device.fillRect(rect);
}

void UScheme::drawExpansionBox(GTK::IDevice& device, const Rect& rect, bool expanded, const GTK::Color& pen,
                               const GTK::Color& back, bool opaque)
{
	if(opaque)
	{
		device.setBrush(GTK::Brush(back));
		device.fillRect(rect);
	}
	device.setPen(GTK::Pen(pen, 1, false));
	device.frameRect(rect);
	const int32 centerX = rect.left + rect.getWidth() / 2;
	const int32 centerY = rect.top + rect.getHeight() / 2;
	// Each arm is a fifth of the box, rounded down. A box 11 wide has its centre at 5 and arms of
	// 2, so the minus runs from 3 to 8, the end carrying the extra 1. Below 5 the arm is 0 and
	// only that extra 1 remains.
	const int32 armX = rect.getWidth() / 5;
	const int32 armY = rect.getHeight() / 5;
	device.moveTo(Point(centerX - armX, centerY));
	device.lineTo(Point(centerX + armX + 1, centerY));
	if(!expanded)
	{
		device.moveTo(Point(centerX, centerY - armY));
		device.lineTo(Point(centerX, centerY + armY + 1));
	}
}

void UScheme::drawProgressBar(GTK::IDevice& device, const Rect& rect, bool indeterminate, const char16* text, float fraction)
{
	// Works on a copy, as the colour and flags changed below must not reach the scheme's own font.
	GTK::Font font(getFont(USchemeDrawingDetail::kDataFont));
	font.setColor(getColor(USchemeDrawingDetail::kDataFieldFore).getColor());
	font.setFlags(0);
	device.setFont(font);
	drawProgressBarWith(device, rect, indeterminate, text, getColor(USchemeDrawingDetail::kProgressBar), font, fraction);
}

void UScheme::drawProgressBarWith(GTK::IDevice& device, const Rect& rect, bool indeterminate, const char16* text,
                                  const GTK::Brush& brush, const GTK::Font& font, float fraction)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
	// A negative fraction means no progress to show: the area is cleared to the window back, and
	// neither bar nor text is drawn.
	if(fraction < 0)
	{
		fill(device, *this, kWindowBack, rect);
		return;
	}
	if(!indeterminate)
	{
		// From 10 to 210 a fraction of 0.25 gives x = 60: the bar takes 10 to 60 and the field
		// colour 60 to 210, with no overlap. The fraction is not clamped, so callers keep it at 1
		// or less.
		int32 x = GTK::saturatingInt32(float(L) + float(R - L) * fraction);
		fill(device, *this, kDataFieldBack, Rect(x, T, R, B));
		device.setBrush(brush);
		device.fillRect(Rect(L, T, x, B));
	}
	else
	{
		fill(device, *this, kDataFieldBack, rect);
		int32 quarter = (R - L) / 4;
		// A block a quarter as wide as the rect travels from just left of it at 0 to just right of
		// it at 1. From 0 to 200 the block is 50 wide, and a fraction of 0.5 gives 250 * 0.5 - 50
		// = 75, so it covers 75 to 125. No clip is set here, so near both ends the block reaches
		// past the rect.
		int32 x = GTK::saturatingInt32(float(R - L + quarter) * fraction + float(L - quarter));
		device.setBrush(brush);
		device.fillRect(Rect(x, T, x + quarter, B));
	}
	if(text)
	{
		device.setFont(font);
		device.drawStringInRect(text, rect, 0, 0);
	}
}

void UScheme::drawColumnHeader(GTK::IDevice& device, const Rect& rect, bool, bool)
{
	drawEdge(device, rect, true);
}

void UScheme::drawColumnTitle(GTK::IDevice& device, const Rect& rect, const char16* text)
{
	// Sets no font or pen: the title is drawn in whatever font the caller left on the device, and
	// the last argument follows that font, 6 for a size of 12.
	device.drawStringInRect(text, rect, 1, GTK::saturatingInt32(device.getFont().getSize() / 2));
}

void UScheme::drawSortMarker(GTK::IDevice& device, const Rect& rect, bool down)
{
	using namespace USchemeDrawingDetail;
	// The points are fixed offsets from the rect's top left corner, so the marker neither scales
	// with the rect nor centres in it.
	auto at = [&rect](int32 x, int32 y) { return Point(rect.left + x, rect.top + y); };
	if(down)
	{
		lines(device, *this, kFrameBottom, {at(5, 5), at(9, 12)});
		lines(device, *this, kFrameBottom, {at(5, 6), at(8, 11)});
		lines(device, *this, kFrameTop, {at(12, 5), at(9, 11)});
		lines(device, *this, kFrameTop, {at(13, 4), at(10, 10)});
		lines(device, *this, kFrameBottom, {at(5, 5), at(12, 5)});
	}
	else
	{
		// The same figure turned over, each y replaced by 16 - y: (9, 12) becomes (9, 4). Any
		// change to one branch needs its mirror in the other. Only the closing line also changes
		// colour, from kFrameBottom to kFrameTop.
		lines(device, *this, kFrameBottom, {at(5, 11), at(9, 4)});
		lines(device, *this, kFrameBottom, {at(5, 10), at(8, 5)});
		lines(device, *this, kFrameTop, {at(12, 11), at(9, 5)});
		lines(device, *this, kFrameTop, {at(13, 12), at(10, 6)});
		lines(device, *this, kFrameTop, {at(5, 11), at(12, 11)});
	}
}

void UScheme::drawEdge(GTK::IDevice& device, const Rect& rect, bool raised)
{
	using namespace USchemeDrawingDetail;
	const int32 L = rect.left, T = rect.top, R1 = rect.right - 1, B1 = rect.bottom - 1;
	// raised merely exchanges the two colours; the paths are the same.
	lines(device, *this, raised ? kFrameTop : kFrameBottom, {{L, B1}, {L, T}, {rect.right - 2, T}});
	lines(device, *this, raised ? kFrameBottom : kFrameTop, {{L + 1, B1}, {R1, B1}, {R1, T}});
}

void UScheme::drawEngravedFrame(GTK::IDevice& device, const Rect& rect)
{
	drawEdge(device, rect, false);
	drawEdge(device, Rect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1), true);
}

void UScheme::drawCrossMark(GTK::IDevice& device, const Rect& rect, const GTK::Color& color)
{
	Rect square = rect;
	int32 width = rect.getWidth(), height = rect.getHeight();
	// Shrinks the longer side to the shorter one and centres the result, so the strokes are true
	// diagonals. A rect 30 by 20 keeps its height and runs from left + 5 to left + 25.
	if(width > height)
	{
		square.left = rect.left + (width - height) / 2;
		square.right = square.left + height;
	}
	else if(height > width)
	{
		square.top = rect.top + (height - width) / 2;
		square.bottom = square.top + width;
	}
	// Clearing the lowest bit makes the side even, 21 becoming 20, so the diagonals meet at a
	// whole coordinate.
	square.right = square.left + (square.getWidth() & ~1);
	square.bottom = square.top + (square.getHeight() & ~1);
	device.setPen(GTK::Pen(color, 2, true));
	device.moveTo(Point(square.left, square.top));
	device.lineTo(Point(square.right, square.bottom));
	device.moveTo(Point(square.right, square.top));
	device.lineTo(Point(square.left, square.bottom));
}

void UScheme::drawCheckMark(GTK::IDevice& device, const Rect& rect, const GTK::Color& color)
{
	int32 s = std::min(rect.getWidth(), rect.getHeight());
	int32 left = rect.left + (rect.getWidth() - s) / 2;
	int32 top = rect.top + (rect.getHeight() - s) / 2;
	// The pen is a fifth of the square's side but between 2 and 6 wide, and the ends below are
	// drawn in by p - 1 to leave room for its thickness.
	int32 p = std::clamp(s / 5, 2, 6);
	device.setPen(GTK::Pen(color, p, true));
	int32 shift = 1 - p / 2;
	// For a side of 20, p is 4 and shift is -1, giving L = 3, T = 2, R = 17 and B = 16 from the
	// square's corner. The short stroke then goes from (3, 9) to (10, 16) and the long one from
	// (8, 16) to (17, 2).
	const int32 L = left + p - 1, T = top + p - 1 + shift, R = left + s - (p - 1), B = top + s - (p - 1) + shift;
	device.moveTo(Point(L, T + (B - T) / 2));
	device.lineTo(Point(L + (R - L) / 2, B));
	// Starts half a pen width left of the short stroke's end, so that the two strokes overlap at
	// the bottom.
	device.moveTo(Point(L + (R - L) / 2 - p / 2, B));
	device.lineTo(Point(R, T));
}

namespace USchemeDrawingDetail {

// The box of a check or cross box, filled and framed; null size boxes are empty.
Rect markBox(GTK::IDevice& device, const Rect& rect, const GTK::Color& frame, const GTK::Color& fill, int32 size)
{
	// Centres the box: a size of 13 in a rect 20 wide starts at left + 3. A size larger than the
	// rect makes the box stick out on both sides.
	int32 left = rect.left + (rect.getWidth() - size) / 2;
	int32 top = rect.top + (rect.getHeight() - size) / 2;
	Rect box(left, top, left + size, top + size);
	device.setPen(GTK::Pen(frame, 1, false));
	device.setBrush(GTK::Brush(fill));
	// The fill goes first, as the frame lies on the border of the same box.
	device.fillRect(box);
	device.frameRect(box);
	return box;
}

GTK::Color markColour(int32 state, GTK::Color mark)
{
	// Alpha has 16 bits. 0xFFFF >> 9 is 0x7F, and shifted back by 8 it gives 0x7F00, half the
	// value with an empty low byte. The colour was passed by value, so the caller's stays as it
	// is.
	if(state == 2)
		mark.alpha = uint16((mark.alpha >> 9) << 8);
	return mark;
}

} // namespace USchemeDrawingDetail

void UScheme::drawCheckBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame, const GTK::Color& fill,
                           const GTK::Color& mark, int32 boxSize)
{
	Rect box = USchemeDrawingDetail::markBox(device, rect, frame, fill, boxSize);
	// Any state other than 1 and 2 leaves the box empty. The inset keeps the mark off the frame.
	if(state == 1 || state == 2)
		drawCheckMark(device, box.inset(2), USchemeDrawingDetail::markColour(state, mark));
}

void UScheme::drawCrossBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame, const GTK::Color& fill,
                           const GTK::Color& mark, int32 boxSize)
{
	Rect box = USchemeDrawingDetail::markBox(device, rect, frame, fill, boxSize);
	if(state == 1 || state == 2)
		drawCrossMark(device, box.inset(3), USchemeDrawingDetail::markColour(state, mark));
}

void UScheme::drawExpandBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame, const GTK::Color& fill,
                            const GTK::Color& mark)
{
	device.setBrush(GTK::Brush(fill));
	device.setPen(GTK::Pen(frame, 1, false));
	device.fillRect(rect);
	device.frameRect(rect);
	// Set before the draw device is requested; the drawLine calls below pass no colour or width.
	device.setPen(GTK::Pen(mark, 1, false));
	Graphics::IDrawDevice* target = device.DEPRECATED_toDrawDevice(GTK::IDevice::PrepareMode(7));
	// Without a draw device the filled and framed box is still there, just without its sign.
	if(!target)
		return;
	target->setAntialias(true);
	// Floating point here, unlike drawExpansionBox, so the sign may lie between pixels: a width of
	// 9 puts the centre at 4.5 and the arms from 2.7 to 6.3. That is why antialiasing is turned
	// on.
	double w = rect.getWidth(), h = rect.getHeight();
	double cx = rect.left + w / 2, cy = rect.top + h / 2;
	target->drawLine({cx - w / 5, cy}, {cx + w / 5, cy});
	if(state == 0)
		target->drawLine({cx, cy - h / 5}, {cx, cy + h / 5});
}

void UScheme::drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction)
{
	// Colour and width come from the pen the caller has set. The copy with antialiasing goes back
	// on the device and stays there.
	GTK::Pen pen(device.getPen());
	pen.setAntialias(true);
	device.setPen(pen);
	// Halves in whole numbers before the conversion, so the centre is always a whole coordinate: a
	// 16 by 16 rect at 0, 0 gives cx = 7 and cy = 8.
	double cx = rect.left + rect.getWidth() / 2 - 1;
	double cy = rect.top + rect.getHeight() / 2;
	// For each direction, three parallel lines as x1, y1, x2, y2 from the centre, their lengths 5,
	// 3 and 1 forming a small triangle. Its size is fixed whatever the rect. Direction 3 around
	// (7, 8) draws (5, 7) to (10, 7), (6, 8) to (9, 8) and (7, 9) to (8, 9).
	static const int8 segments[4][3][4] = {
	    {{-1, 0, -1, -1}, {0, -2, 0, 1}, {1, -3, 1, 2}},
	    {{-1, -3, -1, 2}, {0, -2, 0, 1}, {1, -1, 1, 0}},
	    {{-3, 1, 2, 1}, {-2, 0, 1, 0}, {-1, -1, 0, -1}},
	    {{-2, -1, 3, -1}, {-1, 0, 2, 0}, {0, 1, 1, 1}},
	};
	// Must come before the table is indexed. The pen has already been changed by then, even if
	// nothing is drawn.
	if(direction < 0 || direction > 3)
		return;
	for(const auto& segment : segments[direction])
	{
		Geometry::Polygon polygon(2);
		polygon.addPoint({cx + segment[0], cy + segment[1]});
		polygon.addPoint({cx + segment[2], cy + segment[3]});
		device.framePolygon(polygon);
	}
}

} // namespace Quillmark
