#pragma once
// Names of files, folders and entries inside sound containers. The part between "//" and the
// path of the text form names the container and is kept as the query parameter "archive".

#include "core/String.h"
#include "core/StringView.h"

#include <map>
#include <vector>

namespace Quillmark::Core {

class URI
{
public:
	// Views of the five parts of a split URI text, in storage order.
	struct Parts
	{
		StringView scheme;
		StringView authority;
		StringView path;
		StringView query;
		StringView fragment;
	};

	URI() = default;
	// Parses the text; a text that does not parse leaves the empty value.
	URI(const String& text);
	URI(const char8* text);
	// The generic form: scheme, authority, path, query and fragment; used to read a URI back
	// from its own text form.
	explicit URI(StringView text);

	// A URI of the path's bytes: nothing in it is decoded.
	static URI fromPath(StringView path);

	bool parse(StringView text);
	String toString() const;
	// The text by which the file layer opens the resource.
	String getFilePath() const;

	// All five parts are empty.
	bool isEmpty() const
	{
		return schemePart.empty() && authorityPart.empty() && pathPart.empty() && queryPart.empty() && fragmentPart.empty();
	}

	const String& scheme() const { return schemePart; }
	const String& authority() const { return authorityPart; }
	const String& path() const { return pathPart; }
	const String& query() const { return queryPart; }
	const String& fragment() const { return fragmentPart; }

	// The setters store the percent-decoded text; the scheme is lower-cased as well. The path
	// is a path, not URI text: it is stored normalised with its bytes as they are (the text form
	// read by the constructors and parse has its path decoded first).
	void setScheme(StringView text);
	void setAuthority(StringView text);
	void setPath(StringView text);
	void setQuery(StringView text);
	void setFragment(StringView text);
	// Stores the parts of URI text: each is decoded, the path as well.
	void assignParts(const Parts& parts);

	bool operator==(const URI& other) const;
	bool operator!=(const URI& other) const { return !(*this == other); }
	// Orders by scheme, authority, path, query and fragment in turn.
	bool operator<(const URI& other) const;

private:
	// The path part of URI text: decoded, then stored as setPath stores a path.
	void setPathFromText(StringView text);

	String schemePart;
	String authorityPart;
	String pathPart;
	String queryPart;
	String fragmentPart;
};

// The library operations' form of a URI text: the part between "//" and the path names an
// archive and lands in the query position (authority and fragment stay empty). A text with
// nothing after the archive has the path "/". False for a malformed scheme.
bool splitURIText(StringView text, URI::Parts& parts);
// A copy of the URI with the path set (normalised, its bytes kept).
URI uriWithPath(const URI& uri, StringView path);
// The text form of five parts; nothing is percent-encoded.
String composeURIText(StringView scheme, StringView authority, StringView path, StringView query,
                      StringView fragment);
// The file-system path of a scheme, an archive (in the authority position) and a path.
String composeFilePathText(StringView scheme, StringView authority, StringView path);
// The query's "name=value" pieces, separated by '&' or ';'; a later name replaces an earlier.
std::map<String, String> parseQueryParameters(const URI& uri);

// Percent forms: '%' and the two characters after it become one byte.
String percentDecode(StringView text);

// Path texts. The root part is a drive root ("C:", "/C:", "C:/", "/C:/"), a share root ("//host/")
// or "/"; a path with a root part is absolute.
StringView rootPart(StringView path);
StringView driveRootPart(StringView path);
// What follows the root part and the separators after it.
StringView relativePart(StringView path);
bool isAbsolutePath(StringView path);
// The root part (when there is one) and then the non-empty pieces between separators.
std::vector<StringView> splitPathSegments(StringView path);
// Joins with "/" except after a segment that ends in one.
String joinPathSegments(const std::vector<StringView>& segments);
// The text before the last "/"; the root part is never cut ("/a" gives "/").
StringView parentPath(StringView path);
// The text after the last "/"; empty for a root part alone and for a trailing "/".
StringView fileName(StringView path);
// The file name from its last "." on, dot included; empty for ".", ".." and names without one.
StringView pathExtension(StringView path);
// Copies with every backslash turned into a slash.
String toForwardSlashes(const String& text);
String toForwardSlashes(String&& text);
String toForwardSlashes(const char8* text);
String toForwardSlashes(StringView text);

// Drops "." segments and resolves ".." against the segment before it; repeated and trailing
// separators vanish.
String normalizePath(StringView path);

// Cuts the text at every occurrence of any of the delimiter characters; the pieces point into
// the caller's text.
std::vector<StringView> splitStringView(StringView text, StringView delimiters, bool dropEmpty);

} // namespace Quillmark::Core
