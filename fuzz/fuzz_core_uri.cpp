// URI and path texts from outside (command lines, dropped files, stored locations): splitting,
// composing, normalising and cutting them must neither crash nor hand out a view that reaches
// beyond the text it was cut from.

#include "core/FromText.h"
#include "core/URI.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Core;

namespace {

// Runs URI and path functions over one string and aborts when a checked view points outside it.
// The check compares addresses, so it suits only pieces cut from that same string object, which
// must stay unchanged meanwhile. Empty pieces pass wherever they point.
void requireInside(StringView piece, const std::string& text)
{
	if(piece.empty())
		return;
	if(piece.data() < text.data() || piece.data() + piece.size() > text.data() + text.size())
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);

	URI parsed;
	if(parsed.parse(text))
	{
		// Parses the composed form again, so toString's output is also used as input.
		URI again(parsed.toString());
		(void)again.getFilePath();
		(void)parseQueryParameters(parsed);
	}
	URI generic{StringView(text)};
	(void)generic.toString();
	(void)generic.getFilePath();

	URI::Parts parts;
	if(splitURIText(text, parts))
	{
		// A part equal to "/" is exempt, since it need not point into the text.
		for(StringView part : {parts.scheme, parts.path, parts.query})
			if(part.data() != nullptr && part != StringView("/"))
				requireInside(part, text);
		URI assigned;
		assigned.assignParts(parts);
		(void)composeURIText(assigned.scheme(), assigned.authority(), assigned.path(), assigned.query(),
		                     assigned.fragment());
		(void)composeFilePathText(parts.scheme, parts.query, parts.path);
	}

	for(StringView piece : {rootPart(text), driveRootPart(text), relativePart(text), parentPath(text), fileName(text),
	                        pathExtension(text)})
		requireInside(piece, text);
	for(StringView segment : splitPathSegments(text))
		requireInside(segment, text);
	(void)joinPathSegments(splitPathSegments(text));
	(void)normalizePath(text);
	(void)percentDecode(text);
	(void)toForwardSlashes(text);
	(void)uriWithPath(parsed, text);

	// Takes 0 to 3 leading characters as delimiters, so they do occur in the text: "a,b,c" has
	// size 5, giving "a" and a false flag below.
	std::string delimiters = text.substr(0, size % 4);
	for(StringView piece : splitStringView(text, delimiters, size % 2 == 0))
		requireInside(piece, text);
	(void)splitText(text, delimiters, size % 3 == 0);
	return 0;
}
