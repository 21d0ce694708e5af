/*
 * Splits a parameter text at '|' and works out the text, hash and first integer of each piece
 * once, at construction. The queries then look pieces up by index, and an index without an entry
 * gives false, 0 or an empty text.
 */
#include "gui/appui/core/Params.h"

#include "gui/appui/core/CreatorParams.h"

#include <limits>

namespace Quillmark::AppUI::Custom {

namespace {

bool isDigit(char8 c) { return c >= '0' && c <= '9'; }

bool isBlank(char8 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// As a "%lld" scan from `start`: blanks, one sign, then digits; false when no digit follows.
// Digit runs beyond the int64 range are held at its ends.
bool readInteger(std::string_view text, size_t start, int64& number)
{
	size_t at = start;
	while(at < text.size() && isBlank(text[at]))
		at++;
	bool negative = false;
	if(at < text.size() && (text[at] == '+' || text[at] == '-'))
		negative = text[at++] == '-';
	if(at >= text.size() || !isDigit(text[at]))
		return false;
	// The negative range reaches one further than the positive, so its limit is one higher.
	const uint64 limit = negative ? uint64(std::numeric_limits<int64>::max()) + 1 : uint64(std::numeric_limits<int64>::max());
	uint64 magnitude = 0;
	for(; at < text.size() && isDigit(text[at]); at++)
	{
		uint64 digit = uint64(text[at] - '0');
		// Compared before multiplying so that the product cannot overflow; once at the limit,
		// further digits keep it there.
		magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
	}
	// The smallest int64 has no positive counterpart to negate, so it is returned directly.
	number = negative ? (magnitude == limit ? std::numeric_limits<int64>::min() : -int64(magnitude)) : int64(magnitude);
	return true;
}

// Tries each start in turn until a number reads: "size=-12px" gives -12, and "a--5" gives -5
// because the first sign has no digit behind it. Without a number the result is 0.
int64 firstInteger(std::string_view text)
{
	int64 number = 0;
	for(size_t start = 0; start < text.size();)
	{
		// Every start within a run of blanks reads from the run's end: the run is passed once.
		size_t at = start;
		while(at < text.size() && isBlank(text[at]))
			at++;
		if(readInteger(text, at, number))
			return number;
		start = at + 1;
	}
	return 0;
}

} // namespace

// The product wraps at 32 bits before the remainder is taken, and bytes from 0x80 up count as
// negative. "ab" gives 97 × 64 + 98 = 6306. Hashes passed to hashEquals must be formed the same
// way.
int32 hashParamText(std::string_view text)
{
	uint32 hash = 0;
	for(char8 c : text)
		hash = (hash * 64u + static_cast<uint32>(static_cast<int32>(static_cast<signed char>(c)))) % 0xabcd1234u;
	return static_cast<int32>(hash);
}

std::vector<ParamEntry> Params::parse(std::string_view text)
{
	std::vector<ParamEntry> result;
	for(size_t start = 0;;)
	{
		size_t bar = text.find('|', start);
		std::string_view piece = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
		// Empty pieces are kept so that indexes stay in step with the bars: "a||b" gives three
		// entries, an empty text one.
		result.push_back({firstInteger(piece), hashParamText(piece), std::string(piece)});
		if(bar == std::string_view::npos)
			return result;
		start = bar + 1;
	}
}

Params::Params(std::string_view text) : entries(parse(text)) {}

Params* Params::fromAttribute(const CreatorParams& params, const char8* attributeName)
{
	return new Params(params.getAttribute(attributeName));
}

bool Params::textEquals(uint32 index, std::string_view text) const
{
	const ParamEntry* found = entry(index);
	return found && found->text == text;
}

bool Params::hashEquals(uint32 index, int32 hash) const
{
	const ParamEntry* found = entry(index);
	return found && found->hash == hash;
}

// Tells a missing entry from a zero, which getNumber cannot: both give 0 there.
bool Params::numberEquals(uint32 index, int64 number) const
{
	const ParamEntry* found = entry(index);
	return found && found->number == number;
}

std::string_view Params::getText(uint32 index) const
{
	const ParamEntry* found = entry(index);
	return found ? std::string_view(found->text) : std::string_view();
}

int32 Params::getHash(uint32 index) const
{
	const ParamEntry* found = entry(index);
	return found ? found->hash : 0;
}

int64 Params::getNumber(uint32 index) const
{
	const ParamEntry* found = entry(index);
	return found ? found->number : 0;
}

bool hasCustomDraw(const CreatorParams& params) { return *params.getAttribute("custom-draw") != 0; }

bool hasCustomData(const CreatorParams& params) { return *params.getAttribute("custom-data") != 0; }

} // namespace Quillmark::AppUI::Custom
