#include "platform/gtk3/Gtk3Clipboard.h"

#include "base/ClassFactory.h"
#include "base/StringObject.h"
#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "files/IPath.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3TransferData.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ClipboardTestDetail {

// A data source of the application with the flavours it is given.
class OwnData : public CountedPlatformObject<IDataSource>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IDataSource::iid || iid == FUnknown::iid)
			return answer(static_cast<IDataSource*>(this), object);
		return refuse(object);
	}
	bool hasObjects() override { return !objects.empty(); }
	uint32 getObjectCount() override { return uint32(objects.size()); }
	FUnknown* getObject(uint32 index) override { return index < objects.size() ? objects[index].get() : nullptr; }
	bool hasString() override { return bool(text); }
	IString* getString() override { return text; }
	bool hasRTF() override { return bool(rtf); }
	IString* getRTF() override { return rtf; }
	bool hasFiles() override { return !files.empty(); }
	uint32 getFileCount() override { return uint32(files.size()); }
	FUnknown* getFile(uint32 index) override { return index < files.size() ? files[index].get() : nullptr; }
	bool hasBitmap() override { return bool(bitmap); }
	FUnknown* getBitmap() override { return bitmap; }

	void setText(const char16* value) { text = owned<IString>(new StringObject(value)); }
	void addFile(const std::string& path)
	{
		FUnknown* made = ClassFactory::instance()->createByCID(IPath2::iid);
		IPath* face = nullptr;
		made->queryInterface(IPath::iid, reinterpret_cast<void**>(&face));
		made->release();
		std::u16string wide(path.begin(), path.end());
		face->setPath(wide.c_str(), IPath::kFile);
		files.push_back(owned<FUnknown>(face));
	}

	std::vector<IPtr<FUnknown>> objects;
	IPtr<IString> text;
	IPtr<IString> rtf;
	std::vector<IPtr<FUnknown>> files;
	IPtr<FUnknown> bitmap;
};

std::string textOf(IString* string)
{
	if(!string)
		return "(none)";
	const char16* units = string->getText16();
	return units ? utf16ToUtf8(units, std::char_traits<char16>::length(units)) : std::string();
}

std::string pathOf(FUnknown* item)
{
	IPath* path = nullptr;
	if(!item || item->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) != ResultOk)
		return "(none)";
	char16 buffer[IPath::kPathBufferSize] = {};
	path->getPath(buffer);
	int32 type = -1;
	path->getPathType(&type);
	path->release();
	return utf16ToUtf8(buffer, std::char_traits<char16>::length(buffer)) + (type == IPath::kFolder ? "/" : "");
}

// A second program on the same display that owns the clipboard as SW_CLIPBOARD_SERVE says.
class OtherProgram
{
public:
	explicit OtherProgram(const std::string& mode)
	: program("Gtk3ClipboardOtherProgram.Serve", {{"SW_CLIPBOARD_SERVE", mode}, {"SW_CLIPBOARD_PRIVATE", privateTargetName()}})
	{
		// It says "ready" once it owns the clipboard.
		ready = program.waitForLine("ready");
		// Its taking of the clipboard reaches us as a change of owner.
		Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	}
	bool ready = false;

private:
	Gtk3Testing::OtherTestProgram program;
};

class Gtk3ClipboardTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	Gtk3Clipboard& clipboard() { return factory->getGtk3Clipboard(); }
	// A reader of our own process that asks the selection as another program would.
	IPtr<Gtk3DataPackage> freshReader()
	{
		return owned(Gtk3DataPackage::forClipboard(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
	}
};

} // namespace Gtk3ClipboardTestDetail

using namespace Gtk3ClipboardTestDetail;

TEST(Gtk3TransferData, UriListsTakeOnlyLocalFilesWithSoundEscapes)
{
	const struct
	{
		const char* list;
		std::vector<std::string> paths;
	} cases[] = {
	    {"file:///music/a%20b.wav\r\nfile:///c.wav\r\n", {"/music/a b.wav", "/c.wav"}},
	    {"file://localhost/x\nFILE://LOCALHOST/y", {"/x", "/y"}},
	    {"file:/single-slash", {"/single-slash"}},
	    {"# a comment\n\nfile:///kept", {"/kept"}},
	    {"file://elsewhere/x\nhttp://host/y\nsmb://share/z\nrelative/path", {}},
	    {"file:///bad%G1\nfile:///short%2\nfile:///end%\nfile:///zero%00byte\nfile:///good%C3%A9", {"/good\xC3\xA9"}},
	    {"file:///query?x=1#frag", {"/query"}},
	    {"file://", {}},
	    {"", {}},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(parseUriList(entry.list, std::strlen(entry.list)), entry.paths) << entry.list;

	// Bounds: an overlong line is skipped, and no more than the entry limit is read.
	std::string overlong = "file:///" + std::string(kMaxUriLength, 'a') + "\nfile:///after";
	EXPECT_EQ(parseUriList(overlong.data(), overlong.size()), std::vector<std::string>{"/after"});
	std::string many;
	for(size_t i = 0; i < kMaxUriListEntries + 5; ++i)
		many += "file:///f\n";
	EXPECT_EQ(parseUriList(many.data(), many.size()).size(), kMaxUriListEntries);
	EXPECT_TRUE(parseUriList(nullptr, 10).empty());

	// What we write reads back as the same paths.
	const std::vector<std::string> odd = {"/a b/c%d#e?f", "/\xC3\xA9t\xC3\xA9/[1].wav", "/plain"};
	const std::string written = makeUriList(odd);
	EXPECT_EQ(written.substr(0, 20), "file:///a%20b/c%25d%");
	EXPECT_EQ(parseUriList(written.data(), written.size()), odd);
	EXPECT_EQ(makeUriList({"relative", ""}), "");
}

TEST(Gtk3TransferData, PrivateDataIsOursOnlyWithOurToken)
{
	const std::string data = makePrivateData(42, 3);
	PrivateObjects objects;
	ASSERT_TRUE(parsePrivateData(data.data(), data.size(), objects));
	EXPECT_EQ(objects.serial, 42u);
	EXPECT_EQ(objects.indices, (std::vector<uint32>{0, 1, 2}));
	EXPECT_EQ(processToken().size(), 32u);

	std::string forged = data;
	forged[0] = forged[0] == '0' ? '1' : '0';
	// Raw addresses, as an owner that knows our target name but not our token would send.
	const char addresses[16] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0};
	const std::string token = processToken();
	for(const std::string& bad : {forged, std::string(addresses, 16), token, token + ":", token + ":1:", token + ":x:1",
	                              token + ":1:99999999999", token + "::1", token + ":1:2:3", token + ":1:-2"})
		EXPECT_FALSE(parsePrivateData(bad.data(), bad.size(), objects)) << bad;
	EXPECT_TRUE(objects.indices.empty());
	EXPECT_NE(std::string(privateTargetName()).find("com.quillmark.pasteboardtype.0x"), std::string::npos);
	EXPECT_TRUE(isUtf8Text("caf\xC3\xA9\0", 6));
	EXPECT_FALSE(isUtf8Text("caf\xE9", 4));
}

TEST(Gtk3TransferData, ReadersAnswerWhatTheTargetsHold)
{
	// A drop's selection, or a clipboard already read: the flavours come from their targets.
	IPtr<Gtk3DataPackage> package = owned(Gtk3DataPackage::forTargets({
	    {kTargetUtf8String, std::string("text\0", 5)},
	    {kTargetRtf, "{\\rtf1 caf\xE9}"},
	    {kTargetUriList, "file:///tmp\r\nfile:///gone/for/good.wav\r\n"},
	    {privateTargetName(), makePrivateData(999999, 2)},
	}));
	EXPECT_TRUE(package->hasString());
	EXPECT_EQ(textOf(package->getString()), "text");
	EXPECT_EQ(package->getString(), package->getString());
	// Rich text that is not UTF-8 gives a string without text.
	EXPECT_TRUE(package->hasRTF());
	ASSERT_NE(package->getRTF(), nullptr);
	EXPECT_EQ(textOf(package->getRTF()), "");
	// A folder that exists is marked as one; a file that is gone is a file.
	ASSERT_EQ(package->getFileCount(), 2u);
	EXPECT_EQ(pathOf(package->getFile(0)), "/tmp/");
	EXPECT_EQ(pathOf(package->getFile(1)), "/gone/for/good.wav");
	EXPECT_EQ(package->getFile(2), nullptr);
	// Our token, but no source of that serial is offered now: no objects.
	EXPECT_TRUE(package->hasObjects());
	EXPECT_EQ(package->getObjectCount(), 0u);
	EXPECT_FALSE(package->hasBitmap());
	EXPECT_EQ(package->getBitmap(), nullptr);
}

// A file's name is bytes: one that is no UTF-8 comes out of a drop's URI list, and goes into
// ours, as the same bytes, which no text of it keeps.
TEST(Gtk3TransferData, FilesWhoseNamesAreNoUtf8KeepTheirBytes)
{
	IPtr<Gtk3DataPackage> package = owned(Gtk3DataPackage::forTargets({
	    {kTargetUriList, "file:///tmp/odd%FF%FE.wav\r\nfile:///tmp/%2541.wav\r\n"},
	}));
	ASSERT_EQ(package->getFileCount(), 2u);
	const std::vector<std::string> names = {"/tmp/odd\xFF\xFE.wav", "/tmp/%41.wav"};
	for(uint32 i = 0; i < 2; i++)
	{
		FNPath* native = FNPath::castUnknown(package->getFile(i));
		ASSERT_NE(native, nullptr);
		EXPECT_EQ(native->getPosixText(), names[i]);
	}

	IPtr<OwnData> data = owned(new OwnData);
	for(const std::string& name : names)
		data->files.push_back(owned<FUnknown>((new FNPath(name, FPath::kFile))->asIPath()));
	EXPECT_EQ(TransferWriter::filePaths(data), names);
	const std::string list = makeUriList(TransferWriter::filePaths(data));
	EXPECT_EQ(parseUriList(list.data(), list.size()), names);
}

TEST_F(Gtk3ClipboardTest, OwnContentComesBackAsTheSameSource)
{
	const int64 before = clipboard().getChangeCount();
	auto* data = new OwnData;
	data->setText(u"copied");
	data->addRef(); // kept to compare; the clipboard takes the other reference
	clipboard().setData(data);
	EXPECT_GT(clipboard().getChangeCount(), before);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	EXPECT_TRUE(clipboard().ownsSelection());
	EXPECT_EQ(clipboard().getData(), static_cast<IDataSource*>(data));
	EXPECT_EQ(clipboard().getData(), static_cast<IDataSource*>(data));

	// Another reader of the selection gets the text, written when asked.
	IPtr<Gtk3DataPackage> reader = freshReader();
	EXPECT_TRUE(reader->hasString());
	EXPECT_FALSE(reader->hasFiles());
	EXPECT_FALSE(reader->hasObjects());
	EXPECT_EQ(textOf(reader->getString()), "copied");
	clipboard().clear();
	EXPECT_FALSE(clipboard().ownsSelection());
	EXPECT_EQ(data->release(), 0u);
}

TEST_F(Gtk3ClipboardTest, FilesTextRichTextPictureAndObjectsRoundTrip)
{
	IPtr<OwnData> data = owned(new OwnData);
	data->setText(u"two files \u00e9");
	data->rtf = owned<IString>(new StringObject(u"{\\rtf1 \u00e9}"));
	data->addFile("/music/first take.wav");
	data->addFile("/music/second.wav");
	Graphics::IPlatformBitmap* picture =
	    factory->getGraphicsFactory()->getBitmapService()->createBitmap(12, 7);
	ASSERT_NE(picture, nullptr);
	data->bitmap = owned<FUnknown>(picture);
	IPtr<OwnData> object = owned(new OwnData);
	data->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	data->addRef();
	clipboard().setData(data);

	IPtr<Gtk3DataPackage> reader = freshReader();
	EXPECT_EQ(textOf(reader->getString()), "two files \xC3\xA9");
	EXPECT_EQ(textOf(reader->getRTF()), "{\\rtf1 \xC3\xA9}");
	ASSERT_EQ(reader->getFileCount(), 2u);
	EXPECT_EQ(pathOf(reader->getFile(0)), "/music/first take.wav");
	EXPECT_EQ(pathOf(reader->getFile(1)), "/music/second.wav");
	ASSERT_TRUE(reader->hasBitmap());
	FUnknown* pasted = reader->getBitmap();
	ASSERT_NE(pasted, nullptr);
	Graphics::IPlatformBitmap* bitmap = nullptr;
	ASSERT_EQ(pasted->queryInterface(Graphics::IPlatformBitmap::iid, reinterpret_cast<void**>(&bitmap)), ResultOk);
	double width = 0, height = 0;
	bitmap->getPixelSize(width, height);
	bitmap->release();
	EXPECT_EQ(width, 12);
	EXPECT_EQ(height, 7);
	// Our objects come back as the very objects, named by the private target.
	ASSERT_TRUE(reader->hasObjects());
	ASSERT_EQ(reader->getObjectCount(), 1u);
	EXPECT_EQ(reader->getObject(0), static_cast<FUnknown*>(static_cast<IDataSource*>(object.get())));

	// Objects alone declare the private target and nothing else.
	IPtr<OwnData> objectsOnly = owned(new OwnData);
	objectsOnly->objects.push_back(IPtr<FUnknown>(static_cast<IDataSource*>(object.get())));
	objectsOnly->addRef();
	clipboard().setData(objectsOnly);
	IPtr<Gtk3DataPackage> second = freshReader();
	EXPECT_TRUE(second->hasObjects());
	EXPECT_FALSE(second->hasString());
	EXPECT_FALSE(second->hasFiles());
	EXPECT_EQ(second->getObjectCount(), 1u);
	// Once the clipboard lets the source go, its objects are named no more.
	clipboard().clear();
	IPtr<Gtk3DataPackage> late = owned(Gtk3DataPackage::forTargets({{privateTargetName(), makePrivateData(1, 1)}}));
	EXPECT_EQ(late->getObjectCount(), 0u);
}

TEST_F(Gtk3ClipboardTest, AnotherProgramsContentIsReadAndKept)
{
	OtherProgram other("text");
	ASSERT_TRUE(other.ready);
	EXPECT_FALSE(clipboard().ownsSelection());
	IDataSource* reader = clipboard().getData();
	ASSERT_NE(reader, nullptr);
	EXPECT_EQ(textOf(reader->getString()), "from the other program");
	ASSERT_EQ(reader->getFileCount(), 1u);
	EXPECT_EQ(pathOf(reader->getFile(0)), "/music/kept.wav");
	// The same reader while nothing changed.
	EXPECT_EQ(clipboard().getData(), reader);
	// Clearing leaves another program's content alone.
	clipboard().clear();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(100));
	EXPECT_EQ(textOf(clipboard().getData()->getString()), "from the other program");

	// Our copy takes the clipboard from it.
	auto* data = new OwnData;
	data->setText(u"ours again");
	clipboard().setData(data);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(100));
	EXPECT_EQ(clipboard().getData(), static_cast<IDataSource*>(data));
	clipboard().clear();
}

TEST_F(Gtk3ClipboardTest, ForgedObjectsAndSilentOwnersGiveNothing)
{
	{
		// It knows our target's name and offers addresses under it.
		OtherProgram forger("forged");
		ASSERT_TRUE(forger.ready);
		IDataSource* reader = clipboard().getData();
		ASSERT_NE(reader, nullptr);
		EXPECT_TRUE(reader->hasObjects());
		EXPECT_EQ(reader->getObjectCount(), 0u);
		EXPECT_EQ(reader->getObject(0), nullptr);
	}
	OtherProgram silent("silent");
	ASSERT_TRUE(silent.ready);
	const auto start = std::chrono::steady_clock::now();
	IDataSource* reader = clipboard().getData();
	ASSERT_NE(reader, nullptr);
	EXPECT_FALSE(reader->hasString());
	EXPECT_EQ(reader->getString(), nullptr);
	const auto waited = std::chrono::steady_clock::now() - start;
	// One bounded wait for the targets, none afterwards.
	EXPECT_GE(waited, std::chrono::milliseconds(1500));
	EXPECT_LT(waited, std::chrono::milliseconds(8000));
}

// The second program of the tests above; runs only when they start it.
TEST(Gtk3ClipboardOtherProgram, Serve)
{
	const char* mode = std::getenv("SW_CLIPBOARD_SERVE");
	if(!mode)
		GTEST_SKIP() << "started by the clipboard tests only";
	SW_GTK3_REQUIRE_DISPLAY();
	static std::string modeText = mode;
	static std::string privateName = std::getenv("SW_CLIPBOARD_PRIVATE") ? std::getenv("SW_CLIPBOARD_PRIVATE") : "";
	std::vector<GtkTargetEntry> targets;
	if(modeText == "forged")
		targets.push_back({const_cast<gchar*>(privateName.c_str()), 0, 1});
	else
	{
		targets.push_back({const_cast<gchar*>("UTF8_STRING"), 0, 0});
		targets.push_back({const_cast<gchar*>("text/uri-list"), 0, 2});
	}
	GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
	gtk_clipboard_set_with_data(
	    clipboard, targets.data(), guint(targets.size()),
	    [](GtkClipboard*, GtkSelectionData* selection, guint info, gpointer) {
		    std::string bytes;
		    if(info == 0)
			    bytes = "from the other program";
		    else if(info == 2)
			    bytes = "file:///music/kept.wav\r\nhttp://elsewhere/x\r\n";
		    else
		    {
			    const uint64 address = reinterpret_cast<uintptr_t>(&bytes);
			    bytes.assign(reinterpret_cast<const char*>(&address), 8);
		    }
		    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
		                           reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
	    },
	    nullptr, nullptr);
	gdk_display_flush(gdk_display_get_default());
	std::printf("ready\n");
	std::fflush(stdout);
	if(modeText == "silent")
	{
		// Owns the clipboard and never answers.
		sleep(30);
		return;
	}
	Gtk3Testing::pumpFor(std::chrono::milliseconds(30000));
}

} // namespace Quillmark::UI::Platform::Gtk3
