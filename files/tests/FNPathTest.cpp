/*
 * Checks that a path keeps two forms in step: UTF-16 text split into folder and name, with accents
 * composed, and the exact bytes handed to the system as POSIX text. The tests move from splitting
 * and joining through extensions and relative paths to the stored forms (binary archive, attribute
 * tree, file URL), which are read back into a second path. The fixture-based tests work on real
 * items, because type detection, unique names and file references consult the disk. Several calls
 * return raw counted pointers that the test has to release, and the file type registry is shared
 * by the whole process.
 */
#include "files/FNPath.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/CmString.h"
#include "files/FMemoryStream.h"
#include "files/UniqueFilename.h"
#include "files/tests/FilesTestSupport.h"
#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::u16;
using Quillmark::Testing::u8;

namespace {

// The tests build their items below the inherited member folder; one of them also expects the
// temporary base folder to resolve to folder + "/tmp".
class FNPathDisk : public Quillmark::Testing::TemporaryRoot
{
};

// Goes through the byte-string constructor, so the text is decoded and its original bytes are
// remembered. The type is a request: "/" comes back as a folder even with the default kFile.
FNPath native(const std::string& text, uint16 type = FPath::kFile)
{
	return FNPath(text, type);
}

} // namespace

TEST(FNPath, SetsPosixTexts)
{
	struct Case
	{
		const char* text;
		const char* folder;
		const char* name;
	};
	// One trailing '/' is dropped and the rest is cut after the last '/': "/Users/a/" gives
	// "/Users/" and "a". A backslash is an ordinary name character here, so "C:\x\y" stays one
	// name with an empty folder. A leading "./" vanishes, and a drive letter is raised to upper
	// case, as in "c:x" to "C:x".
	const Case cases[] = {
	    {"/Users/a/", "/Users/", "a"},
	    {"a/b", "a/", "b"},
	    {"./x", "", "x"},
	    {"/", "/", ""},
	    {"C:\\x\\y", "", "C:\\x\\y"},
	    {"back\\slash.kpxsound", "", "back\\slash.kpxsound"},
	    {"/a/Back\\Lib/x\\", "/a/Back\\Lib/", "x\\"},
	    {"c:x", "", "C:x"},
	    {"/top", "/", "top"},
	};
	for(const Case& c : cases)
	{
		FNPath path = native(c.text);
		EXPECT_EQ(u8(path.getFolder()), c.folder) << c.text;
		EXPECT_EQ(u8(path.getName()), c.name) << c.text;
	}
	EXPECT_TRUE(native("/").isFolder());
}

TEST(FNPath, StoresComposedTextButKeepsTheBytesOnDisk)
{
	const std::string decomposed = "/music/Cafe\xCC\x81.wav";  // e + combining acute
	const std::string composed = "/music/Caf\xC3\xA9.wav";
	// The accented letter takes three bytes on disk (e, CC, 81) but two in the composed name (C3,
	// A9), so the POSIX text cannot be rebuilt from the name and has to come from the remembered
	// bytes.
	FNPath path(decomposed);
	EXPECT_EQ(u8(path.getName()), "Caf\xC3\xA9.wav");
	EXPECT_EQ(path.getPosixText(), decomposed);

	// Walking away from the name and back keeps the folder's bytes; a new name is written as given.
	FNPath folderOnly(path);
	// ascend() leaves "/music" as the current folder, and descend() then appends below it. The
	// bytes remembered for the old file name must not leak into the new one.
	folderOnly.ascend();
	folderOnly.descend(u"other.wav", FPath::kFile);
	EXPECT_EQ(folderOnly.getPosixText(), "/music/other.wav");

	FNPath nested("/Cafe\xCC\x81/x.txt");
	// Replacing the name must leave the folder's remembered bytes alone; re-encoding the whole
	// text would turn the folder into its composed spelling, which may be a different item on
	// disk.
	nested.setName(u"y.txt");
	EXPECT_EQ(nested.getPosixText(), "/Cafe\xCC\x81/y.txt");

	FNPath folderPath("/Cafe\xCC\x81", FPath::kFolder);
	// The parent's remembered bytes have to pass to the child, although the child's own name
	// arrives as UTF-16.
	FNPath child(u"take.wav", folderPath, FPath::kFile);
	EXPECT_EQ(child.getPosixText(), "/Cafe\xCC\x81/take.wav");
	// The root has an empty name, so joining must not add a second slash and produce "//top.txt".
	FNPath inRoot(u"top.txt", FNPath("/", FPath::kFolder), FPath::kFile);
	EXPECT_EQ(inRoot.getPosixText(), "/top.txt");

	FNPath plain(composed);
	EXPECT_EQ(plain.getPosixText(), composed);

	// Bytes that are no UTF-8 still name the item.
	FNPath latin1("/data/caf\xE9.txt");
	// The byte E9 followed by '.' is not a valid UTF-8 sequence. It becomes a single unit in the
	// name, which makes eight with "caf", and the raw byte is still what goes to the system.
	EXPECT_EQ(latin1.getPosixText(), "/data/caf\xE9.txt");
	EXPECT_EQ(latin1.getName().length(), 8);
}

TEST(FNPath, PosixTextLimits)
{
	// As long as the system takes a path, its terminator beside it, and no byte more: a text
	// that does not fit has no POSIX form, never a cut one.
	const struct
	{
		const char* what;
		std::u16string name; // below "/"
		size_t bytes;        // of the POSIX form; 0 for none
	} cases[] = {
	    {"the system's limit", std::u16string(PATH_MAX - 2, u'n'), PATH_MAX - 1},
	    {"one past it", std::u16string(PATH_MAX - 1, u'n'), 0},
	    {"the old buffer's limit", std::u16string(1022, u'n'), 1023},
	    {"two bytes a unit, at the limit", std::u16string(PATH_MAX / 2 - 2, u'\u00E9') + u"nn", PATH_MAX - 1},
	    {"two bytes a unit, past it", std::u16string(PATH_MAX / 2, u'\u00E9'), 0},
	};
	// The limit counts UTF-8 bytes, not UTF-16 units. With a PATH_MAX of 4096, 2046 two-byte
	// letters plus "nn" plus the leading '/' make 4092 + 2 + 1 = 4095 bytes, and the terminator
	// fills the last place. 2048 such letters give 4097 bytes and are refused, though they are far
	// fewer units.
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		FNPath path(c.name.c_str(), FPath(u"", u"", FPath::kFolder), FPath::kFile);
		// The parent passed above has neither folder nor name, so the leading '/' is supplied here
		// and adds one byte to the size of the name.
		path.setFolder(u"/");
		EXPECT_EQ(path.getPosixText().size(), c.bytes);
		// The filler proves that getPosixPath() writes its own terminator. For a refused path
		// strlen must be 0, so the first byte has to be overwritten with the terminator.
		std::vector<char8> buffer(FNPath::kPosixBufferSize, 'x');
		path.getPosixPath(buffer.data());
		EXPECT_EQ(std::strlen(buffer.data()), c.bytes);
	}
}

TEST(FNPath, AppliesExtensions)
{
	struct Case
	{
		const char16* name;
		bool replace;
		const char* result;
	};
	// With replace set, the old extension gives way: "report.txt" becomes "report.xml", and
	// "report.xml" does not turn into "report.xml.xml". Without it the new extension is appended
	// behind the old one.
	const Case cases[] = {
	    {u"report", false, "report.xml"},
	    {u"report.txt", true, "report.xml"},
	    {u"report.txt", false, "report.txt.xml"},
	    {u"report.xml", true, "report.xml"},
	};
	FFileType xml(u"XML File", 0, u"xml", u"xml", u"text/xml");
	for(const Case& c : cases)
	{
		FNPath path(c.name, FPath(u"docs", u"/", FPath::kFolder), FPath::kFile);
		path.setFileType(xml);
		path.applyExtension(c.replace);
		EXPECT_EQ(u8(path.getName()), c.result) << u8(ConstString(c.name)) << " " << c.replace;
	}
	// A long name keeps every unit: one the system cannot take is refused where it is used,
	// never cut into another name.
	std::u16string longName(1020, u'a');
	FNPath path(longName.c_str(), FPath(u"", u"", FPath::kFolder), FPath::kFile);
	path.setFileType(FFileType(u"Archive", 0, u"kpxsound"));
	path.applyExtension(false);
	// The nine extra units are the dot and the eight letters of "kpxsound".
	EXPECT_EQ(path.getName().length(), 1020 + 9);
	String extension;
	EXPECT_TRUE(path.getExtension(extension));
	EXPECT_EQ(u8(extension), "kpxsound");
}

TEST(FNPath, AbsoluteRootsAndArchives)
{
	EXPECT_TRUE(native("/a/b").isAbsolute());
	EXPECT_FALSE(native("a/b").isAbsolute());
	EXPECT_FALSE(native("../a/b").isAbsolute());
	EXPECT_FALSE(native("x").isAbsolute());
	FNPath archive;
	// A scheme in the folder text makes the path absolute although it does not begin with '/'.
	archive.setFolder(u"kpxsound://ABCDEF/inner");
	archive.setName(u"file.txt");
	EXPECT_TRUE(archive.isAbsolute());
	// The archive's root is the scheme and the host part with the closing slash. Plain "/" is
	// accepted as a root text as well, while a folder inside the archive or another scheme is not.
	EXPECT_TRUE(archive.isRootText(u"kpxsound://ABCDEF/"));
	EXPECT_TRUE(archive.isRootText(u"/"));
	EXPECT_FALSE(archive.isRootText(u"kpxsound://ABCDEF/inner"));
	EXPECT_FALSE(archive.isRootText(u"http://host/"));
}

TEST(FNPath, RelativeForms)
{
	FNPath base("/a/b", FPath::kFolder);
	FNPath target("/a/c/d.txt");
	// The base counts as the folder to start from, not as a file beside the target: leaving "/a/b"
	// takes one "..", and "c/" then leads down from the shared "/a/".
	FNPath relative(base, target);
	EXPECT_EQ(u8(relative.getFolder()), "../c/");
	EXPECT_EQ(u8(relative.getName()), "d.txt");
	EXPECT_EQ(relative.countParentSteps(), 1);
	EXPECT_FALSE(relative.isAbsolute());

	// The result is a new counted object that the caller releases. A path that is already absolute
	// has nothing to resolve and yields null, as the last check of this block shows.
	FNPath* back = relative.resolveAgainst(base);
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(u8(back->getFullText()), "/a/c/d.txt");
	EXPECT_TRUE(back->isPlainFile());
	back->release();
	EXPECT_EQ(target.resolveAgainst(base), nullptr);

	// Folders are matched without regard to case, so "/A/B" is the base itself. That is written as
	// "." with an empty folder, which keeps it distinct from an empty path.
	FNPath same(base, FNPath("/A/B", FPath::kFolder));
	EXPECT_EQ(u8(same.getName()), ".");
	EXPECT_TRUE(same.getFolder().isEmpty());

	FNPath inside(base, FNPath("/a/b/e/f.txt"));
	EXPECT_EQ(u8(inside.getFolder()), "e/");
	// Nothing but the root is shared, so there is one step up for each of x, y and z before going
	// down into "a/".
	FNPath far(FNPath("/x/y/z", FPath::kFolder), FNPath("/a/f.txt"));
	EXPECT_EQ(u8(far.getFolder()), "../../../a/");
	FNPath farBack(far);
	// makeAbsolute() changes the path in place and answers with a bool, whereas resolveAgainst()
	// leaves the path as it was and returns another object.
	EXPECT_TRUE(farBack.makeAbsolute(FNPath("/x/y/z", FPath::kFolder)));
	EXPECT_EQ(u8(farBack.getFullText()), "/a/f.txt");

	// A ".." in the name counts as a step just like one in the folder: two steps up from "/p/q/r"
	// end at "/p".
	FNPath up;
	up.setFolder(u"../");
	up.setName(u"..");
	FNPath* resolved = up.resolveAgainst(FNPath("/p/q/r", FPath::kFolder));
	ASSERT_NE(resolved, nullptr);
	EXPECT_EQ(u8(resolved->getFullText()), "/p");
	resolved->release();

	FNPath absolute("/a/c/d.txt");
	EXPECT_TRUE(absolute.makeRelativeTo(base));
	EXPECT_EQ(u8(absolute.getFullText()), "../c/d.txt");
}

TEST(FNPath, BinaryRoundTrip)
{
	FNPath path("/lib/Sounds/take.kpxsound", FPath::kFile);
	path.setFileType(FFileType(u"Archive", 7, u"kpxsound", u"kpx", u"mime/x"));
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(path.write(archive));
	}
	// The writing archive has gone out of scope by now; reading has to begin at the start of the
	// same stream.
	stream.rewind();
	FNPath back;
	{
		FNewArchive archive(&stream, false);
		EXPECT_TRUE(back.read(archive));
	}
	EXPECT_EQ(u8(back.getFullText()), "/lib/Sounds/take.kpxsound");
	EXPECT_EQ(back.getPathType(), FPath::kFile);
	EXPECT_EQ(back.peekFileType().getMacType(), 7);
	EXPECT_EQ(u8(back.peekFileType().getExtension()), "kpxsound");
	EXPECT_EQ(u8(back.peekFileType().getUnixType()), "kpx");
	EXPECT_EQ(u8(back.peekFileType().getName()), "Archive");
	// The binary form carries the type's name, Mac type, extension and Unix type. The MIME type
	// set above is not part of it, so it comes back empty.
	EXPECT_TRUE(back.peekFileType().getMimeType().isEmpty());
}

TEST(FNPath, ReadsOldSeparatorKinds)
{
	// Kind 1 stores backslashes; kind 0 carries an old location record and no folder.
	for(int32 kind : {1, 0})
	{
		FMemoryStream stream;
		{
			FNewArchive archive(&stream, true);
			// The record is laid down by hand in the order read() consumes it: name, file type,
			// separator kind, path type, then the data that depends on the kind. Changing this
			// order breaks reading of existing data.
			writeStringToArchive(String(u"file.txt"), &archive);
			FFileType().write(archive);
			stream.writeInt32(kind);
			stream.writeInt16(FPath::kFile);
			if(kind == 1)
				writeStringToArchive(String("C:\\a\\"), &archive);
			else
			{
				// The location record is 2 + 4 + 2 + 32 = 40 bytes long. None of it ends up in the
				// folder text, which stays empty.
				stream.writeInt16(1);
				stream.writeInt32(2);
				stream.writeInt16(3);
				uint8 record[32] = {};
				stream.writeRaw(record, sizeof(record));
			}
		}
		stream.rewind();
		FNPath back;
		FNewArchive archive(&stream, false);
		EXPECT_TRUE(back.read(archive));
		EXPECT_EQ(u8(back.getFolder()), kind == 1 ? "C:/a/" : "") << kind;
		EXPECT_EQ(u8(back.getName()), "file.txt");
	}
}

TEST_F(FNPathDisk, DetectsTypesFromNameContentAndDisk)
{
	// Registered types and resolvers are static state, so leftovers from another test could answer
	// in place of the two set up here.
	FFileType::clearRegisteredTypes();
	FFileType::clearTypeResolvers();
	// Both types are static because the registry and the resolver hand out their addresses; the
	// resolver can also name a static without capturing it.
	static FFileType xml(u"XML File", 0, u"xml", u"xml", u"text/xml");
	static FFileType resource(u"Quillmark Resource File", FFileType::fourCC('V', 'Q', 'A', 'F'), u"vqa", u"vqa");
	FFileType::registerType(&xml);
	FFileType::addTypeResolver([](const void* bytes, int32 count) -> FFileType* {
		return std::strcmp(static_cast<const char*>(bytes), "Quillmark Resource File\r\n") == 0 ? &resource : nullptr;
	});

	touch(folder + "/settings.XML", "<a/>");
	touch(folder + "/noname", "Quillmark Resource File\r\n");
	touch(folder + "/.hidden.dat", "x");
	Host::writeTypeAndCreator((folder + "/.hidden.dat").c_str(), FFileType::fourCC('D', 'A', 'T', 'A'), 0);
	mkdir((folder + "/Thing.app").c_str(), 0755);
	mkdir((folder + "/Plain.folder").c_str(), 0755);

	// The registered extension is "xml" while the file ends in ".XML", so the lookup has to ignore
	// case to deliver the MIME type.
	FNPath settings(folder + "/settings.XML");
	settings.updateFileType(true);
	EXPECT_EQ(u8(settings.peekFileType().getMimeType()), "text/xml");

	FNPath sniffed(folder + "/noname");
	sniffed.updateFileType(false);
	EXPECT_EQ(u8(sniffed.peekFileType().getExtension()), "???");
	sniffed.updateFileType(true);
	EXPECT_EQ(u8(sniffed.peekFileType().getExtension()), "vqa");

	FNPath hidden(folder + "/.hidden.dat");
	// No registered type matches "dat", so the extension is taken from the name. The leading dot
	// is what makes the item invisible.
	hidden.updateFileType(true);
	EXPECT_FALSE(hidden.isVisible());
	EXPECT_EQ(u8(hidden.peekFileType().getExtension()), "dat");
	// Extended attributes may be refused by the test machine's file system.
	uint32 type = 0, creator = 0;
	if(Host::readTypeAndCreator((folder + "/.hidden.dat").c_str(), type, creator))
		EXPECT_EQ(hidden.peekFileType().getMacType(), FFileType::fourCC('D', 'A', 'T', 'A'));

	FNPath app(folder + "/Thing.app", FPath::kFile);
	// The path was declared a file, but the disk shows a directory named ".app", which turns it
	// into a package; a package also answers true to isFolder().
	app.updateFileType(false);
	EXPECT_TRUE(app.isPackage());
	EXPECT_TRUE(app.isFolder());
	FNPath folderPath(folder + "/Plain.folder", FPath::kFolder);
	// An ordinary directory gets no file type, even though its name has something that looks like
	// an extension.
	folderPath.updateFileType(true);
	EXPECT_FALSE(folderPath.peekFileType().isSet());

	FNPath asked(folder + "/Thing.app", FPath::kFile, FNPath::AskDisk{});
	EXPECT_TRUE(asked.isFolder());
	// When the disk has no such item, the type passed by the caller stands.
	FNPath missing(folder + "/none", FPath::kLink, FNPath::AskDisk{});
	EXPECT_TRUE(missing.isLink());
	symlink("nowhere", (folder + "/dangling").c_str());
	// The link itself is examined, not its target; following it would find nothing and leave the
	// requested kFile.
	FNPath dangling(folder + "/dangling", FPath::kFile, FNPath::AskDisk{});
	EXPECT_TRUE(dangling.isLink());

	std::u16string text = u16(folder + "/Thing.app");
	// A type of -1 makes setPath() determine the type itself: the existing bundle becomes a
	// package, and a text that names nothing becomes a plain file.
	EXPECT_EQ(app.asIPath()->setPath(text.c_str(), -1), ResultOk);
	EXPECT_TRUE(app.isPackage());
	std::u16string none = u16(folder + "/none");
	app.asIPath()->setPath(none.c_str(), -1);
	EXPECT_TRUE(app.isPlainFile());

	// The statics outlive this test, so without clearing them later tests would still find these
	// types.
	FFileType::clearRegisteredTypes();
	FFileType::clearTypeResolvers();
}

TEST_F(FNPathDisk, LocatesInBaseFolders)
{
	// The subfolder text is joined below the temporary folder with a closing '/', and the final
	// true has the missing directories created, both levels at once.
	FNPath temp(u"scratch.bin", FNPath::kTemporaryFolder, FPath::kFile, u"sub/deeper", true);
	EXPECT_EQ(u8(temp.getFolder()), folder + "/tmp/sub/deeper/");
	EXPECT_TRUE(Host::isDirectory((folder + "/tmp/sub/deeper").c_str()));

	FNPath none(u"x", 4, FPath::kFile, nullptr, false);
	EXPECT_EQ(u8(none.getFolder()), "/");
}

TEST_F(FNPathDisk, MakesUniqueNames)
{
	touch(folder + "/report.txt");
	FNPath path(folder + "/report.txt");
	UniqueFilenameAlgorithm algorithm(1);
	// The counter goes in front of the extension, giving "report-01.txt", so the file keeps its
	// type.
	EXPECT_TRUE(path.makeUnique(algorithm));
	EXPECT_EQ(u8(path.getName()), "report-01.txt");

	FNPath untitled(folder + "/", FPath::kFolder);
	// An empty name is replaced by "Untitled", which is used without a number as long as no such
	// item exists.
	untitled.descend(u"", FPath::kFile);
	EXPECT_TRUE(untitled.makeUnique(algorithm));
	EXPECT_EQ(u8(untitled.getName()), "Untitled");

	// Creating the file makes the name taken, so the second call has to add a number. The
	// interface version takes no algorithm from the caller.
	touch(folder + "/Untitled");
	EXPECT_EQ(untitled.asIPath()->makeUnique(), ResultOk);
	EXPECT_EQ(u8(untitled.getName()), "Untitled-01");

	mkdir((folder + "/Kit").c_str(), 0755);
	FNPath kit(folder + "/Kit", FPath::kFolder);
	EXPECT_TRUE(kit.makeUnique(algorithm));
	EXPECT_EQ(u8(kit.getName()), "Kit-01");
}

TEST(FNPath, ClassRegistryEntries)
{
	FUnknown* made = ClassFactory::instance()->createByCID(IPath2::iid);
	ASSERT_NE(made, nullptr);
	// castUnknown() returns the same object without a reference of its own, which is why path is
	// not released. cast() returns a separate object here, and copy has to be released in addition
	// to made.
	FNPath* path = FNPath::castUnknown(made);
	ASSERT_NE(path, nullptr);
	EXPECT_TRUE(path->getFullText().isEmpty());
	FNPath* copy = FNPath::cast(made);
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, path);
	copy->release();
	made->release();

	FPath generic(u"/g/h", FPath::kFile);
	// A generic path is not of the native class, so the cast gives null; fromIPath() builds a new
	// native object from its text instead.
	EXPECT_EQ(FNPath::castUnknown(generic.asIPath()), nullptr);
	FNPath* converted = FNPath::fromIPath(generic.asIPath());
	ASSERT_NE(converted, nullptr);
	EXPECT_EQ(u8(converted->getFullText()), "/g/h");
	converted->release();
}

TEST(FNPath, AttributeRoundTripAndSeparatorKinds)
{
	FNPath path("/lib/Sounds/take.kpxsound", FPath::kFile);
	path.setFileType(FFileType(u"Archive", 7, u"kpxsound", u"kpx"));
	FAttributes attributes;
	EXPECT_TRUE(path.writeAttributes(attributes));
	EXPECT_FALSE(attributes.contains("Type")); // type word 0
	EXPECT_NE(attributes.getAttributes("FileType"), nullptr);
	int64 kind = 0;
	EXPECT_TRUE(attributes.getInt64("PathType", kind));
	// Kind 2 marks a folder text that uses '/', which tells the reader to leave backslashes alone.
	EXPECT_EQ(kind, 2);
	FNPath back;
	EXPECT_TRUE(back.readAttributes(attributes));
	EXPECT_EQ(u8(back.getFullText()), "/lib/Sounds/take.kpxsound");
	EXPECT_EQ(back.peekFileType().getMacType(), 7);
	EXPECT_EQ(u8(back.peekFileType().getUnixType()), "kpx");

	FNPath folderPath("/lib/Sounds", FPath::kFolder);
	FAttributes folderAttributes;
	folderPath.writeAttributes(folderAttributes);
	// A folder without a file type writes no "FileType" entry.
	EXPECT_FALSE(folderAttributes.contains("FileType"));
	FNPath folderBack;
	folderBack.readAttributes(folderAttributes);
	EXPECT_TRUE(folderBack.isFolder());
	EXPECT_EQ(u8(folderBack.getFullText()), "/lib/Sounds");

	// Old trees without "PathType" stored backslashes.
	FAttributes old;
	old.setString("Name", String(u"a.txt"));
	old.setString("Path", String(u"C:\\data\\x"));
	FNPath oldPath;
	// Without the kind, backslashes are turned into '/' and the missing closing slash is added:
	// "C:\data\x" reads as "C:/data/x/".
	oldPath.readAttributes(old);
	EXPECT_EQ(u8(oldPath.getFolder()), "C:/data/x/");
	// With kind 2 the same text keeps its backslashes as plain characters and gains just the
	// closing '/'. The second read replaces what the first one left in oldPath.
	old.setInt64("PathType", 2);
	oldPath.readAttributes(old);
	EXPECT_EQ(u8(oldPath.getFolder()), "C:\\data\\x/");
}

TEST_F(FNPathDisk, FileReferences)
{
	mkdir((folder + "/dir").c_str(), 0755);
	Host::FileRef ref;
	// A reference can be made only for an item that exists.
	EXPECT_FALSE(FNPath(folder + "/missing").makeFSRef(ref));
	EXPECT_TRUE(FNPath(folder + "/dir").makeFSRef(ref));
	FNPath back;
	// The path that made the reference was declared a file, yet the one read back is a folder: the
	// type comes from the disk.
	EXPECT_TRUE(back.setFromFSRef(ref));
	EXPECT_TRUE(back.isFolder());
	EXPECT_EQ(back.getPosixText(), folder + "/dir");
	EXPECT_FALSE(back.setFromFSRef(Host::FileRef{}));
}

TEST(FNPath, FileUrls)
{
	struct Case
	{
		const char* posix;
		uint16 type;
		const char* url;
	};
	// The closing '/' in the URL carries the folder type; reading it back sets kFolder and drops
	// the slash from the POSIX text. A literal '%' must be written as %25, or "100%#?" could not
	// be decoded to the same name. UTF-8 is escaped byte by byte.
	const Case cases[] = {
	    {"/Music/My Song.wav", FPath::kFile, "file:///Music/My%20Song.wav"},
	    {"/Music/Loops", FPath::kFolder, "file:///Music/Loops/"},
	    {"/a/100%#?.txt", FPath::kFile, "file:///a/100%25%23%3F.txt"},
	    {"/caf\xC3\xA9", FPath::kFile, "file:///caf%C3%A9"},
	    {"/", FPath::kFolder, "file:///"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.posix);
		FNPath path(c.posix, c.type);
		EXPECT_EQ(path.createFileUrl(), c.url);
		FNPath back;
		ASSERT_TRUE(back.setFromFileUrl(c.url));
		EXPECT_EQ(back.getPosixText(), c.posix);
		EXPECT_EQ(back.isFolder(), c.type == FPath::kFolder);
	}

	// A name stored decomposed keeps its bytes on the way out and back.
	FNPath decomposed(std::string("/cafe\xCC\x81"), FPath::kFile);
	EXPECT_EQ(decomposed.createFileUrl(), "file:///cafe%CC%81");
	FNPath fromUrl;
	// The host "localhost" is accepted like an empty one, and the query and fragment are cut off
	// rather than becoming part of the name.
	ASSERT_TRUE(fromUrl.setFromFileUrl("file://localhost/cafe%CC%81?x#y"));
	EXPECT_EQ(u8(fromUrl.getName()), "caf\xC3\xA9");
	EXPECT_EQ(fromUrl.getPosixText(), "/cafe\xCC\x81");

	// A relative path lies in the current folder.
	char here[4096];
	ASSERT_NE(getcwd(here, sizeof here), nullptr);
	std::string expected = std::string("file://") + here + "/rel.txt";
	EXPECT_EQ(FNPath(std::string("rel.txt")).createFileUrl().find("/rel.txt"), expected.size() - 8);
	EXPECT_EQ(FNPath(std::string(PATH_MAX, 'x')).createFileUrl(), "");

	// Refused are null and empty text, another scheme, a foreign host, a missing or relative path,
	// and broken escapes. %00 is refused as well, since a zero byte would end the POSIX text
	// early.
	const char* refused[] = {nullptr, "", "http://host/x", "file://elsewhere/x", "file://", "file:relative",
	                         "file:///a%zz", "file:///a%2", "file:///a%00b"};
	for(const char* url : refused)
	{
		// A refused URL must leave the path exactly as it was.
		FNPath keep(std::string("/kept"));
		EXPECT_FALSE(keep.setFromFileUrl(url)) << (url ? url : "null");
		EXPECT_EQ(keep.getPosixText(), "/kept");
	}
	// A path as long as the system takes, and one past it.
	FNPath longest;
	// The slash and PATH_MAX - 2 letters make PATH_MAX - 1 bytes, which leaves one for the
	// terminator.
	EXPECT_TRUE(longest.setFromFileUrl(("file:///" + std::string(PATH_MAX - 2, 'a')).c_str()));
	EXPECT_EQ(longest.getPosixText().size(), size_t(PATH_MAX - 1));
	std::string tooLong = "file:///" + std::string(PATH_MAX - 1, 'a');
	FNPath keep(std::string("/kept"));
	EXPECT_FALSE(keep.setFromFileUrl(tooLong.c_str()));
	// The scheme is matched in any case, and a single slash without a host part is enough.
	EXPECT_TRUE(FNPath().setFromFileUrl("FILE:/single/slash"));
}

TEST(FNPath, HoldsNativePathsFromTheirInterface)
{
	FNPath* native = new FNPath(std::string("/a/b.txt"), FPath::kFile);
	IPtr<FNPath> holder;
	FNPath::fromIPath(native->asIPath(), holder);
	EXPECT_EQ(holder.get(), native);
	// A path that is already native is shared, not copied: one reference belongs to this test and
	// one to the holder, and reset() gives up the latter.
	EXPECT_EQ(native->getRefCount(), 2);
	holder.reset();

	FPath generic(u"c.txt", u"/x/", FPath::kFile);
	FNPath::fromIPath(generic.asIPath(), holder);
	ASSERT_TRUE(holder);
	// A generic path has to be converted, so the holder gets a new object with the same text.
	EXPECT_NE(static_cast<FPath*>(holder.get()), &generic);
	EXPECT_EQ(holder->getPosixText(), "/x/c.txt");
	// A null interface empties the holder, which also lets go of the converted path.
	FNPath::fromIPath(nullptr, holder);
	EXPECT_FALSE(holder);
	native->release();
}
