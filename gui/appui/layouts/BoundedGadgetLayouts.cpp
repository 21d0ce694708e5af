#include "gui/appui/layouts/BoundedGadgetLayouts.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"

#include <algorithm>

namespace Quillmark::AppUI::Layouts {

using namespace Renderers;

GadgetFit BoundedGadgetLayout::fitGadget(const LayoutMetrics& m, int32 natural) const
{
	return fitGadget(m, natural, m.insets);
}

GadgetFit BoundedGadgetLayout::fitGadget(const LayoutMetrics& m, int32 natural, int32 titleMargins) const
{
	GadgetFit fit;
	const int32 W = m.width, H = m.height;
	fit.gadget = within(hasRange() ? clampToRange(natural) : natural, H, W);
	fit.titleWidth = within(W - titleMargins - fit.gadget, 0, W);
	fit.title = m.fitTitle(fit.titleWidth);
	fit.shown = fit.title == 0 ? W : fit.gadget;
	fit.left = W - fit.shown;
	return fit;
}

int32 BoundedGadgetLayout::widgetWidth(const LayoutMetrics& m, int32 gadgetWidth) const
{
	if(valueTextWidth >= 0 && gadgetWidth < valueTextWidth)
		return productHas(kStateMouseInside) ? m.height : 0;
	return m.height;
}

void TitleGadgetValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset, R = m.rightInset;
	const GadgetFit fit = fitGadget(m, m.getValueWidth() + m.insets);
	setPartRect(kTitlePart, Rect(L, 0, L + fit.titleWidth, H - 1));
	setPartRect(kGadgetPart, Rect(fit.left, 0, W, H));
	m.fitValue(fit.gadget - m.insets);
	setPartRect(kValuePart, Rect(fit.left + R, 0, W - R, H - 1));
}

void TitleEmptyGadget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const GadgetFit fit = fitGadget(m, 0);
	setPartRect(kTitlePart, Rect(m.leftInset, 0, m.leftInset + fit.titleWidth, m.height - 1));
	setPartRect(kGadgetPart, Rect(fit.left, 0, m.width, m.height));
}

void EmptyGadgetTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const GadgetFit fit = fitGadget(m, 0);
	const int32 L = m.leftInset;
	setPartRect(kGadgetPart, Rect(0, 0, fit.shown, m.height));
	setPartRect(kTitlePart, Rect(fit.shown + L, 0, fit.shown + L + fit.titleWidth, m.height - 1));
}

void TitleGadgetMeter::layout()
{
	LayoutMetrics m;
	m.measure(product);
	// With a range the range applies to 0, which gives its minimum.
	const GadgetFit fit = fitGadget(m, hasRange() ? 0 : std::max(m.width / 2, 0));
	setPartRect(kTitlePart, Rect(m.leftInset, 0, m.leftInset + fit.titleWidth, m.height - 1));
	setPartRect(kGadgetPart, Rect(fit.left, 0, m.width, m.height));
}

void TitleGadgetValueWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 valueWidth = m.getValueWidth();
	const GadgetFit fit = fitGadget(m, valueWidth + L + H);
	const int32 x = fit.left;
	m.fitValue(fit.gadget - H);
	setPartRect(kTitlePart, Rect(L, 0, L + fit.titleWidth, H - 1));
	setPartRect(kGadgetPart, Rect(x, 0, W, H));
	if(!isCentred(m.getValueJust()))
		setPartRect(kValuePart, Rect(x + m.rightInset, 0, W - H, H - 1));
	else
	{
		// The part of the widget square that the centred text would cover.
		const int32 c = within(valueWidth + 2 * H - fit.shown, 0, H);
		m.fitValue(int32((fit.shown - c) - 1.5 * L));
		setPartRect(kValuePart, Rect(x, 0, W - c, H - 1));
	}
	setPartRect(kWidgetPart, Rect(W - H, 0, W, H));
}

void TitleGadgetValueOverWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	// Its title is narrower than the family's by the right inset, and is fitted into that.
	const GadgetFit fit = fitGadget(m, m.getValueWidth() + m.insets, 2 * L);
	const int32 x = fit.left;
	setPartRect(kTitlePart, Rect(L, 0, L + fit.titleWidth, H - 1));
	setPartRect(kGadgetPart, Rect(x, 0, W, H));
	m.fitValue(fit.gadget);
	setPartRect(kValuePart, Rect(x + L, 1, W - m.rightInset, H - L - 1));
	setPartRect(kWidgetPart, Rect(x, H - 2 * (H / 5), W, H));
}

void TitleGadgetWidgetHoriz::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 valueWidth = m.getValueWidth();
	const GadgetFit fit = fitGadget(m, hasRange() ? valueWidth : std::max(W / 2, valueWidth));
	const int32 x = fit.left;
	setPartRect(kTitlePart, Rect(L, 0, L + fit.titleWidth, H - 1));
	setPartRect(kGadgetPart, Rect(x, 0, W, H));
	m.fitValue(fit.gadget);
	setPartRect(kValuePart, Rect(x + L, 1, W - m.rightInset, H - L - 1));
	setPartRect(kWidgetPart, Rect(x, 0, W, H));
}

void TitleGadgetWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const GadgetFit fit = fitGadget(m, m.getValueWidth() + m.insets);
	const int32 x = fit.left;
	setPartRect(kTitlePart, Rect(L, 0, L + fit.titleWidth, H - 1));
	setPartRect(kGadgetPart, Rect(x, 0, W, H));
	m.fitValue(fit.gadget);
	setPartRect(kValuePart, Rect(x + L, 1, W - m.rightInset, H - L - 1));
	setPartRect(kWidgetPart, Rect(W - widgetWidth(m, fit.shown), 0, W, H));
}

void GadgetWidgetTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 H = m.height, L = m.leftInset;
	const GadgetFit fit = fitGadget(m, m.getValueWidth() + m.insets);
	const int32 gw = fit.shown;
	setPartRect(kGadgetPart, Rect(0, 0, gw, H));
	m.fitValue(fit.gadget);
	setPartRect(kTitlePart, Rect(gw + L, 0, gw + L + fit.titleWidth, H - 1));
	setPartRect(kWidgetPart, Rect(gw - widgetWidth(m, gw), 0, gw, H));
}

void GadgetWidgetOverTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height;
	setPartRect(kGadgetPart, Rect(0, 0, W, H - 25));
	setPartRect(kWidgetPart, Rect(0, 0, W, H - 25));
	const float quarter = m.titleFontSize * 0.25f;
	const int32 margin = quarter > 0 ? int32(std::min(quarter, float(LayoutMetrics::kMaxSize))) : 0;
	m.fitTitle(W - 2 * margin);
	setPartRect(kTitlePart, Rect(margin, H - 25, W - margin, H - 1));
}

void SpaceGadgetTitle::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, h = H / 2;
	int32 natural = m.getTitleWidth() + 2 * h;
	if(hasRange())
		natural = clampToRange(natural);
	// A range may ask for a width below nothing: the gadget keeps within the control, as in the
	// other bounded layouts, and no sum below leaves 32 bits.
	const int32 g = within(natural, 0, W);
	const int32 shown = m.fitTitle(g - 2 * h);
	const int32 gw = shown == 0 ? W : g;
	setPartRect(kGadgetPart, Rect(W - gw, 0, W, H));
	setPartRect(kTitlePart, Rect(W - g + h, 0, W - h, H - 1));
}

} // namespace Quillmark::AppUI::Layouts
