// The text stream viewer: its line index, sizes, keyword colour and search; and the edit
// controller's saving, which must never lose the file it saves onto.

#include "gui/tests/WindowTestSupport.h"

#include "files/FFileStream.h"
#include "files/FFileSystem.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UKeywordList.h"
#include "gui/controls/UTextEditController.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollView.h"
#include "platform/headless/HeadlessDialogs.h"
#include "ui/platform/IFactory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Quillmark::WindowTesting {

namespace TextStreamTesting {

// Writing leaves the position at the end, so the stream is rewound; a reader starting from there
// would otherwise find no bytes.
IPtr<FMemoryStream> memoryStream(const std::string& bytes)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->writeRaw(bytes.data(), int64(bytes.size()));
	stream->seek(0, FStream::kSeekSet);
	return stream;
}

// Reads in binary mode so that line ends are compared exactly. A file that cannot be opened gives
// an empty string, which then fails the caller's comparison.
std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream all;
	all << in.rdbuf();
	return all.str();
}

// Stands in for the alert dialog: it records each message and returns a default result at once, so
// a failing save cannot block the test waiting for a user.
struct TextStreamAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

class TextStreamViewerTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		PathBrowser::registerDialog(*application);
		// The record borrows the alerts member and does not own it, so TearDown has to remove it
		// before the fixture is destroyed. getDialog(true) follows both changes to the registry.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		// mkdtemp replaces the X characters in place, so this must be a writable array and not a
		// pointer to a literal. It returns null on failure, which becomes an empty folder name and
		// stops the test at the assertion.
		char pattern[] = "/tmp/sw-viewer-XXXXXX";
		folder = mkdtemp(pattern) ? pattern : "";
		ASSERT_FALSE(folder.empty());
	}
	void TearDown() override
	{
		if(host)
			host->closeAndRelease();
		host.reset();
		std::string command = "rm -rf '" + folder + "'";
		EXPECT_EQ(std::system(command.c_str()), 0);
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		WindowCoreTest::TearDown();
	}
	// The service is requested by the alert interface's id, cast to that interface and only then
	// down to the headless class, so that any base offset is applied. The same object also
	// supplies the answers for the path browser.
	static UI::Platform::Headless::HeadlessDialogs& dialogs()
	{
		auto* service = UI::Platform::getFactory()->getPlatformService(UI::Platform::Alert::IDialog::iid);
		return *static_cast<UI::Platform::Headless::HeadlessDialogs*>(static_cast<UI::Platform::Alert::IDialog*>(service));
	}
	static UI::Platform::Headless::PathBrowserAnswer answer(const std::u16string& path)
	{
		UI::Platform::Headless::PathBrowserAnswer chosen;
		chosen.paths.push_back(path);
		return chosen;
	}
	static UI::Platform::Headless::PathBrowserAnswer cancelled()
	{
		UI::Platform::Headless::PathBrowserAnswer none;
		none.ok = false;
		return none;
	}
	// Widens byte by byte, which is correct for ASCII names only; a multi-byte UTF-8 name would
	// come out wrong.
	std::u16string path16(const std::string& name) const
	{
		const std::string full = folder + "/" + name;
		return std::u16string(full.begin(), full.end());
	}

	std::string folder;
	IPtr<UWindow> host;
	TextStreamAlerts alerts;
};

TEST_F(TextStreamViewerTest, LinesStartAfterEveryKindOfLineEnd)
{
	struct Case
	{
		const char* name;
		std::string bytes;
		std::vector<int64> starts;
	};
	// Starts are byte offsets. A CR and an LF side by side, in either order, count as one end,
	// while two equal characters count as two. Pairs are taken from the left: in "a\r\n\rb" the CR
	// LF at 1 and 2 makes 3 a start, and the lone CR at 3 makes 4 one.
	const std::vector<Case> cases{
	    {"CR LF pairs", "a\r\n\r\nb", {0, 3, 5}},
	    {"an empty stream", "", {0}},
	    {"a last line end adds no line", "one\ntwo\n", {0, 4}},
	    {"LF CR is one end", "a\n\rb", {0, 3}},
	    {"two LFs are two ends", "a\n\nb", {0, 2, 3}},
	    {"two CRs are two ends", "a\r\rb", {0, 2, 3}},
	    {"CR LF CR", "a\r\n\rb", {0, 3, 4}},
	    {"no end at all", "just one line", {0}},
	};
	// One viewer goes through all the cases, so each setStream has to rebuild the index; starts
	// left over from the stream before would show up as a mismatch.
	IPtr<UTextStreamViewer> viewer = owned(new UTextStreamViewer(Rect(0, 0, 100, 100), nullptr));
	EXPECT_EQ(viewer->getLineStarts(), std::vector<int64>{0}) << "before any stream";
	for(const Case& c : cases)
	{
		viewer->setStream(memoryStream(c.bytes));
		EXPECT_EQ(viewer->getLineStarts(), c.starts) << c.name;
	}
	// A font below a point still gives lines a height.
	viewer->setFont(UFont(kCourierFont, 0, 0, 0.25f, 1.f));
	EXPECT_EQ(viewer->getLineHeight(), 1);
}

TEST_F(TextStreamViewerTest, TheHeightFollowsTheLinesAndTheWidthNeverShrinks)
{
	std::string ten;
	for(int32 i = 0; i < 10; i++)
		ten += "line " + std::to_string(i) + "\n";
	auto* viewer = new UTextStreamViewer(Rect(0, 0, 300, 100), memoryStream(ten));
	// Taking the stream away and setting one again must leave the viewer with ten lines, not with
	// none or twenty.
	viewer->setStream(nullptr);
	viewer->setStream(memoryStream(ten));
	EXPECT_EQ(viewer->getLineHeight(), 14);
	viewer->updateSize();
	EXPECT_EQ(viewer->getHeight(), 154) << "(10 + 1) lines of 14 pixels";
	EXPECT_EQ(viewer->getWidth(), UTextStreamViewer::kMinWidth);

	host = owned(new UWindow(Rect(0, 0, 400, 300), 0, u"viewer"));
	host->addView(viewer);
	// The ten lines need 154 pixels but the parent is 300 high, so the larger value wins.
	viewer->updateSize();
	EXPECT_EQ(viewer->getHeight(), 300) << "at least the parent's height";
	// The width is raised by hand to check that updateSize keeps a larger width instead of going
	// back to kMinWidth.
	viewer->setRect(Rect(0, 0, 4000, 300), false);
	viewer->updateSize();
	EXPECT_EQ(viewer->getWidth(), 4000) << "never narrower";
}

TEST_F(TextStreamViewerTest, FindScrollsTheLineToTheTop)
{
	auto* viewer = new UTextStreamViewer(Rect(0, 0, 300, 200), nullptr);
	viewer->setStream(memoryStream("first line\nsecond if\nthird\r\nif at the start\nlast"));
	struct Case
	{
		const char16* text;
		int32 start;
		int32 line;
	};
	const std::vector<Case> cases{
	    {u"if", 0, 1},       {u"if", 2, 3},     {u"if at", -5, 3}, {u"first", 0, 0},
	    {u"last", 0, 4},     {u"nowhere", 0, -1}, {u"if", 4, -1},  {u"line\nsecond", 0, -1},
	    {u"", 0, -1},
	};
	for(const Case& c : cases)
		EXPECT_EQ(viewer->findLine(c.text, c.start), c.line) << "case " << &c - cases.data();

	auto* scroller = new UScrollView(Rect(0, 0, 300, 40), viewer, 0x3, 16);
	host = owned(new UWindow(Rect(0, 0, 300, 40), 0, u"viewer"));
	host->addView(scroller);
	host->open();
	viewer->updateSize();
	EXPECT_TRUE(viewer->find(u"last", 0));
	EXPECT_EQ(scroller->getVScrollPosition(), 4 * viewer->getLineHeight());
	EXPECT_FALSE(viewer->find(u"nowhere", 0));
	EXPECT_EQ(scroller->getVScrollPosition(), 4 * viewer->getLineHeight()) << "nothing found, nothing moves";
}

TEST_F(TextStreamViewerTest, KeywordsDrawInTheirColourOnlyAsWholeTokens)
{
	auto* viewer = new UTextStreamViewer(Rect(0, 0, 380, 60), nullptr);
	viewer->setStream(memoryStream("if(a) iffy"));
	// The keyword array ends with a null pointer, which marks its length.
	const char16* words[] = {u"if", nullptr};
	viewer->setKeywords(owned(new UKeywordList(words)));
	EXPECT_TRUE(viewer->getKeywords()->contains(u"if"));
	EXPECT_FALSE(viewer->getKeywords()->contains(u"If"));
	EXPECT_FALSE(viewer->getKeywords()->contains(u"iffy"));
	host = owned(new UWindow(Rect(100, 100, 480, 160), 0, u"viewer"));
	host->addView(viewer);
	host->open();
	viewer->invalid();
	controller->flush();
	auto* platform = platformOf(*host);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "text-stream-viewer.png");

	const UFont& font = viewer->getFont();
	// The text is drawn one space width in from the left edge, so each horizontal range below
	// starts with that offset. The ranges are measured with the viewer's own font and follow it if
	// it changes.
	const int32 space = font.getStringWidth(u" ");
	const int32 ifStart = space;
	const int32 ifEnd = ifStart + font.getStringWidth(u"if");
	const int32 iffyStart = space + font.getStringWidth(u"if(a)") + space;
	const int32 iffyEnd = iffyStart + font.getStringWidth(u"iffy");
	// Counts blue and dark pixels over two line heights, so the exact baseline need not be known.
	// Pure blue, 0x0000FF, counts as both blue and ink, and black as ink only.
	auto countBlue = [&](int32 left, int32 right) {
		int32 blue = 0, ink = 0;
		for(int32 y = 0; y < 2 * viewer->getLineHeight(); y++)
			for(int32 x = left; x < right; x++)
			{
				const uint32 pixel = platform->pixelAt(x, y);
				const uint32 r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
				if(b > 0x80 && r < 0x60 && g < 0x60)
					blue++;
				if(r < 0x80 && g < 0x80)
					ink++;
			}
		return std::make_pair(blue, ink);
	};
	const auto keyword = countBlue(ifStart, ifEnd);
	const auto word = countBlue(iffyStart, iffyEnd);
	EXPECT_GT(keyword.first, 5) << "if is blue";
	// Checked together with the blue count: without proof that iffy was drawn at all, zero blue
	// pixels would also be the result of an empty area.
	EXPECT_GT(word.second, 5) << "iffy is drawn";
	EXPECT_EQ(word.first, 0) << "but not in blue";
}

TEST_F(TextStreamViewerTest, SavingOntoTheShownFileKeepsItAndAFailedSaveLeavesTheTarget)
{
	const std::string shown = folder + "/shown.txt";
	{
		std::ofstream out(shown, std::ios::binary);
		out << "first line\nsecond line\n";
	}
	FNPath path(shown);
	FStream* opened = FNFileSystem::instance()->openFile(&path, FFileSystem::kModeRead, nullptr);
	ASSERT_NE(opened, nullptr);
	IPtr<UTextEditController> edit = owned(new UTextEditController(opened));
	// The controller holds its own reference to the stream, so the one returned by openFile is
	// given up here.
	opened->release();
	// The stream was read to its end before.
	char sink[64];
	// Leaves the position at the end on purpose. A save that copied from the current position
	// would write an empty file.
	while(edit->getStream()->readRaw(sink, sizeof sink) > 0)
	{
	}

	dialogs().answerPathBrowser(answer(path16("shown.txt")));
	// The answer is queued beforehand because the edit opens the path browser and uses its reply.
	// Source and target are the same file here: truncating the target before the source had been
	// read would destroy the content.
	edit->getValue("saveFile")->performEdit(1);
	EXPECT_EQ(readFile(shown), "first line\nsecond line\n") << "the whole content, over itself";
	EXPECT_EQ(dialogs().getPathBrowsers().back().kind, 2);

	dialogs().answerPathBrowser(answer(path16("copy.txt")));
	edit->getValue("saveFile")->performEdit(1);
	EXPECT_EQ(readFile(folder + "/copy.txt"), "first line\nsecond line\n");

	// A target that cannot be replaced (a folder holding a file): it stays as it was, no
	// temporary is left behind, an alert tells, and the title stays.
	const std::string blocked = folder + "/blocked";
	// A directory that is not empty cannot be replaced by renaming a file onto it, so this save
	// fails without depending on file permissions.
	ASSERT_EQ(::mkdir(blocked.c_str(), 0755), 0);
	{
		std::ofstream out(blocked + "/inside.txt", std::ios::binary);
		out << "keep me";
	}
	dialogs().answerPathBrowser(answer(path16("blocked")));
	edit->getValue("saveFile")->performEdit(1);
	EXPECT_EQ(readFile(blocked + "/inside.txt"), "keep me");
	// The comparison is with the whole list, so it also shows that the two successful saves before
	// raised no alert.
	EXPECT_EQ(alerts.messages, std::vector<std::u16string>{u"The file could not be saved."});
	int32 entries = 0;
	for(const auto& entry : std::filesystem::directory_iterator(folder))
		entries += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
	EXPECT_EQ(entries, 0) << "no temporary left";
	// A cancelled dialog saves nothing.
	dialogs().answerPathBrowser(cancelled());
	edit->getValue("saveFile")->performEdit(1);

	// A target whose folder is missing fails without a trace.
	IPtr<FMemoryStream> text = memoryStream("x");
	// Both calls use the same stream, so a failed save must not use up its content: the second one
	// still has to write the "x".
	EXPECT_FALSE(UTextEditController::saveStreamTo(*text, FNPath(folder + "/missing/target.txt")));
	EXPECT_TRUE(UTextEditController::saveStreamTo(*text, FNPath(folder + "/new.txt")));
	EXPECT_EQ(readFile(folder + "/new.txt"), "x");
}

TEST_F(TextStreamViewerTest, TheControllerMakesTheViewerAndItsCopyHasNone)
{
	IPtr<FMemoryStream> text = memoryStream("a\nb\n");
	IPtr<UTextEditController> edit = owned(new UTextEditController(text));
	ASSERT_EQ(edit->getFileTypes().size(), 1u);
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Editor' size='0,0,300,200'>"
	                                    "<view name='editView' size='0,0,300,200'/>"
	                                    "</template></templates></skin>"));
	// The template's view has a name but no viewer of its own; the controller passed in supplies
	// it during createView. Being declared after edit, root is destroyed first, so the controller
	// outlives its views.
	IPtr<UView> root = owned(wizard.createView("Editor", edit, nullptr));
	ASSERT_NE(root, nullptr);
	ASSERT_NE(edit->getViewer(), nullptr);
	EXPECT_EQ(edit->getViewer()->getLineCount(), 2);
	// The viewer may sit directly in the scroll view or one container deeper, and both are
	// accepted. The inner check avoids asking a null parent for its own parent.
	auto* scroller = castTo<UScrollView>(edit->getViewer()->getParent() ? edit->getViewer()->getParent()->getParent() : nullptr);
	EXPECT_TRUE(scroller || castTo<UScrollView>(edit->getViewer()->getParent()));
	IPtr<UTextEditController> copy = owned(static_cast<UTextEditController*>(edit->clone()));
	EXPECT_EQ(copy->getViewer(), nullptr);
	// The clone shares the stream object itself, while the viewer belongs to the views created for
	// the original.
	EXPECT_EQ(copy->getStream(), text.get());
	IPtr<FMemoryStream> other = memoryStream("one\ntwo\nthree\n");
	// Setting the stream on the controller must reach the viewer that already exists, whose count
	// goes from two lines to three.
	edit->setStream(other);
	EXPECT_EQ(edit->getViewer()->getLineCount(), 3);
}

} // namespace TextStreamTesting

} // namespace Quillmark::WindowTesting
