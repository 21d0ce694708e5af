/*
 * The file system interface is driven through its single instance: streams, path operations,
 * times, access flags, types and dialogs. Results are checked against the disk or through casts to
 * the concrete path and stream classes. ResultInvalidArgument marks unusable arguments, while
 * ResultFalse means that a valid request found nothing or was not carried out. Dialogs go through
 * two installed functions, which are replaced here by fakes that share globals with the tests.
 */
#include "files/IFileSystemImpl.h"

#include "base/ClassFactory.h"
#include "base/CmLinkedList.h"
#include "base/CmString.h"
#include "base/CmTime.h"
#include "base/IBStream.h"
#include "files/FFileStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace Quillmark {
namespace {

using Testing::u8;

// lstat does not follow links, so a link counts as present even if its target is gone.
bool implOnDisk(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

// The channel between the tests and fakeDialog: the fake stores each request here, and a test sets
// chosenPath to decide the answer. An empty chosenPath plays a cancelled dialog.
IFileSystemImpl::DialogRequest lastRequest;
std::string chosenPath;

// The request is recorded before the cancel check, so a test can inspect it after a refusal too. A
// successful answer offers two paths whatever kind was asked for, which lets the tests see when
// the implementation passes on just one.
bool fakeDialog(const IFileSystemImpl::DialogRequest& request, CmContainer& chosen)
{
	lastRequest = request;
	if(chosenPath.empty())
		return false;
	chosen.add(new FNPath(chosenPath, FPath::kFile));
	chosen.add(new FNPath(chosenPath + ".second", FPath::kFile));
	return true;
}

// The list owns its entries, so it is given clones and does not share objects with the container
// passed in. The caller releases the returned list.
FUnknown* fakeList(const CmContainer& paths)
{
	CmLinkedList* list = new CmLinkedList;
	list->setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < paths.count(); i++)
		list->add(paths.at(i)->clone());
	return static_cast<IDependent*>(list);
}

class IFileSystemImplTest : public Testing::TemporaryRoot
{
protected:
	void TearDown() override
	{
		// The dialog functions are installed for the whole process. Without this reset a later
		// test would not start with the dialogs missing, as DialogsAnswerFalseUntilInstalled
		// expects.
		IFileSystemImpl::setDialogs(nullptr, nullptr);
		chosenPath.clear();
		TemporaryRoot::TearDown();
	}
	IFileSystem3& fs = *IFileSystemImpl::instance();
};

TEST_F(IFileSystemImplTest, OneFaceUnderEveryId)
{
	FUnknown* byId[3] = {ClassFactory::instance()->createByCID(IFileSystem::iid),
	                     ClassFactory::instance()->createByCID(IFileSystem2::iid),
	                     ClassFactory::instance()->createByCID(IFileSystem3::iid)};
	// Comparing addresses shows that the factory gives out the one instance under all three ids
	// and makes no new object.
	for(FUnknown* face : byId)
		EXPECT_EQ(face, static_cast<FUnknown*>(&fs));
	void* asked = nullptr;
	EXPECT_EQ(FNFileSystem::instance()->queryInterface(IFileSystem2::iid, &asked), ResultOk);
	EXPECT_EQ(static_cast<IFileSystem2*>(static_cast<IFileSystem3*>(asked)), static_cast<IFileSystem2*>(&fs));
	EXPECT_EQ(objectCast<FNFileSystem>(&fs), FNFileSystem::instance());
}

TEST_F(IFileSystemImplTest, StreamsNeedNativePathsAndLoseTheUnbufferedBit)
{
	FPath plain(u"x.txt", u"/tmp/", FPath::kFile);
	// A marker that is never dereferenced. Finding null afterwards proves that the failing call
	// cleared the output itself.
	IBStream* stream = reinterpret_cast<IBStream*>(0x1);
	EXPECT_EQ(fs.createFile(plain.asIPath(), 2, &stream), ResultInvalidArgument);
	EXPECT_EQ(stream, nullptr);
	EXPECT_EQ(fs.createFile(nullptr, 2, &stream), ResultInvalidArgument);
	EXPECT_EQ(fs.openFile(plain.asIPath(), 1, &stream), ResultInvalidArgument);

	FNPath file(folder + "/made/new.txt", FPath::kFile);
	// 0x22 is mode 0x02 with bit 0x20 added, and the stream's mode must come back without that
	// bit. The "made" folder is not created by the test, so createFile has to provide it.
	ASSERT_EQ(fs.createFile(file.asIPath(), 0x22, &stream), ResultOk);
	ASSERT_NE(stream, nullptr);
	FFileStream* fileStream = objectCast<FFileStream>(stream);
	ASSERT_NE(fileStream, nullptr);
	EXPECT_EQ(fileStream->getMode() & 0x20, 0);
	EXPECT_NE(fileStream->getFile(), nullptr);
	int32 written = 0;
	EXPECT_EQ(stream->write("hello", 5, &written), ResultOk);
	// The stream is closed before the ifstream reads the file, so that buffered bytes have reached
	// it.
	EXPECT_EQ(fs.closeFile(stream), ResultOk);
	std::ifstream in(folder + "/made/new.txt");
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");
	EXPECT_EQ(fs.closeFile(nullptr), ResultInvalidArgument);

	ASSERT_EQ(fs.openFile(file.asIPath(), 1, &stream), ResultOk);
	char buffer[8] = {};
	int32 read = 0;
	stream->read(buffer, 8, &read);
	EXPECT_EQ(read, 5);
	EXPECT_EQ(fs.closeFile(stream), ResultOk);
	FNPath missing(folder + "/none.txt", FPath::kFile);
	// A missing file is a valid request that fails, hence ResultFalse and not
	// ResultInvalidArgument. The output still held the closed stream's address and must be null
	// again.
	EXPECT_EQ(fs.openFile(missing.asIPath(), 1, &stream), ResultFalse);
	EXPECT_EQ(stream, nullptr);
}

TEST_F(IFileSystemImplTest, PathOperations)
{
	touch(folder + "/a.txt", "a");
	FNPath a(folder + "/a.txt", FPath::kFile);
	bool there = false;
	EXPECT_EQ(fs.exists(a.asIPath(), &there), ResultOk);
	EXPECT_TRUE(there);
	FNPath missing(folder + "/missing", FPath::kFile);
	// The flag is optional: with null the answer is in the result alone.
	EXPECT_EQ(fs.exists(missing.asIPath(), nullptr), ResultFalse);

	EXPECT_EQ(fs.rename(a.asIPath(), u"b.txt"), ResultOk);
	EXPECT_TRUE(implOnDisk(folder + "/b.txt"));
	FNPath target(folder + "/moved.txt", FPath::kFile);
	// This works only because the rename updated the path object as well: it now names b.txt, and
	// a.txt is gone. The move updates it again, to moved.txt.
	EXPECT_EQ(fs.move(a.asIPath(), target.asIPath(), true), ResultOk);
	EXPECT_EQ(a.getPosixText(), folder + "/moved.txt");
	EXPECT_EQ(fs.move(a.asIPath(), target.asIPath(), false), ResultFalse);

	FNPath tree(folder + "/tree/deeper", FPath::kFolder);
	EXPECT_EQ(fs.folderExists(tree.asIPath()), ResultFalse);
	// Both missing levels, "tree" and "deeper", are made by one call.
	EXPECT_EQ(fs.createFolder(tree.asIPath()), ResultOk);
	EXPECT_EQ(fs.folderExists(tree.asIPath()), ResultOk);
	touch(folder + "/tree/deeper/f", "x");
	FNPath top(folder + "/tree", FPath::kFolder);
	// A folder is removed together with its content, here a subfolder holding a file.
	EXPECT_EQ(fs.remove(top.asIPath()), ResultOk);
	EXPECT_FALSE(implOnDisk(folder + "/tree"));
	EXPECT_EQ(fs.remove(a.asIPath()), ResultOk);
	EXPECT_FALSE(implOnDisk(folder + "/moved.txt"));
	EXPECT_EQ(fs.remove(a.asIPath()), ResultFalse);

	char16 name[32] = u"  lead/ing*";
	// The name is changed in place: the leading blanks go, and the slash and the star each become
	// an underscore.
	EXPECT_EQ(fs.makeValidName(name), ResultOk);
	EXPECT_EQ(u8(ConstString(name)), "lead_ing_");

	int32 volumeFlags = -1;
	// The folder was removed above, yet its volume can still be determined.
	EXPECT_EQ(fs.getVolumeFlags(top.asIPath(), &volumeFlags), ResultOk);
	EXPECT_NE(volumeFlags, -1);
}

TEST_F(IFileSystemImplTest, CreatePathFromTextOrUrl)
{
	struct Case
	{
		const char16* text;
		const char* posix;
	};
	// A file URL loses its scheme and has %20 decoded to a blank, while plain text is taken as a
	// path unchanged.
	const Case cases[] = {
	    {u"file:///music/My%20Song.wav", "/music/My Song.wav"},
	    {u"/music/plain.wav", "/music/plain.wav"},
	};
	for(const Case& c : cases)
	{
		IPath* path = nullptr;
		EXPECT_EQ(fs.createPath(c.text, &path), ResultOk);
		ASSERT_NE(path, nullptr);
		FNPath* native = objectCast<FNPath>(path);
		ASSERT_NE(native, nullptr);
		EXPECT_EQ(native->getPosixText(), c.posix);
		EXPECT_TRUE(native->isPlainFile());
		// createPath hands a reference to its caller, who has to release it.
		path->release();
	}
	EXPECT_EQ(fs.createPath(u"/x", nullptr), ResultInvalidArgument);
}

TEST_F(IFileSystemImplTest, TimesAccessAndTypes)
{
	touch(folder + "/song.wav", "1");
	FNPath song(folder + "/song.wav", FPath::kFile);
	CmTime time;
	// Time kind 2 is refused even with a valid time object, whereas kind 1 is accepted below.
	EXPECT_EQ(fs.getFileTime(song.asIPath(), 2, static_cast<IDependent*>(&time)), ResultInvalidArgument);
	EXPECT_EQ(fs.getFileTime(song.asIPath(), 1, nullptr), ResultInvalidArgument);
	EXPECT_EQ(fs.getFileTime(song.asIPath(), 1, static_cast<IDependent*>(&time)), ResultOk);
	EXPECT_NE(time.getSeconds(), 0u);

	int32 flags = 77;
	FNPath missing(folder + "/none", FPath::kFile);
	EXPECT_EQ(fs.getAccess(missing.asIPath(), &flags), ResultFalse);
	// Unlike the stream calls, a failed getAccess leaves its output as it was.
	EXPECT_EQ(flags, 77);
	EXPECT_EQ(fs.getAccess(song.asIPath(), nullptr), ResultInvalidArgument);
	EXPECT_EQ(fs.getAccess(song.asIPath(), &flags), ResultOk);
	EXPECT_EQ(flags, 0);
	touch(folder + "/.hidden", "1");
	// The dot at the start of the name makes the file hidden and the missing write bits make it
	// read-only, so both flags are expected together.
	chmod((folder + "/.hidden").c_str(), 0444);
	FNPath hidden(folder + "/.hidden", FPath::kFile);
	EXPECT_EQ(fs.getAccess(hidden.asIPath(), &flags), ResultOk);
	EXPECT_EQ(flags, IFileSystem3::kAccessHidden | IFileSystem3::kAccessReadOnly);

	IString* text = nullptr;
	EXPECT_EQ(fs.getMimeType(song.asIPath(), &text), ResultFalse);
	EXPECT_EQ(text, nullptr);
	FFileType typed(u"Song", 0, u"wav", u"wav", u"audio/x-wav", u"com.example.wav");
	// The type is attached to the path object and not to the file on disk. Before this call the
	// same path had no MIME type to give.
	song.setFileType(typed);
	ASSERT_EQ(fs.getMimeType(song.asIPath(), &text), ResultOk);
	EXPECT_EQ(u8(ConstString(text->getText16())), "audio/x-wav");
	text->release();
	ASSERT_EQ(fs.getExtraType(song.asIPath(), &text), ResultOk);
	EXPECT_EQ(u8(ConstString(text->getText16())), "com.example.wav");
	text->release();
}

TEST_F(IFileSystemImplTest, DialogsAnswerFalseUntilInstalled)
{
	CmString title(u"Pick");
	FUnknown* titleObject = static_cast<IDependent*>(&title);
	FFileType wave(u"Wave", 0, u"wav");
	IPath* chosen = nullptr;
	EXPECT_EQ(fs.selectFile(0, titleObject, static_cast<IDependent*>(&wave), &chosen), ResultFalse);
	FUnknown* list = nullptr;
	FUnknown* types[] = {static_cast<IDependent*>(&wave)};
	EXPECT_EQ(fs.selectFiles(titleObject, types, 1, nullptr, nullptr, 0, &list), ResultFalse);
	EXPECT_EQ(fs.selectFiles(titleObject, nullptr, 0, nullptr, nullptr, 0, &list), ResultInvalidArgument);
	EXPECT_EQ(fs.selectFiles(titleObject, types, 1, nullptr, nullptr, 0, nullptr), ResultInvalidArgument);

	IFileSystemImpl::setDialogs(fakeDialog, fakeList);
	// The dialogs are installed now, but chosenPath is still empty, so this ResultFalse is a
	// cancelled dialog. The request was recorded all the same.
	EXPECT_EQ(fs.selectFile(1, titleObject, static_cast<IDependent*>(&wave), &chosen), ResultFalse);
	EXPECT_EQ(lastRequest.kind, IFileSystemImpl::DialogRequest::kSaveFile);
	EXPECT_EQ(u8(lastRequest.title), "Pick");
	ASSERT_EQ(lastRequest.fileTypes.size(), 1u);
	EXPECT_EQ(u8(lastRequest.fileTypes[0].getExtension()), "wav");

	chosenPath = folder + "/picked.wav";
	ASSERT_EQ(fs.selectFile(0, titleObject, static_cast<IDependent*>(&wave), &chosen), ResultOk);
	EXPECT_EQ(lastRequest.kind, IFileSystemImpl::DialogRequest::kOpenFile);
	// The fake offered two paths, and the single choice takes the first.
	EXPECT_EQ(objectCast<FNPath>(chosen)->getPosixText(), chosenPath);
	chosen->release();

	FNPath start(folder, FPath::kFolder);
	ASSERT_EQ(fs.selectFolder(nullptr, titleObject, start.asIPath(), &chosen), ResultOk);
	EXPECT_EQ(lastRequest.kind, IFileSystemImpl::DialogRequest::kChooseFolder);
	// The request carries the caller's own path object, not a copy, so it is valid only as long as
	// that object lives.
	EXPECT_EQ(lastRequest.startPath, &start);
	chosen->release();

	struct Case
	{
		int32 flags;
		int32 kind;
		int32 count;
	};
	// The flags pick the kind of dialog, and the kind limits the result. The fake always offers
	// two paths, but 0x04 and 0x02 pass on one, and only 0x00 passes on both.
	const Case cases[] = {{0x04, IFileSystemImpl::DialogRequest::kSaveFile, 1},
	                      {0x02, IFileSystemImpl::DialogRequest::kOpenFile, 1},
	                      {0x00, IFileSystemImpl::DialogRequest::kOpenFiles, 2}};
	for(const Case& c : cases)
	{
		ASSERT_EQ(fs.selectFiles(titleObject, types, 1, nullptr, start.asIPath(), c.flags, &list), ResultOk);
		EXPECT_EQ(lastRequest.kind, c.kind);
		auto* made = objectCast<CmLinkedList>(list);
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->count(), c.count);
		list->release();
	}
}

} // namespace
} // namespace Quillmark
