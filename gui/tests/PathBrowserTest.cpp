/*
 * Checks the path browser against a headless platform whose chooser replies with scripted answers,
 * and checks its helpers on their own. A fixture test queues an answer, runs a Request and then
 * compares three things: the returned paths, the record the headless dialog kept of what it was
 * asked, and the texts left in the global defaults pool. The answer has to be queued before the
 * run, because the chooser takes it while run() is executing. The pool, the controller and the
 * platform factory are shared by the whole process, so the fixture resets them around each test.
 * The Base64, stream, remembering and registry tests do without that fixture.
 */
#include "gui/preferences/PathBrowser.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "components/FDefaultPool.h"
#include "components/FGlobalDefaultPool.h"
#include "core/ComponentContext.h"
#include "gui/app/UController.h"
#include "gui/preferences/PathBrowserPlatformSettings.h"
#include "gui/view/UView.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessDialogs.h"
#include "ui/platform/IFactory.h"

#include <gtest/gtest.h>

namespace Quillmark::PathBrowser {

namespace PathBrowserTestDetail {

using UI::Platform::Headless::HeadlessDialogs;
using UI::Platform::Headless::PathBrowserAnswer;
using UI::Platform::Headless::PathBrowserRecord;

// Null becomes an empty string, so a key that was never stored and one stored empty look alike
// here. Tests that must tell them apart compare the raw pointer with nullptr instead.
std::string text8Of(const char16* text)
{
	return text ? toUtf8String(String(text)) : std::string();
}

// A null path gets a visible marker, so a callback given no path still leaves a readable entry.
std::string pathText(FNPath* path)
{
	return path ? path->getText8() : std::string("(none)");
}

// A view that keeps the "FileSelector" messages it is sent.
class FileSelectorView : public UView
{
public:
	// Builds one line per message: the type, then whichever paths and file type the message
	// carries, separated by spaces, as in "NewSelectedPath /m/one.wav". Other messages are
	// answered with 0 and leave no entry.
	int32 notify(FMessage* message) override
	{
		if(!message || !message->nameEquals("FileSelector"))
			return 0;
		// A message without a type is still recorded, as "?", so it shows up as a mismatch in the
		// expected list instead of vanishing.
		auto* type = castTo<CmString>(message->getObject("Type"));
		std::string entry = type ? type->text8() : "?";
		for(const char8* key : {"SelectedPath", "FolderPath"})
			if(auto* path = castTo<FNPath>(message->getObject(key)))
				entry += std::string(" ") + path->getText8();
		if(auto* fileType = castTo<FFileType>(message->getObject("FileType")))
			entry += std::string(" ") + fileType->getName().text8();
		heard.push_back(entry);
		return 1;
	}
	std::vector<std::string> heard;
};

// Logs the callback's calls in the order they arrive. The reference counts are constants and
// release() deletes nothing, so an instance can live on the stack of a test and must outlast the
// run that uses it.
class RecordingCallback : public IPathBrowserCallback
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void selectedPathChanged(FNPath* path) override { heard.push_back("path " + pathText(path)); }
	void selectedFolderChanged(FNPath* path) override { heard.push_back("folder " + pathText(path)); }
	void fileTypeChanged(const FFileType& type) override { heard.push_back(std::string("type ") + type.getName().text8()); }
	void finished(bool ok) override { heard.push_back(ok ? "ok" : "cancel"); }
	std::vector<std::string> heard;
};

// Gives each test a newly installed headless platform and empty memory. Tests may therefore assume
// that nothing is remembered until their own first run stores something.
class PathBrowserRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		UI::Platform::Headless::Options options;
		// Failures reported by the headless platform become failures of the running test without
		// ending it.
		options.onFailure = [](const std::string& text) { ADD_FAILURE() << text; };
		// A fatal failure here makes the test framework skip the test body, which could not work
		// without the headless factory.
		ASSERT_TRUE(UI::Platform::Headless::install(options));
		// Both groups have to go: a run with its own settings group also writes the global folder
		// into "Default Paths", which would otherwise become the start folder in a later test.
		FGlobalDefaultPool::instance().removeDefaults("Default Paths");
		FGlobalDefaultPool::instance().removeDefaults("PathBrowserTest");
	}
	void TearDown() override
	{
		// The controller outlives the test, so a busy or inactive state left by one test would
		// change how the next one's runs end.
		UController::instance().setBusyFlag(false);
		UController::instance().setActive(true);
		UI::Platform::Headless::uninstall();
	}

	static HeadlessDialogs& dialogs()
	{
		// The service is cast to the interface it was asked for and from there down to the
		// headless class. Neither cast is checked at run time, so this relies on SetUp having
		// installed the headless factory.
		auto* service = UI::Platform::getFactory()->getPlatformService(UI::Platform::Alert::IDialog::iid);
		return *static_cast<HeadlessDialogs*>(static_cast<UI::Platform::Alert::IDialog*>(service));
	}
	static FDefaults& memory(const char8* group = "PathBrowserTest")
	{
		return *FGlobalDefaultPool::instance().getDefaults(group, 0, true);
	}
	static std::string remembered(const char8* group, const char8* key)
	{
		return text8Of(memory(group).getString16(key));
	}

	UIPathBrowser browser;
};

} // namespace PathBrowserTestDetail

using namespace PathBrowserTestDetail;

TEST(PathBrowserSettings, Base64)
{
	struct Case
	{
		const char8* text;
		std::vector<uint8> bytes;
	};
	// "AAEC" stands for the sextets 0, 0, 4, 2, whose 24 bits split into the bytes 0, 1, 2. In
	// "/+8=" the sextets 63, 62, 60 give 0xFF and 0xEF, and the two bits left over are dropped.
	// Padding is required: "AAE" decodes to nothing where "AAE=" gives two bytes. "A*==" has a
	// single sextet before the bad character, too few bits for a byte.
	const std::vector<Case> cases = {
	    {"AAEC", {0, 1, 2}},
	    {"AA==", {0}},
	    {"AAE=", {0, 1}},
	    {"AAE", {}},
	    {"", {}},
	    {"/+8=", {0xFF, 0xEF}},
	    // A character outside the alphabet ends the data; no zero tail follows.
	    {"AAEC*AAA", {0, 1, 2}},
	    {"A*==", {}},
	};
	for(const Case& c : cases)
		EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;

	// Five bytes are one full group of three and a rest of two, so the text has eight characters
	// with one "=" at the end. A single byte needs two of them.
	const uint8 five[] = {1, 2, 3, 4, 5};
	std::string encoded = encodeBase64(five, 5);
	EXPECT_EQ(encoded, "AQIDBAU=");
	EXPECT_EQ(decodeBase64(encoded), std::vector<uint8>(five, five + 5));
	EXPECT_EQ(encodeBase64(five, 1), "AQ==");
	EXPECT_EQ(encodeBase64(nullptr, 0), "");
}

TEST(PathBrowserSettings, StreamReadsTheStoredAndCollectsTheWritten)
{
	// The stored text decodes to the three bytes 0, 1, 2, which the reads below use up step by
	// step.
	IPtr<PathBrowserPlatformSettings> stream = owned(new PathBrowserPlatformSettings("AAEC"));
	uint8 buffer[8] = {};
	int32 count = -1;
	// Asking for zero bytes answers 1, the same code as reading at the end, although data is still
	// waiting.
	EXPECT_EQ(stream->read(buffer, 0, &count), 1);
	EXPECT_EQ(stream->read(buffer, 2, &count), 0);
	EXPECT_EQ(count, 2);
	// A short read is a success: one byte is left of the three, so the count is 1 and that byte is
	// the 2.
	EXPECT_EQ(stream->read(buffer, 8, &count), 0);
	EXPECT_EQ(count, 1);
	EXPECT_EQ(buffer[0], 2);
	EXPECT_EQ(stream->read(buffer, 8, &count), 1);
	// The stream runs forward only; seek and tell both answer 3, and both accept null for their
	// result.
	EXPECT_EQ(stream->seek(0, 0, nullptr), 3);
	EXPECT_EQ(stream->tell(nullptr), 3);

	// A negative size is refused and adds nothing, while zero is a valid write. The write buffer
	// therefore ends up with the three bytes of the middle call.
	EXPECT_EQ(stream->write(buffer, -1, &count), 2);
	EXPECT_EQ(stream->write(buffer, 3, &count), 0);
	EXPECT_EQ(stream->write(buffer, 0, &count), 0);
	EXPECT_EQ(stream->getWriteBuffer().size(), 3u);
	// Over-long stored texts count as absent.
	std::string huge(PathBrowserPlatformSettings::kMaxStoredText + 4, 'A');
	EXPECT_TRUE(PathBrowserPlatformSettings(huge).getReadBuffer().empty());
}

TEST(PathBrowserSettings, RememberedFolders)
{
	// A pool of its own keeps this test apart from the global one, so no cleaning up is needed.
	IPtr<FDefaultPool> pool = owned(new FDefaultPool);
	RememberedState first = loadRemembered(*pool, "", "export", nullptr, u"");
	EXPECT_EQ(first.startPath, nullptr);
	ASSERT_NE(first.settings, nullptr);
	// The bytes go to the write side, which storeRemembered encodes: 1, 2 becomes "AQI=". The
	// count pointer may be null.
	first.settings->write("\x01\x02", 2, nullptr);
	FNPath chosen(u"/data/song.wav", FPath::kFile);
	// An empty group name stores under "Default Paths". For the file /data/song.wav the folder
	// around it is kept, once under the dialog's key and once as the global default.
	storeRemembered(*pool, "", "export", chosen, *first.settings);
	// The settings and the start path come as plain pointers that the caller must release.
	first.settings->release();
	FDefaults* paths = pool->findDefaults("Default Paths");
	ASSERT_NE(paths, nullptr);
	EXPECT_EQ(text8Of(paths->getString16("export")), "/data");
	EXPECT_STREQ(paths->getString8("export_PlatformSettings"), "AQI=");
	EXPECT_EQ(text8Of(paths->getString16("Global Default")), "/data");

	// Another dialog without memory starts in the global folder; a given start path wins over
	// the remembered one but the stored settings still come.
	RememberedState other = loadRemembered(*pool, "", "import", nullptr, u"");
	ASSERT_NE(other.startPath, nullptr);
	EXPECT_EQ(other.startPath->getText8(), "/data");
	EXPECT_TRUE(other.startPath->isFolder());
	other.startPath->release();
	other.settings->release();
	FNPath given(u"/x", FPath::kFolder);
	// A given folder and a file name are joined into one start path, so /x and a.txt become
	// /x/a.txt, which is now a file and no longer a folder.
	RememberedState save = loadRemembered(*pool, "", "export", &given, u"a.txt");
	ASSERT_NE(save.startPath, nullptr);
	EXPECT_EQ(save.startPath->getText8(), "/x/a.txt");
	EXPECT_TRUE(save.startPath->isPlainFile());
	EXPECT_EQ(save.settings->getReadBuffer(), (std::vector<uint8>{1, 2}));
	save.startPath->release();
	save.settings->release();
}

TEST_F(PathBrowserRun, FolderChoiceIsRememberedAndKindsAreKept)
{
	dialogs().answerPathBrowser(PathBrowserAnswer{true, {u"/a/b"}});
	Request request;
	request.kind = Request::kChooseFolder;
	request.settingsGroup = "PathBrowserTest";
	request.settingsKey = "folder";
	PathSet paths = browser.run(request);
	ASSERT_EQ(paths.size(), 1u);
	EXPECT_TRUE(paths[0]->isFolder());
	EXPECT_EQ(paths[0]->getText8(), "/a/b");
	// What is remembered for a chosen folder is its parent: /a/b leaves /a, so the next chooser
	// opens where the folder can be seen.
	EXPECT_EQ(remembered("PathBrowserTest", "folder"), "/a");
	EXPECT_EQ(remembered("Default Paths", "Global Default"), "/a");

	// Unknown kinds open one file; the same text twice is one path; empty texts are none.
	dialogs().answerPathBrowser(PathBrowserAnswer{true, {u"/c/z.txt", u"", u"/c/y.txt", u"/c/z.txt"}});
	request.kind = 1;
	paths = browser.run(request);
	ASSERT_EQ(paths.size(), 2u);
	// The paths come back in sorted order, y before z, although the answer named z first. Code
	// must not match them to the answer by index.
	EXPECT_EQ(paths[0]->getText8(), "/c/y.txt");
	EXPECT_EQ(paths[1]->getText8(), "/c/z.txt");
	dialogs().answerPathBrowser(PathBrowserAnswer{true, {u"/d/one.txt"}});
	request.kind = 7;
	browser.run(request);
	// The unknown kind 7 reaches the platform as 0. The start folder is /c because the run before,
	// under the same key, replaced /a.
	EXPECT_EQ(dialogs().getPathBrowsers().back().kind, 0);
	EXPECT_EQ(dialogs().getPathBrowsers().back().startPath, "/c");
	EXPECT_FALSE(dialogs().getPathBrowsers().back().startPathKindUnknown);
}

// A file's name is bytes: a path the platform hands as its bytes on disk is chosen with them, and
// a start path goes to the platform as its bytes, also where they are no UTF-8.
TEST_F(PathBrowserRun, PathsHandedAsBytesKeepThem)
{
	// The bytes 0xFD, 0xFE and 0xFF occur nowhere in valid UTF-8, so any conversion to text and
	// back would change these names.
	const std::string odd = "/a/\xff\xfe", start = "/s/\xfd";
	// The text paths stay empty, so the result can come from the native bytes alone.
	PathBrowserAnswer answer{true, {}};
	answer.nativePaths = {odd};
	dialogs().answerPathBrowser(answer);
	FNPath from(start, FPath::kFolder);
	Request request;
	request.kind = Request::kChooseFolder;
	request.startPath = &from;
	PathSet paths = browser.run(request);
	ASSERT_EQ(paths.size(), 1u);
	EXPECT_TRUE(paths[0]->isFolder());
	// Compared through the POSIX text, which holds the raw bytes, where a UTF-8 text could not.
	EXPECT_EQ(paths[0]->getPosixText(), odd);
	EXPECT_EQ(dialogs().getPathBrowsers().back().startPath, start);
}

TEST_F(PathBrowserRun, SaveDialogProposesTheNameAndKeepsThePlatformSettings)
{
	FNPath folder(u"/x", FPath::kFolder);
	Request request;
	request.kind = Request::kSaveFile;
	request.settingsGroup = "PathBrowserTest";
	request.settingsKey = "save";
	request.startPath = &folder;
	request.fileName = u"a.txt";
	PathBrowserAnswer answer{true, {u"/x/b.txt"}};
	// These three bytes fill exactly one Base64 group: 7, 8, 9 gives the sextets 1, 48, 32, 9,
	// which is "BwgJ" without padding.
	answer.settingsWritten = {7, 8, 9};
	dialogs().answerPathBrowser(answer);
	browser.run(request);
	const PathBrowserRecord& record = dialogs().getPathBrowsers().back();
	EXPECT_EQ(record.startPath, "/x/a.txt");
	// The start path was put together from a folder and a proposed name, and it is passed on
	// marked as being of unknown kind. A remembered folder is passed without that mark.
	EXPECT_TRUE(record.startPathKindUnknown);
	EXPECT_TRUE(record.settingsRead.empty());
	EXPECT_STREQ(memory().getString8("save_PlatformSettings"), "BwgJ");

	// The next run reads them; one that writes nothing stores an empty text.
	dialogs().answerPathBrowser(PathBrowserAnswer{true, {u"/x/c.txt"}});
	browser.run(request);
	EXPECT_EQ(dialogs().getPathBrowsers().back().settingsRead, (std::vector<uint8>{7, 8, 9}));
	// The old settings are overwritten, not kept. EXPECT_STREQ treats null and "" as different, so
	// this also shows that the key is still present.
	EXPECT_STREQ(memory().getString8("save_PlatformSettings"), "");
}

TEST_F(PathBrowserRun, FileSelectorMessagesOnlyWithoutACallback)
{
	IPtr<FileSelectorView> view = owned(new FileSelectorView);
	PathBrowserAnswer answer{true, {u"/m/two.wav"}, 0, {u"/m/one.wav", u"/m/two.wav"}, {u"/m"}};
	answer.fileTypeChoices = {0};
	dialogs().answerPathBrowser(answer);
	Request request;
	request.fileTypes.emplace_back(u"Wave", 0, u"wav");
	request.accessoryView = view.get();
	PathSet paths = browser.run(request);
	ASSERT_EQ(paths.size(), 1u);
	// The returned path carries the file type from the request, not just its text.
	EXPECT_EQ(paths[0]->getFileType().getName().text8(), std::string("Wave"));
	// The order is part of what is checked: folder changes, then selections, then the file type,
	// and the closing message with the final path last.
	EXPECT_EQ(view->heard, (std::vector<std::string>{"NewSelectedFolder /m", "NewSelectedPath /m/one.wav",
	                                                  "NewSelectedPath /m/two.wav", "NewFileType Wave",
	                                                  "OkClicked /m/two.wav"}));

	// With a callback the view hears nothing and the callback everything.
	RecordingCallback callback;
	request.callback = &callback;
	dialogs().answerPathBrowser(PathBrowserAnswer{false});
	view->heard.clear();
	EXPECT_TRUE(browser.run(request).empty());
	EXPECT_TRUE(view->heard.empty());
	EXPECT_EQ(callback.heard, (std::vector<std::string>{"cancel"}));

	request.callback = nullptr;
	dialogs().answerPathBrowser(PathBrowserAnswer{false});
	browser.run(request);
	// A cancel message carries no path, so the entry is the type alone.
	EXPECT_EQ(view->heard, (std::vector<std::string>{"kCancelClicked"}));
}

TEST_F(PathBrowserRun, TheAccessoryViewReachesTheChooserHostedAndStaysTheCallers)
{
	IPtr<FileSelectorView> view = owned(new FileSelectorView);
	Request request;
	// A run without an accessory view comes first, to show that the record's flag follows the
	// request.
	dialogs().answerPathBrowser(PathBrowserAnswer{false});
	browser.run(request);
	EXPECT_FALSE(dialogs().getPathBrowsers().back().hasAccessoryView);

	request.accessoryView = view.get();
	dialogs().answerPathBrowser(PathBrowserAnswer{false});
	browser.run(request);
	EXPECT_TRUE(dialogs().getPathBrowsers().back().hasAccessoryView);
	// The host gave the view back: it sits in no window.
	EXPECT_EQ(view->getParent(), nullptr);
	EXPECT_EQ(view->getWindow(), nullptr);
}

TEST_F(PathBrowserRun, CancelAndFailureStoreNothingAndTheBusyFlag)
{
	Request request;
	request.settingsGroup = "PathBrowserTest";
	request.settingsKey = "busy";
	UController::instance().setBusyFlag(true);
	// The cancelled answer still names a path, which shows that the cancel decides and the path is
	// ignored.
	dialogs().answerPathBrowser(PathBrowserAnswer{false, {u"/q/r.txt"}});
	EXPECT_TRUE(browser.run(request).empty());
	EXPECT_EQ(memory().getString16("busy"), nullptr);
	// A finished run puts the flag back.
	EXPECT_TRUE(UController::instance().isBusy());

	PathBrowserAnswer failed{true, {u"/q/r.txt"}};
	// The answer says ok, yet a result code other than 0 makes the run count as failed: no paths
	// are returned and nothing is remembered.
	failed.resultCode = 3;
	dialogs().answerPathBrowser(failed);
	EXPECT_TRUE(browser.run(request).empty());
	EXPECT_EQ(memory().getString16("busy"), nullptr);
	// A failed run leaves it cleared.
	EXPECT_FALSE(UController::instance().isBusy());

	// Started while the application was not the active one, a run leaves it busy while it
	// still is not, whatever the flag was before.
	UController::instance().setActive(false);
	// The failed run left the flag cleared, so the busy state found afterwards was set by this run
	// and not merely restored.
	dialogs().answerPathBrowser(PathBrowserAnswer{false, {}});
	EXPECT_TRUE(browser.run(request).empty());
	EXPECT_TRUE(UController::instance().isBusy());
	UController::instance().setActive(true);
}

TEST(PathBrowserRegistry, RegistersOnceAndFallsBackToNoDialog)
{
	Core::ComponentContext context;
	registerDialog(context);
	Core::FoundComponent first = context.find(Core::StringView(IDialog::interfaceName));
	ASSERT_NE(first.object, nullptr);
	registerDialog(context);
	// The second registration keeps the first object, so pointers obtained earlier stay the
	// current ones.
	EXPECT_EQ(context.find(Core::StringView(IDialog::interfaceName)).object, first.object);
	// No application context here: the look-up answers the dialog that chooses nothing.
	EXPECT_NE(dynamic_cast<NoDialog*>(getFactory()), nullptr);
	EXPECT_TRUE(getFactory()->run(Request()).empty());
}

} // namespace Quillmark::PathBrowser
