// Alternate key-command sets: whole key-command states kept as XML files in the user's
// "Alt_Keycommands" folder, stored, deleted and loaded from the Key Commands dialog, and loaded
// in turn by the "Toggle Alternate Key Commands" action without it.

#include "gui/commands/keycommandsdialog/GCommandEditController.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/OneTimeProcedure.h"
#include "base/values/Value.h"
#include "core/AlertDialog.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "files/FNFileIterator.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/fs/FileNameRules.h"
#include "gui/commands/GCommandFileWriter.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditControllerDetail.h"
#include "gui/controls/UValueContainer.h"
#include "gui/dialogs/UCommonDialogController.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/window/UPopupWindow.h"

#include <sys/stat.h>

#include <cstring>

namespace Quillmark {

namespace GCommandEditSetsDetail {

constexpr const char8* kFolderName = "Alt_Keycommands";
constexpr const char8* kRootName = "KeyCommands";
constexpr const char8* kExtension = ".xml";
constexpr int32 kOpenForReading = 5;
constexpr int32 kPopupMilliseconds = 1400;

// Runs as a plain function because OneTimeProcedure is handed a function pointer; the result is
// true in each case, as installAlternateSets returns nothing else.
bool install()
{
	return GCommandEditController::installAlternateSets();
}

OneTimeProcedure installSets(&install, "GCommandEditController", 50);

// Compares without regard to case, but lowers only the text: the tail has to be given in lower
// case. "Mine.XML" therefore ends with ".xml".
bool endsWith(const std::string& text, const char8* tail)
{
	const size_t length = std::strlen(tail);
	// Keeps the unsigned subtraction below from wrapping when the text is shorter than the tail.
	if(text.size() < length)
		return false;
	// The cast matters for bytes above 127: std::tolower is undefined for negative values, which a
	// signed char would give for UTF-8 text.
	for(size_t index = 0; index < length; index++)
		if(std::tolower(static_cast<unsigned char>(text[text.size() - length + index])) != tail[index])
			return false;
	return true;
}

std::string baseName(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The set's name: its file name without the extension.
std::string setName(const std::string& path)
{
	const std::string name = baseName(path);
	// Cuts the extension's length without looking at it, so callers pass names that carry the
	// extension: "/sets/Mine.xml" becomes "Mine". For a shorter name the subtraction would wrap
	// and the name would come back uncut.
	return name.substr(0, name.size() - std::strlen(kExtension));
}

bool isFolder(const std::string& path)
{
	struct stat item;
	// stat follows links, so a link to a folder counts as a folder. An empty path, which the
	// folder getters return when they know no place, is refused here.
	return !path.empty() && ::stat(path.c_str(), &item) == 0 && S_ISDIR(item.st_mode);
}

std::string utf8(const String& text)
{
	// Works on a copy because the conversion changes the string in place. A null text becomes "",
	// since building a std::string from a null pointer is undefined.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

} // namespace GCommandEditSetsDetail

using namespace GCommandEditDetail;
using namespace GCommandEditSetsDetail;

// Position of the toggle action among the collected files, counted from 0 and not from the menu's
// entries. It is returned by reference so that loadNextAlternateSet can advance it, and it lasts
// until the program ends.
int32& GCommandEditController::nextAlternateSetIndex()
{
	static int32 index = 0;
	return index;
}

std::string GCommandEditController::getAlternateSetFolder()
{
	const std::string settings(System::getAppName().preferencesFolder);
	return settings.empty() ? std::string() : settings + "/" + kFolderName;
}

std::string GCommandEditController::getFactorySetFolder()
{
	const std::string contents(System::getAppName().contentsFolder);
	return contents.empty() ? std::string() : contents + "/" + kFolderName;
}

// Copies the factory sets into the user's folder the first time. Once anything exists at the
// user's path nothing is copied, so sets the user has deleted do not come back at the next start.
bool GCommandEditController::installAlternateSets()
{
	const std::string user = getAlternateSetFolder();
	const std::string factory = getFactorySetFolder();
	FNFileSystem* files = FNFileSystem::instance();
	struct stat item;
	// lstat looks at the path itself: even a link whose target is gone counts as present and is
	// left alone.
	if(!files || user.empty() || ::lstat(user.c_str(), &item) == 0 || !isFolder(factory))
		return true;
	IPtr<FNPath> from = owned(new FNPath(factory, FPath::kFolder));
	IPtr<FNPath> to = owned(new FNPath(user, FPath::kFolder));
	if(files->createFolder(to))
		files->copyFolder(from, to, -1, false);
	return true;
}

// Reads the folder afresh on each call and keeps the iterator's order, unsorted. The menu and the
// toggle both follow this order; a missing folder gives an empty list.
std::vector<std::string> GCommandEditController::collectAlternateSetFiles()
{
	std::vector<std::string> found;
	const std::string folder = getAlternateSetFolder();
	if(!isFolder(folder))
		return found;
	IPtr<FNPath> path = owned(new FNPath(folder, FPath::kFolder));
	IPtr<FNFileIterator> iterator = owned(new FNFileIterator(path, false, false));
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		if(entry->isFolder() || !entry->isPlainFile())
			continue;
		const std::string file = entry->getText8();
		// A file called just ".xml" is left out, as its set name would be empty.
		if(endsWith(file, kExtension) && baseName(file).size() > std::strlen(kExtension))
			found.push_back(file);
	}
	return found;
}

bool GCommandEditController::isUsableSetName(const String& name)
{
	const std::string text = utf8(name);
	if(text.find('\0') != std::string::npos)
		return false;
	// Applies the same extension rule as storeAlternateSet, so the name tested is the name
	// written: "Mine" is tested as "Mine" and as "Mine.xml", and both must pass.
	const std::string file = endsWith(text, kExtension) ? text : text + kExtension;
	return FS::isValidNativeFileName(text) && FS::isValidNativeFileName(file);
}

// ---- the menu ----

UMenuValue* GCommandEditController::alternateSetMenu() const
{
	return castTo<UMenuValue>(value(kAltKeyMenu));
}

// Builds the layout the other methods count on: entry 0 is "None", entry 1 is "~-~", and the sets
// start at entry 2. Adding another fixed entry means changing each test for values above 1 and
// each offset of 2.
void GCommandEditController::fillAlternateSetMenu(UMenuValue* menuValue)
{
	UMenu* menu = menuValue ? menuValue->getMenu() : nullptr;
	if(!menu)
		return;
	menu->removeAll();
	menu->addCommandItem(translated(u"None").c_str(), 0);
	menu->addCommandItem(u"~-~", 0);
	for(const std::string& file : collectAlternateSetFiles())
	{
		String title(setName(file).c_str());
		// File names are taken as UTF-8 bytes and must be widened before text16 is used as the
		// title.
		title.toWideString(kCP_UTF8);
		menu->addCommandItem(title.text16(), 0);
	}
	// Comes after the last entry is added, so that the range is taken from the full menu.
	menuValue->updateRange();
}

void GCommandEditController::selectAlternateSetItem(UMenuValue* menuValue, const String& name)
{
	UMenu* menu = menuValue ? menuValue->getMenu() : nullptr;
	if(!menu)
		return;
	const std::u16string wanted = wide(name);
	// Starts behind the fixed entries, so a set that is itself named "None" is found as a set.
	// Without a match the menu's value stays as it was.
	for(int32 index = 2; index < menu->countItems(); index++)
		if(UMenuItem* item = menu->getItem(index); item && wide(item->getTitle()) == wanted)
		{
			// Set without its effect: the set is the state the dialog shows already.
			menuValue->setValue(index);
			return;
		}
}

// Turns the menu's value into a position among the sets: entry 2 gives 0, entry 5 gives 3. "None"
// gives -2 and entry 1 gives -1, so a negative result means that no set is chosen.
int32 GCommandEditController::getAlternateSetIndex()
{
	UMenuValue* menuValue = alternateSetMenu();
	return menuValue ? menuValue->getValue() - 2 : -1;
}

// Empty when a fixed entry is chosen or when the set's file has gone since the menu was filled;
// callers then do nothing.
std::string GCommandEditController::chosenSetFile()
{
	UMenuValue* menuValue = alternateSetMenu();
	UMenu* menu = menuValue ? menuValue->getMenu() : nullptr;
	const int32 chosen = menuValue ? menuValue->getValue() : 0;
	UMenuItem* item = menu && chosen > 1 ? menu->getItem(chosen) : nullptr;
	if(!item)
		return {};
	// By name, not by position: a file added or removed outside since the menu was filled
	// would move every later set.
	const std::string title = utf8(item->getTitle());
	// Should "Mine.xml" and "Mine.XML" both exist, they share the title "Mine" and the first one
	// collected is taken.
	for(const std::string& file : collectAlternateSetFiles())
		if(setName(file) == title)
			return file;
	return {};
}

// ---- storing and deleting ----

void GCommandEditController::storeAlternateSet()
{
	// Holds the controller while the name dialog runs, since its last other reference could go in
	// that time.
	IPtr<GCommandEditController> keep(this);
	String name;
	if(!UCommonDialogController::runStringInput(translated(u"Add Key Set").c_str(), translated(u"Name").c_str(), u"",
	                                            name))
		return;
	// The dialog ran a loop of its own: the controller may have lost its views meanwhile.
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(!writeKeyCommands(*tree))
		return;
	// The typed name is the file name: one that could name another place stores nothing.
	const std::string folder = getAlternateSetFolder();
	if(folder.empty() || !isUsableSetName(name))
		return;
	std::string file = utf8(name);
	// "Mine" becomes "Mine.xml", while a typed "Mine.XML" keeps its own spelling.
	if(!endsWith(file, kExtension))
		file += kExtension;
	if(!isFolder(folder))
		::mkdir(folder.c_str(), 0755);
	IPtr<FMemoryStream> document = owned(new FMemoryStream);
	{
		// The inner scope ends the archive before the stream's size and data are taken below.
		FXmlArchive archive(document, FXmlArchive::kWrite);
		if(!archive.writeAttributes(kRootName, *tree))
			return;
	}
	int64 size = 0;
	document->getStreamSize(&size);
	// Written beside the set and put in its place once complete: a failed write keeps the
	// previous set whole.
	if(!GCommandFileWriter::replaceFile(folder + "/" + file, document->getData(), size_t(size)))
		return;
	if(UMenuValue* menuValue = alternateSetMenu())
	{
		// Refilling removes every entry, so the new set can be selected only afterwards.
		fillAlternateSetMenu(menuValue);
		selectAlternateSetItem(menuValue, String(setName(file).c_str()));
	}
}

void GCommandEditController::deleteAlternateSet()
{
	UMenuValue* menuValue = alternateSetMenu();
	if(!menuValue || menuValue->getValue() <= 1)
		return;
	IPtr<GCommandEditController> keep(this);
	// Settled before the question is asked: the file deleted is the one chosen at that moment,
	// whatever happens to the menu while the alert is open.
	const std::string file = chosenSetFile();
	if(file.empty())
		return;
	if(Alert::show(Alert::kWarning, translated(u"Do you want to remove this key command set?").c_str(),
	               translated(u"Remove").c_str(), translated(u"Cancel").c_str()) != 1)
		return;
	if(FNFileSystem* files = FNFileSystem::instance())
	{
		IPtr<FNPath> path = owned(new FNPath(file, FPath::kFile));
		files->deleteFile(path);
	}
	// Looked up again because the alert may have outlived the menu. The refill reads the folder,
	// so a file that could not be deleted shows up again.
	if(UMenuValue* after = alternateSetMenu())
	{
		fillAlternateSetMenu(after);
		after->performEdit(after->getMin());
	}
}

// ---- loading ----

namespace GCommandEditSetsDetail {

// The set file's attribute tree; false, the tree as it may be, when it does not read.
bool readSet(const std::string& path, FAttributes& tree)
{
	FNFileSystem* files = FNFileSystem::instance();
	struct stat item;
	// Only a plain file is read: a pipe would hold the reader for good.
	if(!files || ::stat(path.c_str(), &item) != 0 || !S_ISREG(item.st_mode))
		return false;
	IPtr<FNPath> filePath = owned(new FNPath(path, FPath::kFile));
	FStream* stream = files->openFile(filePath, kOpenForReading, nullptr);
	if(!stream)
		return false;
	bool read = false;
	{
		// The archive works on the stream and so has to end before closeFile; the close is reached
		// whether or not the reading succeeded.
		FXmlArchive archive(stream, FXmlArchive::kRead);
		read = archive.readAttributes(kRootName, tree);
	}
	files->closeFile(stream);
	return read;
}

// Applies a set that reads whole; a damaged one changes nothing.
bool applySet(const std::string& path)
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(!readSet(path, *tree))
		return false;
	// False can thus also mean that the manager refused a tree that was read without trouble.
	return GCommandManager::instance().readAttributes(*tree);
}

} // namespace GCommandEditSetsDetail

// Applies the set chosen in the menu and refreshes the command list only if that worked. The
// toggle's position is not moved by it.
void GCommandEditController::loadAlternateSet()
{
	UMenuValue* menuValue = alternateSetMenu();
	if(!menuValue || menuValue->getValue() <= 1)
		return;
	const std::string file = chosenSetFile();
	if(file.empty())
		return;
	IPtr<GCommandEditController> keep(this);
	if(applySet(file))
		updateAllCommands(nullptr);
}

// Loads the set at the stored position and moves on, starting over after the last: three files are
// taken as 0, 1, 2, 0. The result is false only when there are no sets; a set that fails to load
// still gives true.
bool GCommandEditController::loadNextAlternateSet()
{
	const std::vector<std::string> files = collectAlternateSetFiles();
	int32& index = nextAlternateSetIndex();
	// The folder may have shrunk since the last call: position 3 with two files left starts again
	// at 0. Position 0 gets in here only when the list is empty.
	if(index < 0 || size_t(index) >= files.size())
	{
		if(index == 0 || files.empty())
			return false;
		index = 0;
	}
	const std::string& file = files[size_t(index)];
	if(applySet(file))
	{
		String text(translated(u"'%s' Key Commands Loaded").c_str());
		std::u16string message = wide(text);
		String name(setName(file).c_str());
		name.toWideString(kCP_UTF8);
		// The name is put in by hand rather than through a format call, so a percent sign in it
		// does no harm. A translation without "%s" is shown as it is.
		if(size_t at = message.find(u"%s"); at != std::u16string::npos)
			message.replace(at, 2, wide(name));
		UPopupWindow::popupMessage(message.c_str(), kPopupMilliseconds);
		index = size_t(index) + 1 >= files.size() ? 0 : index + 1;
	}
	return true;
}

} // namespace Quillmark
