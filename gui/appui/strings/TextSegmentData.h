#pragma once
// The segments a text renderer of several lines or words keeps beside its text: the segmenter
// that cuts the text and the segments it made, with the geometry each kind draws them in.

#include "base/Rect.h"
#include "gui/appui/strings/Segmenter.h"

namespace Quillmark::GTK {
class ViewDrawPort;
}

namespace Quillmark::AppUI::Strings {

class TextRenderer;

class TextSegmentData
{
public:
	TextSegmentData();
	virtual ~TextSegmentData() = default;

	// Cuts the owner's source text to the owner's width; answers the number of segments.
	virtual int32 segment(TextRenderer& owner);
	virtual void drawSegments(TextRenderer& owner, GTK::ViewDrawPort& port) = 0;

	const SegmentList& getSegments() const { return segments; }

	SegmenterPtr segmenter;
	SegmentList segments;
};

// Lines: by words (alignment "wordwrap"), by path separators ("pathwrap") or where the width
// runs out, drawn one below the other inside the rectangle less the inset.
class TextLinesData : public TextSegmentData
{
public:
	TextLinesData(uint32 alignment, uint8 inset);

	void setRect(const Rect& ownerRect);
	void drawSegments(TextRenderer& owner, GTK::ViewDrawPort& port) override;

	Rect rect;
	Rect innerRect;
	uint8 inset;
};

// Words split at " \ ", spread over the whole width.
class TextWordsData : public TextSegmentData
{
public:
	TextWordsData();

	void drawSegments(TextRenderer& owner, GTK::ViewDrawPort& port) override;

	float gap = 0;
};

} // namespace Quillmark::AppUI::Strings
