#include "core/FromText.h"

#include "core/URI.h"

#include <cstdlib>
#include <locale.h>
#include <type_traits>

namespace Quillmark::Core {

namespace {

bool isWhiteSpace(char8 c)
{
	return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// White space goes from the end, then from the start; false when nothing is left.
bool trim(StringView& text)
{
	while(!text.empty() && isWhiteSpace(text[text.size() - 1]))
		text.removeSuffix(1);
	while(!text.empty() && isWhiteSpace(text[0]))
		text.removePrefix(1);
	return !text.empty();
}

template <class T>
bool parseInteger(StringView& text, T& value)
{
	using Unsigned = std::make_unsigned_t<T>;
	if(!trim(text))
	{
		value = 0;
		return false;
	}
	StringView rest = text;
	bool negative = false;
	if constexpr(std::is_signed_v<T>)
	{
		if(rest[0] == '-')
		{
			negative = true;
			rest.removePrefix(1);
		}
	}
	Unsigned result = 0;
	size_t digits = 0;
	while(digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
	{
		result = static_cast<Unsigned>(result * 10u + static_cast<Unsigned>(rest[digits] - '0'));
		digits++;
	}
	if(digits == 0)
	{
		value = 0;
		return false;
	}
	rest.removePrefix(digits);
	text = rest;
	if(negative)
		result = static_cast<Unsigned>(Unsigned(0) - result);
	value = static_cast<T>(result);
	return true;
}

locale_t cLocale()
{
	static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return locale;
}

template <class T>
bool parseFloat(StringView& text, T& value)
{
	if(!trim(text))
		return false;
	String copy = text.toString();
	char* end = nullptr;
	T result;
	if constexpr(std::is_same_v<T, float>)
		result = strtof_l(copy.c_str(), &end, cLocale());
	else
		result = strtod_l(copy.c_str(), &end, cLocale());
	size_t used = static_cast<size_t>(end - copy.c_str());
	if(used == 0)
		return false;
	text.removePrefix(used);
	value = result;
	return true;
}

bool startsWithIgnoringCase(StringView text, const char8* word)
{
	size_t i = 0;
	for(; word[i]; i++)
	{
		if(i >= text.size())
			return false;
		char8 c = text[i];
		if(c >= 'A' && c <= 'Z')
			c = static_cast<char8>(c - 'A' + 'a');
		if(c != word[i])
			return false;
	}
	return true;
}

} // namespace

bool fromText(StringView& text, bool& value)
{
	if(!trim(text))
		return false;
	static const struct
	{
		const char8* word;
		bool value;
	} kCandidates[] = {{"0", false}, {"1", true}, {"true", true}, {"false", false}};
	for(const auto& candidate : kCandidates)
	{
		if(startsWithIgnoringCase(text, candidate.word))
		{
			text.removePrefix(std::char_traits<char8>::length(candidate.word));
			value = candidate.value;
			return true;
		}
	}
	return false;
}

bool fromText(StringView& text, uint8& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, uint16& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, uint32& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, uint64& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, int8& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, int16& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, int32& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, int64& value)
{
	return parseInteger(text, value);
}

bool fromText(StringView& text, float& value)
{
	return parseFloat(text, value);
}

bool fromText(StringView& text, double& value)
{
	return parseFloat(text, value);
}

bool fromText(StringView& text, String& value)
{
	trim(text);
	value = text.toString();
	text.removePrefix(text.size());
	return true;
}

std::vector<StringView> splitText(StringView text, char8 separator, bool skipEmpty)
{
	std::vector<StringView> pieces;
	size_t position = 0;
	while(true)
	{
		size_t match = text.view().find(separator, position);
		size_t end = match == std::string_view::npos ? text.size() : match;
		if(!skipEmpty || end > position)
			pieces.push_back(StringView(text.data() + position, end - position));
		if(match == std::string_view::npos)
			break;
		position = match + 1;
	}
	return pieces;
}

std::vector<StringView> splitAtChar(StringView text, char8 separator, bool dropEmpty)
{
	return splitText(text, separator, dropEmpty);
}

std::vector<String> splitText(const String& text, const String& delimiters, bool skipEmpty)
{
	std::vector<String> pieces;
	for(StringView piece : splitStringView(text, delimiters, skipEmpty))
		pieces.push_back(piece.toString());
	return pieces;
}

} // namespace Quillmark::Core
