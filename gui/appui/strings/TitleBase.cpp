/*
 * Fills sourceText and displayText with the view's name or an aux value's text, and sets colour,
 * font style and visibility from the product's state. TitleBase and Title fit the text to their
 * own rectangle, so rect has to be current before colours or layout are updated. The state titles
 * take just a colour from the active state, and the aux one refits to the title part.
 */
#include "gui/appui/strings/TitleBase.h"

#include "base/values/Value.h"
#include "gui/appui/core/IProduct.h"
#include "gui/view/UView.h"

#include <cstring>

namespace Quillmark::AppUI::Strings {

namespace {

String viewName(IProduct* product)
{
	UView* view = product ? product->getView() : nullptr;
	return view ? view->getName() : String();
}

} // namespace

void TitleBase::setupTitle(IProduct* product)
{
	if(!product)
		return;
	product->setTitleAccessor(this);
	if(const char8* type = product->getTypeName(); type && std::strcmp(type, "hyperlink-switch") == 0)
	{
		// Both styles get the bit because updateColors later picks one of them; the font gets it
		// at once, before any colour update.
		style |= kUnderline;
		styleOn |= kUnderline;
		font.addStyle(kUnderline);
	}
}

void TitleBase::setup(IProduct* product, const CreatorParams&) { setupTitle(product); }

void TitleBase::fetchText(IProduct* product)
{
	fetchAlternatives(product, true);
	sourceText = viewName(product);
	displayText = sourceText;
}

void TitleBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	setColor(titleColor(product, algorithm));
	setStyle(product && product->hasState(kStateValueOn) ? styleOn : style);
	fitToWidth(rect.getWidth());
}

void TitleBase::updateState(IProduct* product, Colors::IAlgorithm*)
{
	if(rect.isEmpty())
	{
		visible = false;
		return;
	}
	visible = true;
	if(!product)
		return;
	Rect gadget, own;
	product->getPartRect(Renderers::kGadgetPart, gadget);
	product->getPartRect(getPart(), own);
	// State 0x100 hides a title that lies wholly inside the gadget; one that reaches beyond it
	// stays visible.
	if(gadget.rectInside(own))
		visible = !product->hasState(0x100);
}

void Title::updateLayout(IProduct* product)
{
	updateFontSize(product);
	fitToWidth(rect.getWidth());
}

void StateTitleBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const bool enabled = product && product->hasState(kStateEnabled);
	setColor(colorOf(algorithm, enabled ? colorId : colorId2));
}

void StateTitle::fetchText(IProduct* product)
{
	alternatives.reset();
	sourceText = viewName(product);
	displayText = sourceText;
}

void AuxStateTitle::fetchText(IProduct*)
{
	sourceText = String();
	if(auto* value = static_cast<Binding::Value*>(guard.getValue()))
		value->toString(sourceText);
	displayText = sourceText;
}

void AuxStateTitle::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	StateTitleBase::updateColors(product, algorithm);
	if(product && product->isDirty(0x40 | 0x200))
	{
		Rect title;
		product->getPartRect(Renderers::kTitlePart, title);
		// The text is refreshed before the fit, which would otherwise work on the old one.
		updateText(product);
		fitToWidth(title.getWidth());
	}
}

} // namespace Quillmark::AppUI::Strings
