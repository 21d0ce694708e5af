// The document application: its commands bound to the standard items, the "CanInterpret" and
// "Interpret" table, documents opened and saved through a test document class (with the fault
// fixtures of failing writes), the recent documents and their menus, and the Undo and Redo
// items following the active undo manager.

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "files/FNPath.h"
#include "gui/GRecentDocumentPaths.h"
#include "gui/app/GApplication.h"
#include "gui/app/GDocument.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/tests/CommandTestSupport.h"
#include "gui/tests/DocumentAppTestSupport.h"
#include "gui/tests/UndoTestSupport.h"
#include "gui/tests/WindowTestSupport.h"
#include "gui/undo/GAction.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

namespace DocumentApplicationTesting {

namespace fs = std::filesystem;

// A document of the test: its text is its archive content; while failAfter is not negative, a
// write gives up after that many bytes.
class TestDocument : public GDocument
{
public:
	SW_OBJECT_CLASS(TestDocument, GDocument)
	SW_CLASS_RECORD

	bool read(FArchive& archive) override
	{
		std::string read;
		if(!archive.readStringUtf8(read))
			return false;
		// The member changes only after the whole string was read, so a failed read leaves the
		// earlier content in place.
		content = read;
		return true;
	}
	bool write(FArchive& archive) override
	{
		// The failing branch first hands over a prefix and then reports failure, so the archive
		// already holds something when the write gives up. With failAfter 3, "a longer
		// replacement" is cut to "a l". A value of 0 writes an empty string and still fails.
		if(failAfter >= 0)
		{
			archive.writeStringUtf8(content.substr(0, size_t(failAfter)).c_str());
			return false;
		}
		return archive.writeStringUtf8(content.c_str());
	}
	void setPath(FNPath* newPath) override { path = IPtr<FNPath>(newPath); }
	FNPath* getPath() const override { return path; }
	void getDefaultPath(FNPath& proposal) override { proposal = FNPath(defaultPath, FPath::kFile); }
	bool canSave() override { return saveAllowed; }
	void saved() override { ++savedCount; }
	// Closing only sets a flag. The test can go on reading the document after Revert has closed
	// it, as long as it holds its own IPtr.
	void close() override { closed = true; }
	bool opened() override { return usable; }
	void show(int32) override { ++shown; }

	// References to the documents made by openDocument. The vector is static and so shared by
	// every test in the process; TearDown has to empty it, or documents would live on into the
	// next test.
	static std::vector<IPtr<TestDocument>>& keep()
	{
		static std::vector<IPtr<TestDocument>> documents;
		return documents;
	}

	std::string content;
	IPtr<FNPath> path;
	std::string defaultPath;
	// Negative means that writes go through whole; tests set it back to -1 before expecting a good
	// save.
	int32 failAfter = -1;
	bool saveAllowed = true;
	int32 savedCount = 0;
	bool closed = false;
	bool usable = true;
	int32 shown = 0;
};

SW_DEFINE_CLASS(TestDocument, GDocument)

class RecordingDocumentApplication : public GApplication
{
public:
	using GApplication::GApplication;
	GDocument* getActiveDocument() override { return active; }
	// Records the mode and creates nothing. The command table test still expects 1 for New, so
	// that answer must not depend on a document coming back.
	GDocument* newDocument(int32 mode) override
	{
		news.push_back(mode);
		return nullptr;
	}
	// Answers false on purpose: the service message is expected to give 1 all the same, which a
	// true here could not show.
	bool saveDocument(FUnknown*, CmObject*) override
	{
		++serviceSaves;
		return false;
	}
	// The base class does the real opening. The counter goes up even when that yields null, so a
	// test that finds opens at 0 knows that no attempt was made at all, not merely that none
	// succeeded.
	GDocument* openDocument(CmObject* path, bool skip) override
	{
		GDocument* document = GApplication::openDocument(path, skip);
		if(auto* test = castTo<TestDocument>(document))
			TestDocument::keep().emplace_back(test);
		++opens;
		return document;
	}
	// A plain pointer without ownership; the test keeps the document in an IPtr and points this at
	// whichever document the commands should act on.
	TestDocument* active = nullptr;
	std::vector<int32> news;
	int32 serviceSaves = 0;
	int32 opens = 0;
};

// Answers scripted paths (a list each), else cancels.
struct ScriptedPaths : PathBrowser::IDialog
{
	// The registry record is borrowed, so it refers to this very object, and the destructor must
	// take it out again. The destructor removes by interface name without checking whose record is
	// there, so keep just one of these alive at a time.
	ScriptedPaths() { Core::getAppContext()->registry().set(Core::makeBorrowedRecord<PathBrowser::IDialog>(this)); }
	~ScriptedPaths() { Core::getAppContext()->registry().remove(interfaceName); }
	PathBrowser::PathSet run(const PathBrowser::Request& request) override
	{
		// Recorded before the script is consulted, so cancelled dialogs appear in kinds and titles
		// as well.
		kinds.push_back(request.kind);
		titles.push_back(request.title);
		if(answers.empty())
			return {};
		std::string answer = answers.front();
		answers.pop_front();
		// An empty string is a scripted cancel. It lets a test place a cancel between two real
		// answers, where running out of answers cancels only at the end.
		if(answer.empty())
			return {};
		return {owned(new FNPath(answer, FPath::kFile))};
	}
	std::deque<std::string> answers;
	std::vector<int32> kinds;
	std::vector<std::string> titles;
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file, so a test that compares contents should first assert
// that they are not empty.
std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string utf8(const String& text)
{
	// The conversion works in place, hence the copy. A null text8 becomes "", because building a
	// std::string from a null pointer is undefined.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// With check true the message asks whether the command could run; with false it carries the
// command out. Both kinds hold the command as a GAction under the same attribute, so one helper
// serves both.
IPtr<FMessage> commandMessage(bool check, const char8* category, const char8* name)
{
	IPtr<FMessage> message = owned(new FMessage(check ? "CanInterpret" : "Interpret"));
	auto* action = new GAction(category, name);
	message->setObject(GAction::kActionAttribute, action, 1);
	return message;
}

} // namespace DocumentApplicationTesting

using namespace DocumentApplicationTesting;

class DocumentApplicationTest : public WindowTesting::WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
		// The recent list is reached through a static function and outlives each test. Reading an
		// empty attribute set replaces its entries with none, so every test starts from an empty
		// list.
		GApplication::getRecentDocumentPaths().readAttributes(*owned(new FAttributes));
		recording.emplace();
	}
	void TearDown() override
	{
		// The alerts unregister themselves through the application context, so they must go before
		// the base class tears down. The steps run roughly opposite to SetUp, with the base class
		// last.
		recording.reset();
		TestDocument::keep().clear();
		GApplication::getRecentDocumentPaths().readAttributes(*owned(new FAttributes));
		UController::instance().shutDown();
		// The standard commands and keys registered here would answer later tests' keys.
		CommandTesting::resetCommandManager();
		WindowCoreTest::TearDown();
	}
	std::string file(const std::string& name) const { return home.folder + "/" + name; }
	// Without a path the document counts as never saved, which is the state in which Save has to
	// ask for a place.
	IPtr<TestDocument> makeDocument(const std::string& content, const std::string& at = std::string())
	{
		IPtr<TestDocument> document = owned(new TestDocument);
		document->content = content;
		if(!at.empty())
			document->setPath(owned(new FNPath(at, FPath::kFile)));
		return document;
	}

	// A member rather than a step of SetUp: its constructor runs before SetUp and its destructor
	// after TearDown, so the test's own HOME is in force for all of both.
	DocumentAppTesting::HomeScope home;
	// Published once the fixture's context exists.
	std::optional<DocumentAppTesting::RecordingAlerts> recording;
	// Valid only between SetUp and TearDown, since the optional is empty outside them.
	DocumentAppTesting::RecordingAlerts& alerts() { return *recording; }
};

TEST_F(DocumentApplicationTest, TheStandardItemsAreBoundToTheirCommandsWithTheLastKeyInUpperCase)
{
	RecordingDocumentApplication application;
	GCommandManager& commands = GCommandManager::instance();
	// Two keys go to one command before the menus exist, so the check on item 16 below can tell
	// which of them the menu picks. The second, lower-case k is expected, shown as K.
	commands.assignKey("Edit", "Select None", UKeyCode(u'n', 0, UKeyCode::kCommand));
	commands.assignKey("Edit", "Select None", UKeyCode(u'k', 0, UKeyCode::kCommand | UKeyCode::kShift));
	// Copy is present before the standard menus are made, so the loop below also covers an item
	// whose command already existed.
	commands.addCommand("Edit", "Copy", static_cast<const char16*>(nullptr));
	application.createStandardMenus();
	for(int32 tag = 1; tag <= 16; ++tag)
	{
		UMenuItem* item = application.getStandardMenuItem(tag);
		ASSERT_NE(item, nullptr) << tag;
		auto* command = castTo<GCommand>(item->getTarget());
		ASSERT_NE(command, nullptr) << tag;
		EXPECT_EQ(utf8(command->getCategory()), tag <= 8 ? "File" : "Edit") << tag;
		// Delete, Select All and Select None can be switched off; the others stay in place.
		const bool fixed = !(tag == 6 || tag >= 14);
		// The condition is false for tags 6, 14, 15 and 16 and true for the other twelve. Tag 6 is
		// Save New Version, as the check after the loop confirms.
		EXPECT_EQ(item->hasFlag(UMenuItem::kFixedHidden), fixed) << tag;
	}
	EXPECT_EQ(utf8(castTo<GCommand>(application.getStandardMenuItem(6)->getTarget())->getName()), "Save New Version");
	UKeyCode key;
	ASSERT_TRUE(application.getStandardMenuItem(16)->getKey(key));
	EXPECT_EQ(key.character, u'K') << "the last key collected, shown in upper case";
	EXPECT_EQ(key.modifiers, UKeyCode::kCommand | UKeyCode::kShift);

	// An inactive command hides its item unless the item keeps its place.
	GCommand* selectAll = commands.findCommand("Edit", "Select All");
	ASSERT_NE(selectAll, nullptr);
	selectAll->setActive(false);
	GApplication::bindMenuItem(application.getEditMenu(), 15, "Edit", "Select All");
	EXPECT_TRUE(application.getStandardMenuItem(15)->isHidden());
	selectAll->setActive(true);
	// Keys live in the shared command manager and not in the application, so they would outlast
	// this test's application object.
	commands.removeKeysOf("Edit", "Select None");
}

TEST_F(DocumentApplicationTest, TheStandardCommandTablesCarryTheirKeys)
{
	GCommandManager& commands = GCommandManager::instance();
	GApplication::registerStandardCommands(1 | 2 | 4 | 8);
	const struct
	{
		const char* category;
		const char* name;
		std::vector<UKeyCode> keys;
	} rows[] = {
	    {"File", "Save New Version", {UKeyCode(u'S', 0, UKeyCode::kCommand | UKeyCode::kOption)}},
	    {"File", "Save As", {UKeyCode(u'S', 0, UKeyCode::kCommand | UKeyCode::kShift)}},
	    {"File", "Revert", {}},
	    {"Edit", "Redo", {UKeyCode(u'Z', 0, UKeyCode::kCommand | UKeyCode::kShift)}},
	    {"Edit", "Delete", {UKeyCode(0, 22, 0), UKeyCode(0, 1, 0)}},
	    {"Navigate", "Add Down", {UKeyCode(0, 14, UKeyCode::kShift)}},
	    {"Focus", "Previous", {UKeyCode(0, 2, UKeyCode::kShift)}},
	    {"Focus", "Increase", {}},
	};
	// A row with an empty key list still demands that the command exists, only without keys. Order
	// counts too: Delete must list code 22 before code 1. The count is asserted before the inner
	// loop so that getKey is never asked for an index past the end.
	for(const auto& row : rows)
	{
		SCOPED_TRACE(std::string(row.category) + "/" + row.name);
		GCommand* command = commands.findCommand(row.category, row.name);
		ASSERT_NE(command, nullptr);
		ASSERT_EQ(command->countKeys(), int32(row.keys.size()));
		for(size_t i = 0; i < row.keys.size(); ++i)
			EXPECT_EQ(command->getKey(int32(i)), row.keys[i]);
	}
	for(const char* category : {"Navigate", "Focus"})
		ASSERT_NE(commands.findCategory(category), nullptr);
	commands.removeCategory("Navigate");
	commands.removeCategory("Focus");
}

TEST_F(DocumentApplicationTest, TheCommandTableAnswersWithAndWithoutDocumentPathAndModalState)
{
	RecordingDocumentApplication application;
	IPtr<TestDocument> document = makeDocument("text");
	struct Row
	{
		const char* category;
		const char* name;
		int32 none;        // no active document
		int32 unsaved;     // a document without a path
		int32 withPath;    // a document with a path
		int32 modal;       // with a path, in a modal state
	};
	// The numbers are the exact answers to "CanInterpret", and 0 and -1 are not interchangeable:
	// Save without a document gives -1, while an unknown name or a foreign category gives 0. Save
	// and Save New Version drop to 0 in a modal state, but Save As and Revert stay at 1.
	const Row rows[] = {
	    {"File", "New", 1, 1, 1, 1},
	    {"File", "Open", 1, 1, 1, 1},
	    {"File", "Close", 0, 0, 0, 0},
	    {"File", "Save", -1, 1, 1, 0},
	    {"File", "Save New Version", -1, 1, 1, 0},
	    {"File", "Save As", -1, 1, 1, 1},
	    {"File", "Revert", -1, -1, 1, 1},
	    {"File", "Quit", 1, 1, 1, 1},
	    {"Edit", "Undo", 0, 0, 0, 0},
	    {"Edit", "Redo", 0, 0, 0, 0},
	    {"Edit", "History", 0, 0, 0, 0},
	    {"Edit", "Preferences", -1, -1, -1, -1},
	    {"Edit", "Key Commands", 1, 1, 1, 1},
	    {"Edit", "Unknown", 0, 0, 0, 0},
	    {"Windows", "Anything", 0, 0, 0, 0},
	};
	for(const Row& row : rows)
	{
		SCOPED_TRACE(std::string(row.category) + "/" + row.name);
		application.active = nullptr;
		EXPECT_EQ(application.notify(commandMessage(true, row.category, row.name)), row.none);
		application.active = document;
		// The previous row left a path on the document, so it is cleared before the unsaved column
		// is checked.
		document->setPath(nullptr);
		EXPECT_EQ(application.notify(commandMessage(true, row.category, row.name)), row.unsaved);
		// Nothing is ever written at this path. Revert still answers 1, so the check looks at the
		// document having a path and not at the file.
		document->setPath(owned(new FNPath(file("doc.song"), FPath::kFile)));
		EXPECT_EQ(application.notify(commandMessage(true, row.category, row.name)), row.withPath);
		desktop->updateModalMode(true, nullptr);
		EXPECT_EQ(application.notify(commandMessage(true, row.category, row.name)), row.modal);
		// Leaving the modal state is part of each row; otherwise the next row's first three
		// columns would be checked in it.
		desktop->updateModalMode(false, nullptr);
	}
	// The path is still set and the modal state is over, so the -1 can come only from canSave.
	document->saveAllowed = false;
	EXPECT_EQ(application.notify(commandMessage(true, "File", "Save")), -1);

	// Perform: without a window Close closes nothing and answers 1; New asks for mode 0.
	application.active = nullptr;
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Close")), 1);
	EXPECT_EQ(application.notify(commandMessage(false, "File", "New")), 1);
	// A single entry also shows that the many checks of New in the loop above created nothing;
	// only the performed command reached newDocument.
	EXPECT_EQ(application.news, (std::vector<int32>{0}));
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save")), -1);

	// A message whose action is no action goes on unchanged.
	IPtr<FMessage> plain = owned(new FMessage("CanInterpret"));
	plain->setObject(GAction::kActionAttribute, new CmString(u"no action"), 1);
	EXPECT_EQ(application.notify(plain), 0);

	// Services: 1 whatever the call answered, 0 for other commands.
	IPtr<FMessage> service = owned(new FMessage("ServiceAction"));
	service->setString8("Command", "SaveDocument");
	EXPECT_EQ(application.notify(service), 1);
	EXPECT_EQ(application.serviceSaves, 1);
	service->setString8("Command", "Other");
	EXPECT_EQ(application.notify(service), 0);
}

TEST_F(DocumentApplicationTest, DocumentsRoundTripThroughSaveSaveAsNewVersionAndRevert)
{
	RecordingDocumentApplication application;
	ScriptedPaths paths;
	IPtr<TestDocument> document = makeDocument("first");
	document->defaultPath = file("Untitled.song");
	application.active = document;

	// Never saved: Save asks where.
	paths.answers.push_back(file("song.song"));
	// The scripted dialog ignores what is proposed to it, so the document lands at song.song and
	// not at its default path.
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save")), 1);
	ASSERT_TRUE(document->getPath());
	EXPECT_EQ(document->getPath()->getPosixText(), file("song.song"));
	EXPECT_EQ(document->savedCount, 1);
	EXPECT_EQ(paths.kinds, (std::vector<int32>{PathBrowser::Request::kSaveFile}));

	// Opening it reads the same content back and remembers it.
	IPtr<GDocument> opened = owned(application.openDocument(owned(new FNPath(file("song.song"), FPath::kFile)), false));
	ASSERT_NE(castTo<TestDocument>(opened), nullptr);
	EXPECT_EQ(castTo<TestDocument>(opened)->content, "first");
	EXPECT_EQ(castTo<TestDocument>(opened)->shown, 1);
	EXPECT_TRUE(GApplication::getRecentDocumentPaths().contains(opened->getPath()));

	// Save New Version writes beside it under the next free name.
	document->content = "second";
	// The document moves on to the new file: song.song becomes song-01.song, and the old file must
	// not contain the new text.
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save New Version")), 1);
	EXPECT_EQ(document->getPath()->getPosixText(), file("song-01.song"));
	EXPECT_EQ(readFile(file("song.song")).find("second"), std::string::npos);
	EXPECT_NE(readFile(file("song-01.song")).find("second"), std::string::npos);

	// Save As, cancelled and then chosen.
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save As")), -1);
	paths.answers.push_back(file("copy.song"));
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save As")), 1);
	EXPECT_EQ(document->getPath()->getPosixText(), file("copy.song"));

	// Revert: cancelled, then the stored version replaces the document.
	alerts().answers.push_back(2);
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Revert")), -1);
	EXPECT_FALSE(document->closed);
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Revert")), 1);
	EXPECT_TRUE(document->closed);
	ASSERT_GE(alerts().messages.size(), 2u);
	EXPECT_EQ(alerts().messages.back(), u"Revert to the previously saved version?");
	EXPECT_EQ(alerts().buttons.back().first, u"Revert");
	EXPECT_EQ(alerts().buttons.back().second, u"Cancel");

	// The Open dialog: cancelled gives nothing.
	EXPECT_EQ(application.openDocument(nullptr, false), nullptr);
	EXPECT_EQ(paths.titles.back(), "Open");
}

TEST_F(DocumentApplicationTest, AFailedSaveKeepsTheStoredDocumentAndSaysSo)
{
	RecordingDocumentApplication application;
	IPtr<TestDocument> document = makeDocument("original", file("keep.song"));
	application.active = document;
	ASSERT_EQ(application.notify(commandMessage(false, "File", "Save")), 1);
	// The reference for the comparison after the failed saves; it must not be empty, or a vanished
	// file would compare as equal.
	const std::string stored = readFile(file("keep.song"));
	ASSERT_FALSE(stored.empty());
	EXPECT_EQ(document->savedCount, 1);
	// Clears the record so that the count below covers the failed saves alone.
	alerts().messages.clear();

	// A write that fails after some bytes.
	document->content = "a longer replacement";
	document->failAfter = 3;
	// Both this direct call and the Save command after it fail, yet one alert is expected in
	// total: the command reports the failure, while writeDocument only returns false. The command
	// itself still answers 1, so that answer means handled, not saved.
	EXPECT_FALSE(application.writeDocument(document, nullptr));
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save")), 1);
	EXPECT_EQ(readFile(file("keep.song")), stored) << "byte for byte";
	EXPECT_EQ(document->savedCount, 1) << "not told it was saved";
	ASSERT_EQ(alerts().messages.size(), 1u);
	EXPECT_EQ(alerts().messages[0], u"Error while saving the project!");

	// A folder that cannot take the file.
	document->failAfter = -1;
	// Neither parent folder exists, and saving must not create them. The failed path must stay out
	// of the recent list too.
	IPtr<TestDocument> elsewhere = makeDocument("x", file("gone/deeper/keep.song"));
	EXPECT_FALSE(application.writeDocument(elsewhere, nullptr));
	EXPECT_FALSE(fs::exists(file("gone")));
	EXPECT_FALSE(GApplication::getRecentDocumentPaths().contains(elsewhere->getPath()));
	// With position 0, rfind can match only at the start of the name, so this is a test for the
	// prefix. Only the top level of the folder is searched.
	for(const auto& entry : fs::directory_iterator(home.folder))
		EXPECT_EQ(entry.path().filename().string().rfind(".saving.", 0), std::string::npos) << "no temporary left behind";

	// Save New Version without a free name: the alert, and nothing written.
	const std::string longName = file(std::string(248, 'n') + ".song");
	IPtr<TestDocument> crowded = makeDocument("crowded", longName);
	application.active = crowded;
	ASSERT_TRUE(application.writeDocument(crowded, nullptr));
	const std::string before = readFile(longName);
	crowded->content = "changed";
	alerts().messages.clear();
	EXPECT_EQ(application.notify(commandMessage(false, "File", "Save New Version")), 1);
	EXPECT_EQ(readFile(longName), before);
	EXPECT_EQ(crowded->getPath()->getPosixText(), longName);
	ASSERT_EQ(alerts().messages.size(), 1u);
	EXPECT_EQ(alerts().messages[0], u"Error while saving the project!");
}

TEST_F(DocumentApplicationTest, RecentDocumentsKeepOrderMaximumAndTheirStore)
{
	GRecentDocumentPaths list(2);
	// Every call builds a new FNPath, so finding or removing an entry has to compare paths and not
	// object identity.
	auto path = [this](const char* name) { return owned(new FNPath(file(name), FPath::kFile)); };
	EXPECT_FALSE(list.addPath(nullptr));
	EXPECT_TRUE(list.addPath(path("A")));
	EXPECT_TRUE(list.addPath(path("B")));
	// The third path pushes out the oldest: with a maximum of 2, adding A, B, C leaves C, B.
	EXPECT_TRUE(list.addPath(path("C")));
	ASSERT_EQ(list.getEntries().size(), 2u);
	EXPECT_EQ(utf8(list.getEntries()[0].path->getName()), "C");
	EXPECT_EQ(utf8(list.getEntries()[1].path->getName()), "B");
	EXPECT_FALSE(list.addPath(path("C"))) << "already first: only its time";
	// Moving an entry from second to first counts as a change and gives true, unlike adding the
	// one that is already first.
	EXPECT_TRUE(list.addPath(path("B")));
	EXPECT_EQ(utf8(list.getEntries()[0].path->getName()), "B");
	EXPECT_TRUE(list.removeEntry(path("C")));
	EXPECT_FALSE(list.removeEntry(path("C")));

	GRecentDocumentPaths big;
	for(const char* name : {"A", "B", "C"})
		big.addPath(path(name));
	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(big.writeAttributes(*stored));
	EXPECT_EQ(stored->countListItems("Paths"), 3);
	EXPECT_EQ(stored->countListItems("Times"), 3);
	// Restored into a smaller list: the stored order, no maximum.
	ASSERT_TRUE(list.readAttributes(*stored));
	ASSERT_EQ(list.getEntries().size(), 3u);
	EXPECT_EQ(utf8(list.getEntries()[0].path->getName()), "C");
	EXPECT_EQ(utf8(list.getEntries()[2].path->getName()), "A");
	EXPECT_TRUE(list.getEntries()[2].time->isEqual(big.getEntries()[2].time));

	// The menu protocol.
	IPtr<FMessage> can = owned(new FMessage("MenuCanSelect"));
	EXPECT_EQ(list.notify(can), 1);
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	// The entries have indexes 0 to 2, so 5 names none of them. The message still counts as
	// handled once an application is set, but opens nothing.
	select->setInt("Tag", 5);
	EXPECT_EQ(list.notify(select), 0) << "without an application";
	RecordingDocumentApplication application;
	list.setApplication(&application);
	EXPECT_EQ(list.notify(select), 1);
	EXPECT_EQ(application.opens, 0) << "a tag outside the list opens nothing";
}

TEST_F(DocumentApplicationTest, RecentMenusShowThirtyItemsWithFoldersForSameNames)
{
	RecordingDocumentApplication application;
	application.createStandardMenus();
	GRecentDocumentPaths& list = GApplication::getRecentDocumentPaths();
	list.setApplication(&application);
	IPtr<UMenu> held = owned(application.createRecentDocumentsMenu(u"Open Recent"));
	UMenu* menu = held;
	ASSERT_NE(menu, nullptr);
	// Placed before Quit, after a separator of its own.
	UMenu* fileMenu = application.getFileMenu();
	// Positions are counted back from Quit: the separator is at -3 and the menu at -2, which
	// leaves one further item at -1 between the menu and Quit.
	const int32 quitIndex = fileMenu->indexOf(application.getStandardMenuItem(8));
	EXPECT_EQ(fileMenu->getItem(quitIndex - 2), menu);
	EXPECT_TRUE(fileMenu->getItem(quitIndex - 3)->isSeparator());
	EXPECT_EQ(menu->countItems(), 0);
	EXPECT_FALSE(menu->isEnabled()) << "empty: disabled but kept";
	EXPECT_FALSE(menu->isHidden());

	// One slash and 199 letters make a folder of 200 characters, long enough to need shortening in
	// a title.
	const std::string longFolder = "/" + std::string(199, 'f');
	list.addPath(owned(new FNPath(longFolder + "/same.song", FPath::kFile)));
	for(int32 i = 0; i < 44; ++i)
		list.addPath(owned(new FNPath(file("doc" + std::to_string(i) + ".song"), FPath::kFile)));
	// After 46 additions the newest comes first: this file is entry 0, doc43 to doc0 are 1 to 44,
	// and the same name in the long folder is entry 45. Titles count from 1 while tags count from
	// 0, so item 1 reads "2 doc43.song" and item 29 has tag 29.
	list.addPath(owned(new FNPath(file("same.song"), FPath::kFile)));
	application.updateRecentDocumentsMenus(nullptr);
	ASSERT_EQ(menu->countItems(), 30);
	EXPECT_TRUE(menu->isEnabled());
	EXPECT_EQ(utf8(menu->getItem(1)->getTitle()), "2 doc43.song");
	EXPECT_EQ(menu->getItem(29)->getTag(), 29);
	// The other "same.song" lies beyond the first 30 entries: no folder.
	EXPECT_EQ(utf8(menu->getItem(0)->getTitle()), "1 same.song");

	// Adding it again moves the old entry to the front. Both files of that name are now among the
	// first 30, so both titles gain their folder.
	list.addPath(owned(new FNPath(longFolder + "/same.song", FPath::kFile)));
	application.updateRecentDocumentsMenus(nullptr);
	// 47 characters from each end and three dots, 97 in place of 200. The test's own folder is
	// short and appears whole.
	const std::string shortened = longFolder.substr(0, 47) + "..." + longFolder.substr(longFolder.size() - 47);
	EXPECT_EQ(utf8(menu->getItem(0)->getTitle()), "1 same.song (" + shortened + ")");
	EXPECT_EQ(utf8(menu->getItem(1)->getTitle()), "2 same.song (" + home.folder + ")");

	// A missing file asks; "Remove" takes it off the list.
	alerts().answers.push_back(1);
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", 0);
	EXPECT_EQ(list.notify(select), 1);
	ASSERT_EQ(alerts().messages.size(), 1u);
	EXPECT_EQ(utf8(String(alerts().messages[0].c_str())),
	          "File \"same.song\" does not exist. Do you want to remove it from the recent file list?");
	EXPECT_EQ(alerts().buttons[0].second, u"Keep");
	// The menu is already up to date without a call to updateRecentDocumentsMenus here, and the
	// remaining file loses its folder because its name is unique again.
	EXPECT_EQ(utf8(menu->getItem(0)->getTitle()), "1 same.song");
	EXPECT_EQ(application.opens, 0);

	// "Keep" keeps it; the alert's own loop emptying the list harms nothing.
	alerts().answers.push_back(2);
	// Runs while the alert is still open, so the entry being asked about disappears before the
	// answer comes back. Code that used its index or a reference into the list afterwards would
	// reach into an empty list.
	alerts().during = [&list] { list.readAttributes(*owned(new FAttributes)); };
	EXPECT_EQ(list.notify(select), 1);
	alerts().during = nullptr;
	EXPECT_TRUE(list.getEntries().empty());
	// The list is shared and outlives this test, whereas the application is a local object; the
	// pointer must be cleared before the application goes.
	list.setApplication(nullptr);
}

TEST_F(DocumentApplicationTest, AbbreviationKeepsSurrogatePairsWhole)
{
	EXPECT_EQ(utf8(GApplication::abbreviateMiddle(String(u"short"), 95)), "short");
	// Ten UTF-16 units: four letters, the pair at indexes 4 and 5, then four letters.
	std::u16string text(10, u'a');
	text[4] = 0xD83D; // a pair across the head's end
	text[5] = 0xDE00;
	const String result = GApplication::abbreviateMiddle(String(text.c_str()), 9);
	// Converted to UTF-16 so that positions count units: the dots must start at index 4, right
	// after the four letters. With no low half left and no high half allowed alone, the pair has
	// to be gone entirely.
	String wide(result);
	wide.toWideString();
	const std::u16string out(wide.text16());
	EXPECT_EQ(out.find(u"..."), 4u);
	for(size_t i = 0; i < out.size(); ++i)
		if(out[i] >= 0xD800 && out[i] <= 0xDBFF)
			EXPECT_TRUE(i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF);
	EXPECT_EQ(out.find(u'\xDE00'), std::u16string::npos) << "no lone low half";
}

class DocumentApplicationUndoTest : public DocumentApplicationTest
{
protected:
	void SetUp() override
	{
		DocumentApplicationTest::SetUp();
		UndoTesting::UndoFixture::reset();
	}
	void TearDown() override
	{
		// The undo state and the factory are global, so they are cleared before the base class
		// takes down what they may rely on.
		UndoTesting::UndoFixture::reset();
		setUndoManagerFactory(nullptr);
		DocumentApplicationTest::TearDown();
	}
};

TEST_F(DocumentApplicationUndoTest, UndoAndRedoTitlesFollowABurstThroughOneUpdate)
{
	{
		// The inner block ends the application's life before the last check of the test.
		RecordingDocumentApplication application;
		application.setUpUndo();
		UndoRedo::IUndoManager* manager = getActiveUndoManager();
		ASSERT_NE(manager, nullptr);
		EXPECT_EQ(manager, getDefaultUndoManager());
		application.createStandardMenus();
		IPtr<UMenuBar> bar = owned(application.createMenuBar());
		// The controller is given the bar that this test holds, and it is reset to null before the
		// block ends and the bar is let go.
		UController::instance().setMenuBar(bar);
		UMenuItem* undo = application.getStandardMenuItem(9);
		UMenuItem* redo = application.getStandardMenuItem(10);
		EXPECT_EQ(application.notify(commandMessage(true, "Edit", "Undo")), 0);
		EXPECT_EQ(application.notify(commandMessage(true, "Edit", "History")), 1);

		FMessenger* messenger = FMessenger::instance();
		// Two actions are performed before any message is delivered. The titles may change only at
		// delivery, and then show the latest state: "Undo Rename", not "Undo Move".
		for(const char16* description : {u"Move", u"Rename"})
		{
			IPtr<GAction> action = UndoTesting::makeAction("step", new UndoTesting::LogTarget("step"));
			action->setDescriptionId(description);
			ASSERT_TRUE(manager->performAction(action, nullptr));
		}
		// Pending messages are looked up by target pointer. Going through CmObject picks one
		// particular FUnknown base of the application, since bases of one object can have
		// different addresses.
		EXPECT_TRUE(messenger->hasMessages(static_cast<FUnknown*>(static_cast<CmObject*>(&application)), "UpdateEditMenus"));
		messenger->deliverMessages();
		EXPECT_FALSE(messenger->hasMessages(static_cast<FUnknown*>(static_cast<CmObject*>(&application)), "UpdateEditMenus"));
		EXPECT_EQ(utf8(undo->getTitle()), "Undo Rename");
		EXPECT_TRUE(undo->isEnabled());
		EXPECT_EQ(utf8(redo->getTitle()), "Redo");
		EXPECT_FALSE(redo->isEnabled());
		EXPECT_EQ(application.notify(commandMessage(true, "Edit", "Undo")), 1);

		// Undoing Rename leaves Move as the next step to undo and Rename as the one to redo; the
		// titles follow after the next delivery.
		EXPECT_EQ(application.notify(commandMessage(false, "Edit", "Undo")), 1);
		messenger->deliverMessages();
		EXPECT_EQ(utf8(undo->getTitle()), "Undo Move");
		EXPECT_EQ(utf8(redo->getTitle()), "Redo Rename");
		EXPECT_EQ(application.notify(commandMessage(false, "Edit", "Redo")), 1);
		messenger->deliverMessages();
		EXPECT_EQ(utf8(redo->getTitle()), "Redo");
		EXPECT_EQ(application.notify(commandMessage(false, "Edit", "History")), 1);

		// An item whose title is not the prefix's is left alone.
		redo->setTitle(u"Again");
		application.updateEditMenu();
		EXPECT_EQ(utf8(redo->getTitle()), "Again");
		UController::instance().setMenuBar(nullptr);
	}
	// The default manager existed inside the block, so its absence here shows that it went away
	// with the application.
	EXPECT_EQ(getDefaultUndoManager(), nullptr);
}

} // namespace Quillmark
