/*
 * Places the plain controls: a lone title, value, symbol or gadget, and a few fixed pairs of them.
 * Each method measures the product anew and derives its rectangles from that alone, so nothing is
 * remembered between passes. The wishes answer only under the matching auto-size state bit; those
 * for a height also move the part while they measure.
 */
#include "gui/appui/layouts/TextLayouts.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Layouts {

using namespace Renderers;

void Title::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kTitlePart, Rect(m.leftInset, 0, m.width - m.leftInset, m.height - 1));
}

bool Title::getWishSize(Point& size)
{
	if(!productHas(kStateAutoHeight))
		return false;
	LayoutMetrics m;
	m.measure(product);
	const int32 available = m.width - m.leftInset;
	setPartRect(kTitlePart, Rect(m.leftInset, 0, available, m.height - 1));
	// The text is fitted into W - L, exactly the width of the rectangle set next: W = 200 and L =
	// 5 give 195 pixels, from 5 to 200. That rectangle stays until the next `layout` restores the
	// inset at the right.
	const int32 height = m.getTitleHeight(available);
	setPartRect(kTitlePart, Rect(m.leftInset, 0, m.width, height));
	size = Point(m.width, height);
	return true;
}

void Value::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kValuePart, Rect(m.leftInset, 0, m.width - m.leftInset, m.height - 1));
}

bool Value::getWishSize(Point& size)
{
	if(!productHas(kStateAutoHeight))
		return false;
	LayoutMetrics m;
	m.measure(product);
	const int32 available = m.width - m.leftInset;
	setPartRect(kValuePart, Rect(m.leftInset, 0, available, m.height - 1));
	const int32 height = m.getValueHeight(available);
	setPartRect(kValuePart, Rect(m.leftInset, 0, m.width, height));
	// Only the height follows the text; the width wished is the current one. Without a value the
	// height is 0.
	size = Point(m.width, height);
	return true;
}

void Info::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kValuePart, Rect(m.leftInset, 0, m.width - m.leftInset, m.height - 1));
}

void TitleDivider::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	// The title starts at 0, not at L, yet its text is fitted as if it did.
	setPartRect(kTitlePart, Rect(0, 0, W - L, H - 1));
	const int32 shown = m.fitTitle(W - L);
	// A line one pixel high, starting one inset after the text: H = 20, L = 5 and a title of 60
	// put it at 65, in row 11. A hidden title lets it start at L.
	setPartRect(kGadgetPart, Rect(shown + L, H / 2 + 1, W, H / 2 + 2));
}

void ValueBlock::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
	setPartRect(kValuePart, Rect(6, 3, m.width - 6, m.height - 1));
}

void Symbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kSymbolPart, Rect(0, 0, m.width, m.height));
}

void SymbolTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kSymbolPart, Rect(0, 0, H, H));
	// The title ends at W - R: W = 100, H = 20 and insets of 5 leave 70 pixels, from 25 to 95.
	const int32 available = within(W - (m.insets + H), 0, W);
	m.fitTitle(available);
	setPartRect(kTitlePart, Rect(L + H, 0, L + H + available, H));
	// A state symbol over a text value shows the value's text where the title would be.
	setPartRect(kValuePart, Rect(L + H, 0, L + H + available, H));
}

bool SymbolTitle::getWishSize(Point& size)
{
	if(!productHas(kStateAutoWidth))
		return false;
	LayoutMetrics m;
	m.measure(product);
	// The reverse of the sum in `layout`: a title of 70 wishes 100 and is then given exactly 70.
	size = Point(m.getTitleWidth() + m.insets + m.height, m.height);
	return true;
}

void Gadget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
}

void GadgetMeter::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
}

void GadgetSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const Rect whole(0, 0, m.width, m.height);
	setPartRect(kGadgetPart, whole);
	setPartRect(kSymbolPart, whole);
}

void GadgetSquare::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 H = m.height, x = (m.width - H) / 2;
	setPartRect(kGadgetPart, Rect(x, 0, x + H, H));
	setPartRect(kSymbolPart, Rect(x, 0, x + H, H));
}

void TitleGadgetSquare::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(W - H, 0, W, H));
	setPartRect(kSymbolPart, Rect(W - H, 0, W, H));
	// One inset stays free on either side of the title, the second one before the square.
	const int32 available = within(W - H - 2 * L, 0, W);
	m.fitTitle(available);
	// Centres the title's 24 pixels in the height: H = 45 gives 10 to 34.
	const int32 y = (H - 25) / 2;
	setPartRect(kTitlePart, Rect(L, y, L + available, y + 24));
}

void GadgetSquareOverTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	// The title needs 25 pixels below the square. W = 100, H = 80 gives a side of 55 and the title
	// at 55 to 79; at W = 40 the side is 40 and the title moves up with it.
	const int32 side = W >= H - 25 ? H - 25 : W;
	const int32 x = (W - side) / 2;
	setPartRect(kGadgetPart, Rect(x, 0, x + side, side));
	setPartRect(kSymbolPart, Rect(x, 0, x + side, side));
	m.fitTitle(W - 2 * L);
	setPartRect(kTitlePart, Rect(L, side, W - L, side + 24));
}

} // namespace Quillmark::AppUI::Layouts
