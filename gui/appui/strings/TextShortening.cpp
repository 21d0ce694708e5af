#include "gui/appui/strings/TextShortening.h"

#include "graphics/gtk/Font.h"
#include "gui/appui/strings/Segmenter.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Quillmark::AppUI::Strings {

namespace {

constexpr char16 kEllipsis = u'\u2026';

bool isDigit(char16 c)
{
	return c >= u'0' && c <= u'9';
}

bool isBlank(char16 c)
{
	return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// The longest prefix that fits; each test sums advances only until the width is passed.
size_t longestFittingPrefix(std::u16string_view text, const GTK::Font& font, int32 width)
{
	PrefixFit fit(text, font, width);
	size_t lo = 0;
	size_t hi = text.size();
	while(lo < hi)
	{
		const size_t mid = lo + (hi - lo + 1) / 2;
		if(fit.compare(mid) > 0)
			hi = mid - 1;
		else
			lo = mid;
	}
	return lo;
}

bool fits(std::u16string_view text, const GTK::Font& font, int32 width)
{
	PrefixFit fit(text, font, width);
	return fit.wholeFits();
}

// What is handed out is never wider than the width by the face's own measure of the whole
// text; the sums of cluster advances decide first, so the face measures only the answer.
bool accepted(std::u16string_view text, const GTK::Font& font, int32 width)
{
	return fits(text, font, width) && font.getStringWidth(text.data(), int32(text.size())) <= width;
}

String toString(std::u16string_view text)
{
	return String(text.data(), int32(text.size()), false);
}

// Texts ending in digits keep their number: the fraction loses digits first, then the head.
std::u16string shortenNumberEnding(std::u16string_view text, size_t numberStart, const GTK::Font& font, int32 width)
{
	const std::u16string_view head = text.substr(0, numberStart);
	const std::u16string_view number = text.substr(numberStart);
	const size_t point = number.find(u'.');
	const std::u16string_view integer = number.substr(0, point);
	const std::u16string_view fraction = point == std::u16string_view::npos ? std::u16string_view() : number.substr(point);

	// No longer head can fit than the longest head prefix that fits on its own.
	const size_t headFits = longestFittingPrefix(head, font, width);
	if(headFits == head.size())
		for(size_t k = fraction.size() + 1; k-- > 0;)
		{
			std::u16string candidate(head);
			candidate += integer;
			candidate += fraction.substr(0, k);
			if(k < fraction.size())
				candidate += kEllipsis;
			if(accepted(candidate, font, width))
				return candidate;
		}
	// The head is cut only between its clusters.
	Host::GraphemeClusters clusters(head.data(), head.size());
	for(size_t j = std::min(headFits, head.size()) + 1; j-- > 0;)
	{
		if(clusters.boundaryFrom(j) != j)
			continue;
		std::u16string candidate(head.substr(0, j));
		if(j < head.size())
			candidate += kEllipsis;
		candidate += integer;
		if(accepted(candidate, font, width))
			return candidate;
	}
	return u"#";
}

std::u16string shortenNumber(std::u16string_view text, const GTK::Font& font, int32 width)
{
	// Characters go from the end while the text is too wide; a point that becomes the last
	// character goes with them and ends the shortening.
	const size_t fitting = longestFittingPrefix(text, font, width);
	const size_t lastPoint = text.size() >= 2 ? text.substr(0, text.size() - 1).rfind(u'.') : std::u16string_view::npos;
	size_t kept;
	if(lastPoint != std::u16string_view::npos && fitting < lastPoint + 2)
		kept = lastPoint;
	else
		kept = std::max<size_t>(fitting, 1);
	std::u16string result(text.substr(0, kept));
	if(!accepted(result, font, width))
		return u".";
	return result;
}

std::u16string shortenPlain(std::u16string_view text, const GTK::Font& font, int32 width)
{
	// Only a prefix that fits on its own can fit with the ellipsis after it; prefixes end
	// between clusters, and the first cluster stays whatever the width.
	Host::GraphemeClusters clusters(text.data(), text.size());
	const size_t bound = longestFittingPrefix(text, font, width);
	const size_t first = clusters.end(0);
	size_t limit = text.size();
	while(true)
	{
		size_t best = first;
		size_t lo = 1;
		size_t hi = limit;
		while(lo <= hi)
		{
			const size_t mid = lo + (hi - lo) / 2;
			const size_t length = clusters.boundaryFrom(mid);
			bool candidateFits = length <= first;
			if(!candidateFits && length <= bound && length <= limit)
			{
				std::u16string candidate(text.substr(0, length));
				candidate += kEllipsis;
				candidateFits = fits(candidate, font, width);
			}
			if(!candidateFits)
				hi = mid - 1;
			else
			{
				best = std::max(best, length);
				lo = mid + 1;
			}
		}
		std::u16string result(text.substr(0, best));
		result += kEllipsis;
		// The sums decide; the face's measure of the answer has the last word, one cluster
		// less each time it finds the answer wider.
		if(best <= first || font.getStringWidth(result.data(), int32(result.size())) <= width)
			return result;
		limit = best - 1;
	}
}

} // namespace

int32 shortenText(const String& text, const GTK::Font& font, int32 width, String& output)
{
	if(width < 1)
	{
		output = String();
		return 0;
	}
	const std::u16string_view all(text.text16() ? text.text16() : u"", size_t(std::max(text.length(), 0)));
	output = text;
	// Up to 2 pixels too wide is tolerated: the whole text stays.
	// The answer is the face's own measure; the sums of advances only rule out texts that are
	// far too wide (a mark can measure differently in a run than alone).
	if(fits(all, font, width + 3))
	{
		const int32 whole = font.getStringWidth(all.data(), int32(all.size()));
		if(whole <= width + 2)
			return whole <= width ? whole : width;
	}
	std::u16string result;
	size_t digitRun = all.size();
	while(digitRun > 0 && isDigit(all[digitRun - 1]))
		digitRun--;
	if(all.find(u'.') != std::u16string_view::npos && isNumericText(text))
		result = shortenNumber(all, font, width);
	else if(digitRun < all.size() && digitRun >= 1)
		result = shortenNumberEnding(all, all[digitRun - 1] == u'-' ? digitRun - 1 : digitRun, font, width);
	else
		result = shortenPlain(all, font, width);
	output = toString(result);
	return font.getStringWidth(result.data(), int32(result.size()));
}

bool isNumericText(const String& text)
{
	const char16* characters = text.text16();
	if(!characters)
		return false;
	std::u16string_view all(characters, size_t(std::max(text.length(), 0)));
	while(!all.empty() && isBlank(all.front()))
		all.remove_prefix(1);
	while(!all.empty() && isBlank(all.back()))
		all.remove_suffix(1);
	if(!all.empty() && all.front() == u'+')
	{
		all.remove_prefix(1);
		// One sign at most: the reader below takes a minus of its own.
		if(!all.empty() && all.front() == u'-')
			return false;
	}
	if(all.empty())
		return false;
	std::string ascii;
	ascii.reserve(all.size());
	for(char16 c : all)
	{
		if(c > 0x7f)
			return false;
		ascii += c == u',' ? '.' : char(c);
	}
	// Read in the C locale whatever the process's numeric locale says; the whole text only. A
	// number too large for a double is still a number.
	double value = 0;
	const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
	return (error == std::errc() || error == std::errc::result_out_of_range) && end == ascii.data() + ascii.size();
}

} // namespace Quillmark::AppUI::Strings
