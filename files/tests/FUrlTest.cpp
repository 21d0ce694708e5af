#include "files/FUrl.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::u16;
using Quillmark::Testing::u8;

namespace {

// A registry with "file" and an "http" entry of default port 80.
class FUrlRegistry : public Quillmark::Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		FUrl::clearProtocols();
		FUrl::registerProtocol(u"file", 0, FUrlFileHandler::create);
		FUrl::registerProtocol(u"http", 80, [](FUrl*) -> FUrlHandler* { return nullptr; });
	}
	void TearDown() override
	{
		FUrl::clearProtocols();
		TemporaryRoot::TearDown();
	}
};

std::string textOf(const FUrl& url)
{
	String text;
	url.getText(text);
	return u8(text);
}

} // namespace

TEST_F(FUrlRegistry, ParsesAndComposes)
{
	struct Case
	{
		const char16* text;
		const char* protocol;
		const char* host;
		uint16 port;
		const char* file;
		const char* user;
		const char* password;
		const char* folder;
		const char* name;
		const char* composed;
	};
	const Case cases[] = {
	    {u"ftp://host:8080/dir/page.html", "ftp", "host", 8080, "dir/page.html", "", "", "ftp://host:8080/dir", "page.html",
	     "ftp://host:8080/dir/page.html"},
	    {u"ftp://host:8080/dir/sub/page.html", "ftp", "host", 8080, "dir/sub/page.html", "", "", "ftp://host:8080/dir/sub",
	     "page.html", "ftp://host:8080/dir/sub/page.html"},
	    {u"  ftp://me:secret@host:21/a.txt ", "ftp", "host", 21, "a.txt", "me", "secret", "ftp://host:21", "a.txt",
	     "ftp://host:21/a.txt"},
	    {u"ftp://anon@host/", "ftp", "host", 0, "", "anon", "", "ftp://host", "", "ftp://host/"},
	    {u"ftp://host", "ftp", "host", 0, "", "", "", "ftp://host", "", "ftp://host/"},
	    {u"ftp://host:65537/x", "ftp", "host", 1, "x", "", "", "ftp://host:1", "x", "ftp://host:1/x"},
	    {u"http://site/index.html", "http", "site", 80, "index.html", "", "", "http://site:80", "index.html",
	     "http://site:80/index.html"},
	    {u"file:///tmp/a b.txt", "file", "", 0, "/tmp/a b.txt", "", "", "file:///tmp", "a b.txt", "file:///tmp/a b.txt"},
	    {u"file:///Users/x/a.txt", "file", "", 0, "/Users/x/a.txt", "", "", "file:///Users/x", "a.txt",
	     "file:///Users/x/a.txt"},
	    {u"host/only", "", "host", 0, "only", "", "", "://host", "only", "://host/only"},
	};
	for(const Case& c : cases)
	{
		FUrl url(c.text);
		std::string label = u8(ConstString(c.text));
		EXPECT_EQ(u8(url.getProtocol()), c.protocol) << label;
		EXPECT_EQ(u8(url.getHost()), c.host) << label;
		EXPECT_EQ(url.getPort(), c.port) << label;
		EXPECT_EQ(u8(url.getFile()), c.file) << label;
		EXPECT_EQ(u8(url.getUser()), c.user) << label;
		EXPECT_EQ(u8(url.getPassword()), c.password) << label;
		EXPECT_EQ(u8(url.getFolder()), c.folder) << label;
		EXPECT_EQ(u8(url.getName()), c.name) << label;
		EXPECT_EQ(textOf(url), c.composed) << label;
		String platform;
		url.getPlatformPath(platform);
		EXPECT_EQ(u8(platform), c.composed);
	}
	FUrl root(u"ftp://host");
	EXPECT_TRUE(root.isRoot());
	EXPECT_TRUE(root.isFolder());
	EXPECT_FALSE(FUrl(u"ftp://host/a").isRoot());
	// The path part's full text is the URL again.
	EXPECT_EQ(u8(FUrl(u"ftp://host:8080/dir/sub/page.html").getFullText()), "ftp://host:8080/dir/sub/page.html");
}

TEST_F(FUrlRegistry, BuildsFromParts)
{
	FUrl url("ftp", " host ", 2121, u" dir/a.txt ", u"me", u"pw");
	EXPECT_EQ(textOf(url), "ftp://host:2121/dir/a.txt");
	EXPECT_EQ(u8(url.getPassword()), "pw");
	FUrl web("http", "site", u"x/y.html");
	EXPECT_EQ(web.getPort(), 80);
	FUrl other("gopher", "site", u"x");
	EXPECT_EQ(other.getPort(), 0);
}

TEST_F(FUrlRegistry, EscapesAndUnescapes)
{
	struct Case
	{
		const char* plain;
		const char* escaped;
	};
	const Case cases[] = {
	    {"a b&c", "a%20b&c"},
	    {"\t", "%09"},
	    {"\xC3\xA9", "%c3%a9"},
	    {"A-Z.a_z~0/9&+=?", "A-Z.a_z~0/9&+=?"},
	    {"%:;@!$'()*,<>#[]", "%25%3a%3b%40%21%24%27%28%29%2a%2c%3c%3e%23%5b%5d"},
	};
	for(const Case& c : cases)
	{
		String text(u16(c.plain).c_str());
		FUrl::encodeEscapes(text);
		EXPECT_EQ(u8(text), c.escaped) << c.plain;
		FUrl::decodeEscapes(text);
		EXPECT_EQ(u8(text), c.plain) << c.plain;
	}
	String once(u"%41%2541");
	FUrl::decodeEscapes(once);
	EXPECT_EQ(u8(once), "A%41");
	String upper(u"%4A%4a%zz");
	FUrl::decodeEscapes(upper);
	EXPECT_EQ(u8(upper), std::string("JJ") + '\0');
	String cut(u"x%4");
	FUrl::decodeEscapes(cut);
	EXPECT_EQ(u8(cut), "x@");
}

TEST_F(FUrlRegistry, WalksTheFilePart)
{
	FUrl url(u"ftp://host/dir");
	url.descend(u"my file", FPath::kFile);
	EXPECT_EQ(u8(url.getFile()), "dir/my%20file");
	EXPECT_TRUE(url.isPlainFile());
	url.ascend();
	EXPECT_EQ(u8(url.getFile()), "dir/");
	EXPECT_TRUE(url.isFolder());
	url.descend(u"sub", FPath::kFolder);
	EXPECT_EQ(u8(url.getFile()), "dir/sub/");
	EXPECT_EQ(textOf(url), "ftp://host/dir/sub/");
	EXPECT_TRUE(url.ascend());
	EXPECT_TRUE(url.ascend());
	EXPECT_EQ(u8(url.getFile()), "");
	EXPECT_FALSE(url.ascend());
	url.setName(u"a b");
	EXPECT_EQ(u8(url.getName()), "a%20b");
	url.setFile(u"x y", true);
	EXPECT_EQ(u8(url.getFile()), "x%20y");
}

TEST_F(FUrlRegistry, ComparesAllParts)
{
	FUrl a(u"ftp://me:pw@host:21/a");
	FUrl b(u"ftp://me:pw@host:21/a");
	FUrl other(u"ftp://me:other@host:21/a");
	EXPECT_TRUE(a.isEqual(&b));
	EXPECT_FALSE(a.isEqual(&other));
	FPath path(u"ftp://host:21/a", FPath::kFile);
	EXPECT_FALSE(a.isEqual(&path));
	FUrl* copy = static_cast<FUrl*>(a.clone());
	EXPECT_TRUE(copy->isEqual(&a));
	copy->release();
}

TEST_F(FUrlRegistry, OpensLocalFilesThroughTheFileHandler)
{
	touch(folder + "/a b.txt", "hello");
	FUrl url(u16("file://" + folder + "/a%20b.txt").c_str());
	ASSERT_TRUE(url.openHandler());
	FUrlHandler* handler = url.getHandler();
	ASSERT_NE(handler, nullptr);
	ASSERT_TRUE(handler->open());
	EXPECT_EQ(handler->getSize(), 5);
	char buffer[8] = {};
	EXPECT_EQ(handler->getStream()->readRaw(buffer, 8), 5);
	EXPECT_STREQ(buffer, "hello");
	EXPECT_TRUE(handler->close());
	EXPECT_FALSE(handler->close());

	FUrl copy(url);
	EXPECT_NE(copy.getHandler(), nullptr);
	EXPECT_NE(copy.getHandler(), handler);
	FUrl plain(u"ftp://host/x");
	copy = plain;
	EXPECT_EQ(copy.getHandler(), nullptr);

	FUrl missing(u16("file://" + folder + "/none.txt").c_str());
	ASSERT_TRUE(missing.openHandler());
	EXPECT_FALSE(missing.getHandler()->open());

	FUrl ftp(u"ftp://host/x");
	EXPECT_FALSE(ftp.openHandler());
	EXPECT_EQ(ftp.getHandler(), nullptr);
}

TEST_F(FUrlRegistry, NeverStoresThePassword)
{
	FUrl url(u"ftp://me:secret@host:21/dir/a.txt");
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(url.write(archive));
	}
	std::string bytes(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
	EXPECT_EQ(bytes.find("secret"), std::string::npos);
	// As an object the class header carries the form with the user, which the reader is given.
	FMemoryStream objectStream;
	{
		FNewArchive archive(&objectStream, true);
		EXPECT_TRUE(archive.writeObject(&url, false));
	}
	objectStream.rewind();
	FNewArchive reader(&objectStream, false);
	IPtr<CmObject> read = owned(reader.readObject("FUrl"));
	ASSERT_NE(read, nullptr);
	FUrl& back = *static_cast<FUrl*>(read.get());
	EXPECT_EQ(reader.getClassVersion("FUrl"), 1);
	EXPECT_EQ(textOf(back), "ftp://host:21/dir/a.txt");
	EXPECT_EQ(u8(back.getUser()), "me");
	EXPECT_TRUE(back.getPassword().isEmpty());
	EXPECT_EQ(u8(back.getFolder()), "ftp://host:21/dir");

	// Written before the class had its form number (0 in the header), the body still holds the
	// user, which is read.
	{
		std::vector<uint8> bytes(objectStream.getData(), objectStream.getData() + objectStream.getSize());
		const std::string name = "FUrl";
		auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
		ASSERT_NE(at, bytes.end());
		objectStream.seek(int64(at - bytes.begin()) + int64(name.size()) + 1, IBStream::kSeekSet);
		objectStream.writeInt16(0);
		objectStream.rewind();
		FNewArchive unnumbered(&objectStream, false);
		IPtr<CmObject> older = owned(unnumbered.readObject("FUrl"));
		ASSERT_NE(older, nullptr);
		EXPECT_EQ(unnumbered.getClassVersion("FUrl"), 0);
		EXPECT_EQ(u8(static_cast<FUrl*>(older.get())->getUser()), "me");
	}

	// Without the class version the user stays out too.
	stream.rewind();
	FUrl older;
	{
		FNewArchive archive(&stream, false);
		EXPECT_TRUE(older.read(archive));
	}
	EXPECT_TRUE(older.getUser().isEmpty());
	EXPECT_EQ(textOf(older), "ftp://host:21/dir/a.txt");

	FAttributes attributes;
	EXPECT_TRUE(url.writeAttributes(attributes));
	EXPECT_FALSE(attributes.contains("Password"));
	EXPECT_TRUE(attributes.contains("Port"));
	FUrl fromAttributes;
	EXPECT_TRUE(fromAttributes.readAttributes(attributes));
	EXPECT_EQ(textOf(fromAttributes), "ftp://host:21/dir/a.txt");
	EXPECT_EQ(u8(fromAttributes.getUser()), "me");
	EXPECT_TRUE(fromAttributes.getPassword().isEmpty());

	FAttributes noFile;
	FUrl(u"ftp://host").writeAttributes(noFile);
	EXPECT_FALSE(noFile.contains("File"));
	EXPECT_FALSE(noFile.contains("User"));
	EXPECT_TRUE(noFile.contains("Port"));
}
