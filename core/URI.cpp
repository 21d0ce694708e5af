/*
 * Splits texts into scheme, authority, path, query and fragment, holds them percent-decoded, and
 * joins them again as URI or file path text. Two readings exist: the StringView constructor
 * follows the plain URI form, while parse also takes backslashes, drive letters and shares, and
 * stores the part behind "//" as an "archive" query parameter. Both end in assignParts, which
 * decodes each part and normalises the path. The path helpers share one idea of a root, given by
 * rootPart, and return views into the caller's text, which must outlive them.
 */
#include "core/URI.h"

#include "base/HexDigit.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace Quillmark::Core {

namespace {

const StringView kWhiteSpace(" \n\r\t");

bool isAsciiLetter(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Follows the C locale, unlike isAsciiLetter. The cast matters, since isalpha is undefined for
// negative char values.
bool isLetter(char8 c)
{
	return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Text made up of white space alone gives an empty view.
StringView trimmed(StringView text)
{
	std::string_view view = text.view();
	size_t first = view.find_first_not_of(kWhiteSpace.view());
	if(first == std::string_view::npos)
		return StringView();
	size_t last = view.find_last_not_of(kWhiteSpace.view());
	return StringView(view.substr(first, last - first + 1));
}

// Letter, ':' and then the end or a '/'.
bool isDriveForm(std::string_view text)
{
	return text.size() >= 2 && isAsciiLetter(text[0]) && text[1] == ':' && (text.size() == 2 || text[2] == '/');
}

String lowerCased(String text)
{
	for(char8& c : text)
		c = static_cast<char8>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// Checks the scheme and removes it with its ':' from `rest`; false for a malformed scheme.
bool takeScheme(StringView& rest, StringView& scheme)
{
	std::string_view view = rest.view();
	size_t colon = view.find(':');
	scheme = StringView();
	if(colon == std::string_view::npos)
		return true;
	// A leading ':' is dropped and counts as an empty scheme.
	if(colon == 0)
	{
		rest.removePrefix(1);
		return true;
	}
	// A '/' before the colon means the colon belongs to a path, as in "./a:b", so there is no
	// scheme and the text stays whole.
	if(view.substr(0, colon).find('/') != std::string_view::npos)
		return true;
	if(!isAsciiLetter(view[0]))
		return false;
	for(size_t i = 1; i < colon; i++)
	{
		char8 c = view[i];
		if(!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
			return false;
	}
	scheme = StringView(view.substr(0, colon));
	rest.removePrefix(colon + 1);
	return true;
}

// The value for the first digit is kept to 0..15, while a second character that is no hex digit
// counts with its full code.
int hexValue(char8 c, bool first)
{
	if(int32 digit = hexDigitValue(c); digit >= 0)
		return digit;
	// No validation: other characters count by their code.
	unsigned char code = static_cast<unsigned char>(c);
	return first ? (code & 0x0F) : code;
}

// The split shared by `splitURIText` and `URI::parse`: they differ only in what is left of a text
// whose archive part runs to its end (the split's rule: the path "/"; the parser's: no path).
bool splitArchiveText(StringView text, URI::Parts& parts, bool restBecomesRoot)
{
	StringView rest = trimmed(text);
	StringView scheme;
	if(!takeScheme(rest, scheme))
		return false;

	StringView archive;
	if(rest.view().substr(0, 2) == "//")
	{
		// Keeps one of the two slashes, so that a pair found next marks the end of the archive:
		// "//dir/a.zip//b" becomes "/dir/a.zip//b", split into "/dir/a.zip" and "/b".
		rest.removePrefix(1);
		std::string_view view = rest.view();
		size_t pair = view.find("//");
		if(pair != std::string_view::npos)
		{
			archive = StringView(view.substr(0, pair));
			rest.removePrefix(pair + 1);
		}
		else
		{
			// Without a pair the archive ends at the next single slash: "//a.zip/b" gives "/a.zip"
			// and "/b". The search starts at 1 to skip the slash that was kept.
			size_t slash = view.size() > 1 ? view.find('/', 1) : std::string_view::npos;
			if(slash != std::string_view::npos)
			{
				archive = StringView(view.substr(0, slash));
				rest.removePrefix(slash);
			}
			else
			{
				archive = rest;
				rest = restBecomesRoot ? StringView("/") : StringView();
			}
		}
		// True when the leading slash is the sole one: "/a.zip" becomes "a.zip", while
		// "/dir/a.zip" keeps its slash as an absolute path.
		if(!archive.empty() && archive.view().rfind('/') == 0)
			archive.removePrefix(1);
	}
	StringView path(rest.view().substr(0, rest.view().find('?')));
	// The archive travels in the query slot, where parse expects it; authority and fragment stay
	// empty.
	parts = {scheme, StringView(), path, archive, StringView()};
	return true;
}

} // namespace

bool splitURIText(StringView text, URI::Parts& parts)
{
	return splitArchiveText(text, parts, true);
}

// Goes through setPath, so a '%' in the new path is an ordinary character; the other parts are
// kept.
URI uriWithPath(const URI& uri, StringView path)
{
	URI result = uri;
	result.setPath(path);
	return result;
}

// Empty parts leave out their separators too. A slash is put between an authority and a path that
// lacks one, so that the two do not run together.
String composeURIText(StringView scheme, StringView authority, StringView path, StringView query, StringView fragment)
{
	String result;
	if(!scheme.empty())
	{
		result.append(scheme.view());
		result += ':';
	}
	if(!authority.empty())
	{
		result += "//";
		result.append(authority.view());
		if(!path.empty() && path[0] != '/')
			result += '/';
	}
	else if(isAbsolutePath(path))
	{
		// A drive path gets a slash in front: "file" and "C:/x" give "file:/C:/x".
		if(path[0] != '/')
			result += '/';
	}
	else if(scheme.empty())
	{
		// With no scheme, a colon in the first segment would read as one: "a:b/c" is written
		// "./a:b/c".
		std::string_view first = path.view().substr(0, path.view().find('/'));
		if(first.find(':') != std::string_view::npos)
			result += "./";
	}
	result.append(path.view());
	if(!query.empty())
	{
		result += '?';
		result.append(query.view());
	}
	if(!fragment.empty())
	{
		result += '#';
		result.append(fragment.view());
	}
	return result;
}

String composeFilePathText(StringView scheme, StringView authority, StringView path)
{
	String result;
	bool isVfs = false;
	if(!scheme.empty())
	{
		result.append(scheme.view());
		result += ':';
		isVfs = scheme == StringView("vfs");
	}
	if(!authority.empty())
	{
		result += "//";
		// An archive such as "/C:/a.zip" is written without its first slash, as "//C:/a.zip".
		if(authority.size() > 3 && authority[0] == '/' && isDriveForm(authority.view().substr(1)))
			result.append(authority.view().substr(1));
		else
			result.append(authority.view());
		if(isVfs && !path.empty())
			result += '/';
	}
	if(!path.empty())
	{
		if(!result.empty() && path[0] != '/')
			result += '/';
		// A path "/C:/x" keeps its slash: here it is an absolute path through a folder "C:", and
		// without the slash it would be a relative one, another file.
		result.append(path.view());
	}
	return result;
}

// A parameter without '=' gets an empty value, and a repeated name keeps its last value:
// "a=1;b&a=2" gives a as "2" and b as "".
std::map<String, String> parseQueryParameters(const URI& uri)
{
	std::map<String, String> parameters;
	if(uri.query().empty())
		return parameters;
	for(StringView piece : splitStringView(uri.query(), "&;", false))
	{
		std::vector<StringView> halves = splitStringView(piece, "=", false);
		// With empty pieces kept, the split returns at least one piece, so halves[0] exists even
		// for an empty piece.
		parameters[halves[0].toString()] = halves.size() > 1 ? halves[1].toString() : String();
	}
	return parameters;
}

// Accepts a drive with or without a slash in front: "C:/x" gives "C:/", "/C:/x" gives "/C:/", and
// "C:" is returned whole. "C:x" has no drive root.
StringView driveRootPart(StringView path)
{
	std::string_view text = path.view();
	if(text.empty())
		return {};
	size_t lead = text[0] == '/' ? 1 : 0;
	std::string_view s = text.substr(lead);
	if(s.size() < 2 || s[1] != ':' || !isLetter(s[0]))
		return {};
	if(s.size() == 2)
		return path;
	if(s[2] == '/')
		return StringView(text.substr(0, lead + 3));
	return {};
}

// Tries drive, share and single slash in that order, since a share or "/C:/" would otherwise match
// as a plain "/". "//server/x" gives "//server/", but "//server" with no further slash gives "/".
StringView rootPart(StringView path)
{
	StringView drive = driveRootPart(path);
	if(!drive.empty())
		return drive;
	std::string_view text = path.view();
	if(text.size() > 3 && text.substr(0, 2) == "//")
	{
		size_t slash = text.find('/', 2);
		if(slash != std::string_view::npos)
			return StringView(text.substr(0, slash + 1));
	}
	if(!text.empty() && text[0] == '/')
		return StringView(text.substr(0, 1));
	return {};
}

// Extra slashes behind the root are skipped, so the result does not look absolute.
StringView relativePart(StringView path)
{
	std::string_view rest = path.view().substr(rootPart(path).size());
	size_t first = rest.find_first_not_of('/');
	return first == std::string_view::npos ? StringView() : StringView(rest.substr(first));
}

bool isAbsolutePath(StringView path)
{
	return !rootPart(path).empty();
}

// The root is the first segment and keeps its slashes: "/a//b" gives "/", "a" and "b".
std::vector<StringView> splitPathSegments(StringView path)
{
	std::vector<StringView> segments;
	StringView root = rootPart(path);
	if(!root.empty())
		segments.push_back(root);
	for(StringView piece : splitStringView(relativePart(path), "/", true))
		segments.push_back(piece);
	return segments;
}

// Adds no slash behind a segment that ends in one, so "/" and "a" join to "/a", not "//a".
String joinPathSegments(const std::vector<StringView>& segments)
{
	String result;
	for(size_t i = 0; i < segments.size(); i++)
	{
		result.append(segments[i].view());
		if(i + 1 < segments.size() && (segments[i].empty() || segments[i][segments[i].size() - 1] != '/'))
			result += '/';
	}
	return result;
}

StringView parentPath(StringView path)
{
	size_t root = rootPart(path).size();
	size_t slash = path.view().rfind('/');
	if(root == path.size() || slash == std::string_view::npos)
		return {};
	// The root is not cut into: for "/a" the last slash is at 0 but the root is 1 long, so the
	// parent is "/". For "a/b" the result is "a".
	return StringView(path.data(), std::max(root, slash));
}

// A path that is just a root has no file name, and one with a trailing slash gives an empty name.
StringView fileName(StringView path)
{
	if(rootPart(path).size() == path.size())
		return {};
	size_t slash = path.view().rfind('/');
	if(slash == std::string_view::npos)
		return path;
	return StringView(path.view().substr(slash + 1));
}

// The dot is part of the result: "a.tar.gz" gives ".gz". A name whose sole dot comes first, such
// as ".x", is returned whole.
StringView pathExtension(StringView path)
{
	StringView name = fileName(path);
	size_t dot = name.view().rfind('.');
	if(name == StringView(".") || name == StringView("..") || dot == std::string_view::npos)
		return {};
	return StringView(name.view().substr(dot));
}

String toForwardSlashes(const String& text)
{
	// The temporary selects the String&& overload, which does the work; passing the parameter
	// itself would call this function again.
	return toForwardSlashes(String(text));
}

String toForwardSlashes(String&& text)
{
	String result = std::move(text);
	for(char8& c : result)
		if(c == '\\')
			c = '/';
	return result;
}

String toForwardSlashes(const char8* text)
{
	return toForwardSlashes(String(text ? text : ""));
}

String toForwardSlashes(StringView text)
{
	return toForwardSlashes(String(text.view()));
}

String percentDecode(StringView text)
{
	if(text.view().find('%') == std::string_view::npos)
		return String(text.view());
	String result;
	result.reserve(text.size());
	for(size_t i = 0; i < text.size(); i++)
	{
		// A '%' with fewer than two characters behind it stays as it is.
		if(text[i] == '%' && i + 2 < text.size())
		{
			// "%41" gives 16 * 4 + 1 = 65, the letter A. The mask keeps one byte when an odd
			// second character pushes the sum above 255.
			int value = 16 * hexValue(text[i + 1], true) + hexValue(text[i + 2], false);
			result += static_cast<char8>(value & 0xFF);
			// Skips the two characters used, so decoded text is not decoded again: "%2541" becomes
			// "%41".
			i += 2;
		}
		else
			result += text[i];
	}
	return result;
}

// A path that normalising would give back unchanged: one leading slash (no drive, no "//"
// share), then segments that are neither empty, "." nor "..". Scans and look-ups meet mostly such
// paths, and they skip the split and the join.
static bool isNormalAbsolutePath(std::string_view path)
{
	if(path.empty() || path[0] != '/' || rootPart(StringView(path)).size() != 1)
		return false;
	size_t start = 1;
	while(start < path.size())
	{
		size_t slash = path.find('/', start);
		size_t end = slash == std::string_view::npos ? path.size() : slash;
		std::string_view segment = path.substr(start, end - start);
		if(segment.empty() || segment == "." || segment == "..")
			return false;
		if(slash == std::string_view::npos)
			return true;
		start = slash + 1;
	}
	// Reached when the text ends in a slash or is "/" alone. Just the latter is normal, as joining
	// would drop a trailing slash.
	return path.size() == 1;
}

// Resolves "." and ".." by text alone, without asking the file system: "/a/../../b" gives "/b",
// "../a" stays as it is, and "a/.." gives an empty path.
String normalizePath(StringView path)
{
	if(isNormalAbsolutePath(path.view()))
		return String(path.view());
	std::vector<StringView> segments = splitPathSegments(path);
	// Behind a leading '/' a drive form ("/C:/") is a folder of its own: that path is absolute
	// here, and its ".." leads to "/" as the system takes it.
	if(!segments.empty() && segments[0].size() > 1 && segments[0][0] == '/' && !driveRootPart(segments[0]).empty())
	{
		// "/C:/" is replaced by the two segments "/" and "C:". The views still point into the
		// caller's path, so changing the vector does not harm them.
		std::string_view drive = segments[0].view();
		segments[0] = StringView(drive.substr(0, 1));
		segments.insert(segments.begin() + 1, StringView(drive.substr(1, 2)));
	}
	const bool absolute = !segments.empty() && isAbsolutePath(segments[0]);
	std::vector<StringView> output;
	for(StringView segment : segments)
	{
		if(segment == StringView("."))
		{
			// A path that is just "." keeps it, as dropping it would leave an empty path.
			if(segments.size() == 1)
				output.push_back(segment);
		}
		else if(segment == StringView(".."))
		{
			// The root is never taken away: ".." above it is the root itself, as the system
			// takes it, so that an absolute path stays absolute.
			if(absolute && output.size() == 1)
				continue;
			// A leading ".." of a relative path has nothing to cancel, so it is kept, and further
			// ones pile up behind it.
			if(!output.empty() && output.back() != StringView(".."))
				output.pop_back();
			else
				output.push_back(segment);
		}
		else
			output.push_back(segment);
	}
	return joinPathSegments(output);
}

// With dropEmpty false, empty text gives one empty piece and a delimiter at the end gives an empty
// last one: "a=" becomes "a" and "". The pieces view the given text.
std::vector<StringView> splitStringView(StringView text, StringView delimiters, bool dropEmpty)
{
	std::vector<StringView> pieces;
	std::string_view view = text.view();
	size_t position = 0;
	while(true)
	{
		size_t match = std::string_view::npos;
		if(position < view.size() && !delimiters.empty())
			match = view.find_first_of(delimiters.view(), position);
		size_t end = match == std::string_view::npos ? view.size() : match;
		if(!dropEmpty || end > position)
			pieces.push_back(StringView(text.data() + position, end - position));
		if(match == std::string_view::npos)
			break;
		position = match + 1;
	}
	return pieces;
}

// This constructor and the next ignore parse's result; a malformed scheme leaves the URI empty.
URI::URI(const String& text)
{
	parse(text);
}

URI::URI(const char8* text)
{
	parse(StringView(text));
}

URI::URI(StringView text)
{
	StringView rest = trimmed(text);
	StringView scheme;
	if(!takeScheme(rest, scheme))
		return;
	StringView authority;
	if(rest.view().substr(0, 2) == "//")
	{
		rest.removePrefix(2);
		size_t slash = rest.view().find('/');
		if(slash == std::string_view::npos)
			slash = rest.size();
		authority = StringView(rest.data(), slash);
		rest.removePrefix(slash);
	}
	StringView path = rest;
	StringView query;
	StringView fragment;
	// The '#' is looked for behind the '?', so in a text without a query it remains part of the
	// path.
	size_t question = rest.view().find('?');
	if(question != std::string_view::npos)
	{
		path = StringView(rest.data(), question);
		std::string_view tail = rest.view().substr(question + 1);
		size_t hash = tail.find('#');
		query = StringView(tail.substr(0, hash));
		if(hash != std::string_view::npos)
			fragment = StringView(tail.substr(hash + 1));
	}
	assignParts({scheme, authority, path, query, fragment});
}

URI URI::fromPath(StringView path)
{
	URI uri;
	uri.setPath(path);
	return uri;
}

bool URI::parse(StringView text)
{
	std::string_view original = text.view();
	// A share path is taken whole as a path, so its "//" is not read as the start of an archive.
	if(original.substr(0, 2) == "\\\\" || original.substr(0, 2) == "//")
	{
		setPathFromText(toForwardSlashes(text));
		return true;
	}
	String copy = toForwardSlashes(text);
	bool driveInserted = false;
	if(copy.size() >= 2 && copy[1] == ':' && isAsciiLetter(copy[0]) && (copy.size() == 2 || copy[2] == '/'))
	{
		// With the slash in front, "C:/x" becomes "/C:/x", and takeScheme no longer sees "C" as a
		// scheme.
		copy.insert(copy.begin(), '/');
		driveInserted = true;
	}

	Parts parts;
	// Returns before a part is assigned, so a failed parse leaves the URI as it was. The parts
	// view copy, which must live until assignParts is done.
	if(!splitArchiveText(copy, parts, false))
		return false;
	assignParts(parts);
	// Only the slash put in front of the drive letter goes again.
	if(driveInserted && !pathPart.empty() && pathPart[0] == '/')
		pathPart.erase(0, 1);
	if(!queryPart.empty())
		queryPart.insert(0, "archive=");
	return true;
}

String URI::toString() const
{
	return composeURIText(schemePart, authorityPart, pathPart, queryPart, fragmentPart);
}

// Without an authority, the "archive" parameter set by parse takes its place in the text.
String URI::getFilePath() const
{
	if(!authorityPart.empty())
		return toString();
	std::map<String, String> parameters = parseQueryParameters(*this);
	auto archive = parameters.find("archive");
	return composeFilePathText(schemePart, archive == parameters.end() ? StringView() : StringView(archive->second),
	                           pathPart);
}

// Lower case makes "FILE" and "file" compare equal, and composeFilePathText relies on it when it
// looks for "vfs".
void URI::setScheme(StringView text)
{
	schemePart = lowerCased(percentDecode(text));
}

void URI::setAuthority(StringView text)
{
	authorityPart = percentDecode(text);
}

namespace {

// A path ends at its first NUL character.
std::string_view upToNul(StringView text)
{
	std::string_view view = text.view();
	return view.substr(0, view.find('\0'));
}

} // namespace

void URI::setPath(StringView text)
{
	// A file's name is any bytes but '/' and NUL: a '%' in it is its own character, never the
	// start of an escape, or a name on disk would be read as another path.
	pathPart = normalizePath(upToNul(text));
}

void URI::setPathFromText(StringView text)
{
	// Decoding comes before normalising, so that "%2E%2E" is resolved as ".." too.
	pathPart = normalizePath(percentDecode(upToNul(text)));
}

void URI::setQuery(StringView text)
{
	queryPart = percentDecode(text);
}

void URI::setFragment(StringView text)
{
	fragmentPart = percentDecode(text);
}

// Takes the parts still encoded: they are split first and decoded after, so that an escaped '?' in
// a path does not cut it.
void URI::assignParts(const Parts& parts)
{
	setScheme(parts.scheme);
	setAuthority(parts.authority);
	setPathFromText(parts.path);
	setQuery(parts.query);
	setFragment(parts.fragment);
}

bool URI::operator==(const URI& other) const
{
	return std::tie(schemePart, authorityPart, pathPart, queryPart) ==
	           std::tie(other.schemePart, other.authorityPart, other.pathPart, other.queryPart) &&
	       fragmentPart == other.fragmentPart;
}

// Compares the parts in a fixed order, scheme first and fragment last, over the same five fields
// as ==, so sorted containers and equality agree.
bool URI::operator<(const URI& other) const
{
	return std::tie(schemePart, authorityPart, pathPart, queryPart, fragmentPart) <
	       std::tie(other.schemePart, other.authorityPart, other.pathPart, other.queryPart, other.fragmentPart);
}

} // namespace Quillmark::Core
