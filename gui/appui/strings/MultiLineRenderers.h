#pragma once
// Text renderers of more than one line: a value or a title over several lines, a value whose
// words are spread over the width, and a value shown as markdown.

#include "gui/appui/core/MarkdownDocument.h"
#include "gui/appui/strings/TextSegmentData.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"

namespace Quillmark::AppUI::Strings {

class ValueLines : public TextRenderer
{
public:
	explicit ValueLines(const TextStyle& textStyle);

	uint8 getPart() const override { return Renderers::kValuePart; }
	uint16 getUpdateMask() const override { return 0xa45; }
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;
	void updateState(IProduct*, Colors::IAlgorithm*) override { visible = !rect.isEmpty(); }
	void draw(GTK::ViewDrawPort& port) override;
	void fetchText(IProduct* product) override;

	// The size is fixed when it is set up.
	void updateFontSize(IProduct*) override {}
	// Lines are not fitted: the width is answered as it is.
	int32 fitToWidth(int32 width) override { return width; }
	// The lines run below the rectangle.
	bool isTruncated() override;
	int32 getLineCount() override { return int32(lines.getSegments().size()); }
	int32 getTextHeight() override;
	int32 getLineSpacing() override;

	const TextLinesData& getLines() const { return lines; }

private:
	TextLinesData lines;
	String units;
	String placeholder;
};

class TitleLines : public TitleBase
{
public:
	explicit TitleLines(const TextStyle& textStyle);

	uint16 getUpdateMask() const override { return 0xa85; }
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) override;
	void fetchText(IProduct* product) override;

	void updateFontSize(IProduct*) override {}
	bool isTruncated() override { return false; }
	int32 getLineCount() override { return int32(lines.getSegments().size()); }
	int32 getTextHeight() override;
	int32 getLineSpacing() override;

	const TextLinesData& getLines() const { return lines; }

private:
	TextLinesData lines;
};

class ValueWords : public ValueBase
{
public:
	using ValueBase::ValueBase;

	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) override;

	const TextWordsData& getWords() const { return words; }

private:
	TextWordsData words;
};

class ValueMarkdown : public ValueBase
{
public:
	using ValueBase::ValueBase;

	// For 25 pixels (13 points) unless the size factor gives another height.
	void updateFontSize(IProduct* product) override;
	void fetchText(IProduct* product) override;
	void updateLayout(IProduct* product) override;
	// Whatever its rectangle.
	void draw(GTK::ViewDrawPort& port) override;

	const Markdown::Document& getDocument() const { return document; }

private:
	Markdown::Document document;
};

} // namespace Quillmark::AppUI::Strings
