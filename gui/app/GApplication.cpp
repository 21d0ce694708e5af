/*
 * Turns menu commands into document work for a program that stores its documents as archived
 * objects. Messages enter at notify, which hands commands to interpret; that picks the File or
 * Edit handler by the action's category, and what neither knows goes on to UApplication. The File
 * handlers run the dialogs and then meet in openDocument and writeDocument, which also feed one
 * static recent-documents list and rebuild its menus. Undo changes return through a listener that
 * posts a message to the application, so the Undo and Redo titles are redone from notify.
 * setUpUndo connects the undo side and the destructor takes it down again.
 */
#include "gui/app/GApplication.h"

#include "archive/FSimpleArchive.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/UniqueFilename.h"
#include "gui/GRecentDocumentPaths.h"
#include "gui/app/GDocument.h"
#include "gui/app/MessageText.h"
#include "archive/ReplaceFile.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GCombinedUndoManager.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(GDocument, CmObject)

namespace GApplicationDetail {

// The values index the table in text(), so a new entry goes at the same position in both, ahead of
// kTextCount, which sizes the table.
enum Text
{
	kSaveAsTitle,
	kOpenTitle,
	kRevertQuestion,
	kRevertButton,
	kMissingQuestion,
	kKeepButton,
	kSavingFailed,
	kUndoPrefix,
	kRedoPrefix,
	kRemoveButton,
	kCancelButton,
	kTextCount
};

// The table is built on the first call and lives on, so the returned reference stays valid. The
// index is not checked: pass a Text value below kTextCount.
const TranslatedString& text(int32 which)
{
	static const TranslatedString texts[kTextCount] = {
	    {u"Save As", "GApplication"},
	    {u"Open", "GApplication"},
	    {u"Revert to the previously saved version?", "GApplication"},
	    {u"Revert", "GApplication"},
	    {u"File \"%s\" does not exist. Do you want to remove it from the recent file list?", "GApplication"},
	    {u"Keep", "GApplication"},
	    {u"Error while saving the project!", "GApplication"},
	    {u"Undo", "GApplication"},
	    {u"Redo", "GApplication"},
	    {u"Remove", "GApplication"},
	    {u"Cancel", "GApplication"},
	};
	return texts[which];
}

// Settings key for the Open dialog; the Save As request sets none.
const char8* const kProjectKey = "Project";

// Ties a menu item, found by its tag, to a command, found by category and name. itemName is then
// given to the item as its own name.
struct CommandRow
{
	int32 tag;
	const char8* category;
	const char8* name;
	const char8* itemName;
};

// The tags carry meaning elsewhere: createStandardMenus looks up tags up to 8 in the File menu and
// the rest in the Edit menu, createRecentDocumentsMenu finds Quit by 8, and updateEditMenu finds
// Undo and Redo by 9 and 10. Category and name must match the rows in registerStandardCommands
// and, for commands answered here, the strings compared in interpretFile and interpretEdit.
const CommandRow kCommandRows[] = {
    {1, "File", "New", "kNewMenuItem"},
    {2, "File", "Open", "kOpenMenuItem"},
    {3, "File", "Close", "kCloseMenuItem"},
    {4, "File", "Save", "kSaveMenuItem"},
    {5, "File", "Save As", "kSaveAsMenuItem"},
    {6, "File", "Save New Version", "kSaveNewVersionMenuItem"},
    {7, "File", "Revert", "kRevertMenuItem"},
    {8, "File", "Quit", "quit item"},
    {9, "Edit", "Undo", "kUndoMenuItem"},
    {10, "Edit", "Redo", "kRedoMenuItem"},
    {11, "Edit", "Cut", "kCutMenuItem"},
    {12, "Edit", "Copy", "kCopyMenuItem"},
    {13, "Edit", "Paste", "kPasteMenuItem"},
    {14, "Edit", "Delete", "kDeleteMenuItem"},
    {15, "Edit", "Select All", "kSelectAllMenuItem"},
    {16, "Edit", "Select None", "kSelectNoneMenuItem"},
};

// False for a null message or one without a name, so notify can test any message with it before
// touching the content.
bool named(FMessage* message, const char8* name)
{
	return message && message->getName() && std::strcmp(message->getName(), name) == 0;
}

// Compares in UTF-8 and by exact case. The conversion changes a string in place, so it is done on
// a copy and the caller's text keeps its form.
bool same(const String& text, const char8* name)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() && std::strcmp(copy.text8(), name) == 0;
}

// Converts the caller's string in place and returns a pointer into it: the result is good only
// while that string lives unchanged, so never pass a temporary's text on for keeping. An empty
// buffer gives u"" instead of null.
const char16* wide(String& text)
{
	text.toWideString();
	return text.text16() ? text.text16() : u"";
}

// The application that the recent documents are handed to (not held).
bool autoSaveRecentDocuments()
{
	// Without a controller the list is not registered for saving, yet the procedure still reports
	// success.
	if(UController::getInstance())
		FGlobalDefaultPool::instance().addAutoSaver(&GApplication::getRecentDocumentPaths());
	return true;
}

// Being a global object, this may be set up before any application exists; the list itself is a
// function-local static and so is made when first asked for.
OneTimeProcedure gRecentDocumentsProcedure(&autoSaveRecentDocuments, "GApplication", 50);

// An FNPath is shared with one more reference, while a plain FPath is copied into a new FNPath
// that the result owns. Anything else, null included, gives an empty pointer, which callers must
// test. The native cast comes first so that an FNPath is not copied needlessly.
IPtr<FNPath> nativePath(CmObject* path)
{
	if(auto* native = castTo<FNPath>(path))
		return IPtr<FNPath>(native);
	if(auto* plain = castTo<FPath>(path))
		return owned(new FNPath(*plain));
	return {};
}

} // namespace GApplicationDetail

// Posts one "UpdateEditMenus" for a burst of undo changes.
class GApplication::UndoListener : public UndoRedo::IUndoManagerListener
{
public:
	explicit UndoListener(GApplication& application) : application(application) {}

	// Nothing has changed yet at this point; the post comes with actionAdded.
	void actionAdding(GAction*) override {}
	void actionAdded(GAction*) override { post(); }
	// Calls with step set post nothing, so undoing a run of steps does not ask for a menu update
	// at each one; actionRedone follows the same rule.
	void actionUndone(GAction*, bool step) override
	{
		if(!step)
			post();
	}
	void actionRedone(GAction*, bool step) override
	{
		if(!step)
			post();
	}
	void activeBranchChanged() override { post(); }
	void historyChanged() override { post(); }
	void bulkModeEnded() override {}
	void historyCleared() override {}
	void lockChanged(bool) override { post(); }
	void activeUndoManagerChanged(UndoRedo::IUndoManager*) override { post(); }

private:
	// Posting instead of calling updateEditMenu directly lets the undo manager finish its change
	// before its actions are read. The destructor names the target by the same chain of casts, so
	// the pointer it gives to removeMessages is the one posted here.
	void post()
	{
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(&application)), new FMessage("UpdateEditMenus"),
			                       true, 0);
	}
	// A plain reference: the application owns this listener and deletes it in its own destructor,
	// so it outlives every call.
	GApplication& application;
};

GApplication::GApplication(const ApplicationDescription& description)
: UApplication(description), undoListener(new UndoListener(*this))
{
}

GApplication::GApplication(const char8* name) : UApplication(name), undoListener(new UndoListener(*this))
{
}

// The order matters. The listener goes first, so that taking down the undo manager cannot post new
// messages; then messages already posted are removed, since their target is about to vanish.
GApplication::~GApplication()
{
	removeGlobalUndoListener(undoListener);
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
	// The flag is set only when setUpUndo got a manager, so this gives back the reference taken
	// there. The manager is forgotten and replaced by null as the default before the release,
	// which leaves no pointer to a freed object in those places.
	if(undoSetUp)
		if(UndoRedo::IUndoManager* manager = getDefaultUndoManager())
		{
			forgetUndoManager(manager);
			setDefaultUndoManager(nullptr);
			manager->release();
		}
	// The list is static and outlives this object. It is cleared only if it still points here, so
	// another application that has registered since keeps its place.
	if(getRecentDocumentPaths().getApplication() == this)
		getRecentDocumentPaths().setApplication(nullptr);
	// Menus the recent list showed in may outlive the application.
	recentMenus.clear();
	delete undoListener;
	undoListener = nullptr;
}

// Null when the running application is not a GApplication, so callers such as serviceAction test
// the result.
GApplication* GApplication::getDocumentApplication()
{
	return castTo<GApplication>(UApplication::getApplication());
}

// One list for the whole process, made on the first call with room for kMaxRecentDocuments paths.
// Every application object and the auto-saver work on this same list.
GRecentDocumentPaths& GApplication::getRecentDocumentPaths()
{
	static GRecentDocumentPaths list(kMaxRecentDocuments);
	return list;
}

// An aborted start skips the undo setup. The base class's answer is returned either way, and
// setUpUndo does not influence it.
bool GApplication::initialize(ApplicationDescription& description)
{
	const bool result = UApplication::initialize(description);
	if(!isStartAborted())
		setUpUndo();
	return result;
}

// Once a manager has been made, further calls return at once, so a subclass may call this early
// without getting a second manager or a second listener entry.
void GApplication::setUpUndo()
{
	if(undoSetUp)
		return;
	auto* factory = new GUndoManagerFactory;
	setUndoManagerFactory(factory);
	// Drops the reference from new; from here on the factory belongs to whoever
	// setUndoManagerFactory left it with.
	factory->release();
	if(UndoRedo::IUndoManager* manager = createUndoManager())
	{
		// The reference from createUndoManager is kept for the application's life and released in
		// the destructor, for which undoSetUp is the sign.
		setDefaultUndoManager(manager);
		undoSetUp = true;
	}
	getRecentDocumentPaths().setApplication(this);
	setActiveUndoManager(getDefaultUndoManager());
	addGlobalUndoListener(undoListener);
}

// Null rebuilds every recent-documents menu made so far, so menus created during startup show the
// list as it stands now.
void GApplication::postInit()
{
	UApplication::postInit();
	updateRecentDocumentsMenus(nullptr);
}

// ---- menus ----

void GApplication::createStandardMenus()
{
	using namespace GApplicationDetail;
	// The base class comes first because the loop below looks for existing items by tag and
	// creates none itself. A menu or item that is not there is skipped without an error.
	UApplication::createStandardMenus();
	for(const CommandRow& row : kCommandRows)
	{
		UMenu* menu = row.tag <= 8 ? getFileMenu() : getEditMenu();
		UMenuItem* item = menu ? menu->findItemByTag(row.tag) : nullptr;
		if(!item)
			continue;
		addCommandItem(item, row.category, row.name);
		item->setName(row.itemName);
	}
}

// Makes the item send the given command and shows the command's state: an inactive command hides
// its item. A null item, or a command the manager does not give, leaves everything untouched.
void GApplication::addCommandItem(UMenuItem* item, const char8* category, const char8* name)
{
	GCommandManager& manager = GCommandManager::instance();
	GCommand* command = item ? manager.addCommand(category, name, static_cast<const char16*>(nullptr)) : nullptr;
	if(!command)
		return;
	item->setTarget(command, false);
	// The standard commands cannot be switched off: their items stay where they are.
	item->setFlag(UMenuItem::kFixedHidden, !command->canDeactivate());
	if(!command->isActive())
		item->setHidden(true);
	std::vector<GKeyCommand*> keys;
	// A command can have several keys, but the item has room for one: the last key collected is
	// shown.
	if(manager.collectKeys(category, name, keys) && !keys.empty())
	{
		UKeyCode key = keys.back()->getKey();
		// Only the shown character is raised to a capital, as menus print it: u'n' (0x6E) becomes
		// 0x6E - 0x61 + 0x41 = 0x4E, u'N'. Characters outside a to z, the virtual key and the
		// modifiers pass through unchanged, and the registered key itself is not altered.
		UKeyCode shown(key.character >= u'a' && key.character <= u'z' ? char16(key.character - u'a' + u'A') : key.character,
		               key.virtualKey, key.modifiers);
		item->setKey(shown);
	}
}

// Returns the item found, bound or not, or null when the menu is null or has no such tag. The item
// stays the menu's; no reference is added.
UMenuItem* GApplication::bindMenuItem(UMenu* menu, int32 tag, const char8* category, const char8* name)
{
	UMenuItem* item = menu ? menu->findItemByTag(tag) : nullptr;
	if(item)
		addCommandItem(item, category, name);
	return item;
}

// recentMenus holds bare pointers, so a dying menu must leave it here, or the next rebuild would
// touch freed memory. An override has to call this version too.
void GApplication::menuDestroyed(UMenu* menu)
{
	auto found = std::find(recentMenus.begin(), recentMenus.end(), menu);
	if(found != recentMenus.end())
		recentMenus.erase(found);
	UApplication::menuDestroyed(menu);
}

// The reference from new goes to the caller. The menu is entered in recentMenus at once, so later
// list changes reach it wherever it is placed.
UMenu* GApplication::createRecentDocumentsMenu(const char16* title)
{
	auto* menu = new UMenu(title);
	menu->setFlag(UMenuItem::kNoTidyUp, true);
	recentMenus.push_back(menu);
	if(getKind() != 0)
	{
		updateRecentDocumentsMenus(menu);
		return menu;
	}
	UMenu* file = getFileMenu();
	if(!file)
	{
		updateRecentDocumentsMenus(menu);
		return menu;
	}
	UMenuItem* quit = getStandardMenuItem(8);
	// -1 stands for no Quit item. Together with 0, where no place before Quit's neighbour exists,
	// it leads to the branch that appends at the end.
	const int32 q = quit ? file->indexOf(quit) : -1;
	// A second reference, meant for the File menu. If inserting fails nobody takes it over, so it
	// is released again and the caller's reference remains.
	menu->addRef();
	if(q > 0)
	{
		if(!file->insertItem(menu, q - 1))
			menu->release();
		// Uses the same index as the insertion above, so the separator is placed at the position
		// just given to the menu. With Quit at index 9, both calls pass 8.
		file->addSeparator(q - 1);
	}
	else
	{
		file->addSeparator();
		if(!file->addItem(menu))
			menu->release();
	}
	updateRecentDocumentsMenus(menu);
	return menu;
}

// Lengths count UTF-16 units, and the three dots come on top of the two halves: a folder of 120
// units with maximum 95 keeps 47 at each end, giving 97 units. Text no longer than maximum, or a
// negative maximum, returns the whole text in wide form.
String GApplication::abbreviateMiddle(const String& text, int32 maximum)
{
	String wideText(text);
	wideText.toWideString();
	const int32 length = wideText.length();
	if(length <= maximum || maximum < 0)
		return wideText;
	const char16* units = wideText.text16();
	int32 head = maximum / 2;
	int32 tailStart = length - maximum / 2;
	// A surrogate pair stays whole: the head ends before a high half that would lose its low
	// half, the tail starts at the pair's high half.
	if(head > 0 && units[head - 1] >= 0xD800 && units[head - 1] <= 0xDBFF)
		--head;
	// A tail that would open with a low half moves one unit forward, past the whole pair. The tail
	// is then one unit shorter, and never longer, than maximum / 2.
	if(tailStart < length && tailStart > 0 && units[tailStart] >= 0xDC00 && units[tailStart] <= 0xDFFF)
		++tailStart;
	String result;
	result.assign(units, head);
	result.append(u"...");
	result.append(units + tailStart);
	return result;
}

void GApplication::updateRecentDocumentsMenus(UMenu* only)
{
	// Works on a copy of the pointers, so a change to recentMenus during the rebuild cannot upset
	// the loop.
	const std::vector<UMenu*> menus = only ? std::vector<UMenu*>{only} : recentMenus;
	const std::vector<GRecentDocumentPaths::Entry>& entries = getRecentDocumentPaths().getEntries();
	// Bounds the search for equal names: with 50 entries, each title is compared with the first 30
	// only.
	const size_t compared = std::min(entries.size(), size_t(kMaxRecentItems));
	for(UMenu* menu : menus)
	{
		// Holds the menu while its items are taken out and put back.
		IPtr<UMenu> keep(menu);
		menu->removeAll();
		int32 made = 0;
		// Entries without a path take no number and do not count towards the limit, so the numbers
		// shown run without gaps.
		for(size_t index = 0; index < entries.size() && made < kMaxRecentItems; ++index)
		{
			const FPath* path = entries[index].path.get();
			if(!path)
				continue;
			String title(path->getName());
			title.toWideString();
			bool shared = false;
			for(size_t other = 0; other < compared && !shared; ++other)
				if(other != index && entries[other].path && entries[other].path->getName().compare(path->getName()) == 0)
					shared = true;
			// Files with the same name are told apart by their folder: two files called Draft in
			// /work/a/ and /work/b/ show as "1 Draft (/work/a)" and "2 Draft (/work/b)".
			if(shared)
			{
				String folder(path->getFolder());
				// The folder text without its closing separator.
				folder.toWideString();
				// The length test keeps a lone "/" whole, so a file in the root still shows a
				// folder.
				if(folder.length() > 1 && folder.text16()[folder.length() - 1] == u'/')
					folder.remove(uint32(folder.length() - 1), 1);
				title.append(u" (").append(abbreviateMiddle(folder, 95)).append(u")");
			}
			String itemText;
			itemText.printf(u"%d ", made + 1);
			itemText.append(title);
			// The visible number starts at 1 but the item's tag at 0: the item "3 ..." carries tag
			// 2. The list is the target of the item.
			menu->addCommandItem(GApplicationDetail::wide(itemText), made, &getRecentDocumentPaths());
			++made;
		}
		// An empty list leaves the menu in place but greyed out.
		menu->setEnabled(made > 0);
	}
}

// The menus are rebuilt only when the list took the path; a null document gives false.
bool GApplication::addRecentDocument(GDocument* document)
{
	if(!document || !getRecentDocumentPaths().addPath(document->getPath()))
		return false;
	updateRecentDocumentsMenus(nullptr);
	return true;
}

// Unlike checkRecentDocument, this accepts an FNPath only; a plain FPath gives false and the list
// stays as it is.
bool GApplication::removeRecentDocument(CmObject* path)
{
	FNPath* native = castTo<FNPath>(path);
	if(!native || !getRecentDocumentPaths().removeEntry(native))
		return false;
	updateRecentDocumentsMenus(nullptr);
	return true;
}

bool GApplication::checkRecentDocument(CmObject* path)
{
	using namespace GApplicationDetail;
	IPtr<FNPath> native = nativePath(path);
	if(!native)
		return false;
	FNFileSystem* files = FNFileSystem::instance();
	// Without a file system the file counts as missing and the question below may appear.
	if(files && files->fileExists(native))
		return true;
	// A missing file that is not in the list is reported with false alone, without a question.
	if(getRecentDocumentPaths().contains(native))
	{
		String question = MessageText::withValue(text(kMissingQuestion).text(), native->getName());
		// The alert's own loop may change the list: the entry is looked up again by path.
		if(Alert::show(Alert::kWarning, wide(question), text(kRemoveButton).text(), text(kKeepButton).text()) == 1)
			if(getRecentDocumentPaths().removeEntry(native))
				updateRecentDocumentsMenus(nullptr);
	}
	// False whichever button was pressed: the answer concerns the file, not the list entry.
	return false;
}

// ---- documents ----

bool GApplication::getDocumentFileTypes(int32 mode, std::vector<FFileType>& list)
{
	list.push_back(getDocumentFileType(mode));
	return true;
}

// The default is one shared empty type for both modes. A program with its own documents overrides
// this, or getDocumentFileTypes when it has several types.
const FFileType& GApplication::getDocumentFileType(int32)
{
	static const FFileType empty;
	return empty;
}

// Judges by the file type of the path alone; the file is not opened and need not exist. One
// matching type is enough.
bool GApplication::canOpenFile(const String& text)
{
	String wideText(text);
	wideText.toWideString();
	FNPath path(wideText.text16() ? wideText.text16() : u"", FPath::kFile);
	std::vector<FFileType> types;
	getDocumentFileTypes(1, types);
	const FFileType& type = path.getFileType();
	return std::any_of(types.begin(), types.end(), [&type](const FFileType& candidate) { return type.matches(candidate); });
}

// The reference openDocument returns is dropped at the end, so the caller learns just whether a
// document came up.
bool GApplication::openFile(const String& text, CmObject*)
{
	if(!canOpenFile(text))
		return false;
	String wideText(text);
	wideText.toWideString();
	IPtr<FNPath> path = owned(new FNPath(wideText.text16() ? wideText.text16() : u"", FPath::kFile));
	IPtr<GDocument> document = owned(openDocument(path, false));
	return document != nullptr;
}

// The path comes from the argument or the dialog, the document from the archive, and then opened()
// has the last word before the document is shown and remembered. Null covers a cancelled dialog,
// an unreadable file, an archive holding another kind of object and a refusal by opened(). Any
// argument that is not an FNPath, a plain FPath included, brings up the dialog.
GDocument* GApplication::openDocument(CmObject* pathObject, bool)
{
	using namespace GApplicationDetail;
	IPtr<FNPath> path;
	if(auto* given = castTo<FNPath>(pathObject))
		path = IPtr<FNPath>(given);
	else
	{
		PathBrowser::Request request;
		request.kind = PathBrowser::Request::kOpenFile;
		String title(text(kOpenTitle).text());
		title.toMultiByte(kCP_UTF8);
		request.title = title.text8() ? title.text8() : "";
		getDocumentFileTypes(1, request.fileTypes);
		request.settingsKey = kProjectKey;
		PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
		if(chosen.empty() || !chosen.front())
			return nullptr;
		path = chosen.front();
	}
	FNFileSystem* files = FNFileSystem::instance();
	if(!files)
		return nullptr;
	IPtr<GDocument> document;
	if(FStream* stream = files->openFile(path, FFileSystem::kModeRead, nullptr))
	{
		{
			// The archive lives in its own block so that it is gone before the stream it reads
			// from is closed.
			FSimpleArchive archive(stream, 0);
			if(CmObject* read = archive.readObject("GDocument"))
			{
				if(auto* typed = castTo<GDocument>(read))
					document = owned(typed);
				else
					read->release();
			}
		}
		files->closeFile(stream);
		// Set before opened() is called, so the document already knows its file there.
		if(document)
			document->setPath(path);
	}
	if(!document || !document->opened())
		return nullptr;
	document->show(0);
	if(document->getPath() && getRecentDocumentPaths().addPath(document->getPath()))
		updateRecentDocumentsMenus(nullptr);
	// Hands the reference over to the caller; without detach the document would be released on
	// return.
	return document.detach();
}

// Without an FNPath argument the document's own path is the target, and only then is the file
// added to the recent list: writing to a given path is a copy the list does not learn of. A
// document without any path gives false.
bool GApplication::writeDocument(GDocument* document, CmObject* pathObject)
{
	if(!document)
		return false;
	IPtr<FNPath> target;
	if(auto* given = castTo<FNPath>(pathObject))
		target = IPtr<FNPath>(given);
	else if(document->getPath())
		target = IPtr<FNPath>(document->getPath());
	if(!target)
		return false;
	// The whole document is made first and then put in place of the file in one step: a failed
	// write leaves the stored document as it was.
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	bool written = false;
	{
		// The archive ends with this block, before the stream's bytes are taken for the file.
		FSimpleArchive archive(stream, 1);
		written = archive.writeObject(document);
	}
	if(!written || !ReplaceFile::write(target->getPosixText(), stream->getData(), size_t(stream->getSize())))
		return false;
	if(!castTo<FNPath>(pathObject) && document->getPath())
		if(getRecentDocumentPaths().addPath(document->getPath()))
			updateRecentDocumentsMenus(nullptr);
	// Reached only after the file was replaced, so a failed write never marks the document as
	// saved.
	document->saved();
	return true;
}

// The start path supplies both the folder to begin in and the proposed name.
FNPath* GApplication::runSaveAsDialog(FNPath* start)
{
	using namespace GApplicationDetail;
	PathBrowser::Request request;
	request.kind = PathBrowser::Request::kSaveFile;
	String title(text(kSaveAsTitle).text());
	title.toMultiByte(kCP_UTF8);
	request.title = title.text8() ? title.text8() : "";
	getDocumentFileTypes(0, request.fileTypes);
	request.startPath = start;
	if(start)
	{
		String name(start->getName());
		request.fileName = wide(name);
	}
	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	if(chosen.empty() || !chosen.front())
		return nullptr;
	FNPath* result = chosen.front().get();
	// The set of chosen paths releases its entries on return, so the result needs a reference of
	// its own; callers take it with owned().
	result->addRef();
	return result;
}

bool GApplication::isModal() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->getModalCount() > 0;
}

// The document must not be null; interpretFile checks that. The result 1 means the command was
// dealt with, even after a cancelled dialog or a failed write, which the user has already been
// told about.
int32 GApplication::save(GDocument* document, bool newVersion)
{
	using namespace GApplicationDetail;
	IPtr<FNPath> oldPath(document->getPath());
	IPtr<FNPath> target;
	// A document never saved before asks for a name, for Save New Version as well.
	if(!oldPath)
	{
		FNPath proposal;
		document->getDefaultPath(proposal);
		target = owned(runSaveAsDialog(&proposal));
	}
	else if(!newVersion)
		target = oldPath;
	else
	{
		// Works on a copy, since makeUnique changes the path and oldPath is needed unchanged to go
		// back to.
		target = owned(new FNPath(*oldPath));
		IncrementFilenameAlgorithm algorithm;
		if(!target->makeUnique(algorithm))
		{
			// No free name: the current file is never written over.
			Alert::showError(text(kSavingFailed).text());
			return 1;
		}
	}
	if(!target)
		return 1;
	// The new path is set before writing because writeDocument, called without a path, takes both
	// the target and the recent entry from the document.
	document->setPath(target);
	if(!writeDocument(document, nullptr))
	{
		// A plain save did not change the path. In the other cases the document returns to the old
		// one, or to none, so the next Save does not aim at a file that was never written.
		if(newVersion || !oldPath)
			document->setPath(oldPath);
		Alert::showError(text(kSavingFailed).text());
	}
	return 1;
}

// Unlike save, a cancelled dialog gives -1 here. After a failed write the former path, possibly
// null, is put back.
int32 GApplication::saveAs(GDocument* document)
{
	using namespace GApplicationDetail;
	IPtr<FNPath> oldPath(document->getPath());
	FNPath start;
	if(oldPath)
		start = *oldPath;
	else
		document->getDefaultPath(start);
	IPtr<FNPath> chosen = owned(runSaveAsDialog(&start));
	if(!chosen)
		return -1;
	document->setPath(chosen);
	if(!writeDocument(document, nullptr))
	{
		document->setPath(oldPath);
		Alert::showError(text(kSavingFailed).text());
	}
	return 1;
}

// Needs a document with a path, which interpretFile checks: a null path would make openDocument
// ask for a file instead.
int32 GApplication::revert(GDocument* document)
{
	using namespace GApplicationDetail;
	IPtr<GDocument> keep(document);
	IPtr<FNPath> path(document->getPath());
	if(Alert::show(Alert::kWarning, text(kRevertQuestion).text(), text(kRevertButton).text(), text(kCancelButton).text()) != 1)
		return -1;
	UController& controller = UController::instance();
	const bool wasWaiting = controller.isWaitCursorShown();
	controller.setWaitCursor(true);
	// The stored version is opened first and the old document closed only if that worked, so a
	// file that cannot be read does not cost the user the open document. The local reference keeps
	// the old one alive through its close().
	if(IPtr<GDocument> fresh = owned(openDocument(path, true)))
		document->close();
	// Restores the earlier state instead of switching off, in case a caller had the wait cursor on
	// already.
	controller.setWaitCursor(wasWaiting);
	return 1;
}

// Looks for the window whose action processor is the active manager. A manager with its own
// history, or one without a window, is shown directly; otherwise the search climbs the owner
// windows for a manager that does own its history.
int32 GApplication::showHistory()
{
	UndoRedo::IUndoManager* manager = getActiveUndoManager();
	if(!manager)
		return 0;
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UWindow> window;
	if(desktop)
	{
		UDesktop::WindowList found =
		    desktop->collectWindowsIf([manager](UWindow* candidate) { return candidate->getActionProcessor() == manager; });
		if(!found.empty())
			window = found.front();
	}
	if(manager->ownsHistory() || !window)
	{
		GUndoRedoController::showEditHistory(manager, window);
		return 1;
	}
	// Up the owners until the desktop or none, each window once: an owner chain that returns
	// to a window seen before ends there.
	std::vector<UWindow*> seen{window.get()};
	// Overwritten at each owner, so after the loop it is the manager of the outermost owner
	// visited, or null if that owner has none.
	UndoRedo::IUndoManager* lastManager = nullptr;
	for(UWindow* owner = window->getOwnerWindow(); owner && owner != desktop; owner = owner->getOwnerWindow())
	{
		if(std::find(seen.begin(), seen.end(), owner) != seen.end())
			break;
		seen.push_back(owner);
		lastManager = owner->getActionProcessor();
		if(lastManager && lastManager->ownsHistory())
		{
			GUndoRedoController::showEditHistory(lastManager, owner);
			return 1;
		}
	}
	if(!lastManager)
		return 0;
	// No owner's manager has a history of its own: the outermost one is shown, attached to the
	// window the search began with.
	GUndoRedoController::showEditHistory(lastManager, window);
	return 1;
}

// ---- commands ----

int32 GApplication::interpretFile(const String& name, bool checkOnly)
{
	using GApplicationDetail::same;
	// With checkOnly set, each branch only answers whether the command could run and must change
	// nothing, as menus ask this way. Names not known here give kNotACommand, which interpret
	// tells apart from the answers 1, 0 and -1.
	if(same(name, "New"))
	{
		if(!checkOnly)
			newDocument(0);
		return 1;
	}
	if(same(name, "Open"))
	{
		if(!checkOnly)
		{
			// The returned reference is taken and dropped at once, since nobody here keeps the
			// document.
			IPtr<GDocument> opened = owned(openDocument(nullptr, false));
		}
		return 1;
	}
	if(same(name, "Close"))
	{
		UDesktop* desktop = UDesktop::getInstance();
		UWindow* window = desktop ? (desktop->getActiveWindow() ? desktop->getActiveWindow() : desktop->getMainWindow()) : nullptr;
		if(!window)
			return checkOnly ? 0 : 1;
		// Closing may release the window's last other reference, so it is held until requestClose
		// has returned.
		IPtr<UWindow> keep(window);
		if(checkOnly)
			return window->canClose() ? 1 : 0;
		return window->requestClose() ? 1 : -1;
	}
	if(same(name, "Save") || same(name, "Save New Version"))
	{
		GDocument* document = getActiveDocument();
		if(!document || !document->canSave())
			return -1;
		// Save is unavailable while a modal window is up; the check answers 0 and an actual call
		// -1.
		if(checkOnly)
			return isModal() ? 0 : 1;
		if(isModal())
			return -1;
		IPtr<GDocument> keep(document);
		return save(document, same(name, "Save New Version"));
	}
	if(same(name, "Save As"))
	{
		GDocument* document = getActiveDocument();
		if(!document)
			return -1;
		if(checkOnly)
			return 1;
		IPtr<GDocument> keep(document);
		return saveAs(document);
	}
	if(same(name, "Revert"))
	{
		GDocument* document = getActiveDocument();
		if(!document || !document->getPath())
			return -1;
		return checkOnly ? 1 : revert(document);
	}
	if(same(name, "Quit"))
	{
		if(!checkOnly)
			UController::instance().quit(false);
		return 1;
	}
	return kNotACommand;
}

int32 GApplication::interpretEdit(const String& name, bool checkOnly)
{
	using GApplicationDetail::same;
	// May be null. Each branch deals with that itself: the check then answers 0, while Undo and
	// Redo do nothing and still count as handled.
	UndoRedo::IUndoManager* manager = getActiveUndoManager();
	if(same(name, "Undo") || same(name, "Redo"))
	{
		const bool undo = same(name, "Undo");
		if(checkOnly)
		{
			if(!manager || manager->isLocked())
				return 0;
			// Undo and Redo are available only if the manager is unlocked and has an action to
			// offer in that direction.
			return (undo ? manager->getUndoAction() : manager->getRedoAction()) ? 1 : 0;
		}
		if(manager)
			undo ? manager->undo() : manager->redo();
		return 1;
	}
	if(same(name, "History"))
		return checkOnly ? (manager ? 1 : 0) : showHistory();
	if(same(name, "Preferences"))
	{
		Preferences::IManager* preferences = Preferences::getManager();
		if(!preferences)
			return -1;
		if(!checkOnly)
			preferences->show(Preferences::Path());
		return 1;
	}
	if(same(name, "Key Commands"))
	{
		if(!checkOnly)
			GCommandManager::instance().showKeyCommandsPreferences();
		return 1;
	}
	return kNotACommand;
}

// Requests from other components come by name. 1 says that the request was recognised, not that it
// succeeded: the results of the calls below are not passed on. An unknown command, or no
// GApplication running, gives 0.
int32 GApplication::serviceAction(FMessage* message)
{
	const char8* command = message->getString8("Command");
	CmObject* projectDir = message->getObject("ProjectDir");
	GApplication* application = getDocumentApplication();
	if(!command || !application)
		return 0;
	if(std::strcmp(command, "OpenFile") == 0)
	{
		String path;
		// The path may arrive as text or as a path object; with neither, an empty path goes to
		// openFile.
		if(auto* text = castTo<CmString>(message->getObject("Path")))
			path.assign(text->text16());
		else if(auto* file = castTo<FPath>(message->getObject("Path")))
			path.assign(FNPath(*file).getPosixText().c_str());
		application->openFile(path, projectDir);
		return 1;
	}
	if(std::strcmp(command, "CreateDocument") == 0)
	{
		application->createDocument(projectDir);
		return 1;
	}
	if(std::strcmp(command, "SaveDocument") == 0)
	{
		application->saveDocument(message->getUnknown("Document"), message->getObject("Path"));
		return 1;
	}
	return 0;
}

// Cut, Copy, Paste and the other Edit commands that interpretEdit does not know end up at
// UApplication::notify through kNotACommand.
int32 GApplication::interpret(FMessage* message, bool checkOnly)
{
	auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
	if(!action)
		return UApplication::notify(message);
	// The handlers can run dialogs and close documents. The action, and with it the category and
	// name referred to below, must live until they are done.
	IPtr<GAction> keep(action);
	const String& category = action->getCategory();
	int32 result = kNotACommand;
	if(GApplicationDetail::same(category, "File"))
		result = interpretFile(action->getName(), checkOnly);
	else if(GApplicationDetail::same(category, "Edit"))
		result = interpretEdit(action->getName(), checkOnly);
	else if(GApplicationDetail::same(category, "Windows"))
	{
		if(UController::instance().getMenuBar())
			if(UDesktop* desktop = UDesktop::getInstance())
				if(int32 answer = desktop->notify(message))
					return answer;
	}
	return result == kNotACommand ? UApplication::notify(message) : result;
}

int32 GApplication::notify(FMessage* message)
{
	using GApplicationDetail::named;
	// Posted by UndoListener; the name has to stay the same in both places.
	if(named(message, "UpdateEditMenus"))
	{
		updateEditMenu();
		return 1;
	}
	if(named(message, "ServiceAction"))
		return serviceAction(message);
	if(named(message, "Interpret") || named(message, "CanInterpret"))
		return interpret(message, named(message, "CanInterpret"));
	return UApplication::notify(message);
}

// Runs on the active manager or, without one, the default. Items are recognised by tag and by a
// title starting with the translated prefix, so "Undo" can become "Undo Typing" and is still found
// next time. Items with another title are left alone.
void GApplication::updateEditMenu()
{
	using namespace GApplicationDetail;
	UndoRedo::IUndoManager* manager = getActiveUndoManager();
	if(!manager)
		manager = getDefaultUndoManager();
	UMenuBar* bar = UController::instance().getMenuBar();
	if(!manager || !bar)
		return;
	int32 recognised = 0;
	bool stop = false;
	auto update = [manager](UMenuItem* item, bool undo) {
		const TranslatedString& prefix = text(undo ? kUndoPrefix : kRedoPrefix);
		const std::u16string_view prefixText(prefix.text());
		String title(item->getTitle());
		title.toWideString();
		const std::u16string_view current(title.text16() ? title.text16() : u"");
		if(current.substr(0, prefixText.size()) != prefixText)
			return false;
		GAction* action = undo ? manager->getUndoAction() : manager->getRedoAction();
		String shown(prefix.text());
		String description;
		// With nothing to undo or redo, or a locked manager, the title goes back to the bare
		// prefix, so no stale description stays behind.
		if(!action || manager->isLocked())
		{
			item->setTitle(wide(shown));
			item->setEnabled(false);
			return true;
		}
		action->getDescription(description);
		shown.append(u" ").append(description);
		item->setTitle(wide(shown));
		item->setEnabled(true);
		return true;
	};
	bar->forEachMenu(
	    [&](UMenu* menu) {
		    if(UMenuItem* undo = menu->findItemByTag(9); undo && update(undo, true))
			    ++recognised;
		    if(UMenuItem* redo = menu->findItemByTag(10); redo && update(redo, false))
			    ++recognised;
		    // Once one Undo and one Redo item have been updated the walk over the menus can end;
		    // forEachMenu is given the address of this flag.
		    if(recognised >= 2)
			    stop = true;
	    },
	    &stop);
}

const char16* GApplication::savingFailedText()
{
	return GApplicationDetail::text(GApplicationDetail::kSavingFailed).text();
}

// The flags are bits and combine: 3 registers the File and Edit tables. The tables are static, so
// their rows stay in place for the program's life, and std::size keeps the counts in step when
// rows are added. A new command also needs an answer in a handler, and a row in kCommandRows if a
// standard menu item is to send it.
void GApplication::registerStandardCommands(int32 flags)
{
	constexpr uint8 kCommand = UKeyCode::kCommand;
	constexpr uint8 kShift = UKeyCode::kShift;
	constexpr uint8 kAlt = UKeyCode::kOption;
	static const CommandRecord fileCommands[] = {
	    {"File", "New", 'N', 0, kCommand, nullptr, nullptr, nullptr},
	    {"File", "Open", 'O', 0, kCommand, nullptr, nullptr, nullptr},
	    {"File", "Close", 'W', 0, kCommand, nullptr, nullptr, nullptr},
	    {"File", "Save", 'S', 0, kCommand, nullptr, nullptr, nullptr},
	    {"File", "Save New Version", 'S', 0, kCommand | kAlt, nullptr, nullptr, nullptr},
	    {"File", "Save As", 'S', 0, kCommand | kShift, nullptr, nullptr, nullptr},
	    {"File", "Revert", 0, 0, 0, nullptr, nullptr, nullptr},
	    {"File", "Quit", 'Q', 0, kCommand, nullptr, nullptr, nullptr},
	};
	static const CommandRecord editCommands[] = {
	    {"Edit", "Undo", 'Z', 0, kCommand, nullptr, nullptr, nullptr},
	    {"Edit", "Redo", 'Z', 0, kCommand | kShift, nullptr, nullptr, nullptr},
	    {"Edit", "History", 0, 0, 0, nullptr, nullptr, nullptr},
	    {"Edit", "Cut", 'X', 0, kCommand, nullptr, nullptr, nullptr},
	    {"Edit", "Copy", 'C', 0, kCommand, nullptr, nullptr, nullptr},
	    {"Edit", "Paste", 'V', 0, kCommand, nullptr, nullptr, nullptr},
	    {"Edit", "Delete", 0, 22, 0, nullptr, nullptr, nullptr},
	    {"Edit", "Delete", 0, 1, 0, nullptr, nullptr, nullptr},
	    {"Edit", "Select All", 'A', 0, kCommand, nullptr, nullptr, nullptr},
	    {"Edit", "Select None", 'A', 0, kCommand | kShift, nullptr, nullptr, nullptr},
	    {"Edit", "Preferences", 0, 0, 0, nullptr, nullptr, nullptr},
	    {"Edit", "Key Commands", 0, 0, 0, nullptr, nullptr, nullptr},
	};
	static const CommandRecord navigateCommands[] = {
	    {"Navigate", "Left", 0, 11, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Right", 0, 13, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Up", 0, 12, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Down", 0, 14, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Add Left", 0, 11, kShift, nullptr, nullptr, nullptr},
	    {"Navigate", "Add Right", 0, 13, kShift, nullptr, nullptr, nullptr},
	    {"Navigate", "Add Up", 0, 12, kShift, nullptr, nullptr, nullptr},
	    {"Navigate", "Add Down", 0, 14, kShift, nullptr, nullptr, nullptr},
	    {"Navigate", "Top", 0, 10, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Bottom", 0, 9, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Page Up", 0, 15, 0, nullptr, nullptr, nullptr},
	    {"Navigate", "Page Down", 0, 16, 0, nullptr, nullptr, nullptr},
	};
	static const CommandRecord focusCommands[] = {
	    {"Focus", "Hit", 0, 7, kShift | kAlt, nullptr, nullptr, nullptr},
	    {"Focus", "Previous", 0, 2, kShift, nullptr, nullptr, nullptr},
	    {"Focus", "Next", 0, 2, 0, nullptr, nullptr, nullptr},
	    {"Focus", "Edit", 0, 4, kCommand | kAlt, nullptr, nullptr, nullptr},
	    {"Focus", "Increase", 0, 0, 0, nullptr, nullptr, nullptr},
	    {"Focus", "Decrease", 0, 0, 0, nullptr, nullptr, nullptr},
	};
	GCommandManager& manager = GCommandManager::instance();
	if(flags & 1)
		manager.registerCommands(fileCommands, int32(std::size(fileCommands)));
	if(flags & 2)
		manager.registerCommands(editCommands, int32(std::size(editCommands)));
	if(flags & 4)
		manager.registerCommands(navigateCommands, int32(std::size(navigateCommands)));
	if(flags & 8)
		manager.registerCommands(focusCommands, int32(std::size(focusCommands)));
}

} // namespace Quillmark
