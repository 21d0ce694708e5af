/*
 * Cuts a text into paragraphs and each paragraph into segments of known pixel width. segmentText
 * hands the rest of a paragraph to a segmenter, which answers how many units to take and where the
 * next segment starts, and repeats until nothing is left. Line segmenters share one search for the
 * longest fitting prefix and differ in findBreak and skipBreak. The fit test and the final width
 * read the same running sums, built from advances cached per face and thread.
 */
#include "gui/appui/strings/Segmenter.h"

#include "base/ConstString.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Rounding.h"
#include "platform/flatcanvas/IFontFace.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Quillmark::AppUI::Strings {

namespace {

// One table per face, for the thread that measures (the user-interface thread); a face that
// goes from the font cache stays here until the table is full and starts over.
TextMeasure::Table* tableFor(Graphics::IFontFace* face)
{
	using Table = TextMeasure::Table;
	thread_local std::unordered_map<Graphics::IFontFace*, std::unique_ptr<Table>> tables;
	if(!face)
		return nullptr;
	auto found = tables.find(face);
	if(found != tables.end())
		return found->second.get();
	if(tables.size() >= 64)
		tables.clear();
	auto table = std::make_unique<Table>();
	table->face = face;
	// NaN marks an unmeasured slot, since 0 is a valid stored advance; advance() detects it by
	// known == known, which fails for NaN.
	table->common.fill(std::numeric_limits<double>::quiet_NaN());
	return tables.emplace(face, std::move(table)).first->second.get();
}

constexpr size_t kRememberedClusters = 4096;

} // namespace

TextMeasure::TextMeasure(const GTK::Font& font) : font(font), table(tableFor(font.getFontFace()))
{
}

double TextMeasure::measureAdvance(std::u16string_view cluster) const
{
	// Without a face the font guesses its size per unit, as it does for whole texts.
	if(!table)
		return double(font.getSize()) * double(cluster.size());
	if(cluster.size() == 1 && cluster[0] < kCommonCharacters)
	{
		double measured = 0;
		// A failed measurement is stored as 0, so the face is not asked again for that character.
		table->common[cluster[0]] = table->face->getTextWidth(cluster.data(), 1, measured) == ResultOk ? measured : 0;
		return table->common[cluster[0]];
	}
	if(auto found = table->clusters.find(cluster); found != table->clusters.end())
		return found->second;
	double measured = 0;
	if(table->face->getTextWidth(cluster.data(), int32(cluster.size()), measured) != ResultOk)
		measured = 0;
	if(table->clusters.size() >= kRememberedClusters)
		table->clusters.clear();
	table->clusters.emplace(cluster, measured);
	return measured;
}

int32 TextMeasure::width(std::u16string_view text) const
{
	Host::GraphemeClusters clusters(text.data(), text.size());
	double sum = 0;
	for(size_t start = 0; start < text.size();)
	{
		const size_t end = std::max(clusters.end(start), start + 1);
		sum += advance(text.substr(start, end - start));
		start = end;
	}
	return rounded(sum);
}

double PrefixFit::sumNextCluster()
{
	// The last index of sums is the number of units summed so far, so it is also where the next
	// cluster starts. A two-unit cluster starting at 3 grows sums from 4 to 6 entries, and
	// prefixes 4 and 5 both get the sum of the whole cluster.
	const size_t start = sums.size() - 1;
	const size_t end = std::max(clusters.end(start), start + 1);
	const double sum = sums.back() + measure.advance(text.substr(start, end - start));
	if(end == start + 1)
		sums.push_back(sum);
	else
		sums.resize(end + 1, sum);
	return sum;
}

int32 PrefixFit::widthOf(size_t length)
{
	if(sums.capacity() < 64)
		sums.reserve(64);
	length = std::min(length, text.size());
	if(length >= firstWider)
		return width + 1;
	while(sums.size() <= length)
	{
		const size_t start = sums.size() - 1;
		// Beyond the width every longer prefix is wider: no need to sum further.
		if(measure.exceeds(sumNextCluster(), width))
		{
			// A prefix ending anywhere inside this cluster counts as holding all of it, so the
			// first one too wide is start + 1. The answer width + 1 just means "wider"; exactWidth
			// gives the real figure.
			firstWider = start + 1;
			return width + 1;
		}
	}
	return measure.rounded(sums[length]);
}

int32 PrefixFit::exactWidth(size_t length)
{
	length = std::min(length, text.size());
	while(sums.size() <= length)
		sumNextCluster();
	return measure.rounded(sums[length]);
}

int32 PrefixFit::compare(size_t length)
{
	const int32 measured = widthOf(length);
	if(measured > width)
		return 1;
	return measured == width ? 0 : -1;
}

namespace {

// The longest prefix that fits, searched over 0..length as the lines have always been cut.
int32 fittingLength(PrefixFit& fit, int32 length)
{
	// Every prefix of lo units is known to fit, or lo is 0. If 5 of 9 units fit with room to
	// spare, mid 4 raises lo to 4, mid 6 lowers hi to 5, and the last comparison answers 5. An
	// exact match ends the search at once.
	int32 lo = 0;
	int32 hi = length;
	while(true)
	{
		if(lo + 1 < hi)
		{
			const int32 mid = lo + (hi - lo) / 2;
			const int32 order = fit.compare(size_t(mid));
			if(order == 0)
				return mid;
			if(order > 0)
				hi = mid - 1;
			else
				lo = mid;
			continue;
		}
		if(lo + 1 == hi)
			return fit.compare(size_t(hi)) > 0 ? lo : hi;
		return lo == hi ? hi : 0;
	}
}

bool isWordBreak(char16 c)
{
	return ConstString::isCharSpace(c) || c == u'-' || c == u'.' || c == u'/' || c == u':' || c == u';' || c == u'_';
}

constexpr const char16* kSegmentationError = u"Segmentation Error";
constexpr int32 kSegmentationErrorWidth = 100;

} // namespace

bool LineSegmenterBase::nextSegment(const SegmentRequest& request, int32& length, int32& skip)
{
	const int32 size = int32(request.text.size());
	std::optional<PrefixFit> own;
	PrefixFit& fit = request.fit ? *request.fit : own.emplace(request.text, request.font, request.width);
	if(fit.wholeFits())
	{
		length = size;
		skip = -1;
		return true;
	}
	// A line ends, and the next begins, only between clusters.
	const int32 line = int32(fit.boundaryFrom(size_t(std::max(findBreak(request, fittingLength(fit, size)), 0))));
	// The next line never starts before this one ends. If nothing is taken or skipped, as when the
	// first cluster alone is too wide for a word wrap, the answer is false.
	const int32 next = std::max(int32(fit.boundaryFrom(size_t(std::max(skipBreak(request, line), 0)))), line);
	length = line;
	skip = next;
	return next > 0;
}

int32 WordWrapLineSegmenter::findBreak(const SegmentRequest& request, int32 count)
{
	// The search starts at the unit just after the fitting prefix: for "ab cd" with 2 units
	// fitting, the space at 2 is found and the line takes 3. Index 0 is not tried, and without a
	// break the line is cut at count.
	for(int32 position = std::min(count, int32(request.text.size()) - 1); position >= 1; position--)
		if(isWordBreak(request.text[size_t(position)]))
			return position + 1;
	return count;
}

int32 FilePathLineSegmenter::findBreak(const SegmentRequest& request, int32 count)
{
	for(int32 position = std::min(count, int32(request.text.size()) - 1); position >= 1; position--)
		if(request.text[size_t(position)] == u'/')
			return position + 1;
	return count;
}

int32 FilePathLineSegmenter::skipBreak(const SegmentRequest& request, int32 position)
{
	size_t end = size_t(std::max(position, 0));
	while(end < request.text.size() && request.text[end] == u'/')
		end++;
	// A run of slashes that reaches the end of the text is not skipped, so it stays for the next
	// line. In "ab//cd" a line of 3 units moves the next start to 4.
	return end == request.text.size() ? position : int32(end);
}

bool TokenStringSegmenter::nextSegment(const SegmentRequest& request, int32& length, int32& skip)
{
	// An empty token would match at 0 without consuming anything, so it counts as not found and
	// the whole text becomes one segment.
	const size_t found = token.empty() ? std::u16string_view::npos : request.text.find(token);
	if(found == std::u16string_view::npos)
	{
		length = int32(request.text.size());
		skip = -1;
		return !request.text.empty();
	}
	length = int32(found);
	skip = int32(found + token.size());
	return true;
}

bool segmentText(const String& text, const GTK::Font& font, Segmenter* segmenter, SegmentList& segments, int32 width)
{
	segments.clear();
	const char16* characters = text.text16();
	if(!segmenter || !characters || text.length() <= 0)
		return false;
	const std::u16string_view all(characters, size_t(text.length()));
	// One fit test for every line, its sums' room kept from line to line.
	PrefixFit fit(all, font, width);
	size_t start = 0;
	while(start <= all.size())
	{
		size_t end = all.find_first_of(u"\r\n", start);
		if(end == std::u16string_view::npos)
			end = all.size();
		std::u16string_view rest = all.substr(start, end - start);
		const size_t paragraphLength = rest.size();
		size_t calls = 0;
		// An empty paragraph adds no segment, so CR LF makes no extra line and blank lines
		// disappear: "a\r\n\r\nb" gives two segments.
		while(!rest.empty())
		{
			int32 length = 0;
			int32 skip = 0;
			fit.reset(rest);
			const bool found = segmenter->nextSegment({rest, font, width, &fit}, length, skip);
			calls++;
			if(found)
			{
				const size_t taken = std::min(size_t(std::max(length, 0)), rest.size());
				segments.push_back({String(rest.data(), int32(taken), false), fit.exactWidth(taken)});
				rest.remove_prefix(skip < 0 ? rest.size() : std::min(size_t(skip), rest.size()));
			}
			// A paragraph of n units needs at most n calls if each consumes one or more. Text left
			// after call n + 1 therefore means a stalled segmenter; segments already cut stay in
			// the list.
			if(!rest.empty() && calls >= paragraphLength + 1)
			{
				segments.push_back({String(kSegmentationError), kSegmentationErrorWidth});
				break;
			}
		}
		if(end == all.size())
			break;
		start = end + 1;
	}
	return !segments.empty();
}

} // namespace Quillmark::AppUI::Strings
