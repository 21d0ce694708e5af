/*
 * Tests single file names against a native and a stricter portable rule set, and builds acceptable
 * names by replacing what is forbidden. The repair functions first cut the name to the length
 * limit, then treat special whole names, then replace single characters.
 */
#include "files/fs/FileNameRules.h"

#include "files/fs/PathText.h"

#include <regex>

namespace Quillmark::FS {

namespace {

bool isContinuationByte(char8 c)
{
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Cuts an over-long name to the limit without splitting a multi-byte character (a cut inside
// one would leave a name that is not valid UTF-8). A character has at most three continuation
// bytes; a longer run is no UTF-8 to keep whole, and is cut at the limit.
Core::String cutToLimit(Core::StringView name)
{
	std::string_view text = name.view();
	if(text.size() <= maxFileNameLength)
		return Core::String(text);
	size_t cut = maxFileNameLength;
	// text[cut] is the first byte to be dropped. If a three-byte character occupies bytes 254 to
	// 256, byte 255 is a continuation byte, so the cut moves to 254 and the whole character goes.
	while(cut > maxFileNameLength - 3 && isContinuationByte(text[cut]))
		cut--;
	if(isContinuationByte(text[cut]))
		cut = maxFileNameLength;
	return Core::String(text.substr(0, cut));
}

// Works byte by byte, which leaves multi-byte characters intact because the forbidden ones are all
// ASCII. The replacement itself is not checked, so callers must pass an allowed character.
void replaceCharacters(Core::String& name, const Core::String& forbidden, char8 replacement)
{
	for(char8& c : name)
		if(forbidden.find(c) != Core::String::npos)
			c = replacement;
}

bool containsAny(std::string_view name, const Core::String& forbidden)
{
	return name.find_first_of(forbidden) != std::string_view::npos;
}

} // namespace

const Core::String& nativeInvalidFileNameCharacters()
{
	static const Core::String characters("/:*?\t\n\r");
	return characters;
}

const Core::String& portableInvalidFileNameCharacters()
{
	static const Core::String characters("<>\\/:*?|\"\t\n\r");
	return characters;
}

bool isReservedDeviceName(Core::StringView text)
{
	// The expression is compiled once, on first use. It has to match the whole text, so "console"
	// and "com0" are not reserved.
	static const std::regex reserved("con|nul|prn|aux|(com|lpt)[1-9]", std::regex::ECMAScript | std::regex::icase);
	return std::regex_match(text.begin(), text.end(), reserved);
}

bool isValidNativeFileName(Core::StringView name)
{
	std::string_view text = name.view();
	if(text.empty() || text.size() > maxFileNameLength)
		return false;
	if(text == "." || text == "..")
		return false;
	return !containsAny(text, nativeInvalidFileNameCharacters());
}

Core::String makeValidNativeFileName(Core::StringView name, char8 replacement)
{
	Core::String result = cutToLimit(name);
	if(result.empty())
		return Core::String(1, replacement);
	// Dots are not in the forbidden set, so replaceCharacters would leave these two names as they
	// are. With '_' as replacement ".." becomes "__".
	if(result == "..")
		return Core::String(2, replacement);
	if(result == ".")
		return Core::String(1, replacement);
	replaceCharacters(result, nativeInvalidFileNameCharacters(), replacement);
	return result;
}

bool isValidPortableFileName(Core::StringView name)
{
	std::string_view text = name.view();
	if(text.empty() || text.size() > maxFileNameLength)
		return false;
	char8 last = text.back();
	if(last == ' ' || last == '\n' || last == '\r' || last == '\t')
		return false;
	if(text == "." || text == "..")
		return false;
	if(containsAny(text, portableInvalidFileNameCharacters()))
		return false;
	if(last == '.')
		return false;
	for(char8 c : text)
		if(static_cast<unsigned char>(c) < 32)
			return false;
	return !isReservedDeviceName(pathStem(name));
}

Core::String makeValidPortableFileName(Core::StringView name, char8 replacement)
{
	// Cutting comes first because it can expose a dot or space at the new end, which the chain
	// below then replaces.
	Core::String result = cutToLimit(name);
	if(result.empty())
		return Core::String(1, replacement);
	if(result == ".")
		result = Core::String(1, replacement);
	else if(result == "..")
		result = Core::String(2, replacement);
	else if(result.back() == '.' || result.back() == ' ')
		result.back() = replacement;
	else if(isReservedDeviceName(result))
		result += replacement;
	// This also deals with a tab or line break at the end, which the chain above does not test.
	// With '_', "con" is "con_" by now and "a:b" becomes "a_b".
	replaceCharacters(result, portableInvalidFileNameCharacters(), replacement);
	return result;
}

} // namespace Quillmark::FS
