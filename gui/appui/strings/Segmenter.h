#pragma once
// Cutting a text into measured segments (lines or words) to fit a pixel width, through a
// pluggable segmenter: word wrap, path wrap, a plain cut where the width runs out, or a split
// at a token.

#include "base/String.h"
#include "core/IReference.h"

#include <atomic>
#include <string_view>
#include <vector>

namespace Quillmark::GTK {
class Font;
}

namespace Quillmark::AppUI::Strings {

struct Segment
{
	String text;
	int32 width = 0;
};
using SegmentList = std::vector<Segment>;

// Whether prefixes of one text are narrower than, as wide as or wider than a width. Widths grow
// with the prefix, so once one prefix was seen wider every longer one is wider too: that keeps
// each test to the part of the text that can fit, whatever the text's length.
class PrefixFit
{
public:
	PrefixFit(std::u16string_view text, const GTK::Font& font, int32 width) : text(text), font(font), width(width) {}

	// -1 narrower, 0 as wide, 1 wider than the width.
	int32 compare(size_t length);
	// Whether the whole text is not wider, found by probing growing prefixes first.
	bool wholeFits();
	int32 measure(size_t length) const;

	std::u16string_view text;
	const GTK::Font& font;
	int32 width;

private:
	size_t knownWider = SIZE_MAX; // the shortest prefix measured wider
};

// What a segmenter sees: the rest of the paragraph, the font and the width (-1: no limit).
struct SegmentRequest
{
	std::u16string_view text;
	const GTK::Font& font;
	int32 width;
};

class Segmenter : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// A skip of -1 consumes the rest; false when no segment was found.
	virtual bool nextSegment(const SegmentRequest& request, int32& length, int32& skip) = 0;

protected:
	~Segmenter() override = default;
};
using SegmenterPtr = Core::ReferencePtr<Segmenter>;

class LineSegmenterBase : public Segmenter
{
public:
	bool nextSegment(const SegmentRequest& request, int32& length, int32& skip) override;
	// The line's length, given the longest prefix that fits.
	virtual int32 findBreak(const SegmentRequest& request, int32 count) = 0;
	// Where the next line starts, given the line's length.
	virtual int32 skipBreak(const SegmentRequest& request, int32 position) = 0;

protected:
	~LineSegmenterBase() override = default;
};

// Ends a line after the last space or "-", ".", "/", ":", ";", "_" that fits.
class WordWrapLineSegmenter : public LineSegmenterBase
{
public:
	int32 findBreak(const SegmentRequest& request, int32 count) override;
	int32 skipBreak(const SegmentRequest&, int32 position) override { return position; }
};

// Ends a line after the last "/" that fits; the next line skips the run of "/" after it.
class FilePathLineSegmenter : public LineSegmenterBase
{
public:
	int32 findBreak(const SegmentRequest& request, int32 count) override;
	int32 skipBreak(const SegmentRequest& request, int32 position) override;
};

// Cuts where the width runs out.
class NullLineSegmenter : public LineSegmenterBase
{
public:
	int32 findBreak(const SegmentRequest&, int32 count) override { return count; }
	int32 skipBreak(const SegmentRequest&, int32 position) override { return position; }
};

// Splits at each occurrence of a token, whatever the width; segments may be empty.
class TokenStringSegmenter : public Segmenter
{
public:
	explicit TokenStringSegmenter(const String& token) : token(token.text16() ? token.text16() : u"") {}
	bool nextSegment(const SegmentRequest& request, int32& length, int32& skip) override;

private:
	std::u16string token;
};

// The text in paragraphs (each CR and each LF ends one), each cut by the segmenter; a paragraph
// that makes no progress gets the segment "Segmentation Error" (100 pixels) in its place.
bool segmentText(const String& text, const GTK::Font& font, Segmenter* segmenter, SegmentList& segments, int32 width);

} // namespace Quillmark::AppUI::Strings
