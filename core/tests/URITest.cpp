#include "core/URI.h"

#include <gtest/gtest.h>

using namespace Quillmark::Core;

namespace {

// When ok is false the other columns are empty, since a new URI stays empty after a failed parse.
// Authority and fragment have no column because the loop expects both to be empty in each case.
struct ParseCase
{
	const char* text;
	bool ok;
	const char* scheme;
	const char* path;
	const char* query;
	const char* filePath;
};

const ParseCase kParseCases[] = {
	{"C:\\Samples\\Kit\\a.kpxsound", true, "", "C:/Samples/Kit/a.kpxsound", "", "C:/Samples/Kit/a.kpxsound"},
	{"C:", true, "", "C:", "", "C:"},
	{"\\\\server\\share\\x.txt", true, "", "//server/share/x.txt", "", "//server/share/x.txt"},
	{"//server/share/../y", true, "", "//server/y", "", "//server/y"},
	{"file:///abs/dir/f.txt", true, "file", "/abs/dir/f.txt", "", "file:/abs/dir/f.txt"},
	{"KpxSound://archive/path/in.xml", true, "kpxsound", "/path/in.xml", "archive=archive", "kpxsound://archive/path/in.xml"},
	{"kpxsound://Users/x/a.kpxsound//.quillmark/archive.xml", true, "kpxsound", "/.quillmark/archive.xml",
	 "archive=/Users/x/a.kpxsound", "kpxsound:///Users/x/a.kpxsound/.quillmark/archive.xml"},
	{"file://host/a/b?q=1#f", true, "file", "/a/b", "archive=host", "file://host/a/b"},
	{"scheme://onlyhost", true, "scheme", "", "archive=onlyhost", "scheme://onlyhost"},
	{"vfs://C:/box.kpxsound//inner/f", true, "vfs", "/inner/f", "archive=/C:/box.kpxsound", "vfs://C:/box.kpxsound//inner/f"},
	{"a/b:c", true, "", "a/b:c", "", "a/b:c"},
	{":x", true, "", "x", "", "x"},
	{"xy:/a#b", true, "xy", "/a#b", "", "xy:/a#b"},
	// A single letter before ":/" is a drive, not a scheme.
	{"x:/a#b", true, "", "x:/a#b", "", "x:/a#b"},
	{"/C:/x", true, "", "/C:/x", "", "/C:/x"},
	{"  /tmp/%41%4a/./z/  \n", true, "", "/tmp/AJ/z", "", "/tmp/AJ/z"},
	{"FiLe:/x", true, "file", "/x", "", "file:/x"},
	{"fi%6Ce:/x", false, "", "", "", ""},
	{"1abc:x", false, "", "", "", ""},
	{"a_b:x", false, "", "", "", ""},
};

} // namespace

TEST(URITest, ParsesTheTableAndBuildsFilePaths)
{
	for(const ParseCase& c : kParseCases)
	{
		SCOPED_TRACE(c.text);
		URI uri;
		EXPECT_EQ(uri.parse(c.text), c.ok);
		EXPECT_EQ(uri.scheme(), c.scheme);
		EXPECT_EQ(uri.authority(), "");
		EXPECT_EQ(uri.path(), c.path);
		EXPECT_EQ(uri.query(), c.query);
		EXPECT_EQ(uri.fragment(), "");
		EXPECT_EQ(uri.getFilePath(), c.filePath);
		EXPECT_EQ(URI(std::string(c.text)), uri);
	}
}

TEST(URITest, FailedParseKeepsThePreviousValue)
{
	URI uri("kpx://box/entry");
	URI before = uri;
	// A scheme may not start with a digit, and the refusal must leave scheme, path and query as
	// they were.
	EXPECT_FALSE(uri.parse("9kpx://other/x"));
	EXPECT_EQ(uri, before);
}

TEST(URITest, FilePathOfArchiveEntryParsesBackToTheSameURI)
{
	URI uri("kpxsound://Library/a.kpxsound/entry.xml");
	// No double slash follows, so "Library" alone is the archive and "/a.kpxsound/entry.xml" is
	// the path, in spite of its extension.
	ASSERT_EQ(uri.query(), "archive=Library");
	EXPECT_EQ(URI(uri.getFilePath()), uri);
}

TEST(URITest, ToStringComposesTheParts)
{
	// "x:" without a slash behind it is a scheme, unlike the drive in "x:/a#b" above. The drive
	// path then gets a slash in front when it is written.
	EXPECT_EQ(URI("x:C:/y").toString(), "x:/C:/y");
	URI drive;
	drive.setScheme("file");
	drive.setPath("C:/x");
	EXPECT_EQ(drive.toString(), "file:/C:/x");
	EXPECT_EQ(URI::fromPath("a:b/c").toString(), "./a:b/c");
	EXPECT_EQ(URI("kpx://box/e").toString(), "kpx:/e?archive=box");
	// The StringView form keeps "host:8" as the authority. The query is decoded on reading, and
	// toString() writes its space as it is, without escaping it again.
	URI full(StringView("HTTP://host:8/p/../q?a=%20b#frag"));
	EXPECT_EQ(full.scheme(), "http");
	EXPECT_EQ(full.authority(), "host:8");
	EXPECT_EQ(full.path(), "/q");
	EXPECT_EQ(full.query(), "a= b");
	EXPECT_EQ(full.fragment(), "frag");
	EXPECT_EQ(full.toString(), "http://host:8/q?a= b#frag");
	// With an authority the file path is the whole text.
	EXPECT_EQ(full.getFilePath(), full.toString());
}

TEST(URITest, GenericTextForm)
{
	URI onlyHost(StringView("s://host"));
	EXPECT_EQ(onlyHost.authority(), "host");
	EXPECT_EQ(onlyHost.path(), "");
	URI hashInPath(StringView("s:/a#b"));
	EXPECT_EQ(hashInPath.path(), "/a#b");
	EXPECT_EQ(hashInPath.fragment(), "");
	URI bad(StringView("1s://host/p"));
	EXPECT_EQ(bad, URI());
	URI a(StringView("s:/p#one"));
	URI b(StringView("s:/p#two"));
	a.setFragment("x");
	b.setFragment("y");
	EXPECT_NE(a, b);
	EXPECT_TRUE(a < b);
}

TEST(URITest, SetPathNormalisesAndKeepsTheBytes)
{
	// A ".." that has nothing to remove stays in a relative path: "a/../../b" becomes "../b".
	// "//srv" with no slash behind the server name is not a server root and shrinks to "/srv".
	const std::pair<const char*, const char*> cases[] = {
		{"/a/b/../c", "/a/c"}, {"/a/./b/", "/a/b"}, {"a/../../b", "../b"},
		// ".." above the root is the root, as the system takes it: an absolute path stays one.
		{"/../a", "/a"}, {"/..", "/"}, {"/a/../../b", "/b"}, {"//srv/share/../..", "//srv/"},
		// Behind a '/' a drive form is a folder of the root.
		{"/C:/..", "/"}, {"/C:/x/../../y", "/y"}, {"/C:", "/C:"},
		{".", "."}, {"./a", "a"}, {"C:/x/../y", "C:/y"}, {"//srv/share/x", "//srv/share/x"},
		{"//srv", "/srv"}, {"a//b", "a/b"}, {"", ""}, {"/x/", "/x"}, {"/", "/"}, {"/a./.b/...", "/a./.b/..."},
		{"/a/.", "/a"}, {"/a/..", "/"}, {"/a//", "/a"}, {"/C:/x/../y", "/C:/y"},
		// A name is its bytes: percent signs in it are no escapes.
		{"a/%2e%2e/b", "a/%2e%2e/b"}, {"%41%4a", "%41%4a"}, {"%4", "%4"}, {"/a%2fb", "/a%2fb"},
		{"/F/%2e%2e%2Fvictim%2Fv_0000.kpxsound", "/F/%2e%2e%2Fvictim%2Fv_0000.kpxsound"},
		{"/100% Drums/x%20y.kpxsound", "/100% Drums/x%20y.kpxsound"}, {"/n\xe9/\xff.kpxsound", "/n\xe9/\xff.kpxsound"},
	};
	EXPECT_EQ(URI::fromPath("/F/%2e%2e%2Fv%2Fa.kpxsound").getFilePath(), "/F/%2e%2e%2Fv%2Fa.kpxsound");
	for(const auto& [input, expected] : cases)
	{
		SCOPED_TRACE(input);
		URI uri("kpx://box/e");
		uri.setPath(input);
		EXPECT_EQ(uri.path(), expected);
		EXPECT_EQ(uri.query(), "archive=box");
		EXPECT_EQ(URI::fromPath(input).path(), expected);
		EXPECT_EQ(uriWithPath(uri, input).path(), expected);
	}
	URI cut;
	// The length of 5 takes in the zero byte and the text behind it; the path ends at that byte.
	cut.setPath(StringView("/a\0/b", 5));
	EXPECT_EQ(cut.path(), "/a");
}

// URI text is decoded as it is read, its path as well; a path set as a path is not.
TEST(URITest, TheTextFormDecodesItsPath)
{
	// Decoding comes before normalising: "a/%2e%2e/b" becomes "a/../b" and then "b". An incomplete
	// escape such as "%4" stays as it is.
	const std::pair<const char*, const char*> cases[] = {
		{"a/%2e%2e/b", "b"}, {"%41%4a", "AJ"}, {"%4", "%4"}, {"/a%2fb", "/a/b"}, {"file:///x%20y", "/x y"},
		{"kpx://box/%41", "/A"},
	};
	for(const auto& [text, expected] : cases)
	{
		SCOPED_TRACE(text);
		EXPECT_EQ(URI(std::string(text)).path(), expected);
		EXPECT_EQ(URI(StringView(text)).path(), expected);
	}
	EXPECT_EQ(URI(std::string("//srv/a%41")).path(), "//srv/aA");
	URI assigned;
	assigned.assignParts({StringView(), StringView(), StringView("/a/%2e%2e/%41"), StringView(), StringView()});
	EXPECT_EQ(assigned.path(), "/A");
}

TEST(URITest, SplitStringViewKeepsOrDropsEmptyPieces)
{
	auto texts = [](const std::vector<StringView>& pieces) {
		std::vector<std::string> result;
		for(StringView piece : pieces)
			result.push_back(piece.toString());
		return result;
	};
	using Texts = std::vector<std::string>;
	EXPECT_EQ(texts(splitStringView("a,,b", ",", false)), (Texts{"a", "", "b"}));
	EXPECT_EQ(texts(splitStringView("a,,b", ",", true)), (Texts{"a", "b"}));
	EXPECT_EQ(texts(splitStringView(",a,", ",", false)), (Texts{"", "a", ""}));
	EXPECT_EQ(texts(splitStringView("", ",", false)), (Texts{""}));
	EXPECT_TRUE(splitStringView("", ",", true).empty());
	// The separator argument is a set of characters, so either '&' or ';' splits; an empty set
	// leaves the text whole.
	EXPECT_EQ(texts(splitStringView("a;b&c", "&;", false)), (Texts{"a", "b", "c"}));
	EXPECT_EQ(texts(splitStringView("abc", "", false)), (Texts{"abc"}));
	std::string owner = "x,y";
	// The pieces point into the original text, here at offset 2 for "y", so that text must outlive
	// them.
	EXPECT_EQ(splitStringView(owner, ",", false)[1].data(), owner.data() + 2);
}

namespace {

std::vector<std::string> uriTestTexts(const std::vector<StringView>& pieces)
{
	std::vector<std::string> result;
	for(StringView piece : pieces)
		result.push_back(piece.toString());
	return result;
}

} // namespace

TEST(URITest, SplitURITextPutsTheArchiveInTheQueryPosition)
{
	struct Case
	{
		const char* text;
		bool ok;
		const char* scheme;
		const char* path;
		const char* archive;
	};
	// Unlike URI::parse(), this split gives the bare archive without "archive=", reads "x:/" as a
	// scheme and not as a drive, and answers "/" for the path when nothing follows the host.
	const Case cases[] = {
		{"kpxsound://Users/x/a.kpxsound//.quillmark/archive.xml", true, "kpxsound", "/.quillmark/archive.xml",
		 "/Users/x/a.kpxsound"},
		{"kpxsound:///Users/x/a.kpxsound", true, "kpxsound", "/Users/x/a.kpxsound", ""},
		{"file://host/a/b?q=1#f", true, "file", "/a/b", "host"},
		{"scheme://onlyhost", true, "scheme", "/", "onlyhost"},
		{"1abc:x", false, "", "", ""},
		{"a/b:c", true, "", "a/b:c", ""},
		{":x", true, "", "x", ""},
		{"x:/a#b", true, "x", "/a#b", ""},
		{" \t\r\n ", true, "", "", ""},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		URI::Parts parts;
		ASSERT_EQ(splitURIText(c.text, parts), c.ok);
		if(!c.ok)
			continue;
		EXPECT_EQ(parts.scheme, StringView(c.scheme));
		EXPECT_TRUE(parts.authority.empty());
		EXPECT_EQ(parts.path, StringView(c.path));
		EXPECT_EQ(parts.query, StringView(c.archive));
		EXPECT_TRUE(parts.fragment.empty());
	}
	// The parser keeps its own rule for an archive without a path.
	EXPECT_EQ(URI("scheme://onlyhost").path(), "");
}

TEST(URITest, ComposesTextsAndReadsQueryParameters)
{
	EXPECT_EQ(composeURIText("", "", "a:b/c", "", ""), "./a:b/c");
	EXPECT_EQ(composeURIText("", "", "C:/x", "", ""), "/C:/x");
	EXPECT_EQ(composeURIText("s", "host", "p", "q", "f"), "s://host/p?q#f");
	// A path "/C:/x" is absolute here: without its slash it would name another, relative one.
	EXPECT_EQ(composeFilePathText("", "", "/C:/x"), "/C:/x");
	EXPECT_EQ(URI::fromPath("/C:/x").getFilePath(), "/C:/x");
	// The archive loses its leading slash behind "://", and because it has more than one segment a
	// double slash marks its end. The single segment "box" needs one slash, which is added before
	// "in".
	EXPECT_EQ(composeFilePathText("vfs", "/C:/box", "/in"), "vfs://C:/box//in");
	EXPECT_EQ(composeFilePathText("kpx", "box", "in"), "kpx://box/in");

	URI uri;
	// Both '&' and ';' separate parameters. The later "a=3" replaces "a=1", "c" without '=' gets
	// an empty value, and the value of "d" stops at the second '=', which leaves "x".
	uri.setQuery("a=1&b=2;a=3&c&d=x=y");
	std::map<std::string, std::string> expected{{"a", "3"}, {"b", "2"}, {"c", ""}, {"d", "x"}};
	EXPECT_EQ(parseQueryParameters(uri), expected);
	EXPECT_TRUE(parseQueryParameters(URI()).empty());

	URI moved = uriWithPath(URI("kpx://box/e"), "/a/../b");
	EXPECT_EQ(moved.path(), "/b");
	EXPECT_EQ(moved.query(), "archive=box");
}

TEST(URITest, PathTextHelpers)
{
	struct Case
	{
		const char* path;
		const char* root;
		const char* parent;
		const char* name;
		const char* extension;
	};
	// These helpers work on the text without normalising it, so "/a/.." has the name ".." and the
	// parent "/a". A last slash leaves an empty name. The extension starts at the last dot of the
	// name, which makes ".bashrc" all extension, while the dot in the folder of "a.b/c" does not
	// count.
	const Case cases[] = {
		{"/a/b.txt", "/", "/a", "b.txt", ".txt"},
		{"/a/.bashrc", "/", "/a", ".bashrc", ".bashrc"},
		{"a.b/c", "", "a.b", "c", ""},
		{"x.tar.gz", "", "", "x.tar.gz", ".gz"},
		{"/a/", "/", "/a", "", ""},
		{"/a", "/", "/", "a", ""},
		{"a", "", "", "a", ""},
		{"/", "/", "", "", ""},
		{"C:", "C:", "", "", ""},
		{"/C:/x", "/C:/", "/C:/", "x", ""},
		{"//srv/share/x", "//srv/", "//srv/share", "x", ""},
		{"/a/..", "/", "/a", "..", ""},
		{"", "", "", "", ""},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.path);
		EXPECT_EQ(rootPart(c.path), StringView(c.root));
		// A path is absolute exactly when it has a root, which includes a bare "C:".
		EXPECT_EQ(isAbsolutePath(c.path), *c.root != 0);
		EXPECT_EQ(parentPath(c.path), StringView(c.parent));
		EXPECT_EQ(fileName(c.path), StringView(c.name));
		EXPECT_EQ(pathExtension(c.path), StringView(c.extension));
	}
	using Texts = std::vector<std::string>;
	EXPECT_EQ(uriTestTexts(splitPathSegments("//srv/share//x/")), (Texts{"//srv/", "share", "x"}));
	EXPECT_EQ(relativePart("C://x"), StringView("x"));
	// An empty segment still adds its slash, hence "a//b", while "b/" already ends in one and gets
	// no second.
	EXPECT_EQ(joinPathSegments({"/", "a", "", "b/", "c"}), "/a//b/c");
	EXPECT_EQ(toForwardSlashes("a\\b\\"), "a/b/");
	EXPECT_EQ(toForwardSlashes(std::string("\\\\x")), "//x");
	EXPECT_EQ(toForwardSlashes(StringView("a\\b", 3)), "a/b");
}

// For "%zz" the sum is 10 * 16 + 122 = 282, of which one byte keeps 282 - 256 = 26. Escapes cut
// short by the end of the text are copied unchanged.
TEST(URITest, PercentDecodeHasNoValidation)
{
	EXPECT_EQ(percentDecode("%41%4a"), "AJ");
	EXPECT_EQ(percentDecode("%4"), "%4");
	EXPECT_EQ(percentDecode("a%"), "a%");
	// Other characters count by their low four bits first and by their full code second.
	EXPECT_EQ(percentDecode("%zz"), std::string(1, static_cast<char>((0x7a & 0x0f) * 16 + 0x7a)));
	// "%00" gives a real zero byte, so the expected string needs an explicit length; a plain C
	// string would end before the "x".
	EXPECT_EQ(percentDecode("%00x"), std::string("\0x", 2));
}
