/*
 * Checks how a path text is divided into a folder, kept with its closing '/', and a name, and how
 * the operations on that pair behave: moving up and down, finding extensions, ordering, ancestry,
 * hashing and wrapping. The interface tests reach the same object through asIPath() or
 * queryInterface(), where result codes, fixed buffers and reference counts replace strings and
 * bools. Tables of inputs and expected results carry the rules, so a change in behaviour shows up
 * as a single failing row.
 */
#include "files/FPath.h"

#include "files/tests/FilesTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;
using Quillmark::Testing::u16;
using Quillmark::Testing::u8;

namespace {

FPath pathOf(const char16* text, uint16 type = FPath::kFile)
{
	return FPath(text, type);
}

} // namespace

TEST(FPath, SplitsFullTexts)
{
	struct Case
	{
		const char16* text;
		const char* folder;
		const char* name;
		uint16 type;
		const char* full;
	};
	// A closing '/' is removed before the split, so "/a/b/" names the item "b" in "/a/". The lone
	// "/" has no name and becomes a folder although kFile was asked for, whereas an empty text
	// stays a file.
	const Case cases[] = {
	    {u"/a/b/c.txt", "/a/b/", "c.txt", FPath::kFile, "/a/b/c.txt"},
	    {u"/a/b/", "/a/", "b", FPath::kFile, "/a/b"},
	    {u"/", "/", "", FPath::kFolder, "/"},
	    {u"c.txt", "", "c.txt", FPath::kFile, "c.txt"},
	    {u"", "", "", FPath::kFile, ""},
	};
	for(const Case& c : cases)
	{
		FPath path = pathOf(c.text);
		EXPECT_EQ(u8(path.getFolder()), c.folder) << u8(ConstString(c.text));
		EXPECT_EQ(u8(path.getName()), c.name) << u8(ConstString(c.text));
		EXPECT_EQ(path.getPathType(), c.type) << u8(ConstString(c.text));
		String full;
		EXPECT_TRUE(path.getPlatformPath(full));
		EXPECT_EQ(u8(full), c.full);
	}
	// This constructor takes the name first and the folder second, and supplies the '/' missing
	// after "/a". With an empty name the full text is the folder, closing slash included.
	EXPECT_EQ(u8(FPath(u"b", u"/a", FPath::kFile).getFullText()), "/a/b");
	EXPECT_EQ(u8(FPath(u"", u"/a/", FPath::kFolder).getFullText()), "/a/");
}

TEST(FPath, DescendsAndAscends)
{
	FPath path(u"b", u"/a", FPath::kFolder);
	// The old name moves into the folder with a '/' behind it, and the type is that of the new
	// item.
	path.descend(u"c", FPath::kFile);
	EXPECT_EQ(u8(path.getFolder()), "/a/b/");
	EXPECT_EQ(u8(path.getName()), "c");
	EXPECT_EQ(path.getPathType(), FPath::kFile);

	// Each step: folder and name after ascend, and its answer.
	struct Step
	{
		const char* folder;
		const char* name;
		bool result;
	};
	FPath walker(u"/a/b/c.txt", FPath::kFile);
	// Going up drops the name and makes the last folder part the new name. Reaching "/" with an
	// empty name still counts as a step; the call after that changes nothing and answers false.
	const Step steps[] = {
	    {"/a/", "b", true},
	    {"/", "a", true},
	    {"/", "", true},
	    {"/", "", false},
	};
	for(const Step& step : steps)
	{
		EXPECT_EQ(walker.ascend(), step.result);
		EXPECT_EQ(u8(walker.getFolder()), step.folder);
		EXPECT_EQ(u8(walker.getName()), step.name);
		EXPECT_TRUE(walker.isFolder());
	}

	FPath relative(u"x", u"a", FPath::kFile);
	EXPECT_FALSE(relative.ascend()); // no '/' left in the folder
	FPath bare(u"x", u"", FPath::kFile);
	EXPECT_FALSE(bare.ascend());

	// A parent that is a folder takes the child inside. If the parent is a file, the child is
	// placed beside it, so "lib.txt" does not appear in the result.
	FPath child(u"song.kpxsound", FPath(u"lib", u"/c/", FPath::kFolder), FPath::kFile);
	EXPECT_EQ(u8(child.getFullText()), "/c/lib/song.kpxsound");
	FPath sibling(u"song.kpxsound", FPath(u"lib.txt", u"/c/", FPath::kFile), FPath::kFile);
	EXPECT_EQ(u8(sibling.getFullText()), "/c/song.kpxsound");
}

TEST(FPath, FindsExtensions)
{
	struct Case
	{
		const char16* name;
		bool found;
		const char* extension;
		const char* withoutExtension;
	};
	// The text after the last dot counts, unless it contains a space: "mix final" is not an
	// extension, while the space before the dot in "my song.wav" does no harm. ".profile" is all
	// extension and leaves an empty stem.
	const Case cases[] = {
	    {u"song.kpxsound", true, "kpxsound", "song"},
	    {u"my song.mix final", false, "", "my song.mix final"},
	    {u".profile", true, "profile", ""},
	    {u"archive.tar.gz", true, "gz", "archive.tar"},
	    {u"noextension", false, "", "noextension"},
	    {u"my song.wav", true, "wav", "my song"},
	};
	for(const Case& c : cases)
	{
		FPath path(c.name, u"/x/", FPath::kFile);
		String extension;
		EXPECT_EQ(path.getExtension(extension), c.found) << u8(ConstString(c.name));
		if(c.found)
			EXPECT_EQ(u8(extension), c.extension);
		String stem;
		// The call succeeds without an extension too and then returns the name unchanged.
		EXPECT_TRUE(path.getNameWithoutExtension(stem, false));
		EXPECT_EQ(u8(stem), c.withoutExtension) << u8(ConstString(c.name));
	}

	// With the file type set, only its own extension counts.
	FPath notes(u"notes.md", u"/x/", FPath::kFile);
	notes.setFileType(FFileType::textFile());
	String extension;
	EXPECT_FALSE(notes.getExtension(extension));
	// The type's extension is matched without regard to case, but the answer keeps the spelling
	// used in the name.
	FPath upper(u"notes.TXT", u"/x/", FPath::kFile);
	upper.setFileType(FFileType::textFile());
	EXPECT_TRUE(upper.getExtension(extension));
	EXPECT_EQ(u8(extension), "TXT");
}

TEST(FPath, OrdersIgnoringCaseWithTheSlashFirst)
{
	struct Case
	{
		const char16* a;
		const char16* b;
		int32 insensitive;
		int32 sensitive;
	};
	// '/' sorts ahead of the space although its code is higher (2F against 20), so "/a/b" comes
	// before "/a b" and a folder's contents stay together. Case folding reaches beyond ASCII, as
	// the Greek row shows. With case respected, 'B' (42) precedes 'b' (62), hence -1.
	const Case cases[] = {
	    {u"/a/B", u"/a/b", 0, -1},
	    {u"/a/b", u"/a b", -1, -1},
	    {u"/a b", u"/a/b", 1, 1},
	    {u"/a/b", u"/a/b/c", -1, -1},
	    {u"/a/c", u"/a/b", 1, 1},
	    {u"/Ω/x", u"/ω/x", 0, -1},
	};
	for(const Case& c : cases)
	{
		FPath a = pathOf(c.a);
		FPath b = pathOf(c.b);
		EXPECT_EQ(a.compareTo(&b, false), c.insensitive) << u8(ConstString(c.a)) << " vs " << u8(ConstString(c.b));
		EXPECT_EQ(a.compareTo(&b, true), c.sensitive) << u8(ConstString(c.a)) << " vs " << u8(ConstString(c.b));
		// compare() and isEqual() follow the order that ignores case, so two paths differing in
		// case alone are equal.
		EXPECT_EQ(a.compare(&b), c.insensitive);
		EXPECT_EQ(a.isEqual(&b), c.insensitive == 0);
	}
	FPath a = pathOf(u"/a");
	// Null sorts before any path here, while an object of another class sorts after it.
	EXPECT_EQ(a.compareTo(nullptr, false), 1);
	FFileType notAPath;
	EXPECT_EQ(a.compare(&notAPath), -1);
}

TEST(FPath, TellsDescendants)
{
	struct Case
	{
		const char16* path;
		const char16* ancestor;
		bool inside;
	};
	// A match must end at a '/' in the longer text, which keeps "/a/bc" out of "/a/b". A path is
	// not its own descendant, and an empty ancestor contains nothing.
	const Case cases[] = {
	    {u"/a/b/c", u"/a/b", true},
	    {u"/a/b/c", u"/A/b/", true},
	    {u"/a/bc", u"/a/b", false},
	    {u"/a/b/c", u"/a/b/c", false},
	    {u"/a/b/c", u"", false},
	    {u"/a/b", u"/a/b/c", false},
	    {u"/x/a", u"/", true},
	};
	for(const Case& c : cases)
	{
		FPath ancestor(c.ancestor, FPath::kFolder);
		// Keep the ancestor's text as written, trailing '/' included.
		ancestor.setFolder(nullptr);
		// With the folder cleared, the name alone is the full text, so "/A/b/" reaches the
		// comparison with its closing slash.
		ancestor.setName(c.ancestor);
		EXPECT_EQ(pathOf(c.path).isDescendantOf(ancestor), c.inside)
		    << u8(ConstString(c.path)) << " in " << u8(ConstString(c.ancestor));
	}
}

TEST(FPath, HashesFolderThenName)
{
	FPath path(u"b", u"/a/", FPath::kFile);
	// The remainder is taken at each unit. For "/a/b" the value runs 47, 105, 767 and 186; the
	// third step, for example, is (105 * 64 + 47) % 1000 = 767.
	uint32 expected = 0;
	for(char16 c : std::u16string(u"/a/b"))
		expected = (expected * 64u + c) % 1000u;
	EXPECT_EQ(path.hash(1000), expected);
	// A table size of 0 yields 0 instead of a division by zero.
	EXPECT_EQ(path.hash(0), 0u);
}

TEST(FPath, PathInterfaceTypesAndBuffers)
{
	FPath package(u"Thing.app", u"/Applications/", FPath::kPackage);
	IPath2* face = package.asIPath();
	// The starting value is no expected answer, so the check proves that the getter wrote to it.
	// The interface reports a package as a folder.
	int32 type = -5;
	EXPECT_EQ(face->getPathType(&type), ResultOk);
	EXPECT_EQ(type, IPath::kFolder);

	// An unknown type number falls back to a plain file, while 2 is taken as a link.
	EXPECT_EQ(face->setPath(u"/x/y", 7), ResultOk);
	EXPECT_EQ(package.getPathType(), FPath::kFile);
	EXPECT_EQ(face->setPath(u"/x/y", 2), ResultOk);
	EXPECT_TRUE(package.isLink());

	// The interface's buffers hold 1,024 units, the terminator included: a text that fits is
	// written whole, a longer one never cut (a cut path names another item): the getter answers
	// false with an empty text and writes nothing past the buffer. One of ours is had whole all
	// the same.
	for(size_t units : {size_t(IPath::kPathBufferSize - 1), size_t(IPath::kPathBufferSize), size_t(2000)})
	{
		SCOPED_TRACE(units);
		const bool fits = units < size_t(IPath::kPathBufferSize);
		// The folder "/" adds one unit, so the full text is exactly units long: 1023 fits with its
		// terminator, 1024 does not.
		std::u16string longName(units - 1, u'n');
		FPath longPath(longName.c_str(), u"/", FPath::kFile);
		// The 16 spare units keep their '#' unless something writes beyond the buffer size the
		// interface promises.
		std::vector<char16> buffer(IPath::kPathBufferSize + 16, u'#');
		EXPECT_EQ(longPath.asIPath()->getPath(buffer.data()), fits ? ResultOk : ResultFalse);
		EXPECT_EQ(std::u16string(buffer.data()), fits ? u"/" + longName : u"");
		EXPECT_EQ(buffer[IPath::kPathBufferSize], u'#');
		String whole;
		// getPathText() and the constructor from an interface are not bound by the buffer, so both
		// deliver the full length even where getPath() refuses.
		EXPECT_TRUE(getPathText(longPath.asIPath(), whole));
		EXPECT_EQ(whole.length(), int32(units));
		EXPECT_EQ(FPath(longPath.asIPath()).getFullText().length(), int32(units));
	}
	std::u16string longName(2000, u'n');
	FPath longPath(longName.c_str(), u"/", FPath::kFile);
	std::vector<char16> buffer(IPath::kPathBufferSize + 16, u'#');
	EXPECT_EQ(longPath.asIPath()->getName(buffer.data()), ResultFalse);
	EXPECT_EQ(buffer[0], 0);
	EXPECT_EQ(buffer[IPath::kPathBufferSize], u'#');
	// The refused call before this one put a terminator into the first unit, so the filler is
	// restored for the next check.
	std::fill(buffer.begin(), buffer.end(), u'#');
	EXPECT_EQ(longPath.asIPath()->getNameWithoutExtension(buffer.data()), ResultFalse);
	EXPECT_EQ(buffer[IPath::kPathBufferSize], u'#');

	char16 small[40];
	// The extension limit is 32 units with the terminator: 31 letters are copied, 32 are refused,
	// although the array here has room for 40.
	std::u16string ext31(31, u'e');
	std::u16string ext32(32, u'e');
	FPath with31((u"a." + ext31).c_str(), u"/", FPath::kFile);
	FPath with32((u"a." + ext32).c_str(), u"/", FPath::kFile);
	EXPECT_EQ(with31.asIPath()->getExtension(small, false), ResultOk);
	EXPECT_EQ(std::u16string(small), ext31);
	EXPECT_EQ(with32.asIPath()->getExtension(small, false), ResultFalse);

	EXPECT_EQ(face->ascend(), ResultOk);
	FPath root(u"/", FPath::kFolder);
	EXPECT_EQ(root.asIPath()->ascend(), ResultFalse);
}

TEST(FPath, PathInterfaceExchangesPathsBetweenObjects)
{
	FPath source(u"/lib/songs/take.wav", FPath::kFile);
	source.setFileType(FFileType(u"Wave", FFileType::fourCC('W', 'A', 'V', 'E'), u"wav"));
	IPath* asked = nullptr;
	// queryInterface() adds a reference, given back once the copy is built. The copy has its own
	// text and file type and does not depend on asked afterwards.
	ASSERT_EQ(source.queryInterface(IPath::iid, reinterpret_cast<void**>(&asked)), ResultOk);
	FPath copy(asked);
	asked->release();
	EXPECT_EQ(u8(copy.getFullText()), "/lib/songs/take.wav");
	EXPECT_EQ(copy.peekFileType().getMacType(), FFileType::fourCC('W', 'A', 'V', 'E'));
	EXPECT_EQ(u8(copy.peekFileType().getExtension()), "wav");

	IPath* cloned = nullptr;
	// The clone arrives with a reference that belongs to the caller.
	EXPECT_EQ(source.asIPath()->clone(&cloned), ResultOk);
	ASSERT_NE(cloned, nullptr);
	char16 buffer[IPath::kPathBufferSize];
	cloned->getPath(buffer);
	EXPECT_EQ(u8(ConstString(buffer)), "/lib/songs/take.wav");
	cloned->release();

	FileTypeRecord record{};
	FPath folder(u"/lib/songs", FPath::kFolder);
	// A folder without a type of its own is described as "Directory".
	EXPECT_EQ(folder.asIPath()->getFileType(&record), ResultOk);
	EXPECT_STREQ(record.name, "Directory");
	FPath untyped(u"/lib/notes.PDF", FPath::kFile);
	EXPECT_EQ(u8(untyped.getFileType().getExtension()), "pdf");
	FPath bare(u"/lib/README", FPath::kFile);
	EXPECT_EQ(u8(bare.getFileType().getUnixType()), "???");
}

TEST(FPath, TextHelpers)
{
	String volume;
	String rest;
	// The prefix is recognised in lower case too. The next part becomes the volume, and the rest
	// starts without a slash.
	EXPECT_TRUE(FPath::startsWithVolumes(u"/volumes/Backup/music/a.wav", volume, rest));
	EXPECT_EQ(u8(volume), "Backup");
	EXPECT_EQ(u8(rest), "music/a.wav");
	EXPECT_FALSE(FPath::startsWithVolumes(u"/Users/x", volume, rest));

	// The length is passed explicitly, and the slash-first order applies here as well.
	EXPECT_EQ(FPath::compareTexts(u"/A/b", u"/a/B", 4, false), 0);
	EXPECT_LT(FPath::compareTexts(u"/a/b", u"/a b", 4, false), 0);

	String wrapped = FPath::wrapText(u"/one/two/three/four", 8);
	for(const std::string& line : {u8(wrapped)})
		EXPECT_NE(line.find('\n'), std::string::npos);
	EXPECT_EQ(u8(FPath::wrapText(u"/short", 80)), "/short");
	std::string text = u8(wrapped);
	// Wrapping may insert line breaks but must not lose or alter a character, so removing the
	// breaks has to restore the input.
	text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
	EXPECT_EQ(text, "/one/two/three/four");

	EXPECT_TRUE(FPath(u"/", FPath::kFolder).isRoot());
	EXPECT_TRUE(FPath(u"/a", FPath::kFile).isAbsolute());
	EXPECT_FALSE(FPath(u"a/b", FPath::kFile).isAbsolute());
	// As many units as the system takes bytes of a path, and one more.
	std::u16string tooLong(PATH_MAX, u'x');
	EXPECT_FALSE(FPath(tooLong.c_str(), u"", FPath::kFile).isLengthValid());
	// Skipping one unit leaves PATH_MAX - 1, the longest length that still has room for a
	// terminator.
	EXPECT_TRUE(FPath(tooLong.c_str() + 1, u"", FPath::kFile).isLengthValid());
	EXPECT_EQ(FPath(u"/ä/b", FPath::kFile).getText8(), "/ä/b");
}
