#include "gui/appui/layouts/WidgetTitleLayouts.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Layouts {

using namespace Renderers;

void WidgetTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset, WW = m.widgetWidth;
	const int32 y = (H - m.widgetHeight) / 2;
	setPartRect(kWidgetPart, Rect(0, y, WW, y + m.widgetHeight));
	setPartRect(kTitlePart, Rect(L + WW, 0, W - L, H - 1));
	const int32 shown = m.fitTitle(W - (m.insets + WW));
	// Only as far as the text reaches, so that a short title does not light up the empty row.
	setPartRect(kHilitePart, Rect(0, 0, shown + m.insets + WW, H));
}

bool WidgetTitle::getWishSize(Point& size)
{
	if(productHas(kStateAutoWidth))
	{
		LayoutMetrics m;
		m.measure(product);
		size = Point(m.getTitleWidth() + m.widgetWidth + m.insets, m.height);
		return true;
	}
	if(!productHas(kStateAutoHeight))
		return false;
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, L = m.leftInset, WW = m.widgetWidth;
	setPartRect(kTitlePart, Rect(L + WW, 0, W - L, m.height - 1));
	const int32 height = m.getTitleHeight(W - (WW + 2 * L)) + 1;
	setPartRect(kTitlePart, Rect(L + WW, 0, W - L, height));
	size = Point(W, height);
	return true;
}

void TitleWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset, WW = m.widgetWidth;
	m.fitTitle(W - (m.insets + WW));
	setPartRect(kTitlePart, Rect(L, 0, W - L - WW, H - 1));
	setPartRect(kWidgetPart, Rect(W - WW, 0, W, H));
	setPartRect(kHilitePart, Rect(0, 0, W, H));
}

void WidgetTitleGadget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	// Its own widget width, not the widget's answer.
	const int32 side = int32(H * 0.7);
	setPartRect(kWidgetPart, Rect(0, 0, side, H));
	const int32 available = within(W - (L + side), 0, W);
	const int32 shown = m.fitTitle(available);
	setPartRect(kGadgetPart, Rect(shown + m.insets + side, H / 2 + 1, W, H / 2 + 2));
	setPartRect(kTitlePart, Rect(L + side, 0, available + side, H - 1));
	setPartRect(kHilitePart, Rect(0, 0, shown + m.insets + side, H));
}

} // namespace Quillmark::AppUI::Layouts
