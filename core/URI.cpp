#include "core/URI.h"

#include <cctype>
#include <tuple>

namespace Quillmark::Core {

namespace {

const StringView kWhiteSpace(" \n\r\t");

bool isAsciiLetter(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLetter(char8 c)
{
	return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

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

std::string_view driveRootPart(std::string_view text)
{
	if(text.empty())
		return {};
	size_t lead = text[0] == '/' ? 1 : 0;
	std::string_view s = text.substr(lead);
	if(s.size() < 2 || s[1] != ':' || !isLetter(s[0]))
		return {};
	if(s.size() == 2)
		return text;
	if(s[2] == '/')
		return text.substr(0, lead + 3);
	return {};
}

std::string_view rootPart(std::string_view text)
{
	std::string_view drive = driveRootPart(text);
	if(!drive.empty())
		return drive;
	if(text.size() > 3 && text.substr(0, 2) == "//")
	{
		size_t slash = text.find('/', 2);
		if(slash != std::string_view::npos)
			return text.substr(0, slash + 1);
	}
	if(!text.empty() && text[0] == '/')
		return text.substr(0, 1);
	return {};
}

std::string_view relativePart(std::string_view text)
{
	std::string_view rest = text.substr(rootPart(text).size());
	size_t first = rest.find_first_not_of('/');
	return first == std::string_view::npos ? std::string_view() : rest.substr(first);
}

std::vector<std::string_view> splitPathSegments(std::string_view text)
{
	std::vector<std::string_view> segments;
	std::string_view root = rootPart(text);
	if(!root.empty())
		segments.push_back(root);
	for(StringView piece : splitStringView(relativePart(text), "/", true))
		segments.push_back(piece.view());
	return segments;
}

String joinPathSegments(const std::vector<std::string_view>& segments)
{
	String result;
	for(size_t i = 0; i < segments.size(); i++)
	{
		result.append(segments[i]);
		if(i + 1 < segments.size() && (segments[i].empty() || segments[i].back() != '/'))
			result += '/';
	}
	return result;
}

// Every backslash becomes a slash.
String forwardSlashes(StringView text)
{
	String result(text.view());
	for(char8& c : result)
		if(c == '\\')
			c = '/';
	return result;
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
	if(colon == 0)
	{
		rest.removePrefix(1);
		return true;
	}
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

int hexValue(char8 c, bool first)
{
	if(c >= '0' && c <= '9')
		return c - '0';
	if(c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	// No validation: other characters count by their code.
	unsigned char code = static_cast<unsigned char>(c);
	return first ? (code & 0x0F) : code;
}

} // namespace

String percentDecode(StringView text)
{
	String result;
	result.reserve(text.size());
	for(size_t i = 0; i < text.size(); i++)
	{
		if(text[i] == '%' && i + 2 < text.size())
		{
			int value = 16 * hexValue(text[i + 1], true) + hexValue(text[i + 2], false);
			result += static_cast<char8>(value & 0xFF);
			i += 2;
		}
		else
			result += text[i];
	}
	return result;
}

String normalizePath(StringView path)
{
	std::vector<std::string_view> segments = splitPathSegments(path.view());
	std::vector<std::string_view> output;
	for(std::string_view segment : segments)
	{
		if(segment == ".")
		{
			if(segments.size() == 1)
				output.push_back(segment);
		}
		else if(segment == "..")
		{
			if(!output.empty() && output.back() != "..")
				output.pop_back();
			else
				output.push_back(segment);
		}
		else
			output.push_back(segment);
	}
	return joinPathSegments(output);
}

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
	if(original.substr(0, 2) == "\\\\" || original.substr(0, 2) == "//")
	{
		setPath(forwardSlashes(text));
		return true;
	}
	String copy = forwardSlashes(text);
	bool driveInserted = false;
	if(copy.size() >= 2 && copy[1] == ':' && isAsciiLetter(copy[0]) && (copy.size() == 2 || copy[2] == '/'))
	{
		copy.insert(copy.begin(), '/');
		driveInserted = true;
	}

	StringView rest = trimmed(copy);
	StringView scheme;
	if(!takeScheme(rest, scheme))
		return false;

	StringView archive;
	if(rest.view().substr(0, 2) == "//")
	{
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
			size_t slash = view.size() > 1 ? view.find('/', 1) : std::string_view::npos;
			if(slash == std::string_view::npos)
				slash = view.size();
			archive = StringView(view.substr(0, slash));
			rest.removePrefix(slash);
		}
		if(!archive.empty() && archive[0] == '/' && archive.view().find('/', 1) == std::string_view::npos)
			archive.removePrefix(1);
	}
	StringView path(rest.view().substr(0, rest.view().find('?')));

	assignParts({scheme, StringView(), path, archive, StringView()});
	// Only the slash put in front of the drive letter goes again.
	if(driveInserted && !pathPart.empty() && pathPart[0] == '/')
		pathPart.erase(0, 1);
	if(!queryPart.empty())
		queryPart.insert(0, "archive=");
	return true;
}

String URI::toString() const
{
	String result;
	if(!schemePart.empty())
	{
		result += schemePart;
		result += ':';
	}
	if(!authorityPart.empty())
	{
		result += "//";
		result += authorityPart;
		if(!pathPart.empty() && pathPart[0] != '/')
			result += '/';
	}
	else
	{
		std::string_view root = rootPart(pathPart);
		if(!root.empty())
		{
			if(pathPart[0] != '/')
				result += '/';
		}
		else if(schemePart.empty())
		{
			std::string_view first = std::string_view(pathPart).substr(0, pathPart.find('/'));
			if(first.find(':') != std::string_view::npos)
				result += "./";
		}
	}
	result += pathPart;
	if(!queryPart.empty())
	{
		result += '?';
		result += queryPart;
	}
	if(!fragmentPart.empty())
	{
		result += '#';
		result += fragmentPart;
	}
	return result;
}

String URI::getFilePath() const
{
	if(!authorityPart.empty())
		return toString();

	String archive;
	if(!queryPart.empty())
	{
		for(StringView pair : splitStringView(queryPart, "&;", false))
		{
			std::vector<StringView> pieces = splitStringView(pair, "=", false);
			if(pieces[0] == StringView("archive"))
				archive = pieces.size() > 1 ? pieces[1].toString() : String();
		}
	}

	String result;
	bool isVfs = false;
	if(!schemePart.empty())
	{
		result += schemePart;
		result += ':';
		isVfs = schemePart == "vfs";
	}
	if(!archive.empty())
	{
		result += "//";
		if(archive.size() > 3 && archive[0] == '/' && isDriveForm(std::string_view(archive).substr(1)))
			result.append(archive, 1);
		else
			result += archive;
		if(isVfs && !pathPart.empty())
			result += '/';
	}
	if(!pathPart.empty())
	{
		if(!result.empty() && pathPart[0] != '/')
			result += '/';
		if(result.empty() && pathPart.size() > 2 && pathPart[0] == '/' && isDriveForm(std::string_view(pathPart).substr(1)))
			return pathPart.substr(1);
		result += pathPart;
	}
	return result;
}

void URI::setScheme(StringView text)
{
	schemePart = lowerCased(percentDecode(text));
}

void URI::setAuthority(StringView text)
{
	authorityPart = percentDecode(text);
}

void URI::setPath(StringView text)
{
	// The path ends at its first NUL character.
	std::string_view view = text.view();
	view = view.substr(0, view.find('\0'));
	pathPart = normalizePath(percentDecode(view));
}

void URI::setQuery(StringView text)
{
	queryPart = percentDecode(text);
}

void URI::setFragment(StringView text)
{
	fragmentPart = percentDecode(text);
}

void URI::assignParts(const Parts& parts)
{
	setScheme(parts.scheme);
	setAuthority(parts.authority);
	setPath(parts.path);
	setQuery(parts.query);
	setFragment(parts.fragment);
}

bool URI::operator==(const URI& other) const
{
	return std::tie(schemePart, authorityPart, pathPart, queryPart) ==
	           std::tie(other.schemePart, other.authorityPart, other.pathPart, other.queryPart) &&
	       fragmentPart == other.fragmentPart;
}

bool URI::operator<(const URI& other) const
{
	return std::tie(schemePart, authorityPart, pathPart, queryPart, fragmentPart) <
	       std::tie(other.schemePart, other.authorityPart, other.pathPart, other.queryPart, other.fragmentPart);
}

} // namespace Quillmark::Core
