/*
 * Builds the text a control shows for its value: sourceText holds the bare value, while
 * displayText adds the units or holds the placeholder. placeholderShown, set while fetching, is
 * read again by the colour update to choose the look. The subclasses change where the colour or
 * text comes from or whether it is drawn, and StateValue alone bypasses the base colour update.
 */
#include "gui/appui/strings/ValueBase.h"

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"

namespace Quillmark::AppUI::Strings {

void ValueBase::setup(IProduct* product, const CreatorParams& params)
{
	// Goes first, since fetchText reads the units and placeholder handed over here.
	setupValueText(product, params, units, placeholder);
	fetchText(product);
}

void ValueBase::fetchText(IProduct* product)
{
	fetchAlternatives(product, false);
	sourceText = controlValueText(product);
	displayText = sourceText;
	// Shown only where it is put in below, so that an empty text never keeps its look.
	placeholderShown = false;
	const uint32 state = product ? product->getState() : 0;
	const uint16 dirty = product ? product->getDirty() : 0;
	if(!sourceText.isEmpty())
	{
		if(!units.isEmpty())
		{
			displayText.append(u" ");
			displayText.append(units);
		}
	}
	else if(!placeholder.isEmpty() && ((state & kStateEnabled) || (dirty & kDirtySetup)))
	{
		displayText = placeholder;
		placeholderShown = true;
	}
	// This state puts the placeholder over a filled value too, while sourceText keeps the value.
	// With an empty placeholder the shown text becomes empty.
	if(state & kStateForced2)
	{
		displayText = placeholder;
		placeholderShown = true;
	}
}

int32 ValueBase::shortenText(const String& text, int32 width, String& output)
{
	int32 result = TextRenderer::shortenText(text, width, output);
	// An output that differs from displayText was cut, so the bare value is fitted afresh and
	// gains the room of the units. With "12.5" and units "ms", a width too small for "12.5 ms" but
	// enough for "12.5" gives "12.5".
	if((!units.isEmpty() || !placeholder.isEmpty()) && output.compare(displayText) != 0)
		result = TextRenderer::shortenText(sourceText, width, output);
	return result;
}

void ValueBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(product && product->isDirty(0x40))
		updateText(product);
	const bool enabled = product && product->hasState(kStateEnabled);
	uint32 color = enabled && colorId != 0 ? colorOf(algorithm, colorId) : 0;
	// 0 stands for no colour: an inactive control, a missing colorId and an id that resolves to 0
	// all end at the general text colours.
	if(color == 0)
		color = colorOf(algorithm, enabled ? kActiveTextColor : kInactiveTextColor);
	setColor(color);
	setStyle(product && product->hasState(kStateValueOn) ? styleOn : style);
	// Comes last, because italic and the placeholder colour replace the style and colour set just
	// before.
	if(placeholderShown || (product && product->hasState(kStateForced2)))
	{
		setStyle(kItalic);
		setColor(colorOf(algorithm, enabled ? kPlaceholderColor : kInactivePlaceholderColor));
	}
}

void ValueBase::updateState(IProduct* product, Colors::IAlgorithm*)
{
	visible = !rect.isEmpty() && (colors.empty() || colors.front() != kHiddenTextColor) &&
	          !(product && product->hasState(0x100));
}

void StateValue::setup(IProduct* product, const CreatorParams& params)
{
	if(product)
		stateColors.setup(*product, params.getAttribute("string-color"), kStringColorPropertyHash,
		                  StateColors::kWatchOwnValue);
	ValueBase::setup(product, params);
}

void StateValue::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	uint32 color = 0;
	if(product && product->hasState(kStateEnabled))
	{
		color = stateColors.getStateColor();
		if(color == 0 && colorId != 0)
			color = colorOf(algorithm, colorId);
		if(color == 0)
			color = colorOf(algorithm, kActiveTextColor);
	}
	else
		color = colorOf(algorithm, kInactiveTextColor);
	setColor(color);
	setStyle(product && product->hasState(kStateValueOn) ? styleOn : style);
}

void AuxStateValue::fetchText(IProduct*)
{
	sourceText = String();
	if(auxValue)
		auxValue->toString(sourceText);
	displayText = sourceText;
}

void AuxStateValue::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ValueBase::updateColors(product, algorithm);
	if(product && product->isDirty(0x40))
	{
		Rect title;
		product->getPartRect(Renderers::kTitlePart, title);
		updateText(product);
		fitToWidth(title.getWidth());
	}
}

void ValueHiddenWhenInactive::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	// Kept apart from visible, which updateState works out anew without looking at the enabled
	// state.
	hidden = !(product && product->hasState(kStateEnabled));
	ValueBase::updateColors(product, algorithm);
}

void ValueHiddenWhenInactive::draw(GTK::ViewDrawPort& port)
{
	if(!hidden)
		ValueBase::draw(port);
}

} // namespace Quillmark::AppUI::Strings
