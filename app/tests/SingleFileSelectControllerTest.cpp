// The path field's controller on the headless platform: the chooser it runs (kind, title, start
// folder, filter) with scripted answers, the path it remembers per use, the validator, Reload,
// "NotExisting" and drops onto the views a skin binds to it.
#include "app/SingleFileSelectController.h"

#include "base/ToUtf8String.h"
#include "base/UpdateHandler.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "files/FNPath.h"
#include "files/fs/NativeUserFolders.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "platform/host/HostFiles.h"
#include "ui/context/ViewContext.h"
#include "ui/platform/IFactory.h"

#include <filesystem>
#include <fstream>

namespace Quillmark::singlefileselect_test {

using UI::Platform::Headless::HeadlessDialogs;
using UI::Platform::Headless::PathBrowserAnswer;
using UI::Platform::Headless::PathBrowserRecord;

std::string utf8(const String& text)
{
	return toUtf8String(text);
}

// A null text16() becomes an empty string here, because building a std::u16string from a null
// pointer is undefined.
std::u16string utf16(const std::string& text)
{
	String converted(text.c_str());
	const char16* units = converted.text16();
	return units ? std::u16string(units) : std::u16string();
}

// A drag that offers the given paths as files.
class PathDrag : public UI::IDragInfo
{
public:
	// Takes no paths as well: the package then exists but offers no items, which the drop test
	// uses to tell an empty offer from an event without data.
	explicit PathDrag(const std::vector<std::string>& paths) : package(owned(UStdDataPackage::create()))
	{
		// Each path goes in as kFile, folders included, so a test that drops a folder also shows
		// that the controller does not depend on this kind.
		for(const std::string& path : paths)
			package->addPath(new FNPath(path, FPath::kFile));
	}
	// The drag holds its own reference to the package, so keep the drag alive for as long as an
	// event filled here is in use.
	void getDragInfo(UI::DragDetails& details) override { details.data = package.get(); }

	IPtr<IDataPackage> package;
};

class SingleFileSelectTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// The controller's own change announcements reach dependents through the handler.
		UpdateHandler::instance(true);
		// WithoutAnyChooserBrowseChangesNothing later takes the chooser out of the same
		// application's registry, so it has to be registered anew for each test.
		PathBrowser::registerDialog(*application);
		// The pool is shared by the whole process. A path remembered by an earlier test under the
		// same name would change the start folder expected here, so the section is emptied both
		// before and after each test.
		FGlobalDefaultPool::instance().removeDefaults(SingleFileSelectController::kSettingsSection);
		// mkdtemp replaces the X characters in place, so this must be a writable array and not a
		// pointer to a literal; after the call it holds the name of the new folder.
		char pattern[] = "/tmp/sw-fileselect-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		folder = pattern;
		std::filesystem::create_directories(folder + "/Library");
		// The temporary stream closes at the end of this statement, so the file is complete before
		// a test looks at it.
		std::ofstream(folder + "/song.kpxsound") << "data";
	}
	void TearDown() override
	{
		FGlobalDefaultPool::instance().removeDefaults(SingleFileSelectController::kSettingsSection);
		std::filesystem::remove_all(folder);
		HeadlessTest::TearDown();
	}

	static HeadlessDialogs& dialogs()
	{
		// The service is requested by the IDialog id, so its pointer is taken as that interface
		// first and only then cast down to the headless class. Static casts check nothing: this
		// holds only while the headless platform is the one running.
		auto* service = UI::Platform::getFactory()->getPlatformService(UI::Platform::Alert::IDialog::iid);
		return *static_cast<HeadlessDialogs*>(static_cast<UI::Platform::Alert::IDialog*>(service));
	}
	// Queues a choice for a chooser that has yet to run, so call it before pressing Browse or
	// calling browse().
	static void answer(const std::string& path)
	{
		PathBrowserAnswer chosen;
		chosen.paths.push_back(utf16(path));
		dialogs().answerPathBrowser(chosen);
	}
	// A cancelled chooser needs a scripted answer too, queued in the same way but with ok off and
	// no paths.
	static void cancel()
	{
		PathBrowserAnswer none;
		none.ok = false;
		dialogs().answerPathBrowser(none);
	}
	// Call this only after a chooser has run, since back() on an empty list is undefined.
	static const PathBrowserRecord& lastChooser() { return dialogs().getPathBrowsers().back(); }
	// Gives an empty string both when the settings section does not exist and when it has no text
	// for the key, so comparing with "" means that nothing was remembered in either way.
	static std::string remembered(const char8* key)
	{
		FDefaults* group = FGlobalDefaultPool::instance().getDefaults(SingleFileSelectController::kSettingsSection, 0, false);
		const char16* text = group ? group->getString16(key) : nullptr;
		return text ? utf8(String(text)) : std::string();
	}
	// A full click: 1 for the press, then 0 for the release. Tests that expect one chooser or one
	// validator call after it therefore also show that the release does nothing more. On a null
	// button the assertion leaves only this helper, and the calling test goes on.
	static void press(Binding::Value* button)
	{
		ASSERT_NE(button, nullptr);
		button->performEdit(1);
		button->performEdit(0);
	}
	// Where a chooser with nothing to go by starts: the user's Documents, where there is one, else
	// the home folder.
	static std::string startWithoutPath()
	{
		const std::string documents = SystemFolders::getDocumentsFolder().getPosixText();
		return !documents.empty() && Host::isDirectory(documents.c_str()) ? documents : SystemFolders::getHomeFolder().getPosixText();
	}

	std::string folder;
};

// Counts the controller's own change announcements.
class ChangeCounter : public FObject
{
public:
	void update(FUnknown*, int32 message) override
	{
		// Other messages are ignored. Announcements arrive deferred, so read the count only after
		// triggerDeferredUpdates(); before that, a 0 proves nothing.
		if(message == FObject::kChanged)
			count++;
	}
	int32 count = 0;
};

TEST_F(SingleFileSelectTest, ValuesAreMadeOnFirstRequestAndThePathValueIsShared)
{
	IPtr<Binding::StringValue> shared = owned(new Binding::StringValue(u"/somewhere"));
	IPtr<SingleFileSelectController> given = owned(new SingleFileSelectController("Given", shared, 2));
	EXPECT_EQ(given->getValue("Path"), shared.get());
	EXPECT_EQ(utf8(given->getPath()), "/somewhere");
	EXPECT_EQ(utf8(given->getTitle()), "Open File");

	IPtr<SingleFileSelectController> own = owned(new SingleFileSelectController("Own", nullptr, 1));
	// Read before "Path" has been requested: a controller that was given no value still reports an
	// empty path.
	EXPECT_EQ(utf8(own->getPath()), "");
	Binding::Value* made = own->getValue("Path");
	ASSERT_NE(made, nullptr);
	EXPECT_TRUE(made->isTypeOf(Binding::StringValue::kClassName));
	for(const char8* name : {"Path", "Browse", "Reload", "NotExisting"})
	{
		// Views and tests may ask for a name repeatedly, so the second request has to return the
		// same object; a new one would cut off whoever holds the first.
		Binding::Value* first = own->getValue(name);
		EXPECT_NE(first, nullptr) << name;
		EXPECT_EQ(own->getValue(name), first) << name;
	}
	// Names match exactly, including case: "path" finds nothing although "Path" does.
	for(const char8* name : {"path", "Title", "", "ok"})
		EXPECT_EQ(own->getValue(name), nullptr) << name;
	EXPECT_EQ(own->getValue(nullptr), nullptr);
}

TEST_F(SingleFileSelectTest, TheChooserKindTitleAndStartFolderFollowTheMode)
{
	const std::string file = folder + "/song.kpxsound";
	// One row is one chooser run. A null title leaves the wording to the controller, and kind is
	// the number the headless chooser records: in these rows 0 for opening a file, 2 for saving
	// and 3 for a folder.
	struct Case
	{
		const char* name;
		int32 mode;
		bool save;
		const char16* title;
		std::string path;
		int32 kind;
		std::string expectedTitle;
		std::string start;
	};
	// Mode 2 gives the folder chooser even when saving, while in modes 0 and 1 saving decides the
	// kind. A file starts the chooser in its parent, so folder/song.kpxsound gives folder; in mode
	// 2 folder/Library is itself the start.
	const std::vector<Case> cases = {
	    {"open a file: its folder", 1, false, nullptr, file, 0, "Open File", folder},
	    {"a file to save", 0, true, nullptr, file, 2, "Save File", folder},
	    {"save in open mode still saves", 1, true, nullptr, file, 2, "Save File", folder},
	    {"a folder: the path itself", 2, false, nullptr, folder + "/Library", 3, "Open File", folder + "/Library"},
	    {"a folder even when saving", 2, true, nullptr, folder + "/Library", 3, "Open File", folder + "/Library"},
	    {"the caller's title wins", 0, true, u"Export", file, 2, "Export", folder},
	    {"nothing known: Documents", 2, false, nullptr, "", 3, "Open File", startWithoutPath()},
	    {"nothing known, a file: Documents", 1, false, nullptr, "", 0, "Open File", startWithoutPath()},
	};
	// A user without a Documents folder does not get one for opening a chooser.
	const std::string documents = SystemFolders::xdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
	// Taken before the first chooser runs, so that the comparison after the loop would notice a
	// folder made by one of the runs.
	const bool hadDocuments = Host::isDirectory(documents.c_str());
	for(const Case& c : cases)
	{
		// A new controller for each row keeps the path of one row from becoming the start folder
		// of the next.
		IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("", nullptr, c.mode));
		if(!c.path.empty())
			select->setPath(String(c.path.c_str()));
		cancel();
		EXPECT_FALSE(c.save ? select->browseForSave(c.title) : select->browse(c.title)) << c.name;
		ASSERT_FALSE(dialogs().getPathBrowsers().empty());
		EXPECT_EQ(lastChooser().kind, c.kind) << c.name;
		EXPECT_EQ(lastChooser().title, c.expectedTitle) << c.name;
		// Normalizing evens out spelling such as doubled slashes without asking the disk. A
		// trailing slash would still count as a difference.
		EXPECT_EQ(std::filesystem::path(lastChooser().startPath).lexically_normal().string(),
		          std::filesystem::path(c.start).lexically_normal().string())
		    << c.name;
		EXPECT_EQ(lastChooser().options[PathBrowser::Request::kResolveAliases], 1) << c.name;
		EXPECT_EQ(lastChooser().fileTypeCount, 0) << c.name;
		// A cancelled chooser changes nothing.
		EXPECT_EQ(utf8(select->getPath()), c.path) << c.name;
	}
	EXPECT_EQ(Host::isDirectory(documents.c_str()), hadDocuments) << documents;
	// Each row queued one cancel, so an answer left over here would mean that some row never
	// opened its chooser.
	EXPECT_EQ(dialogs().pendingPathBrowserAnswers(), 0u);
}

TEST_F(SingleFileSelectTest, BrowseTakesTheChoiceRemembersItPerUseAndAnnouncesIt)
{
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("DestinationPath", nullptr, 2));
	select->setFileType(u"Sound", u"kpxsound");
	ChangeCounter counter;
	select->addDependent(&counter);
	answer(folder + "/Library");
	press(select->getValue("Browse"));
	// The change is announced through the update handler, so the counter hears of it only once the
	// deferred updates are delivered.
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(utf8(select->getPath()), folder + "/Library");
	EXPECT_EQ(remembered("DestinationPath"), folder + "/Library");
	EXPECT_EQ(lastChooser().fileTypeCount, 1);
	EXPECT_EQ(counter.count, 1);
	// The counter lives on the stack and has to be taken off before it goes out of scope.
	select->removeDependent(&counter);

	// Another use of the same name with an empty path starts where the last one ended; a
	// use of another name does not.
	IPtr<SingleFileSelectController> again = owned(new SingleFileSelectController("DestinationPath", nullptr, 2));
	cancel();
	// The controller is new and its own path is empty, so the start folder checked next can only
	// come from what was remembered under the shared name.
	EXPECT_FALSE(again->browse());
	EXPECT_EQ(lastChooser().startPath, folder + "/Library");
	IPtr<SingleFileSelectController> other = owned(new SingleFileSelectController("DefaultPath", nullptr, 2));
	cancel();
	EXPECT_FALSE(other->browse());
	EXPECT_EQ(lastChooser().startPath, startWithoutPath());
	// The cancelled run above has left no entry for this name.
	EXPECT_EQ(remembered("DefaultPath"), "");

	// Releasing Browse (value 0) opens nothing.
	const size_t runs = dialogs().getPathBrowsers().size();
	select->getValue("Browse")->performEdit(0);
	EXPECT_EQ(dialogs().getPathBrowsers().size(), runs);
}

TEST_F(SingleFileSelectTest, AValidatorDecidesOverChosenAndDroppedPathsAndTakesReload)
{
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("Checked", nullptr, 1));
	std::vector<std::string> asked;
	bool accept = false;
	// The validator captures accept by reference, so changing the variable between steps changes
	// the verdict without setting a new validator.
	select->setValidator([&](const String& path) {
		asked.push_back(utf8(path));
		return accept;
	});
	ChangeCounter counter;
	select->addDependent(&counter);

	// A refused choice is neither taken nor remembered.
	answer(folder + "/song.kpxsound");
	press(select->getValue("Browse"));
	EXPECT_EQ(utf8(select->getPath()), "");
	EXPECT_EQ(remembered("Checked"), "");
	// An accepted one is, but with a validator Browse announces nothing itself.
	accept = true;
	answer(folder + "/song.kpxsound");
	press(select->getValue("Browse"));
	EXPECT_EQ(utf8(select->getPath()), folder + "/song.kpxsound");
	EXPECT_EQ(remembered("Checked"), folder + "/song.kpxsound");

	// Saving asks no validator.
	answer(folder + "/new.kpxsound");
	// With accept off again, asking the validator would make the save fail; the true result below
	// shows that it is not consulted.
	accept = false;
	EXPECT_TRUE(select->browseForSave());
	EXPECT_EQ(utf8(select->getPath()), folder + "/new.kpxsound");

	// Reload hands the validator the current text and changes nothing.
	asked.clear();
	press(select->getValue("Reload"));
	// One click gives exactly one call, with the text left by the save and not the path that was
	// last validated.
	EXPECT_EQ(asked, std::vector<std::string>{folder + "/new.kpxsound"});

	// A refused drop is handled, but leaves the path.
	PathDrag drag({folder + "/Library"});
	UI::DragEvent event;
	drag.getDragInfo(event.details);
	// accept is still off here. kDropToolkit says only that the drop was dealt with, not that the
	// path was taken, so the path is checked separately.
	EXPECT_EQ(select->drop(event), UI::IDragObserver::kDropToolkit);
	EXPECT_EQ(utf8(select->getPath()), folder + "/new.kpxsound");
	UpdateHandler::instance()->triggerDeferredUpdates();
	// Covers the whole test: the refused and accepted choices, the save, the reload and the
	// refused drop have together announced nothing.
	EXPECT_EQ(counter.count, 0);
	select->removeDependent(&counter);
}

TEST_F(SingleFileSelectTest, ReloadWithoutValidatorCommitsThePathAgain)
{
	// Records each message the path value sends. It is read without triggering deferred updates,
	// so both notifications of a reload must have arrived by the time press() returns.
	struct Listener : CmObject
	{
		void update(CmObject*, int32 message) override { heard.push_back(message); }
		std::vector<int32> heard;
	};
	IPtr<Listener> listener = owned(new Listener);
	IPtr<Binding::StringValue> path = owned(new Binding::StringValue(u"/kept"));
	path->setListener(static_cast<FObject*>(listener.get()), 9, false);
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("Reloaded", path, 2));
	press(select->getValue("Reload"));
	EXPECT_EQ(utf8(path->getText()), "/kept");
	// An empty commit, then the text again.
	EXPECT_EQ(listener->heard.size(), 2u);
	// Detaches the listener while both objects are still alive.
	path->setListener(nullptr, 0, false);
}

TEST_F(SingleFileSelectTest, NotExistingFollowsEveryEditOfThePath)
{
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("Existing", nullptr, 2));
	// Asked first, before any path value: it is on for the empty path and follows a path value
	// made afterwards.
	Binding::Value* notExisting = select->getValue("NotExisting");
	ASSERT_NE(notExisting, nullptr);
	Binding::Value* path = select->getValue("Path");
	EXPECT_EQ(notExisting->getValue(), 1);

	struct Case
	{
		std::string text;
		int32 expected;
	};
	// The expected values run 0, 0, 1, 1, 0, so the flag has to change in both directions. A plain
	// file counts as existing even though the controller is in folder mode, and an empty path
	// counts as missing.
	const std::vector<Case> cases = {
	    {folder + "/Library", 0},
	    {folder + "/song.kpxsound", 0},
	    {folder + "/missing", 1},
	    {"", 1},
	    {folder, 0},
	};
	for(const Case& c : cases)
	{
		// As the user types: the text field sets the value's text.
		path->fromString(utf16(c.text).c_str());
		UpdateHandler::instance()->triggerDeferredUpdates();
		EXPECT_EQ(notExisting->getValue(), c.expected) << c.text;
	}

	// A path value given at construction is watched once "NotExisting" is asked for.
	IPtr<Binding::StringValue> shared = owned(new Binding::StringValue(utf16(folder + "/gone").c_str()));
	IPtr<SingleFileSelectController> given = owned(new SingleFileSelectController("Given", shared, 2));
	// Nothing creates "gone", so the flag starts at 1; it must fall to 0 once the shared value
	// names the test's own folder.
	EXPECT_EQ(given->getValue("NotExisting")->getValue(), 1);
	shared->setStringAndCommit(utf16(folder).c_str());
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(given->getValue("NotExisting")->getValue(), 0);
}

TEST_F(SingleFileSelectTest, ADropOntoABoundViewTakesTheFirstPath)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Field' size='0,0,300,40'>"
	                                    "<view name='PathField' size='0,0,300,40'/>"
	                                    "</template></templates></skin>"));
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("Dropped", nullptr, 2));
	ChangeCounter counter;
	select->addDependent(&counter);
	// Passing the controller to createView is what ties "PathField" to it; the drags below are
	// sent to the view and reach the controller that way.
	IPtr<UView> root = owned(wizard.createView("Field", select, nullptr));
	ASSERT_TRUE(root);
	ASSERT_GT(root->getChildCount(), 0);
	UI::View* field = root->getChild(0)->getUIView();
	ASSERT_NE(field, nullptr);

	// Drags report whether they offer items.
	PathDrag nothing({});
	// The package is there but empty, so both the drag and the drop are turned down.
	EXPECT_FALSE(UI::ViewContext::dispatchDrag(*field, UI::ViewContext::kDragEnter, &nothing));
	EXPECT_EQ(UI::ViewContext::dispatchDrop(*field, &nothing), UI::IDragObserver::kDropRefused);
	PathDrag several({folder + "/Library", folder + "/song.kpxsound"});
	for(UI::ViewContext::DragEventKind kind : {UI::ViewContext::kDragEnter, UI::ViewContext::kDragMove, UI::ViewContext::kCanAcceptDrop, UI::ViewContext::kDragLeave})
		EXPECT_TRUE(UI::ViewContext::dispatchDrag(*field, kind, &several)) << int(kind);

	// Of several, only the first is taken, committed and announced.
	EXPECT_EQ(UI::ViewContext::dispatchDrop(*field, &several), UI::IDragObserver::kDropToolkit);
	EXPECT_EQ(utf8(select->getPath()), folder + "/Library");
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(counter.count, 1);

	// A folder whose name is no UTF-8 is taken as its bytes while the field shows it: it is
	// there; a path typed over it is its text again.
	const std::string odd = folder + "/odd\xff";
	// The byte 0xff never occurs in valid UTF-8, yet a Linux file name may contain it. Converting
	// the name to text and back could not be relied on to find the folder again.
	std::filesystem::create_directories(odd);
	Binding::Value* notExisting = select->getValue("NotExisting");
	PathDrag oddOne({odd});
	// The earlier drop left an existing folder in the field. Emptying it first puts the flag at 1,
	// so the 0 after the next drop is a real change.
	select->setPath(String(""));
	UpdateHandler::instance()->triggerDeferredUpdates();
	ASSERT_EQ(notExisting->getValue(), 1);
	EXPECT_EQ(UI::ViewContext::dispatchDrop(*field, &oddOne), UI::IDragObserver::kDropToolkit);
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(select->getPathBytes(), odd);
	EXPECT_EQ(notExisting->getValue(), 0);
	select->setPath(String("/typed"));
	UpdateHandler::instance()->triggerDeferredUpdates();
	// Setting a path as text drops the kept bytes. Otherwise getPathBytes() would go on naming the
	// dropped folder while the field shows "/typed".
	EXPECT_FALSE(select->getKeptPathBytes());
	EXPECT_EQ(select->getPathBytes(), "/typed");
	EXPECT_EQ(notExisting->getValue(), 1);
	// A drag without any data is no drop.
	UI::DragEvent empty;
	// The event was filled by no drag, so the controller has to cope with missing data in both
	// calls.
	EXPECT_EQ(select->drop(empty), UI::IDragObserver::kDropRefused);
	EXPECT_FALSE(select->canAcceptDrop(empty));
	select->removeDependent(&counter);
}

TEST_F(SingleFileSelectTest, WithoutAnyChooserBrowseChangesNothing)
{
	// With the chooser's entry gone from the registry, Browse has nothing to open; both the button
	// and the direct call must come back without touching the path.
	application->registry().remove(PathBrowser::IDialog::interfaceName);
	IPtr<SingleFileSelectController> select = owned(new SingleFileSelectController("Alone", nullptr, 2));
	select->setPath(String("/kept"));
	press(select->getValue("Browse"));
	EXPECT_FALSE(select->browse());
	EXPECT_EQ(utf8(select->getPath()), "/kept");
	EXPECT_TRUE(dialogs().getPathBrowsers().empty());
	// Remembering belongs to a completed choice: a path put in through setPath() is not stored.
	EXPECT_EQ(remembered("Alone"), "");
}

} // namespace Quillmark::singlefileselect_test
