// The skin manager over a temporary installation tree (folder skins, an XML skin, an archive),
// the loading of the last skin with its fall-backs, messages and background thread, and the
// load warnings with their export.

#include "archive/FResourceArchive.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "core/ApplicationIdentity.h"
#include "core/ComponentContext.h"
#include "gui/app/FGUIThread.h"
#include "gui/app/FSkinManager.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/DocumentAppTestSupport.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Quillmark {

namespace AppSkinTesting {

namespace fs = std::filesystem;

// Builds the smallest skin document these tests need. With a null application the Application
// entry is left out, and the manager then lists the skin for this program too. Both values go
// between single quotes unescaped, so they must hold no quote or markup characters.
std::string skinText(const std::string& name, const char* application = nullptr)
{
	std::string header = "<header><info name='Skin-Name' value='" + name + "'/><info name='Author' value='Ann'/>";
	if(application)
		header += std::string("<info name='Application' value='") + application + "'/>";
	return "<skin>" + header + "</header><resources/></skin>";
}

void writeFile(const std::string& path, const std::string& text)
{
	// An output stream creates no folders, so the parents have to exist first. The stream below is
	// a temporary: it is flushed and closed at the end of its statement, and callers can read the
	// file at once.
	fs::create_directories(fs::path(path).parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

std::string utf8(const String& text)
{
	// The conversion to UTF-8 changes the string in place, so it works on a copy of the caller's
	// text. A null text8() becomes "", because a std::string must not be built from a null
	// pointer.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// Counts the calls of skinLoaded() and answers them with acceptSkin. Set to false, it makes
// loadSkinFile() fail even for a skin that was found and parsed.
class LoadRecordingApplication : public UApplication
{
public:
	bool skinLoaded() override
	{
		++loads;
		return acceptSkin;
	}
	int32 loads = 0;
	bool acceptSkin = true;
};

// A save dialog that answers one path, or cancels.
struct ScriptedSaveDialog : PathBrowser::IDialog
{
	PathBrowser::PathSet run(const PathBrowser::Request& request) override
	{
		// The suggested name is recorded before the answer is looked at, so a cancelled dialog
		// leaves its request too.
		requests.push_back(request.fileName);
		if(answer.empty())
			return {};
		return {owned(new FNPath(answer, FPath::kFile))};
	}
	std::string answer;
	std::vector<std::u16string> requests;
};

// Tells when it goes.
class CountedSkinManager : public FSkinManager
{
public:
	explicit CountedSkinManager(bool& gone) : gone(gone) {}
	~CountedSkinManager() override { gone = true; }
	// Refers to the test's own flag, which therefore has to outlive the manager.
	bool& gone;
};

} // namespace AppSkinTesting

using namespace AppSkinTesting;

class AppSkinTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		contents = home.folder + "/Install/Shelf.app/Rodarids";
		fs::create_directories(contents);
		// The product name belongs to the whole process, so it is kept here and put back in
		// TearDown(). Skins that name an application are matched against "Shelfwright".
		savedName = getApplicationIdentity().productName;
		getApplicationIdentity().productName = "Shelfwright";
		// The defaults pool is global as well: a path left by another test would be taken as the
		// last skin.
		lastSkin()->removeValue("LastSkinfile");
	}
	void TearDown() override
	{
		FSkinManager::deleteInstance();
		lastSkin()->removeValue("LastSkinfile");
		getApplicationIdentity().productName = savedName;
	}
	// The same defaults entry that the application uses: a test stores a path here for
	// loadLastSkin() to read, and reads back the path that the load stored.
	static FDefaults* lastSkin() { return FGlobalDefaultPool::instance().getDefaults("UApplication", 0, true); }
	std::string skins() const { return contents + "/Skins"; }
	std::string pack(const std::string& source, const std::string& archive)
	{
		auto* writer = new FResourceArchive(archive);
		// EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
		// stand in a function that returns a string.
		EXPECT_TRUE(writer->createFromFolder(source, FResourceArchive::kDescend, nullptr, nullptr));
		writer->release();
		return archive;
	}
	// Makes a new manager the shared instance. A test that calls this twice releases the earlier
	// manager itself; the one still set at the end goes in TearDown().
	FSkinManager* makeManager()
	{
		auto* manager = new FSkinManager;
		FSkinManager::setInstance(manager);
		return manager;
	}

	DocumentAppTesting::HomeScope home;
	std::string contents;
	Core::String savedName;
};

TEST_F(AppSkinTest, TheManagerListsFolderXmlAndArchiveSkinsAndPrefersTheWantedOne)
{
	writeFile(skins() + "/Dark/skin.xml", skinText("Dark"));
	writeFile(skins() + "/skin/skin.xml", skinText("Folder"));
	// The application entry may be a list and is compared without regard to case: "SHELFWRIGHT
	// Pro" in second place is enough for the product "Shelfwright".
	writeFile(skins() + "/Plain.xml", skinText("Plain", "Tape Shelf, SHELFWRIGHT Pro"));
	writeFile(skins() + "/Other.xml", skinText("Other", "Some Other Product"));
	writeFile(skins() + "/Broken.xml", "<skin><header>");
	writeFile(skins() + "/notes.txt", "not a skin");
	// Lies outside the installation tree, so the search does not meet it as a folder skin. It is
	// the source of the archive packed further down.
	writeFile(home.folder + "/archive/skin.xml", skinText("Packed"));
	FSkinManager* manager = makeManager();

	EXPECT_EQ(manager->findSkins(u"skin"), 0) << "the test program's own installation has no skins";
	// The wanted name matches the folder "skin"; no file or archive has that base name yet.
	ASSERT_EQ(manager->findSkinsFrom(u"skin", FNPath(contents, FPath::kFolder)), 3);
	EXPECT_EQ(manager->getDefaultPath().getPosixText(), skins() + "/skin/skin.xml");
	std::vector<std::string> names;
	for(int32 i = 0; i < manager->countSkins(); ++i)
		names.push_back(utf8(manager->getSkin(i)->getDisplayName()));
	// A display name is the skin's name, " - " and the file name. The order follows the entries on
	// disk, Dark, Plain.xml, skin, with upper case before lower; sorting by skin name would put
	// Folder before Plain.
	EXPECT_EQ(names, (std::vector<std::string>{"Dark - skin.xml", "Plain - Plain.xml", "Folder - skin.xml"}));
	EXPECT_EQ(utf8(manager->getSkin(0)->getAuthor()), "Ann");
	EXPECT_EQ(manager->getSkin(-1), nullptr);
	EXPECT_EQ(manager->getSkin(3), nullptr);
	// Adding a known path still answers true, so the result does not tell whether the list grew;
	// only the count does.
	EXPECT_TRUE(manager->addSkin(FNPath(skins() + "/Plain.xml", FPath::kFile)));
	EXPECT_EQ(manager->countSkins(), 3) << "the same path twice is one pack";
	EXPECT_FALSE(manager->containsSkin(FNPath(skins() + "/Other.xml", FPath::kFile)));

	// An archive of the wanted name wins over the folder.
	pack(home.folder + "/archive", skins() + "/skin.vqa");
	FSkinManager* second = makeManager();
	// The archive joins the three earlier skins and does not replace the folder of the same base
	// name, hence 4. Only the default path moves to it.
	ASSERT_EQ(second->findSkinsFrom(u"skin", FNPath(contents, FPath::kFolder)), 4);
	EXPECT_EQ(second->getDefaultPath().getPosixText(), skins() + "/skin.vqa");
	// The second manager took over as shared instance, so nothing else lets go of the first.
	manager->release();
}

TEST_F(AppSkinTest, TheSearchClimbsTheInstallationTreeAndFallsBackToResources)
{
	FSkinManager* manager = makeManager();
	// "skins" beside the bundle: the third candidate.
	writeFile(home.folder + "/Install/skins/Beside.xml", skinText("Beside"));
	// This test writes no Skins folder inside the bundle, so the search has to climb until it
	// reaches Install/skins.
	EXPECT_EQ(manager->findSkinsFrom(u"Beside", FNPath(contents, FPath::kFolder)), 1);
	EXPECT_EQ(manager->getDefaultPath().getPosixText(), home.folder + "/Install/skins/Beside.xml");
	// Left in place, this folder would be found again by the next search, which has to come up
	// empty.
	fs::remove_all(home.folder + "/Install/skins");

	// Near the root the climb ends before the resources are looked at.
	writeFile(contents + "/Resources/skin.xml", skinText("Resource"));
	FSkinManager* fallback = makeManager();
	manager->release();
	EXPECT_EQ(fallback->findSkinsFrom(u"skin", FNPath(contents, FPath::kFolder)), 0);
	EXPECT_EQ(fallback->countSkins(), 0);

	// Deep enough for the seventh candidate: no skin folder up the chain, so the resources'
	// skin, preferred even when it is broken.
	const std::string deep = home.folder + "/a/b/c/d/e/Install/Shelf.app/Rodarids";
	writeFile(deep + "/Resources/skin.xml", "<skin><broken");
	// The count is 0 and yet the default path is set. A default path is therefore no proof that
	// the skin is listed or can be loaded.
	EXPECT_EQ(fallback->findSkinsFrom(u"skin", FNPath(deep, FPath::kFolder)), 0);
	EXPECT_EQ(fallback->getDefaultPath().getPosixText(), deep + "/Resources/skin.xml");
	writeFile(deep + "/Resources/skin.xml", skinText("Resource"));
	// The same manager searches again and now lists the repaired file, so an earlier failed search
	// does not stick.
	EXPECT_EQ(fallback->findSkinsFrom(u"skin", FNPath(deep, FPath::kFolder)), 1);
	EXPECT_EQ(fallback->getDefaultPath().getPosixText(), deep + "/Resources/skin.xml");
	// The seventh candidate is taken whether it exists or not: a skin there is found.
	writeFile(home.folder + "/a/skins/Far.xml", skinText("Far"));
	FSkinManager* far = makeManager();
	fallback->release();
	// Resources/skin.xml is still there and valid, but the count is 1: the resources are used only
	// when the climb finds no skin.
	EXPECT_EQ(far->findSkinsFrom(u"Far", FNPath(deep, FPath::kFolder)), 1);
	EXPECT_EQ(far->getDefaultPath().getPosixText(), home.folder + "/a/skins/Far.xml");
}

TEST_F(AppSkinTest, ACloneOwnsItsCurrentPackAndTheManagerDropsItsQueuedLoads)
{
	writeFile(skins() + "/A.xml", skinText("A"));
	writeFile(skins() + "/B.xml", skinText("B"));
	FSkinManager* manager = makeManager();
	ASSERT_EQ(manager->findSkinsFrom(u"A", FNPath(contents, FPath::kFolder)), 2);
	manager->setCurrentSkin(FNPath(skins() + "/B.xml", FPath::kFile), nullptr);
	// Compares addresses: the current skin is the pack in the manager's own list, not a copy of
	// it.
	ASSERT_EQ(manager->getCurrentSkin(), manager->getSkin(1));
	// The clone has to point its current skin at its own list. Taking over the pointer unchanged
	// would leave it on a pack of the original, which is released below.
	auto* copy = static_cast<FSkinManager*>(manager->clone());
	FSkinManager::setInstance(copy);
	manager->release();
	// The copy's current pack is its own: reading it after the original went is sound.
	ASSERT_EQ(copy->getCurrentSkin(), copy->getSkin(1));
	EXPECT_EQ(utf8(copy->getCurrentSkin()->getDisplayName()), "B - B.xml");
	// The caller owns the list and has to release it, which owned() takes care of. Its value is
	// the index of the current skin, here 1 for B.
	IPtr<Binding::StringListValue> list = owned(copy->createSkinList());
	EXPECT_EQ(list->getCount(), 2);
	EXPECT_EQ(list->getIntValue(), 1);

	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	// The tag is an index into the skin list, so 0 picks A. The selection does not load at once:
	// it queues a "loadSkin" message for the manager.
	select->setInt("Tag", 0);
	EXPECT_EQ(copy->notify(select), 1);
	EXPECT_TRUE(FMessenger::instance()->hasMessages(static_cast<FUnknown*>(copy), "loadSkin"));
	select->setInt("Tag", 5);
	EXPECT_EQ(copy->notify(select), 1) << "a tag outside the list is ignored";
	// The "loadSkin" message from the selection is still waiting at this point. If the manager did
	// not withdraw it, the delivery below would reach a deleted object.
	FSkinManager::deleteInstance();
	EXPECT_EQ(FSkinManager::getInstance(), nullptr);
	// Nothing queued for the deleted manager is delivered.
	FMessenger::instance()->deliverMessages();
}

TEST_F(AppSkinTest, TheLastSkinFallsBackToTheDefaultThenTheFirstPackNeverTwice)
{
	DocumentAppTesting::RecordingAlerts alerts;
	writeFile(skins() + "/A.xml", skinText("A"));
	writeFile(skins() + "/B.xml", skinText("B"));
	LoadRecordingApplication application;
	EXPECT_FALSE(application.loadLastSkin(true)) << "no skin manager";
	FSkinManager* manager = makeManager();
	ASSERT_EQ(manager->findSkinsFrom(u"B", FNPath(contents, FPath::kFolder)), 2);

	// The stored skin, then B (the default).
	lastSkin()->setObject("LastSkinfile", owned(new FNPath(skins() + "/A.xml", FPath::kFile)));
	// The stored path goes before the default: A is loaded although the search preferred B.
	EXPECT_TRUE(application.loadLastSkin(true));
	EXPECT_EQ(utf8(manager->getCurrentSkin()->getName()), "A");
	fs::remove(skins() + "/A.xml");
	// A is now missing, so the load moves on to the default B and stores B's path as the new last
	// skin.
	EXPECT_TRUE(application.loadLastSkin(true));
	EXPECT_EQ(utf8(manager->getCurrentSkin()->getName()), "B");
	auto* stored = castTo<FNPath>(lastSkin()->getObject("LastSkinfile", "FNPath"));
	ASSERT_NE(stored, nullptr);
	EXPECT_EQ(stored->getPosixText(), skins() + "/B.xml");
	EXPECT_TRUE(alerts.messages.empty()) << "the fall-backs do not speak for a skin that went";

	// The default gone too: the first pack is A, gone as well; nothing is tried twice.
	fs::remove(skins() + "/B.xml");
	const int32 before = application.loads;
	// Stored skin and default are now both B, and the first pack is A. With both files gone no
	// candidate is left, skinLoaded() is not called and the count stays as it was.
	EXPECT_FALSE(application.loadLastSkin(false));
	EXPECT_EQ(application.loads, before);
	EXPECT_TRUE(alerts.messages.empty());
}

TEST_F(AppSkinTest, LoadMessagesTakeTheNameAsItIsAndNameTheParseFailure)
{
	DocumentAppTesting::RecordingAlerts alerts;
	LoadRecordingApplication application;
	// The name holds "%s" and "%n" on purpose: used as a format string it would be garbled or
	// worse, so the messages must carry it as plain text.
	const std::string odd = skins() + "/odd %s %n name.xml";
	EXPECT_FALSE(application.loadSkinFile(FNPath(odd, FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 1u);
	// A missing file is reported with its full path, while the refusals further down give the file
	// name alone.
	EXPECT_EQ(utf8(String(alerts.messages[0].c_str())), "Skin file '" + odd + "' not found!");

	// Without a manager every existing file is tried; a parse failure tells what went wrong.
	writeFile(skins() + "/Broken.xml", "<skin><header></skin>");
	EXPECT_FALSE(application.loadSkinFile(FNPath(skins() + "/Broken.xml", FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 2u);
	// Searching backwards from position 0 can match only at the start, so this tests the prefix
	// and leaves the parser's own wording open.
	EXPECT_EQ(alerts.messages[1].rfind(u"Skin parsing failed: ", 0), 0u);

	// With a manager, a skin of another application is refused by name.
	writeFile(odd, skinText("Odd"));
	writeFile(skins() + "/Other.xml", skinText("Other", "Some Other Product"));
	// No search follows, so this manager knows no skins yet. That is why the well-formed Odd skin,
	// which names no application, is refused below until addSkin() lists it.
	makeManager();
	EXPECT_FALSE(application.loadSkinFile(FNPath(odd, FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 3u);
	EXPECT_EQ(utf8(String(alerts.messages[2].c_str())), "'odd %s %n name.xml' is not a valid skin file for this application!");
	EXPECT_FALSE(application.loadSkinFile(FNPath(skins() + "/Other.xml", FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 4u);
	EXPECT_EQ(utf8(String(alerts.messages[3].c_str())), "'Other.xml' is no valid skin file for this application!");

	// A skin the application refuses fails the load.
	FSkinManager::getInstance()->addSkin(FNPath(odd, FPath::kFile));
	// The file is listed and well-formed now, so the answer of skinLoaded() is the only thing that
	// differs between the next two loads.
	application.acceptSkin = false;
	EXPECT_FALSE(application.loadSkinFile(FNPath(odd, FPath::kFile), false));
	application.acceptSkin = true;
	EXPECT_TRUE(application.loadSkinFile(FNPath(odd, FPath::kFile), false));
	EXPECT_STREQ(UIWizard::getInstance()->getDescription()->getHeaderInfo("Skin-Name"), "Odd");
}

// A listed skin loads without a second validation only while its file is the one that
// validated: rewritten or replaced since, it is checked again and refused as it now reads.
TEST_F(AppSkinTest, ASkinChangedSinceItWasListedIsCheckedAgainBeforeItLoads)
{
	DocumentAppTesting::RecordingAlerts alerts;
	LoadRecordingApplication application;
	const std::string a = skins() + "/A.xml", b = skins() + "/B.xml";
	writeFile(a, skinText("A"));
	writeFile(b, skinText("B"));
	FSkinManager* manager = makeManager();
	ASSERT_EQ(manager->findSkinsFrom(u"A", FNPath(contents, FPath::kFolder)), 2);
	EXPECT_TRUE(manager->isListedUnchanged(FNPath(a, FPath::kFile)));
	EXPECT_TRUE(application.loadSkinFile(FNPath(a, FPath::kFile), true));
	EXPECT_TRUE(alerts.messages.empty());

	// Rewritten in place as another application's skin, and replaced by another file.
	writeFile(a, skinText("A", "Some Other Product"));
	// The listing still holds A.xml, but the answer is about the file as it is on disk now, not as
	// it was when found.
	EXPECT_FALSE(manager->isListedUnchanged(FNPath(a, FPath::kFile)));
	EXPECT_FALSE(application.loadSkinFile(FNPath(a, FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(utf8(String(alerts.messages[0].c_str())), "'A.xml' is no valid skin file for this application!");
	writeFile(skins() + "/B.new", "<skin><header></skin>");
	// The rename puts a different file under the listed name, where the case above changed the
	// contents of the same file. Both have to be noticed.
	fs::rename(skins() + "/B.new", b);
	EXPECT_FALSE(manager->isListedUnchanged(FNPath(b, FPath::kFile)));
	EXPECT_FALSE(application.loadSkinFile(FNPath(b, FPath::kFile), true));
	ASSERT_EQ(alerts.messages.size(), 2u);
	// With a manager the broken text is already caught by the validation. Without one, as in the
	// message test, it surfaces as "Skin parsing failed".
	EXPECT_EQ(alerts.messages[1].rfind(u"Skin validation failed: ", 0), 0u);
	EXPECT_FALSE(manager->isListedUnchanged(FNPath(skins() + "/C.xml", FPath::kFile))) << "never listed";
}

TEST_F(AppSkinTest, TheFirstLoadAppliesTheSkinsSchemeToTheSchemeTheProgramDrawsWith)
{
	// The program's own scheme is current, as an application that made one keeps it.
	IPtr<UScheme> own = owned(new UScheme);
	own->resetToDefaults();
	// Declared after own and so destroyed before it: the scheme is no longer current by the time
	// its last reference here goes.
	UScheme::ScopedCurrent current(own.get());
	const std::string path = skins() + "/Schemed.xml";
	writeFile(path, "<skin><header><info name='Skin-Name' value='Schemed'/></header><resources/>"
	                "<scheme><color name='windowback' color='#F4F6FA'/><color name='progressbar' color='#7FA7E6'/>"
	                "<font name='label' face='DejaVu Sans' size='15'/></scheme></skin>");
	LoadRecordingApplication application;
	ASSERT_TRUE(application.loadSkinFile(FNPath(path, FPath::kFile), false));
	const int32 windowBack = UScheme::findColorIndex("windowback");
	// The skin writes a colour as red, green, blue; the load adds full opacity. "#F4F6FA" thus
	// reads back as 0xFFF4F6FA.
	EXPECT_EQ(own->getColor(windowBack).getColor().toARGB(), 0xFFF4F6FAu);
	EXPECT_EQ(own->getColor(UScheme::findColorIndex("progressbar")).getColor().toARGB(), 0xFF7FA7E6u);
	const GTK::Font& label = own->getFont(UScheme::findFontIndex("label"));
	EXPECT_EQ(utf8(label.getName()), "DejaVu Sans");
}

TEST_F(AppSkinTest, TheBackgroundLoadParsesOnItsThreadAndTheMainThreadTakesItOver)
{
	writeFile(skins() + "/A.xml", skinText("Threaded"));
	FSkinManager* manager = makeManager();
	// No last skin is stored, so the background load has only the default from this search to go
	// by.
	ASSERT_EQ(manager->findSkinsFrom(u"A", FNPath(contents, FPath::kFolder)), 1);
	{
		LoadRecordingApplication application;
		application.startSkinLoading();
		// Only -2 is ruled out, because the thread may or may not be done by now. After
		// finishSkinLoading() the state is settled: 0 for a loaded skin, -1 for a failed one.
		EXPECT_NE(application.getSkinLoadState(), -2);
		application.finishSkinLoading();
		EXPECT_EQ(application.getSkinLoadState(), 0);
		// The recording application counts without a lock, which is sound because skinLoaded() is
		// called from finishSkinLoading() on this thread.
		EXPECT_EQ(application.loads, 1) << "told on the main thread";
		EXPECT_EQ(utf8(manager->getCurrentSkin()->getName()), "Threaded");
	}
	{
		// The application that goes waits for a load that still runs.
		LoadRecordingApplication application;
		// There is no finishSkinLoading() here, so the destructor has to wait for the thread,
		// which would otherwise go on using a destroyed application.
		application.startSkinLoading();
	}
	// The skin stays listed while its file is gone, so the failure comes up during the load and
	// not in the search.
	fs::remove(skins() + "/A.xml");
	LoadRecordingApplication failing;
	failing.startSkinLoading();
	failing.finishSkinLoading();
	EXPECT_EQ(failing.getSkinLoadState(), -1);
}

TEST_F(AppSkinTest, TheTeardownDeletesTheSkinManagerAndTheMainThreadObjectStays)
{
	Core::createAppContext();
	OneTimeProcedure::clear();
	bool gone = false;
	ApplicationDescription description;
	{
		// The inner scope ends the application before the checks on the flag and the instance: its
		// destructor is what is tested. The flag is declared outside because the manager writes to
		// it then.
		UApplication application(description);
		EXPECT_EQ(application.getGUIThread(), nullptr);
		ASSERT_TRUE(application.initialize(description));
		FSkinManager::setInstance(new CountedSkinManager(gone));
		// The main thread's stand-in runs and is never cancelled when it goes.
		ASSERT_NE(application.getGUIThread(), nullptr);
		EXPECT_STREQ(application.getGUIThread()->getName(), "GUI");
		EXPECT_EQ(application.getGUIThread()->getState(), Base::Thread::FThreadBase::kStarted);
		EXPECT_TRUE(application.getGUIThread()->isCallingThread());
	}
	EXPECT_TRUE(gone);
	EXPECT_EQ(FSkinManager::getInstance(), nullptr);
	Core::createAppContext();
}

TEST_F(AppSkinTest, WarningsAreCollectedOncePerKeyAndExportedWhole)
{
	UApplication application;
	// The keys of addWarningOnce() are shared by all applications, as the static wasWarned()
	// shows, so keys from elsewhere are dropped first.
	application.clearWarnings();
	application.addWarning(String(u"ignored while not collecting"));
	EXPECT_TRUE(application.getWarnings().empty());
	application.setCollectWarnings(true);
	application.addWarningOnce("key", String(u"first"));
	application.addWarningOnce("key", String(u"second"));
	application.addUnsupportedDataWarning("null", nullptr, false);
	EXPECT_FALSE(UApplication::wasWarned("null")) << "a null data name keeps no key";
	application.addUnsupportedDataWarning("data", u"Odd %s", true);
	application.addWarning(String(u""));
	// Five calls since collecting began leave two warnings: "first" and the one about the data.
	// The repeated key, the null data name and the empty text add nothing.
	ASSERT_EQ(application.getWarnings().size(), 2u);
	EXPECT_EQ(utf8(application.getWarnings()[1]),
	          "The project file contains 'Odd %s' data which is not supported by this program version. The data is ignored.");
	EXPECT_TRUE(UApplication::wasWarned("key"));

	// The list shows at least 10 and at most 20 lines of 20 units each: 1 warning gives 200, 15
	// give 300 and 25 give 400.
	for(const auto& [count, lines] : std::vector<std::pair<int32, int32>>{{1, 10}, {15, 15}, {25, 20}})
		EXPECT_EQ(UApplication::getWarningsListHeight(count), lines * 20) << count;

	// The export: UTF-16 with its mark, lines ended by carriage returns.
	const std::string file = home.folder + "/warnings.txt";
	// The old contents must be replaced as a whole; the checks on the first and last characters
	// would fail if they survived at either end.
	writeFile(file, "old");
	ASSERT_TRUE(application.exportWarnings(file, String(u"/doc/Song")));
	std::ifstream in(file, std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GE(bytes.size(), 2u);
	ASSERT_EQ(bytes.size() % 2, 0u);
	std::u16string text(bytes.size() / 2, u'\0');
	// Copies the bytes as they are, so the mark compares equal to U+FEFF only when the file is in
	// this machine's byte order.
	std::memcpy(text.data(), bytes.data(), bytes.size());
	EXPECT_EQ(text[0], u'\xFEFF');
	EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
	const std::u16string rule(54, u'-');
	EXPECT_NE(text.find(u" Warnings ("), std::u16string::npos);
	EXPECT_NE(text.find(u"\rOn loading: /doc/Song\r" + rule + u"\r\rfirst\r"), std::u16string::npos);
	// The last 56 characters are a carriage return, the rule of 54 dashes and a closing carriage
	// return.
	EXPECT_EQ(text.substr(text.size() - rule.size() - 2), u"\r" + rule + u"\r");
	// A write that cannot happen leaves the file whole.
	EXPECT_FALSE(application.exportWarnings(home.folder + "/missing/warnings.txt", String()));

	// Shown, exported through the second button, then cleared.
	DocumentAppTesting::RecordingAlerts alerts;
	ScriptedSaveDialog dialog;
	dialog.answer = home.folder + "/chosen.txt";
	// The registry only borrows the dialog, which lives on this stack, so it has to be removed
	// before the test ends.
	Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&dialog));
	alerts.answers.push_back(2);
	application.showWarnings(String(u"Song"), String());
	Core::getAppContext()->registry().remove(PathBrowser::IDialog::interfaceName);
	EXPECT_TRUE(fs::exists(home.folder + "/chosen.txt"));
	ASSERT_EQ(dialog.requests.size(), 1u);
	EXPECT_NE(dialog.requests[0].find(u" Warnings - Song."), std::u16string::npos);
	// Showing the warnings empties the list and also forgets the keys, so a warning given once can
	// be collected again for the next document.
	EXPECT_TRUE(application.getWarnings().empty());
	EXPECT_FALSE(UApplication::wasWarned("key"));
	application.showWarnings();
	EXPECT_EQ(alerts.messages.size(), 1u) << "nothing to show";
}

} // namespace Quillmark
