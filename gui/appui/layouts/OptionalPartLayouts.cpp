/*
 * Places the parts of controls that show some of them only when there is room, text or a mouse
 * over the control. Each pass measures the product anew, settles which parts take up width, fits
 * the texts into what remains and hands over the rectangles. The fitted widths feed back into the
 * placing, so the order of the fits decides which text gets room first. The one thing kept from
 * pass to pass is the value's own justification, in the layout that may centre it.
 */
#include "gui/appui/layouts/OptionalPartLayouts.h"

#include "base/values/StringValue.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/view/UView.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI::Layouts {

using namespace Renderers;

void OptTitleGadgetOptSymbolWidgetOptValue::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 s = m.hasSymbol ? H : L;
	// Saved once, before this layout can centre the value; saving at later passes could record the
	// centring as the value's own justification.
	if(!savedValueJust)
		savedValueJust = m.getValueJust();
	const bool inside = (titlePlacement & 1) != 0;

	int32 box = 0;
	if(m.hasValue)
		box = valueTextWidth >= 0 ? heldValueTextWidth() : int32(H * 1.2);
	const int32 doubleHeight = 2 * H;
	const int32 g = within(hasRange() ? clampToRange(doubleHeight) : doubleHeight, H, W);
	const int32 titleWidth = titlePlacement == 0 ? within(W - (m.insets + g), 0, W) : W;
	const int32 t = m.hasTitle ? m.fitTitle(titleWidth) : 0;
	// A title that is missing or fitted to nothing gives its column up, and the gadget takes the
	// whole width.
	const int32 G = t != 0 && !inside ? g : W;
	const int32 x = W - G;
	// The box may take only what the inside title, the symbol slot and two insets leave of the
	// gadget.
	if(m.hasValue)
		box = std::max(0, std::min(box, G - ((inside ? t : 0) + s + 2 * L)));

	Rect symbol(x, 0, x + s, s);
	Rect value(W - L - box, 0, W - L, H);
	const Rect title = inside ? Rect(x + s, 0, x + s + t, H - 1) : Rect(L, 0, L + titleWidth, H - 1);
	int32 begin = inside ? x + s + t : x + s;
	int32 end = W - 2 * L - box;
	Rect widget(begin, 0, end, H);

	// Short of room the value goes first, then the symbol.
	if(end - begin < doubleHeight)
	{
		// Each step tests the room the previous one freed. Take H = 20, L = 5, a symbol, no title
		// and a box of up to 24. W = 100 leaves the widget 46 and keeps all; W = 90 leaves 36, so
		// the value goes; W = 60 drops the symbol too and the widget spans 5 to 55.
		value = Rect(W - L, 0, W - L, H);
		box = 0;
		end = W - L;
	}
	if(end - begin < doubleHeight)
	{
		symbol = Rect(x, 0, x, s);
		begin = x + L;
	}
	widget = Rect(begin, 0, end, H);
	bool valueAlone = false;
	// At W = 50 in the same example even the bare widget has just 40 of the 44 needed, so the
	// value stands alone from 5 to 45.
	if(end - begin < 2.2 * H)
	{
		symbol = widget = Rect(0, 0, 0, 0);
		const int32 c = L >= 4 ? L : 3;
		value = Rect(x + c, 0, W - c, H);
		valueAlone = true;
	}

	setPartRect(kTitlePart, title);
	setPartRect(kGadgetPart, Rect(x, 0, W, H));
	setPartRect(kSymbolPart, symbol);
	if(valueAlone)
	{
		// The text is fitted after its justification is set, in both branches; a dropped value is
		// fitted to 0.
		m.setValueJust(0);
		m.fitValue(value.right - value.left);
	}
	else
	{
		m.setValueJust(*savedValueJust);
		m.fitValue(box);
	}
	setPartRect(kValuePart, value);
	setPartRect(kWidgetPart, widget);
}

void OptTitleGadgetWidgetOverOptSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, margin = W / 6;
	// W = 60, H = 200 with symbol and title: placement 0 ends the gadget at 175, with the symbol
	// from 115 to 175 and the title below it. Placement 1 runs the gadget to 200, with the symbol
	// from 140 and the title from 115 to 140. The widget spans 10 to 115 both times.
	const int32 h = m.hasSymbol ? W : (titlePlacement == 0 ? margin : 0);
	m.fitTitle(W - 2 * margin);
	const int32 B = m.hasTitle && titlePlacement == 0 ? H - 25 : H;
	setPartRect(kGadgetPart, Rect(0, 0, W, B));
	setPartRect(kSymbolPart, Rect(0, B - h, W, B));
	if(titlePlacement & 1)
	{
		setPartRect(kTitlePart, Rect(margin, B - h - 25, W - margin, B - h));
		setPartRect(kWidgetPart, Rect(0, margin, W, B - h - 25));
	}
	else
	{
		setPartRect(kTitlePart, Rect(margin, B, W - margin, H - 1));
		setPartRect(kWidgetPart, Rect(0, margin, W, B - h));
	}
}

bool OptTitleGadgetOptSymbolValueWidget::hasText() const
{
	Binding::Value* value = product ? product->getValue() : nullptr;
	IPtr<Binding::Value> main;
	// `main` holds a reference to the proxied value until the return, because `value` is a bare
	// pointer.
	if(IPtr<Values::IAuxValueProxyAccessor> accessor = Values::getAuxValueProxyAccessor(value))
		value = (main = accessor->getMainValue()).get();
	// A string value answers 1 while its text is not empty.
	return value && value->isTypeOf(Binding::StringValue::kClassName, true) && value->getValue() != 0;
}

void OptTitleGadgetOptSymbolValueWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 s0 = m.hasSymbol ? H : 0;
	const int32 w0 = !hasWidget ? 0 : (!textOnly || hasText() ? H : 0);
	const bool hidden = isNarrow(m) && !productHas(kStateMouseInside);
	const int32 s = hidden ? 0 : s0, w = hidden ? 0 : w0;
	const int32 ls = s > 0 ? s : L, rs = w > 0 ? w : L;

	const int32 natural = m.getValueWidth() + ls + rs;
	// The lower limit is the symbol's width, not H.
	const int32 g = within(hasRange() ? clampToRange(natural) : natural, s, W);
	int32 titleWidth = within(W - (m.insets + g), 0, W);
	const int32 t = m.fitTitle(titleWidth);
	int32 G = g;
	if(!m.hasTitle || t == 0)
	{
		G = W;
		titleWidth = 0;
	}
	const int32 va = within(G - (ls + rs), 0, W);
	const int32 v = m.fitValue(va);
	int32 margin = ls;
	// The test amounts to v <= G - 2w. With G = 100, w = 20 and L = 5, a text of up to 60 gets the
	// rectangle 20 to 80, centred on the gadget; a longer one gets 5 to 80.
	if(w > 0 && isCentred(m.getValueJust()) && s == 0 && w - ls + v <= va)
	{
		// A centred text stays centred on the gadget with the widget at one side.
		m.fitValue(within(G - 2 * w, 0, W));
		margin = rs;
	}

	const Rect gadget(W - G, 0, W, H);
	const Rect value(W - G + margin, 0, W - rs, H - 1);
	const Rect symbol(W - G, 0, W - G + s, H);
	setPartRect(kTitlePart, Rect(L, 0, L + titleWidth, H - 1));
	setPartRect(kGadgetPart, gadget);
	setPartRect(kValuePart, value);
	setPartRect(kSymbolPart, symbol);
	setPartRect(kWidgetPart, Rect(W - w, 0, W, H));
	// A text-only widget's place is taken out of the entry even while the widget is hidden.
	Rect entry = hasWidget && textOnly ? value : gadget;
	entry.subtract(hasWidget && textOnly ? Rect(W - H, 0, W, H) : symbol);
	setPartRect(kTextEntryPlaceholderPart, entry);
}

bool OptTitleGadgetOptSymbolValueWidget::getWishSize(Point& size)
{
	if(!productHas(kStateAutoWidth))
		return false;
	LayoutMetrics m;
	m.measure(product);
	const int32 H = m.height;
	// Symbol and widget count in full even if they are hidden just now, so the wish does not
	// change with the mouse or the text.
	const int32 natural =
	    m.getTitleWidth() + m.insets + m.getValueWidth() + (m.hasSymbol ? H : 0) + (hasWidget ? H : 0);
	size = Point(clampToRange(natural), H);
	return true;
}

void GadgetOptSymbolOptTitleValueWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const bool shown = !isNarrow(m) || productHas(kStateMouseInside);
	const int32 s = shown && m.hasSymbol ? H : 0;
	const int32 w = shown && hasWidget ? H : 0;
	const bool withTitle = shown && m.hasTitle;
	int32 li = withTitle || s == 0 ? L : 0;
	const int32 ri = w > 0 ? 0 : L;
	const int32 va = within(W - (s + w + li + ri), 0, W);
	const int32 v = m.fitValue(va);
	// The value was fitted first, so the title gets only what it left over.
	int32 t = withTitle ? m.fitTitle(within(W - (L + v + s + w + li + ri), 0, W)) : 0;
	if(t < 4)
		t = 0;
	// The value then spans 0 to W - w, so it is centred in the room beside the widget, not on the
	// gadget.
	if(w > 0 && isCentred(m.getValueJust()) && s == 0 && t == 0 && v - li <= va)
	{
		m.fitValue(W - w);
		li = ri;
	}
	const int32 e = s > 0 ? s : li;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(0, 0, s, s));
	setPartRect(kWidgetPart, Rect(W - w, 0, W, H));
	setPartRect(kTitlePart, Rect(e, 0, e + t, H - 1));
	setPartRect(kValuePart, Rect(li + e + t, 0, W - w - ri, H - 1));
}

void GadgetOptSymbolOptTitleValueOverWidget::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset, R = m.rightInset;
	// Halves round away from zero.
	const int32 q = int32(std::lround(H * 0.25));
	const int32 k = H - q;
	const int32 s = m.hasSymbol ? k : 0;
	const int32 v = m.fitValue(W - m.insets - s);
	const int32 t = m.hasTitle ? m.fitTitle(within(W - (m.insets + v), 0, W)) : 0;
	const int32 e = s > 0 ? s : L;
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kSymbolPart, Rect(0, 0, s, s));
	setPartRect(kTitlePart, Rect(e, 0, e + t, k));
	setPartRect(kValuePart, Rect(e + t + (m.hasTitle ? L : 0), 0, W - R, k));
	setPartRect(kWidgetPart, Rect(0, H - 2 * (H / 5), W, H));
}

void GadgetOptWidgetOptTitleOptSymbol::layout()
{
	LayoutMetrics m;
	m.measure(product);
	const int32 W = m.width, H = m.height, L = m.leftInset;
	const int32 s = m.hasSymbol ? H : 0;
	bool showsWidget = false;
	if(!noWidget)
	{
		// The parent's width: the header shows its widget only in a wide enough row.
		UView* view = product ? product->getView() : nullptr;
		// Without a parent the control's own width decides. At H = 25 the widget needs 112 pixels,
		// the half being cut off.
		const int32 reference = view && view->getParent() ? view->getParent()->getWidth() : W;
		showsWidget = reference >= int32(4.5 * H) && H != 0;
	}
	const int32 w = showsWidget ? H : 0;
	const int32 e = showsWidget ? H : L;
	int32 tw = 0;
	if(m.hasTitle)
	{
		tw = within(W - ((s > 0 ? s : L) + e), 0, W);
		if(m.hasValue)
		{
			// Two heights are kept for the value. W = 200, H = 20 with widget and symbol gives the
			// title 20 to 140, and the value starts at 140.
			tw -= 2 * H;
			m.fitValue(tw);
		}
		m.fitTitle(tw);
	}
	setPartRect(kWidgetPart, Rect(0, 0, w, H));
	setPartRect(kGadgetPart, Rect(0, 0, W, H));
	setPartRect(kTitlePart, Rect(e, 0, e + tw, H - 1));
	setPartRect(kValuePart, Rect(e + tw, 0, W - s - m.rightInset, H - 1));
	setPartRect(kSymbolPart, Rect(W - s, 0, W, H));
}

} // namespace Quillmark::AppUI::Layouts
