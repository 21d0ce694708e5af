/*
 * Carries a one-line text from its style to the screen: a scheme font is sized, the text is
 * fetched and measured, fitted to a width and drawn. updateText calls the subclass's fetchText and
 * measures displayText with the current font; fitToWidth compares that stored textWidth with the
 * room given and sets shownText, whole and visible, which draw then obeys. The font size must
 * therefore be set before updateText, and updateText must run before fitToWidth.
 */
#include "gui/appui/strings/TextRenderer.h"

#include "base/values/Value.h"
#include "components/Translator.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/strings/IShortTextProvider.h"
#include "gui/appui/strings/TextShortening.h"
#include "gui/controls/UControl.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <cmath>
#include <cstring>

namespace Quillmark::AppUI::Strings {

uint8 sizeFactorUnits(float sizeFactor)
{
	// NaN, infinities and negative factors give 0, and 258.7 gives 2. sizeFactorHeight multiplies
	// the result by 25, so 0 makes updateFontSize fall back to the product's height.
	if(!std::isfinite(sizeFactor) || sizeFactor < 0)
		return 0;
	// Only the low 8 bits of the integer part count; fmod keeps them for factors beyond int64.
	return static_cast<uint8>(std::fmod(std::trunc(double(sizeFactor)), 256.0));
}

void parseColorList(std::string_view text, std::vector<uint32>& colors)
{
	colors.clear();
	size_t start = 0;
	while(start <= text.size())
	{
		size_t end = text.find('|', start);
		if(end == std::string_view::npos)
			end = text.size();
		// Empty entries are dropped rather than kept as gaps, so "a||b" yields two colours and b
		// has index 1.
		if(end > start)
		{
			const std::string name(text.substr(start, end - start));
			GTK::Color color;
			UIWizard::getColor(name.c_str(), color, GTK::Color(0, 0, 0, 0));
			colors.push_back(color.toARGB());
		}
		start = end + 1;
	}
}

uint32 deviceTextFlags(uint32 alignment)
{
	uint32 flags = 0;
	// Right wins if both left and right are set; with neither, the text is centred. Bottom and top
	// work the same way.
	if(alignment & kAlignRight)
		flags |= GTK::IDevice::kRight;
	else if(!(alignment & kAlignLeft))
		flags |= GTK::IDevice::kCenterH;
	if(alignment & kAlignBottom)
		flags |= GTK::IDevice::kBottom;
	else if(!(alignment & kAlignTop))
		flags |= GTK::IDevice::kCenterV;
	return flags;
}

String controlValueText(IProduct* product)
{
	String text;
	UView* view = product ? product->getView() : nullptr;
	if(view && view->isTypeOf("UControl"))
		if(Binding::Value* value = static_cast<UControl*>(view)->getValue())
			value->toString(text);
	return text;
}

String translatedAttribute(const char8* text)
{
	if(!text || !*text)
		return {};
	const std::u16string wide = convertUtf8ToUtf16(text, std::strlen(text));
	// Without a translator, or when it answers null, the attribute's own text is used.
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(wide.c_str()))
			return String(result);
	return String(wide.c_str());
}

TextRenderer::TextRenderer(const TextStyle& textStyle)
: style(textStyle.style),
  styleOn(textStyle.styleOn),
  alignment(textStyle.alignment),
  colorId(textStyle.colorId),
  colorId2(textStyle.colorId2),
  colors(textStyle.colors),
  sizePercent(textStyle.sizePercent),
  lineSpacingPercent(textStyle.lineSpacingPercent),
  inset(textStyle.inset),
  sizeFactor(textStyle.sizeFactor)
{
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
		font = scheme->getFont(1);
	// With no listed colour the font starts at 0, whose zero alpha makes updateState put the
	// standard colour in.
	font.setColor(GTK::Color(colors.empty() ? 0u : colors.front()));
	font.setStyle(int32(style));
}

TextStyle TextRenderer::getTextStyle() const
{
	TextStyle made;
	made.style = style;
	made.styleOn = styleOn;
	made.alignment = alignment;
	made.colorId = colorId;
	made.colorId2 = colorId2;
	made.colors = colors;
	made.sizePercent = sizePercent;
	made.lineSpacingPercent = lineSpacingPercent;
	made.inset = inset;
	made.sizeFactor = sizeFactor;
	return made;
}

void TextRenderer::setFontSizeFor(int32 height)
{
	// A layout may shrink a view below nothing; the curve would answer a negative size.
	double size = fontSizeForHeight(height > 0 ? double(height) : 0.0);
	// A per-cent setting of 0 means no scaling, not a size of zero.
	if(sizePercent != 0)
		size = size * sizePercent / 100.0;
	font.setSize(float(size));
}

void TextRenderer::updateFontSize(IProduct* product)
{
	const int32 reference = sizeFactorHeight();
	setFontSizeFor(reference != 0 ? reference : product ? product->getSize().y : 0);
}

void TextRenderer::updateText(IProduct* product)
{
	fetchText(product);
	textWidth = font.getStringWidth(displayText.text16());
	shownText = displayText;
	shownWidth = textWidth;
}

int32 TextRenderer::fitToWidth(int32 width)
{
	if(width <= 0)
	{
		// shownText keeps its former content here; the zero width makes the renderer invisible, so
		// draw does not use it.
		shownWidth = 0;
		whole = false;
	}
	else if(width >= textWidth)
	{
		shownText = displayText;
		shownWidth = textWidth;
		whole = true;
	}
	else if(alternatives && !alternatives->empty())
	{
		// The first alternative that fits wins, in the provider's order: with widths 80, 50 and 30
		// and room for 60, the second is shown. If none fits, the last one is shortened. whole
		// stays false either way, so a visible alternative counts as truncated.
		shownText = String();
		shownWidth = 0;
		whole = false;
		bool found = false;
		for(const std::u16string& alternative : *alternatives)
		{
			const int32 alternativeWidth = font.getStringWidth(alternative.c_str());
			if(alternativeWidth <= width)
			{
				shownText = String(alternative.c_str());
				shownWidth = alternativeWidth;
				found = true;
				break;
			}
		}
		if(!found)
			shownWidth = shortenText(String(alternatives->back().c_str()), width, shownText);
	}
	else
	{
		shownWidth = shortenText(displayText, width, shownText);
		whole = shownText.compare(displayText) == 0;
	}
	// An empty text has width 0 and so becomes invisible even where there is room.
	visible = shownWidth > 0;
	return shownWidth;
}

int32 TextRenderer::shortenText(const String& text, int32 width, String& output)
{
	return Strings::shortenText(text, font, width, output);
}

void TextRenderer::updateState(IProduct*, Colors::IAlgorithm*)
{
	// Only the 16-bit alpha's high byte counts: at most 0xff is no alpha at all.
	if(font.getColor().alpha <= 0xff)
		font.setColor(GTK::Color(GTK::StandardColor(30)));
}

void TextRenderer::draw(GTK::ViewDrawPort& port)
{
	if(!visible)
		return;
	GTK::IDevice* device = port.getDevice();
	device->setFont(font);
	device->drawStringInRect(shownText.text16(), rect, deviceTextFlags(alignment), 0);
}

uint32 TextRenderer::colorOf(Colors::IAlgorithm* algorithm, uint16 id)
{
	return algorithm ? algorithm->getColor(id) : 0;
}

void TextRenderer::setupValueText(IProduct* product, const CreatorParams& params, String& units, String& placeholder)
{
	if(product)
		product->setValueAccessor(this);
	// The comparison is for equality, so right alignment combined with any other flag keeps its
	// own setting.
	if(alignment == kAlignRight && params.getLocaleData().has(LocaleData::kValueTextJust))
		alignment = uint32(params.getLocaleData().valueTextJust);
	units = translatedAttribute(params.getAttribute("units"));
	placeholder = translatedAttribute(params.getAttribute("placeholder"));
}

uint32 TextRenderer::titleColor(IProduct* product, Colors::IAlgorithm* algorithm) const
{
	if(colorId != kActiveTextColor)
		return colorOf(algorithm, colorId);
	// A first listed colour of 0 counts as none listed, and the algorithm's colour for the id is
	// used.
	if(product && product->hasState(kStateEnabled))
		return !colors.empty() && colors.front() != 0 ? colors.front() : colorOf(algorithm, colorId);
	return colorOf(algorithm, colorId2);
}

void TextRenderer::fetchAlternatives(IProduct* product, bool titles)
{
	// Dropped first, so that an early return leaves no alternatives from an earlier value. The
	// value itself is asked before its listener, and an empty list leaves the pointer null, as
	// fitToWidth expects for plain shortening.
	alternatives.reset();
	Binding::Value* value = product ? product->getValue() : nullptr;
	if(!value)
		return;
	IPtr<IShortTextProvider> provider = GTK::queryInterfaceOf<IShortTextProvider>(value->asUnknown());
	if(!provider)
		provider = GTK::queryInterfaceOf<IShortTextProvider>(value->getListener());
	if(!provider)
		return;
	auto texts = std::make_unique<std::vector<std::u16string>>();
	if(titles)
		provider->getShortTitleTexts(*texts);
	else
		provider->getShortValueTexts(*texts);
	if(!texts->empty())
		alternatives = std::move(texts);
}

} // namespace Quillmark::AppUI::Strings
