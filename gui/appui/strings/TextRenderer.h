#pragma once
// The one-line text renderer that titles and values share: a font of the scheme, alignment,
// colour rules and three texts: the source, the display text (the source with units or a
// placeholder) and the shown text (the display text fitted to a width, through shorter
// alternatives or shortening).

#include "base/String.h"
#include "graphics/gtk/Font.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/appui/strings/TextStyle.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Strings {

class TextRenderer : public Renderers::RendererBase, public virtual ITextAccessor
{
public:
	// The colour ids of texts, and font style bits.
	static constexpr uint16 kActiveTextColor = 30;
	static constexpr uint16 kInactiveTextColor = 31;
	static constexpr uint16 kPlaceholderColor = 73;
	static constexpr uint16 kInactivePlaceholderColor = 72;
	static constexpr uint32 kItalic = 0x2;
	static constexpr uint32 kUnderline = 0x4;

	explicit TextRenderer(const TextStyle& textStyle);

	ITextAccessor* getTextAccessor(uint8 part) override { return part == getPart() ? this : nullptr; }
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	// ---- the text accessor ----
	void updateFontSize(IProduct* product) override;
	void updateText(IProduct* product) override;
	float getFontSize() override { return font.getSize(); }
	uint8 getFontSizePercent() override { return sizePercent; }
	uint32 getAlignment() override { return alignment; }
	void setAlignment(uint32 flags) override { alignment = flags; }
	int32 getTextWidth() override { return textWidth; }
	int32 getShownWidth() override { return shownWidth; }
	int32 fitToWidth(int32 width) override;
	bool isTruncated() override { return visible && !whole; }
	int32 getLineCount() override { return 1; }
	int32 getTextHeight() override { return 0; }
	int32 getLineSpacing() override { return 0; }

	virtual void fetchText(IProduct* product) = 0;
	// Answers the output's width.
	virtual int32 shortenText(const String& text, int32 width, String& output);

	const String& getSourceText() const { return sourceText; }
	const String& getDisplayText() const { return displayText; }
	const String& getShownText() const { return shownText; }
	const GTK::Font& getFont() const { return font; }
	bool isVisible() const { return visible; }
	// The style it was made with (its colour list as given).
	TextStyle getTextStyle() const;

protected:
	~TextRenderer() override = default;

	// The size for the height (below 0 counts as 0), scaled by the per-cent setting.
	void setFontSizeFor(int32 height);
	// The reference height of the size factor, or 0 when it gives none.
	int32 sizeFactorHeight() const { return sizeFactorUnits(sizeFactor) * 25; }
	// The colour of the id in the algorithm; 0 without one.
	static uint32 colorOf(Colors::IAlgorithm* algorithm, uint16 id);
	// Of a title and of lines: the colour id, or for id 30 the first listed colour while
	// active (the id when none is listed) and the second id while inactive.
	uint32 titleColor(IProduct* product, Colors::IAlgorithm* algorithm) const;
	// Of a value: the accessor, the parameters' justification in place of right alignment,
	// and the translated "units" and "placeholder".
	void setupValueText(IProduct* product, const CreatorParams& params, String& units, String& placeholder);
	// Lines: the size for the whole height, or for one line of a "lines" count; the size
	// factor's height instead of the product's when it gives one.
	void setLinesFontSize(IProduct* product, const char8* linesText);
	void setColor(uint32 argb) { font.setColor(GTK::Color(argb)); }
	void setStyle(uint32 bits) { font.setStyle(int32(bits)); }
	// The shorter texts of the bound value or its listener, value texts or title texts; none
	// when neither offers them.
	void fetchAlternatives(IProduct* product, bool titles);

	uint32 style;
	uint32 styleOn;
	uint32 alignment;
	uint16 colorId;
	uint16 colorId2;
	std::vector<uint32> colors;
	uint8 sizePercent;
	uint8 lineSpacingPercent;
	uint8 inset;
	float sizeFactor;

	GTK::Font font;
	String sourceText;
	String displayText;
	String shownText;
	int32 textWidth = 0;
	int32 shownWidth = 0;
	std::unique_ptr<std::vector<std::u16string>> alternatives; // null when none
	bool visible = true;
	bool whole = false;
	bool placeholderShown = false;
};

// The text of the bound value of a product whose view is a control; empty otherwise.
String controlValueText(IProduct* product);
// The translation of a UTF-8 attribute text.
String translatedAttribute(const char8* text);

} // namespace Quillmark::AppUI::Strings
