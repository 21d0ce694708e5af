#pragma once
// Cutting a text into measured segments (lines or words) to fit a pixel width, through a
// pluggable segmenter: word wrap, path wrap, a plain cut where the width runs out, or a split
// at a token.

#include "base/FUnknown.h"
#include "base/String.h"
#include "core/IReference.h"
#include "graphics/gtk/Rounding.h"
#include "platform/host/HostText.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillmark::GTK {
class Font;
}

namespace Quillmark::Graphics {
class IFontFace;
}

namespace Quillmark::AppUI::Strings {

struct Segment
{
	String text;
	int32 width = 0;
};
using SegmentList = std::vector<Segment>;

// Widths of texts as the font measures them, from the advances of their user-perceived
// characters (grapheme clusters): the face measures a text as the sum of what it draws for each
// cluster, so a prefix's width grows one cluster at a time instead of being measured anew. A
// cluster is measured whole by the face (a mark in the font of its base, an emoji sequence as
// one), and its advance is kept per face and cluster.
class TextMeasure
{
public:
	// One-unit clusters below this have their advances in a plain array.
	static constexpr size_t kCommonCharacters = 0x3000;
	struct ClusterHash
	{
		using is_transparent = void;
		size_t operator()(std::u16string_view cluster) const { return std::hash<std::u16string_view>{}(cluster); }
	};
	struct Table
	{
		IPtr<Graphics::IFontFace> face; // held, so that no other face takes its address
		std::array<double, kCommonCharacters> common; // NaN until measured
		// Every other cluster; forgotten all at once when full.
		std::unordered_map<std::u16string, double, ClusterHash, std::equal_to<>> clusters;
	};

	explicit TextMeasure(const GTK::Font& font);
	// The advance of one whole cluster.
	double advance(std::u16string_view cluster) const
	{
		if(table && cluster.size() == 1 && cluster[0] < kCommonCharacters)
			if(const double known = table->common[cluster[0]]; known == known)
				return known;
		return measureAdvance(cluster);
	}
	// The width of a whole text, summed cluster by cluster.
	int32 width(std::u16string_view text) const;
	// As the font rounds: up with a face, its guess of size per character without one.
	int32 rounded(double sum) const { return table ? GTK::ceilInt32(sum) : GTK::saturatingInt32(sum); }
	// rounded(sum) > width, without rounding.
	bool exceeds(double sum, int32 width) const { return table ? sum > double(width) : sum >= double(width) + 1.0; }

private:
	double measureAdvance(std::u16string_view cluster) const;

	const GTK::Font& font;
	Table* table; // kept by the thread's table of faces
};

// Whether prefixes of one text are narrower than, as wide as or wider than a width. Widths grow
// with the prefix, so sums are taken only as far as the width is passed: each test costs the
// part of the text that can fit, whatever the text's length. A text is cut only between its
// clusters: a prefix that ends inside one measures as if it held the whole cluster.
class PrefixFit
{
public:
	PrefixFit(std::u16string_view text, const GTK::Font& font, int32 width)
	: text(text), measure(font), width(width), clusters(text.data(), text.size())
	{
	}
	// Another text of the same font and width; the room of the sums is kept.
	void reset(std::u16string_view newText)
	{
		text = newText;
		clusters.setText(newText.data(), newText.size());
		sums.resize(1);
		firstWider = SIZE_MAX;
	}

	// -1 narrower, 0 as wide, 1 wider than the width.
	int32 compare(size_t length);
	// Whether the whole text is not wider.
	bool wholeFits() { return compare(text.size()) <= 0; }
	int32 widthOf(size_t length);
	// The width of the prefix, summed whatever the width.
	int32 exactWidth(size_t length);
	// The length itself where a cluster begins, else the end of the cluster it cuts.
	size_t boundaryFrom(size_t length) { return clusters.boundaryFrom(length); }

	std::u16string_view text;
	TextMeasure measure;
	int32 width;

private:
	// Sums the next cluster: every prefix that ends inside it or at its end gets its sum.
	double sumNextCluster();

	Host::GraphemeClusters clusters;
	// Sums of the advances of the first i units, as far as they were needed; they always end
	// at a cluster's end.
	std::vector<double> sums = std::vector<double>(1, 0.0);
	size_t firstWider = SIZE_MAX; // the shortest prefix summed wider than the width
};

// What a segmenter sees: the rest of the paragraph, the font and the width (-1: no limit).
struct SegmentRequest
{
	std::u16string_view text;
	const GTK::Font& font;
	int32 width;
	// The fit test over the text that segmentText keeps for it, so that the segment's width
	// comes from the sums the test made; null for a request made elsewhere.
	PrefixFit* fit = nullptr;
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
