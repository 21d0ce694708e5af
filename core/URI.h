#pragma once
// Names of files, folders and entries inside sound containers. The part between "//" and the
// path of the text form names the container and is kept as the query parameter "archive".

#include "core/String.h"
#include "core/StringView.h"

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

	static URI fromPath(StringView path);

	bool parse(StringView text);
	String toString() const;
	// The text by which the file layer opens the resource.
	String getFilePath() const;

	const String& scheme() const { return schemePart; }
	const String& authority() const { return authorityPart; }
	const String& path() const { return pathPart; }
	const String& query() const { return queryPart; }
	const String& fragment() const { return fragmentPart; }

	// The setters store the percent-decoded text; the scheme is lower-cased as well and the
	// path normalised.
	void setScheme(StringView text);
	void setAuthority(StringView text);
	void setPath(StringView text);
	void setQuery(StringView text);
	void setFragment(StringView text);
	void assignParts(const Parts& parts);

	bool operator==(const URI& other) const;
	bool operator!=(const URI& other) const { return !(*this == other); }
	// Orders by scheme, authority, path, query and fragment in turn.
	bool operator<(const URI& other) const;

private:
	String schemePart;
	String authorityPart;
	String pathPart;
	String queryPart;
	String fragmentPart;
};

// Percent forms: '%' and the two characters after it become one byte.
String percentDecode(StringView text);

// Drops "." segments and resolves ".." against the segment before it; repeated and trailing
// separators vanish.
String normalizePath(StringView path);

// Cuts the text at every occurrence of any of the delimiter characters; the pieces point into
// the caller's text.
std::vector<StringView> splitStringView(StringView text, StringView delimiters, bool dropEmpty);

} // namespace Quillmark::Core
