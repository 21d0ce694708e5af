/*
 * Shows several values as one text and splits an entered text back onto them, driven by a pattern
 * and a list of references such as "%s / %s|#0|#1", where #0 is the main value and #1 the first
 * aux value. The constructor splits this once into pieces and references. toString fills the
 * pieces through format, and fromString reads them back through scan. A pattern that cannot be
 * parsed gives an error text on output and ignores input.
 */
#include "gui/appui/values/StandardAuxValueFormat.h"

#include "base/ToUtf8String.h"
#include "gui/appui/values/AuxValueProxy.h"

#include <algorithm>
#include <limits>

namespace Quillmark::AppUI::Values {

namespace {

bool isBlank8(char8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit16(char16 c) { return c >= u'0' && c <= u'9'; }

std::string replaceAll(std::string text, std::string_view what, std::string_view by)
{
	// The search goes on behind the inserted text, so a replacement that contains the searched
	// text cannot loop forever.
	for(size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
		text.replace(at, what.size(), by);
	return text;
}

// A decimal int32 after blanks and a sign; overlong digit runs saturate. False without digits.
bool readReference(std::string_view text, int32& number)
{
	size_t at = 0;
	while(at < text.size() && isBlank8(text[at]))
		at++;
	bool negative = false;
	if(at < text.size() && (text[at] == '+' || text[at] == '-'))
		negative = text[at++] == '-';
	if(at >= text.size() || text[at] < '0' || text[at] > '9')
		return false;
	int64 magnitude = 0;
	// Capped at one above the int32 maximum, so that -2147483648 can still be reached and long
	// digit runs cannot overflow.
	for(; at < text.size() && text[at] >= '0' && text[at] <= '9'; at++)
		magnitude = std::min<int64>(magnitude * 10 + (text[at] - '0'), int64(std::numeric_limits<int32>::max()) + 1);
	int64 value = negative ? -magnitude : magnitude;
	number = int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	return true;
}

// The end of the longest prefix of at most `limit` bytes that ends on a character boundary.
size_t boundedWordEnd(std::string_view text, size_t start, size_t limit)
{
	size_t end = start;
	while(end < text.size() && !isBlank8(text[end]) && end - start < limit)
		end++;
	// Only a word cut by the limit can stop inside a character. Bytes of the form 10xxxxxx
	// continue a UTF-8 character, so the end moves back to its first byte; a two-byte character
	// with a limit of 1 gives an empty word.
	if(end < text.size() && !isBlank8(text[end]))
		while(end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
			end--;
	return end;
}

} // namespace

StandardAuxValueFormat::StandardAuxValueFormat(std::string_view text)
{
	// "%s / %s|#0|#1" splits into "%s / %s", "#0" and "#1": the first part is the pattern, the
	// others are references.
	std::vector<std::string_view> parts;
	for(size_t start = 0;;)
	{
		size_t bar = text.find('|', start);
		parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
		if(bar == std::string_view::npos)
			break;
		start = bar + 1;
	}
	std::string pattern8 = replaceAll(std::string(parts[0]), "\\t", " \\ ");
	pattern8 = replaceAll(std::move(pattern8), "\t", " \\ ");
	pattern.assign(convertUtf8ToUtf16(pattern8.data(), pattern8.size()).c_str());
	for(size_t i = 1; i < parts.size(); i++)
	{
		int32 reference = 0;
		// References below 0 would index before the parsed texts.
		if(!parts[i].empty() && parts[i][0] == '#' && readReference(parts[i].substr(1), reference) && reference >= 0)
			references.push_back(reference);
	}
	servable = parsePattern();
}

// Accepts literals, "%%" and "%s" with flags, width and precision; false for other conversions, a
// "%" left open at the end or too many texts. "%-8.3s" gives left alignment, width 8 and precision
// 3.
bool StandardAuxValueFormat::parsePattern()
{
	const std::u16string text = toStdU16String(pattern);
	size_t conversions = 0;
	Piece literal;
	auto flushLiteral = [&] {
		if(!literal.literal.empty())
		{
			// Kept in both encodings: format writes UTF-16, while scan compares UTF-8 bytes.
			literal.literal8 = utf16ToUtf8(literal.literal.data(), literal.literal.size());
			pieces.push_back(std::move(literal));
		}
		literal = Piece();
	};
	for(size_t at = 0; at < text.size();)
	{
		if(text[at] != u'%')
		{
			literal.literal.push_back(text[at++]);
			continue;
		}
		Piece conversion;
		size_t start = ++at;
		for(; at < text.size() && std::u16string_view(u"-+ #0").find(text[at]) != std::u16string_view::npos; at++)
			conversion.leftAlign = conversion.leftAlign || text[at] == u'-';
		// The cap is applied at each digit, so a long run cannot overflow the int.
		for(; at < text.size() && isDigit16(text[at]); at++)
			conversion.width = std::min(conversion.width * 10 + (text[at] - u'0'), 4096);
		if(at < text.size() && text[at] == u'.')
			for(conversion.precision = 0, at++; at < text.size() && isDigit16(text[at]); at++)
				conversion.precision = std::min(conversion.precision * 10 + (text[at] - u'0'), 4096);
		if(at >= text.size())
			return false;
		// A percent sign counts as escaped only directly after the first one; "%5%" is refused.
		if(text[at] == u'%' && at == start)
		{
			literal.literal.push_back(u'%');
			at++;
			continue;
		}
		if(text[at] != u's')
			return false;
		at++;
		flushLiteral();
		conversion.kind = Piece::kText;
		pieces.push_back(conversion);
		if(++conversions > kMaxTexts)
			return false;
	}
	flushLiteral();
	return true;
}

std::u16string StandardAuxValueFormat::format(const std::vector<std::u16string>& texts) const
{
	// Each conversion takes the next text; missing ones count as empty and surplus ones are
	// ignored. "%-5.2s" with "abc" cuts to "ab" and adds three spaces behind it. Width and
	// precision count UTF-16 units.
	std::u16string out;
	size_t next = 0;
	for(const Piece& piece : pieces)
	{
		if(piece.kind == Piece::kLiteral)
		{
			out += piece.literal;
			continue;
		}
		std::u16string_view text = next < texts.size() ? std::u16string_view(texts[next]) : std::u16string_view();
		next++;
		if(piece.precision >= 0 && text.size() > size_t(piece.precision))
			text = text.substr(0, size_t(piece.precision));
		size_t pad = size_t(piece.width) > text.size() ? size_t(piece.width) - text.size() : 0;
		if(!piece.leftAlign)
			out.append(pad, u' ');
		out += text;
		if(piece.leftAlign)
			out.append(pad, u' ');
	}
	return out;
}

// Matches in the manner of sscanf: gives the number of words read, or -1 when the text ends before
// the first. "%s / %s" on "12 / 7" gives 2. Words end only at blanks or the limit, so "12/7" is
// read whole as the first word.
int32 StandardAuxValueFormat::scan(std::string_view text, std::vector<std::string>& words) const
{
	size_t at = 0;
	auto ended = [&] { return words.empty() ? -1 : int32(words.size()); };
	for(const Piece& piece : pieces)
	{
		if(piece.kind == Piece::kText)
		{
			while(at < text.size() && isBlank8(text[at]))
				at++;
			if(at >= text.size())
				return ended();
			size_t limit = piece.width > 0 ? std::min(size_t(piece.width), kMaxEnteredBytes) : kMaxEnteredBytes;
			size_t end = boundedWordEnd(text, at, limit);
			if(end == at)
				return int32(words.size());
			words.emplace_back(text.substr(at, end - at));
			at = end;
			continue;
		}
		for(char8 c : piece.literal8)
		{
			if(isBlank8(c))
			{
				// A blank in the pattern matches a run of blanks of any length, also none.
				while(at < text.size() && isBlank8(text[at]))
					at++;
				continue;
			}
			if(c == '%')
				while(at < text.size() && isBlank8(text[at]))
					at++;
			if(at >= text.size())
				return ended();
			if(text[at] != c)
				return int32(words.size());
			at++;
		}
	}
	return int32(words.size());
}

void StandardAuxValueFormat::toString(IAuxValueProxyAccessor& accessor, String& text)
{
	if(!servable || references.empty() || references.size() > kMaxTexts)
	{
		text.assign(u"%Err");
		return;
	}
	// The values are fetched from the accessor only while the cache is empty; later calls reuse
	// them.
	if(valueCache.empty())
		for(int32 reference : references)
			valueCache.push_back(reference == 0 ? accessor.getMainValue() : accessor.getAuxValue(reference - 1));
	std::vector<std::u16string> texts;
	texts.reserve(valueCache.size());
	for(const IPtr<Binding::Value>& value : valueCache)
	{
		String valueText;
		if(value)
			value->toString(valueText);
		// A missing value still adds an empty text, so that the following ones keep their place in
		// the pattern.
		texts.push_back(toStdU16String(valueText));
	}
	text.assign(format(texts).c_str());
}

void StandardAuxValueFormat::fromString(IAuxValueProxyAccessor& accessor, const String& text)
{
	if(!servable)
		return;
	const std::string entered = toUtf8String(text);
	if(entered.size() > kMaxEnteredBytes)
		return;
	std::vector<std::string> words;
	int32 count = scan(entered, words);
	if(count <= 0)
		return;
	std::vector<String> parsed;
	for(size_t i = 0; i < words.size() && i < kMaxTexts; i++)
		if(!words[i].empty())
			parsed.emplace_back(convertUtf8ToUtf16(words[i].data(), words[i].size()).c_str());
	for(int32 reference : references)
	{
		IPtr<Binding::Value> value = reference == 0 ? accessor.getMainValue() : accessor.getAuxValue(reference - 1);
		// The reference number is also the word's index: from "12 / 7", #0 takes "12" and #1 takes
		// "7". A reference beyond the words read leaves its value as it was.
		if(value && size_t(reference) < parsed.size())
			value->fromString(parsed[size_t(reference)].text16());
	}
}

std::vector<AuxValueFormatFactoryEntry>& getAuxValueFormatFactories()
{
	// Made on first use, so entries can be added while other static objects are still being set
	// up.
	static std::vector<AuxValueFormatFactoryEntry> factories;
	return factories;
}

Core::ReferencePtr<IAuxValueFormat> createAuxValueFormat(std::string_view text)
{
	// A missing character counts as the largest position: "%s" alone is a pattern, while a text
	// without "%" is looked up as a name.
	if(text.find('%') < text.find('|'))
		return Core::ReferencePtr<IAuxValueFormat>::adopt(new StandardAuxValueFormat(text));
	for(const AuxValueFormatFactoryEntry& entry : getAuxValueFormatFactories())
		if(entry.name == text)
		{
			// Copied, since a factory that registers another one could move the entries while it
			// runs.
			AuxValueFormatFactory factory = entry.factory;
			return factory ? factory() : Core::ReferencePtr<IAuxValueFormat>();
		}
	return {};
}

} // namespace Quillmark::AppUI::Values
