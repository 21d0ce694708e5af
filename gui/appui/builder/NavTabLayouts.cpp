/*
 * Splits a navigation tab's rectangle into parts, from metrics measured anew on each layout call.
 * Both layouts fit the title to the width left for it before they place the title part, and they
 * share one wish size function.
 */
#include "gui/appui/builder/NavTabLayouts.h"

#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Controls {

using namespace Renderers;

namespace navtablayouts_detail {

bool wishTitleAndWidget(IProduct* product, Point& size)
{
	Layouts::LayoutMetrics m;
	m.measure(product);
	size = Point(m.getTitleWidth() + m.insets + m.widgetWidth, m.height);
	return true;
}

} // namespace navtablayouts_detail

void NavTabTopLayout::layout()
{
	Layouts::LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset, k = m.widgetHeight;
	// With H = 40 and k = 4 the band is 40 - 4 - 2 - 1 = 33 rows high and the widget strip starts
	// at row 36, which leaves a gap of 3 rows; with k = 0 the gap is one row.
	const int32 band = H - k - k / 2 - 1;
	setPartRect(kGadgetPart, Rect(0, 0, W, band));
	setPartRect(kWidgetPart, Rect(0, H - k, W, H));
	if(m.hasSymbol)
	{
		// The symbol is as wide as the band and the gap under it are high.
		m.fitTitle(W - m.insets - H);
		setPartRect(kSymbolPart, Rect(0, 0, H - k, band));
		setPartRect(kTitlePart, Rect(H - k + L / 2, 0, W - L, band));
	}
	else
	{
		m.fitTitle(W - m.insets);
		setPartRect(kTitlePart, Rect(L, 0, W - L, band));
	}
}

bool NavTabTopLayout::getWishSize(Point& size) { return navtablayouts_detail::wishTitleAndWidget(product, size); }

void NavTabSideLayout::layout()
{
	Layouts::LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	if(m.hasSymbol)
	{
		// The square symbol takes H of the width, so the title is fitted to what remains.
		m.fitTitle(W - m.insets - H);
		setPartRect(kSymbolPart, Rect(0, 0, H, H));
		setPartRect(kTitlePart, Rect(H + L / 2, 0, W - L, H - 1));
	}
	else
	{
		m.fitTitle(W - m.insets);
		setPartRect(kTitlePart, Rect(L, 0, W - L, H - 1));
	}
}

bool NavTabSideLayout::getWishSize(Point& size) { return navtablayouts_detail::wishTitleAndWidget(product, size); }

} // namespace Quillmark::AppUI::Controls
