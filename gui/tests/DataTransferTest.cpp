// Transferred data: the in-memory package, the converters that fill in the kinds a source lacks
// (coming in from the platform and going out to it), and the clipboard round trips on the
// headless platform's in-process clipboard.
#include "WindowTestSupport.h"

#include "base/CmString.h"
#include "files/FNPath.h"
#include "graphics/UBitmap.h"
#include "gui/app/Clipboard.h"
#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UStdDataPackage.h"
#include "platform/headless/HeadlessClipboard.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::WindowTesting {
namespace {

using UI::Platform::Headless::HeadlessClipboard;
using UI::Platform::Headless::SimpleDataSource;

// A null from text8 becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string utf8Of(const ConstString& text)
{
	String copy(text);
	return copy.text8() ? copy.text8() : "";
}

// A missing path becomes a readable word, so a failed comparison prints it instead of crashing on
// null.
std::string pathText(FPath* path)
{
	if(!path)
		return "<none>";
	String text;
	path->getPlatformPath(text);
	return utf8Of(text);
}

// Each test runs with the application controller installed, because the clipboard wrappers are
// released through its deferred list.
class DataTransferTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
	}
	void TearDown() override
	{
		// The clipboard is emptied while the controller still runs; what it holds must not outlive
		// the shutdown.
		Clipboard::clear();
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
	HeadlessClipboard& platformClipboard()
	{
		// The cast holds only because these tests run on the headless platform, whose factory
		// hands out this class.
		return *static_cast<HeadlessClipboard*>(UI::Platform::getFactory()->getClipboard());
	}
	static IPtr<UStdDataPackage> newPackage()
	{
		// create returns a less specific pointer together with the first reference, which owned
		// takes over.
		return owned(static_cast<UStdDataPackage*>(UStdDataPackage::create()));
	}
	// The direction decides what is filled in: incoming also turns texts and paths into objects,
	// outgoing derives texts and paths from objects but makes no new ones. A null source is
	// allowed and reads as empty.
	static IPtr<UDataConverter> wrap(IDataSource* source, int32 direction)
	{
		return owned(new UDataConverter(source, direction));
	}
};

// What one reading of a source shows.
struct Reading
{
	// The flags and counts are kept side by side because each comes from its own call, and an
	// implementation has to answer them consistently.
	bool objects;
	int32 objectCount;
	bool string;
	std::string text; // the text getText yields, "<none>" when it answers false
	bool paths;
	int32 pathCount;
	bool bitmap;
	bool rtf;
};

// Both parameters are the same object seen through its two interfaces. The text is read with
// getText and not derived from hasString, since the two can differ: a package holding an empty
// text answers false to hasString but yields "" from getText.
Reading readAll(FrameDataSource& frame, IDataSource& source)
{
	Reading reading{};
	reading.objects = source.hasObjects();
	reading.objectCount = int32(source.getObjectCount());
	reading.string = source.hasString();
	String text;
	reading.text = frame.getText(text) ? utf8Of(text) : "<none>";
	reading.paths = source.hasFiles();
	reading.pathCount = int32(source.getFileCount());
	reading.bitmap = source.hasBitmap();
	reading.rtf = source.hasRTF();
	return reading;
}

// Uses EXPECT for each field, so one run shows every difference, and the label tells which case
// and which reader it belongs to.
void expectReading(const Reading& got, const Reading& want, const std::string& label)
{
	EXPECT_EQ(got.objects, want.objects) << label;
	EXPECT_EQ(got.objectCount, want.objectCount) << label;
	EXPECT_EQ(got.string, want.string) << label;
	EXPECT_EQ(got.text, want.text) << label;
	EXPECT_EQ(got.paths, want.paths) << label;
	EXPECT_EQ(got.pathCount, want.pathCount) << label;
	EXPECT_EQ(got.bitmap, want.bitmap) << label;
	EXPECT_EQ(got.rtf, want.rtf) << label;
}

TEST_F(DataTransferTest, PackagesReadThroughEitherConverterFillInTheKindsTheyLack)
{
	// Shared by the bitmap case and the identity check at the end, which compares against this
	// very pointer.
	IPtr<UBitmap> picture = owned(UBitmap::create(8, 4, 1.0));
	ASSERT_TRUE(picture);
	struct Case
	{
		const char* name;
		std::function<void(UStdDataPackage&)> fill;
		// The same content seen three ways: read directly, through the incoming converter and
		// through the outgoing one.
		Reading package, incoming, outgoing;
	};
	// Each reading lists objects, object count, string, text, paths, path count, bitmap and RTF.
	// In the first case the package has 2 objects and no text or path of its own; both converters
	// still report 2 objects, and now also "hello" and 1 path taken from them.
	const Case cases[] = {
	    {"a text and a path object",
	     [](UStdDataPackage& p) {
		     p.addObject(owned(new CmString("hello")));
		     p.addObject(owned(new FNPath(u"/data/one.kpxsound", FPath::kFile)));
	     },
	     {true, 2, false, "<none>", false, 0, false, false},
	     {true, 2, true, "hello", true, 1, false, false},
	     {true, 2, true, "hello", true, 1, false, false}},
	    {"a bitmap object only",
	     [&](UStdDataPackage& p) { p.addObject(picture); },
	     {true, 1, false, "<none>", false, 0, false, false},
	     {true, 1, false, "<none>", false, 0, true, false},
	     {true, 1, false, "<none>", false, 0, true, false}},
	    {"an empty text",
	     [](UStdDataPackage& p) { p.setString(String("")); },
	     {false, 0, false, "", false, 0, false, false},
	     {false, 0, false, "<none>", false, 0, false, false},
	     {false, 0, false, "<none>", false, 0, false, false}},
	    {"a rich text only: never an object, a text or a path",
	     [](UStdDataPackage& p) { p.setRTF(String("{\\rtf1 bold}")); },
	     {false, 0, false, "<none>", false, 0, false, true},
	     {false, 0, false, "<none>", false, 0, false, true},
	     {false, 0, false, "<none>", false, 0, false, true}},
	    {"a text of its own and a path of its own",
	     [](UStdDataPackage& p) {
		     // This case tells the directions apart: the package has no objects, incoming presents
		     // the text and the path as 2 objects, outgoing still shows 0.
		     p.setString(String("plain"));
		     p.addPath(new FNPath(u"/data/two.qzb", FPath::kFile));
	     },
	     {false, 0, true, "plain", true, 1, false, false},
	     {true, 2, true, "plain", true, 1, false, false},
	     {false, 0, true, "plain", true, 1, false, false}},
	};
	for(const Case& c : cases)
	{
		// A fresh package for each case, so nothing carries over from the one before.
		IPtr<UStdDataPackage> package = newPackage();
		c.fill(*package);
		expectReading(readAll(*package, *package), c.package, std::string(c.name) + ": package");
		IPtr<UDataConverter> in = wrap(package, UDataConverter::kIncoming);
		expectReading(readAll(*in, *in), c.incoming, std::string(c.name) + ": incoming");
		// Wraps the package that the incoming converter has just read. In the last case it still
		// finds 0 objects, so the objects made on the way in were not stored in the package.
		IPtr<UDataConverter> out = wrap(package, UDataConverter::kOutgoing);
		expectReading(readAll(*out, *out), c.outgoing, std::string(c.name) + ": outgoing");
		// Out of range on every implementation.
		for(FrameDataSource* frame : {static_cast<FrameDataSource*>(package.get()),
		                              static_cast<FrameDataSource*>(in.get()), static_cast<FrameDataSource*>(out.get())})
		{
			EXPECT_EQ(frame->getCmObject(-1), nullptr) << c.name;
			// No case has more than 2 objects, so index 2 is past the end in each of them.
			EXPECT_EQ(frame->getCmObject(2), nullptr) << c.name;
			EXPECT_EQ(frame->getPathObject(-1), nullptr) << c.name;
		}
		for(IDataSource* source : {static_cast<IDataSource*>(package.get()), static_cast<IDataSource*>(in.get()),
		                           static_cast<IDataSource*>(out.get())})
		{
			// These interfaces take unsigned indexes, where -1 turns into the largest value and
			// has to be refused as too high.
			EXPECT_EQ(source->getObject(uint32(-1)), nullptr) << c.name;
			// The count itself is the first invalid index; for a source without objects that is
			// index 0.
			EXPECT_EQ(source->getObject(source->getObjectCount()), nullptr) << c.name;
			EXPECT_EQ(source->getFile(source->getFileCount()), nullptr) << c.name;
		}
	}

	// The bitmap object itself is the converted bitmap, and the outgoing converter hands out
	// the package's own objects.
	IPtr<UStdDataPackage> package = newPackage();
	package->addObject(picture);
	// Comparing pointers shows that the bitmap is passed through and not copied.
	EXPECT_EQ(wrap(package, UDataConverter::kIncoming)->getUBitmap(), picture.get());
	IPtr<UStdDataPackage> mixed = newPackage();
	IPtr<CmString> text = owned(new CmString("hello"));
	IPtr<FNPath> path = owned(new FNPath(u"/data/one.kpxsound", FPath::kFile));
	mixed->addObject(text);
	mixed->addObject(path);
	IPtr<UDataConverter> out = wrap(mixed, UDataConverter::kOutgoing);
	// The cast brings both sides to the same base pointer type before they are compared.
	EXPECT_EQ(out->getCmObject(1), static_cast<CmObject*>(path.get()));
	// Path indexes count paths only: the path is object 1 of the package but path 0.
	EXPECT_EQ(pathText(out->getPathObject(0)), "/data/one.kpxsound");
}

TEST_F(DataTransferTest, AnotherProgramsTextAndPathsArriveAsObjects)
{
	// A bare platform source knows only strings and files, which is how content from another
	// program looks to the converter.
	IPtr<SimpleDataSource> text = owned(new SimpleDataSource);
	text->setString(u"from outside");
	IPtr<UDataConverter> in = wrap(text, UDataConverter::kIncoming);
	EXPECT_TRUE(in->hasObjects());
	EXPECT_EQ(in->getObjectCount(), 1u);
	auto* first = castTo<CmString>(in->getCmObject(0));
	ASSERT_NE(first, nullptr);
	// The object was made from the platform's string, so its content is compared and not its
	// address.
	EXPECT_EQ(utf8Of(*first), "from outside");
	EXPECT_TRUE(in->hasString());
	EXPECT_FALSE(in->hasFiles());

	IPtr<SimpleDataSource> files = owned(new SimpleDataSource);
	files->addFile(u"/Volumes/Sounds/a.kpxsound");
	files->addFile(u"/Volumes/Sounds/b.kpxsound");
	files->addFile(u""); // names nothing: not a path
	in = wrap(files, UDataConverter::kIncoming);
	// Three files were added and the empty name is skipped, so 2 objects remain, in the order of
	// the files.
	ASSERT_EQ(in->getObjectCount(), 2u);
	for(int32 index : {0, 1})
	{
		// The type is checked by name first, since the static cast below does not check anything.
		CmObject* object = in->getCmObject(index);
		ASSERT_TRUE(object && object->isTypeOf("FNPath")) << index;
		EXPECT_EQ(pathText(static_cast<FPath*>(object)), index ? "/Volumes/Sounds/b.kpxsound" : "/Volumes/Sounds/a.kpxsound");
	}
	EXPECT_EQ(pathText(in->getPathObject(1)), "/Volumes/Sounds/b.kpxsound");
	// Index 2 would be the file with the empty name.
	EXPECT_EQ(in->getPathObject(2), nullptr);
	EXPECT_FALSE(in->hasString());
	EXPECT_FALSE(in->hasBitmap());

	// Outgoing, nothing of the outside becomes an object.
	IPtr<UDataConverter> out = wrap(files, UDataConverter::kOutgoing);
	EXPECT_FALSE(out->hasObjects());
	EXPECT_EQ(out->getCmObject(0), nullptr);
	// A converter around nothing has nothing.
	IPtr<UDataConverter> empty = wrap(nullptr, UDataConverter::kIncoming);
	String none;
	// The chain stops at the first true answer, so when the expectation holds, each of these calls
	// has been made on the converter without a source.
	EXPECT_FALSE(empty->hasObjects() || empty->hasString() || empty->hasFiles() || empty->hasBitmap() ||
	             empty->getText(none) || empty->getCmObject(0));
}

TEST_F(DataTransferTest, ClipboardRoundTripsTextPathsAndObjects)
{
	// A text and a path: both come back, and the path also as an object.
	IDataPackage* package = Clipboard::newDataPackage();
	package->setString(String("copied words"));
	package->addPath(new FNPath(u"/Library/Sounds/c.kpxsound", FPath::kFile));
	Clipboard::putDataPackage(package);
	// The frame interface is asked for by name, because getDataSource returns only the platform's
	// interface.
	auto* read = static_cast<FrameDataSource*>(objectCast(Clipboard::getDataSource(), "FrameDataSource"));
	ASSERT_NE(read, nullptr);
	String text;
	EXPECT_TRUE(read->getText(text));
	EXPECT_EQ(utf8Of(text), "copied words");
	EXPECT_EQ(pathText(read->getPathObject(0)), "/Library/Sounds/c.kpxsound");

	// An object: the very object comes back, and another program sees its text.
	IPtr<CmString> object = owned(new CmString("an object"));
	Clipboard::putObject(object);
	// The same pointer, so within the program an object passes the clipboard without being turned
	// into text and back.
	EXPECT_EQ(Clipboard::getObject("CmString"), static_cast<CmObject*>(object.get()));
	// Asking for a class that the object does not have gives null, not the object that is there.
	EXPECT_EQ(Clipboard::getObject("FPath"), nullptr);
	// Goes past the Clipboard class to the platform's own clipboard, where only the platform kinds
	// can be read.
	IDataSource* offered = platformClipboard().getData();
	ASSERT_TRUE(offered && offered->hasString());
	EXPECT_EQ(std::u16string(offered->getString()->getText16()), u"an object");

	// Another program copies text and a file: the paste sees objects.
	IPtr<SimpleDataSource> outside = owned(new SimpleDataSource);
	outside->addFile(u"/tmp/x.qzb");
	outside->setString(u"outside words");
	// Injected straight into the platform clipboard, so the Clipboard class has not put it there
	// and does not treat it as its own.
	platformClipboard().injectOutsideContent(outside);
	// The first object is the path; a class name that only a later object has finds nothing.
	EXPECT_EQ(Clipboard::getObject("CmString"), nullptr);
	// A null class name accepts the first object whatever its type.
	CmObject* first = Clipboard::getObject(nullptr);
	ASSERT_TRUE(first && first->isTypeOf("FPath"));
	EXPECT_EQ(pathText(static_cast<FPath*>(first)), "/tmp/x.qzb");

	// Emptying the clipboard leaves another program's content alone, and takes our own.
	Clipboard::putDataPackage(nullptr);
	// Putting null removes only what this program put there, so the injected source is still the
	// current content.
	EXPECT_EQ(platformClipboard().getData(), static_cast<IDataSource*>(outside.get()));
	// Now the content is the program's own, and the same call with null empties the clipboard.
	Clipboard::putObject(object);
	Clipboard::putDataPackage(nullptr);
	EXPECT_EQ(platformClipboard().getData(), nullptr);
}

TEST_F(DataTransferTest, ABorrowedSourceOutlivesTheNextReadUntilIdle)
{
	IPtr<SimpleDataSource> outside = owned(new SimpleDataSource);
	outside->setString(u"kept");
	platformClipboard().injectOutsideContent(outside);
	// A borrowed pointer: the test takes no reference, so its lifetime depends entirely on the
	// deferred release.
	IDataSource* first = Clipboard::getDataSource();
	ASSERT_NE(first, nullptr);
	// Taken after the first read, so the difference below counts only what the second read defers.
	const int32 deferredBefore = UController::instance().countDeferred();
	IDataSource* second = Clipboard::getDataSource();
	// The first wrapper is still alive, so the second one cannot share its address.
	EXPECT_NE(first, second);
	// A paste handler that read twice still reads through the first wrapper (ASan watches).
	EXPECT_TRUE(first->hasString());
	EXPECT_EQ(std::u16string(first->getString()->getText16()), u"kept");
	// The second read put exactly one release on the list, that of the wrapper it replaced.
	EXPECT_EQ(UController::instance().countDeferred(), deferredBefore + 1);
	// Idle time carries out the deferred releases, so first must not be used after this line.
	UController::instance().doIdle(false);
	EXPECT_EQ(UController::instance().countDeferred(), 0);

	// A platform without data leaves the last wrapper in place.
	platformClipboard().clear();
	platformClipboard().injectOutsideContent(nullptr);
	// With nothing to wrap, the read returns the wrapper from the previous successful read instead
	// of null.
	EXPECT_EQ(Clipboard::getDataSource(), second);
}

} // namespace
} // namespace Quillmark::WindowTesting
