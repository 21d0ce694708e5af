#include "gui/appui/layouts/FullGadgetLayouts.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"

#include <algorithm>

namespace Quillmark::AppUI::Layouts {

using namespace Renderers;

void GadgetValueWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 w = isNarrow(m) && !productHas(kStateMouseInside) ? 0 : H;
	if(isCentred(m.getValueJust()) && w > 0)
	{
		// The part of the widget square that a centred text would reach into.
		const int32 c = within(w - (W - w) + m.getValueWidth(), 0, w);
		m.fitValue(W - c - L);
		setPartRect(kGadgetPart, Rect(0, 0, W, H));
		setPartRect(kValuePart, Rect(0, 0, W - c, H - 1));
	}
	else
	{
		const int32 e = w > 0 ? w : L;
		m.fitValue(W - e - L);
		setPartRect(kGadgetPart, Rect(0, 0, W, H));
		setPartRect(kValuePart, Rect(L, 0, W - e, H - 1));
	}
	setPartRect(kWidgetPart, Rect(W - w, 0, W, H));
}

void GadgetValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
	m.fitValue(m.width - m.insets);
	setPartRect(kValuePart, Rect(m.leftInset, 0, m.width - m.leftInset, m.height - 1));
}

void GadgetTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
	m.fitTitle(m.width - m.insets);
	setPartRect(kTitlePart, Rect(m.leftInset, 0, m.width - m.leftInset, m.height - 1));
}

bool GadgetTitle::getWishSize(Point& size)
{
	LayoutMetrics m;
	m.measure(product);
	size = Point(m.getTitleWidth() + m.insets, m.height);
	return true;
}

void GadgetTitleWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	m.fitTitle(W - m.insets);
	setPartRect(kTitlePart, Rect(m.leftInset, 0, W - H - m.leftInset, H - 1));
	setPartRect(kWidgetPart, Rect(W - H, 0, W, H));
}

void GadgetWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
	setPartRect(kWidgetPart, Rect(0, 0, m.width, m.height));
}

void GadgetSpaceWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	setPartRect(kGadgetPart, Rect(0, 0, m.width, m.height));
	setPartRect(kWidgetPart, Rect(m.width - m.height, 0, m.width, m.height));
}

void GadgetSymbolWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kWidgetPart, Rect(W - H, 0, W, H));
	setPartRect(kSymbolPart, Rect(0, 0, H, H));
}

void GadgetWidgetSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(W - H, 0, W, H));
	setPartRect(kWidgetPart, Rect(0, 0, H, H));
}

void GadgetWidgetTitleSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kWidgetPart, Rect(0, 0, H, H));
	const int32 available = within(W - 2 * H, 0, W);
	m.fitTitle(available);
	setPartRect(kTitlePart, Rect(H, 0, H + available, H - 1));
	setPartRect(kSymbolPart, Rect(W - H, 0, W, H));
}

void GadgetTitleAndSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(W - H, 0, W, H));
	const int32 e = m.getTitleWidth() < W - 2 * H ? m.insets : L + H;
	m.fitTitle(W - e);
	setPartRect(kTitlePart, Rect(L, 0, W - e + L, H - 1));
}

void GadgetSymbolAndTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(0, 0, H, H));
	int32 available = W - H - L;
	if(m.getTitleWidth() < W - 2 * H - L)
		available -= H - L;
	m.fitTitle(available);
	setPartRect(kTitlePart, Rect(H, 0, available + H, H - 1));
}

void GadgetSymbolTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, H, H));
	m.fitTitle(W - (m.leftInset + H));
	setPartRect(kTitlePart, Rect(m.leftInset + H, 0, W, H));
	setPartRect(kSymbolPart, getPartRect(kGadgetPart));
}

void GadgetOptSymbolValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	if(m.hasSymbol)
	{
		m.fitValue(W - H - L);
		setPartRect(kValuePart, Rect(H, 0, W - L, H - 1));
		setPartRect(kSymbolPart, Rect(0, 0, H, H));
	}
	else
	{
		m.fitValue(W - L);
		setPartRect(kValuePart, Rect(L, 0, W - L, H - 1));
		setPartRect(kSymbolPart, Rect(0, 0, 0, 0));
	}
}

void GadgetSymbolTitleWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	const int32 half = (m.getSymbolWidth() + m.widgetWidth) / 2;
	if(isCentred(m.getTitleJust()) && half != 0)
	{
		m.fitTitle(W - 2 * half);
		setPartRect(kTitlePart, Rect(half, 0, W - half, H));
		setPartRect(kSymbolPart, Rect(0, 0, half, H));
		setPartRect(kWidgetPart, Rect(W - half - m.widgetWidth, 0, W - half, H));
	}
	else
	{
		m.fitTitle(W - m.insets);
		setPartRect(kTitlePart, Rect(m.leftInset, 0, W - m.rightInset, H));
		setPartRect(kSymbolPart, Rect(0, 0, 0, 0));
		setPartRect(kWidgetPart, Rect(0, 0, 0, 0));
	}
}

bool GadgetSymbolTitleWidget::getWishSize(Point& size)
{
	if(!productHas(kStateAutoWidth))
		return false;
	LayoutMetrics m;
	m.measure(product);
	size = Point(clampToRange(m.getTitleWidth() + 2 * m.height + m.insets), m.height);
	return true;
}

void GadgetValueOverWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	// The width of the value's rectangle of the previous pass (none on the first).
	const Rect previous = getPartRect(kValuePart);
	m.fitValue(int32(std::clamp<int64>(int64(previous.right) - previous.left, 0, LayoutMetrics::kMaxSize)));
	setPartRect(kValuePart, Rect(L, 1, W - m.rightInset, H - L - 1));
	setPartRect(kWidgetPart, Rect(0, H - 2 * (H / 5), W, H));
}

void GadgetTitleValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, h = H / 2;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	const int32 x = W - m.fitValue(W - 4 * h);
	const int32 available = within(x - 4 * h, 0, W);
	m.fitTitle(available);
	setPartRect(kTitlePart, Rect(h, 0, available + h, H - 1));
	setPartRect(kValuePart, Rect(x - h, 0, W - h, H - 1));
}

bool GadgetTitleValue::getWishSize(Point& size)
{
	if(!productHas(kStateAutoWidth))
		return false;
	LayoutMetrics m;
	m.measure(product);
	size = Point(clampToRange(m.getValueWidth() + m.getTitleWidth() + 4 * (m.height / 2)), m.height);
	return true;
}

void GadgetSymbolTitleValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, h = H / 2, e = H / 8;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(h, 0, h + H, H));
	const int32 x = W - m.fitValue(W - (2 * h + e + H));
	const int32 available = within(x - (h + 2 * h + e + H), 0, W);
	m.fitTitle(available);
	setPartRect(kTitlePart, Rect(e + h + H, 0, e + h + H + available, H - 1));
	setPartRect(kValuePart, Rect(x - h, 0, W - h, H - 1));
}

bool GadgetSymbolTitleValue::getWishSize(Point& size)
{
	if(!productHas(kStateAutoWidth))
		return false;
	LayoutMetrics m;
	m.measure(product);
	const int32 H = m.height;
	size = Point(clampToRange(m.getValueWidth() + m.getTitleWidth() + H + H / 2 + 2 * (H / 2)), H);
	return true;
}

} // namespace Quillmark::AppUI::Layouts
