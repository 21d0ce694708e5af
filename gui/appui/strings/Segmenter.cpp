#include "gui/appui/strings/Segmenter.h"

#include "base/ConstString.h"
#include "graphics/gtk/Font.h"

#include <algorithm>

namespace Quillmark::AppUI::Strings {

int32 PrefixFit::measure(size_t length) const
{
	return font.getStringWidth(text.data(), int32(std::min(length, text.size())));
}

int32 PrefixFit::compare(size_t length)
{
	if(length >= knownWider)
		return 1;
	const int32 measured = measure(length);
	if(measured > width)
	{
		knownWider = length;
		return 1;
	}
	return measured == width ? 0 : -1;
}

bool PrefixFit::wholeFits()
{
	for(size_t probe = 32; probe < text.size(); probe *= 2)
		if(compare(probe) > 0)
			return false;
	return compare(text.size()) <= 0;
}

namespace {

// The longest prefix that fits, searched over 0..length as the lines have always been cut.
int32 fittingLength(PrefixFit& fit, int32 length)
{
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
	PrefixFit fit(request.text, request.font, request.width);
	if(fit.wholeFits())
	{
		length = size;
		skip = -1;
		return true;
	}
	const int32 line = findBreak(request, fittingLength(fit, size));
	const int32 next = skipBreak(request, line);
	length = line;
	skip = next;
	return next > 0;
}

int32 WordWrapLineSegmenter::findBreak(const SegmentRequest& request, int32 count)
{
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
	return end == request.text.size() ? position : int32(end);
}

bool TokenStringSegmenter::nextSegment(const SegmentRequest& request, int32& length, int32& skip)
{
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
	size_t start = 0;
	while(start <= all.size())
	{
		size_t end = all.find_first_of(u"\r\n", start);
		if(end == std::u16string_view::npos)
			end = all.size();
		std::u16string_view rest = all.substr(start, end - start);
		const size_t paragraphLength = rest.size();
		size_t calls = 0;
		while(!rest.empty())
		{
			int32 length = 0;
			int32 skip = 0;
			const bool found = segmenter->nextSegment({rest, font, width}, length, skip);
			calls++;
			if(found)
			{
				const size_t taken = std::min(size_t(std::max(length, 0)), rest.size());
				segments.push_back({String(rest.data(), int32(taken), false), font.getStringWidth(rest.data(), int32(taken))});
				rest.remove_prefix(skip < 0 ? rest.size() : std::min(size_t(skip), rest.size()));
			}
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
