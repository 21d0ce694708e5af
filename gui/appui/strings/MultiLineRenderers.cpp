#include "gui/appui/strings/MultiLineRenderers.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/core/IProduct.h"
#include "gui/view/UView.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Quillmark::AppUI::Strings {

namespace {

// A decimal count of lines; 0 (the whole height) for a text that is none or is negative.
int32 lineCountOf(const char8* text)
{
	if(!text || !*text)
		return 0;
	const char8* end = text + std::strlen(text);
	int32 count = 0;
	const auto [stop, error] = std::from_chars(text, end, count);
	return error == std::errc() && stop != text && count > 0 ? count : 0;
}

int32 spacingFor(float fontSize, uint8 percent)
{
	return int32(percent != 0 ? fontSize * percent / 100.0 : fontSize * 1.2);
}

// Two font sizes for the first line and a spacing for each further one; the count comes from
// outside texts, so the product is taken in double and an impossible height is INT32_MIN.
int32 heightOfLines(int32 count, float fontSize, int32 spacing)
{
	if(count <= 0)
		return 0;
	const double height = 2.0 * fontSize + double(count - 1) * spacing;
	if(!(height >= double(std::numeric_limits<int32>::min()) && height <= double(std::numeric_limits<int32>::max())))
		return std::numeric_limits<int32>::min();
	return int32(height);
}

} // namespace

void TextRenderer::setLinesFontSize(IProduct* product, const char8* linesText)
{
	const int32 height = product ? product->getSize().y : 0;
	const int32 reference = sizeFactorHeight();
	const int32 count = lineCountOf(linesText);
	setFontSizeFor(reference != 0 ? reference : count != 0 ? height / count : height);
}

// ---- values over several lines ----

ValueLines::ValueLines(const TextStyle& textStyle) : TextRenderer(textStyle), lines(textStyle.alignment, textStyle.inset) {}

void ValueLines::setup(IProduct* product, const CreatorParams& params)
{
	setupValueText(product, params, units, placeholder);
	// The control node's attribute first, then the node's own of that name.
	setLinesFontSize(product, params.hasAttribute("lines") ? params.getAttribute("lines") : params.findAttribute("lines"));
}

void ValueLines::fetchText(IProduct* product)
{
	sourceText = controlValueText(product);
	displayText = sourceText;
	placeholderShown = false;
	if(!sourceText.isEmpty())
	{
		if(!units.isEmpty())
		{
			displayText.append(u" ");
			displayText.append(units);
		}
	}
	else if(!placeholder.isEmpty())
	{
		displayText = placeholder;
		placeholderShown = true;
	}
	if(product && product->hasState(kStateForced2))
	{
		displayText = placeholder;
		placeholderShown = true;
	}
}

void ValueLines::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	setColor(titleColor(product, algorithm));
	setStyle(0);
	lines.setRect(rect);
	const bool enabled = product && product->hasState(kStateEnabled);
	if((placeholderShown && enabled) || (product && product->hasState(kStateForced2)))
	{
		setStyle(kItalic);
		setColor(colorOf(algorithm, kPlaceholderColor));
	}
}

void ValueLines::updateLayout(IProduct*)
{
	lines.setRect(rect);
	segmentText(displayText, font, lines.segmenter.get(), lines.segments, rect.getWidth());
	visible = !lines.segments.empty();
}

void ValueLines::draw(GTK::ViewDrawPort& port) { lines.drawSegments(*this, port); }

bool ValueLines::isTruncated()
{
	const double bottom = double(rect.top) + font.getSize() + double(getLineSpacing()) * double(lines.segments.size());
	return bottom > double(rect.bottom);
}

int32 ValueLines::getLineSpacing() { return spacingFor(font.getSize(), lineSpacingPercent); }

int32 ValueLines::getTextHeight() { return heightOfLines(lines.segment(*this), font.getSize(), getLineSpacing()); }

// ---- titles over several lines ----

TitleLines::TitleLines(const TextStyle& textStyle) : TitleBase(textStyle), lines(textStyle.alignment, textStyle.inset) {}

void TitleLines::setup(IProduct* product, const CreatorParams& params)
{
	setupTitle(product);
	// The control node's attribute only.
	setLinesFontSize(product, params.hasAttribute("lines") ? params.getAttribute("lines") : nullptr);
}

void TitleLines::fetchText(IProduct* product)
{
	alternatives.reset();
	UView* view = product ? product->getView() : nullptr;
	sourceText = view ? view->getName() : String();
	displayText = sourceText;
}

void TitleLines::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	setColor(titleColor(product, algorithm));
	lines.setRect(rect);
}

void TitleLines::updateLayout(IProduct*)
{
	lines.setRect(rect);
	segmentText(displayText, font, lines.segmenter.get(), lines.segments, rect.getWidth());
	visible = !lines.segments.empty();
}

void TitleLines::draw(GTK::ViewDrawPort& port) { lines.drawSegments(*this, port); }

int32 TitleLines::getLineSpacing() { return spacingFor(font.getSize(), lineSpacingPercent); }

int32 TitleLines::getTextHeight() { return heightOfLines(lines.segment(*this), font.getSize(), getLineSpacing()); }

// ---- words spread over the width ----

void ValueWords::updateLayout(IProduct* product)
{
	updateFontSize(product);
	segmentText(sourceText, font, words.segmenter.get(), words.segments, -1);
	words.gap = 0;
	if(words.segments.size() >= 2)
	{
		int64 sum = 0;
		for(const Segment& word : words.segments)
			sum += word.width;
		words.gap = float(double(rect.getWidth() - sum) / double(words.segments.size() - 1));
	}
}

void ValueWords::draw(GTK::ViewDrawPort& port) { words.drawSegments(*this, port); }

// ---- markdown ----

void ValueMarkdown::updateFontSize(IProduct*)
{
	const int32 reference = sizeFactorHeight();
	setFontSizeFor(reference != 0 ? reference : 25);
}

void ValueMarkdown::fetchText(IProduct* product)
{
	ValueBase::fetchText(product);
	Markdown::parseAndMeasure(displayText, font, document.words);
}

void ValueMarkdown::updateLayout(IProduct* product)
{
	updateFontSize(product);
	// The words take their size and colour from the font when they are measured: measured only
	// when the text was fetched, they would keep the size and colour of before this update.
	Markdown::parseAndMeasure(displayText, font, document.words);
	document.layout(product ? product->getSize().x : 0);
}

void ValueMarkdown::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice& device = *port.getDevice();
	device.setFont(font);
	document.draw(device);
}

} // namespace Quillmark::AppUI::Strings
