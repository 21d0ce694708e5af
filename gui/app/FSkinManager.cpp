/*
 * Finds skin files on disk, parses each one to decide whether it belongs to this application, and
 * keeps the accepted ones as packs. A search passes through addSkin to validateSkin, which fills
 * the pack's texts and records the file's identity; isListedUnchanged later compares that identity
 * instead of parsing again. A pack's position in the list doubles as its menu tag, so a menu
 * choice arrives in notify as an index and goes back to the main loop as a "loadSkin" message
 * carrying a path.
 */
#include "gui/app/FSkinManager.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "files/FFileSystem.h"
#include "files/FVFileSystem.h"
#include "graphics/UBitmap.h"
#include "gui/app/UApplication.h"
#include "gui/app/MessageText.h"
#include "gui/app/UController.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/StringListValue.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace Quillmark {

namespace FSkinManagerDetail {

namespace fs = std::filesystem;

FSkinManager* gInstance = nullptr;

const TranslatedString& skinsText()
{
	static const TranslatedString text(u"Skins", "FSkinManager");
	return text;
}

std::string posixOf(const FPath& path)
{
	return FNPath(path).getPosixText();
}

std::string lower(std::string text)
{
	// The parameter is unsigned char because std::tolower is undefined for negative values, which
	// plain char can give for UTF-8 bytes.
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return text;
}

std::string utf8(const String& text)
{
	// Converted in a copy, since toMultiByte changes the string it is called on.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

bool exists(const std::string& path)
{
	std::error_code error;
	return fs::exists(path, error);
}

bool isFolder(const std::string& path)
{
	std::error_code error;
	return fs::is_directory(path, error);
}

// Up one folder; false at the root (or for an empty path).
bool ascend(std::string& path)
{
	fs::path current(path);
	fs::path parent = current.parent_path();
	if(current.empty() || current == current.root_path() || parent.empty())
		return false;
	// Arriving at the root also ends the climb: from "/opt" the path becomes "/" and the answer is
	// false.
	path = parent.string();
	return !(parent == parent.root_path());
}

} // namespace FSkinManagerDetail

// ---- packs ----

FSkinPack::FSkinPack(const FPath* newPath)
{
	if(newPath)
		path = owned(new FNPath(*newPath));
}

FSkinPack::FSkinPack(const FSkinPack& other)
: CmObject(other), path(other.path), name(other.name), author(other.author), contact(other.contact),
  comment(other.comment), validatedFile(other.validatedFile)
{
	// The preview is left out of the initializer list so that it starts as null and the setter
	// takes this pack's own reference.
	setPreviewBitmap(other.previewBitmap);
}

FSkinPack::~FSkinPack()
{
	setPreviewBitmap(nullptr);
}

bool FSkinPack::isEqual(const CmObject* other) const
{
	auto* pack = castTo<FSkinPack>(const_cast<CmObject*>(other));
	if(!pack)
		return CmObject::isEqual(other);
	// Two packs without a path are equal; a pack with a path never equals one without.
	if(!path || !pack->path)
		return !path && !pack->path;
	return path->isEqual(pack->path);
}

void FSkinPack::readInfo(UIDescription* description)
{
	if(!description)
		return;
	auto read = [description](const char8* key, String& out) {
		const char8* value = description->getHeaderInfo(key);
		// A header the skin lacks becomes an empty text, so nothing from an earlier read remains.
		out.assign(value ? value : "");
		out.toWideString();
	};
	read("Skin-Name", name);
	read("Author", author);
	read("Contact", contact);
	read("Comment", comment);
	setPreviewBitmap(description->getPreviewBitmap());
}

String FSkinPack::getDisplayName() const
{
	String text(name);
	text.toWideString();
	text.append(u" - ");
	if(path)
		text.append(path->getName());
	return text;
}

// Device and inode reveal a file replaced under the same name, size and times one that was
// rewritten. Anything but a regular file, or a failing stat, leaves known false.
FSkinPack::FileIdentity FSkinPack::identityOf(const FPath& path)
{
	FileIdentity identity;
	struct stat info;
	const std::string text = FSkinManagerDetail::posixOf(path);
	if(text.empty() || ::stat(text.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
		return identity;
	identity.device = uint64_t(info.st_dev);
	identity.inode = uint64_t(info.st_ino);
	identity.size = uint64_t(info.st_size);
	// Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
	identity.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
	identity.changed = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
	identity.known = true;
	return identity;
}

void FSkinPack::setPreviewBitmap(UBitmap* bitmap)
{
	// The new reference is taken before the old one is released, so passing the bitmap already
	// held cannot destroy it in between.
	if(bitmap)
		bitmap->addRef();
	UBitmap* old = previewBitmap;
	previewBitmap = bitmap;
	if(old)
		old->release();
}

// ---- the manager ----

FSkinManager::FSkinManager(const FSkinManager& other) : CmObject(other), defaultPath(other.defaultPath)
{
	for(size_t index = 0; index < other.packs.size(); ++index)
	{
		// The cloned packs are new objects, so currentPack has to be mapped to the clone; copying
		// the pointer would leave it aimed at a pack the other manager owns.
		packs.push_back(owned(static_cast<FSkinPack*>(other.packs[index]->clone())));
		if(other.packs[index].get() == other.currentPack)
			currentPack = packs.back().get();
	}
}

FSkinManager::~FSkinManager()
{
	// A message still queued would otherwise be delivered to a destroyed object.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(this));
	// Deleting a copy leaves the process's manager registered.
	if(FSkinManagerDetail::gInstance == this)
		FSkinManagerDetail::gInstance = nullptr;
}

FSkinManager* FSkinManager::getInstance()
{
	return FSkinManagerDetail::gInstance;
}

void FSkinManager::setInstance(FSkinManager* manager)
{
	FSkinManagerDetail::gInstance = manager;
}

void FSkinManager::deleteInstance()
{
	FSkinManager* manager = FSkinManagerDetail::gInstance;
	// Cleared before the release, so getInstance answers null while the manager is being
	// destroyed.
	FSkinManagerDetail::gInstance = nullptr;
	if(manager)
		manager->release();
}

bool FSkinManager::isSkinPath(const FPath& path)
{
	using namespace FSkinManagerDetail;
	const std::string text = posixOf(path);
	if(isFolder(text))
		return exists((fs::path(text) / "skin.xml").string());
	// Files are judged by extension alone, ignoring case; whether the content is a skin is settled
	// in validateSkin.
	const std::string extension = lower(fs::path(text).extension().string());
	return extension == ".xml" || extension == ".vqa";
}

int32 FSkinManager::findSkins(const char16* wanted)
{
	IPtr<FNPath> contents = owned(UController::getApplicationPath());
	return contents ? findSkinsFrom(wanted, *contents) : 0;
}

int32 FSkinManager::findSkinsFrom(const char16* wanted, const FNPath& contentsFolder)
{
	using namespace FSkinManagerDetail;
	defaultPath = FNPath();
	defaultPath.setName(wanted ? wanted : u"");
	const String wantedName(wanted ? wanted : u"");

	// The skin folder: "Skins" in the contents folder, else "skins" two levels up each time,
	// the seventh three levels up and taken as it is.
	const std::string contents = contentsFolder.getPosixText();
	std::string candidate = (fs::path(contents) / "Skins").string();
	std::string chosen;
	if(exists(candidate))
		chosen = candidate;
	// Two levels up removes the last "skins" part and one folder. From "/a/b/c/d/Skins" the second
	// attempt is "/a/b/c/skins", the third "/a/b/skins".
	for(int32 attempt = 2; chosen.empty() && attempt <= 7; ++attempt)
	{
		const int32 levels = attempt == 7 ? 3 : 2;
		for(int32 step = 0; step < levels; ++step)
			if(!ascend(candidate))
				return 0;
		candidate = (fs::path(candidate) / "skins").string();
		if(attempt == 7 || exists(candidate))
			chosen = candidate;
	}

	std::vector<std::string> entries;
	std::error_code error;
	// With the error code a missing or unreadable folder yields no entries instead of throwing.
	for(fs::directory_iterator it(chosen, error), end; !error && it != end; it.increment(error))
		entries.push_back(it->path().string());
	// Directory order is unspecified; sorting keeps the menu order, and the choice among equal
	// names below, the same between runs.
	std::sort(entries.begin(), entries.end());
	for(const std::string& entry : entries)
	{
		FNPath path(entry, isFolder(entry) ? FPath::kFolder : FPath::kFile);
		if(!isSkinPath(path))
			continue;
		// A folder is listed by the file inside it, so packs found here name a file that
		// identityOf can examine.
		if(path.isFolder())
			path = FNPath((fs::path(entry) / "skin.xml").string(), FPath::kFile);
		addSkin(path);
	}

	// For the wanted name "Dark", "Dark.vqa" wins over "Dark/skin.xml". Among several matches of
	// one kind the last listed wins, and without a match the default path ends up empty.
	FNPath folderCandidate;
	bool haveFile = false;
	for(const IPtr<FSkinPack>& pack : packs)
	{
		FNPath* path = pack->getPath();
		if(!path)
			continue;
		if(utf8(path->getName()) != "skin.xml")
		{
			String stem;
			path->getNameWithoutExtension(stem, false);
			stem.toWideString();
			if(stem.compare(wantedName) == 0)
			{
				defaultPath = *path;
				haveFile = true;
			}
		}
		else if(fs::path(path->getPosixText()).parent_path().filename().string() == utf8(wantedName))
			folderCandidate = *path;
	}
	if(!haveFile)
		defaultPath = folderCandidate;

	if(packs.empty())
	{
		const std::string resources = (fs::path(contents) / "Resources").string();
		if(isFolder(resources))
			for(const char* name : {"skin.vqa", "skin.xml"})
			{
				const std::string file = (fs::path(resources) / name).string();
				if(!exists(file))
					continue;
				FNPath path(file, FPath::kFile);
				addSkin(path);
				// Preferred even when it did not validate.
				defaultPath = path;
				break;
			}
	}
	return int32(packs.size());
}

// A path already listed is accepted without being parsed again, which also keeps duplicates out of
// the menu.
bool FSkinManager::addSkin(const FPath& path)
{
	IPtr<FSkinPack> pack = owned(new FSkinPack(&path));
	if(std::any_of(packs.begin(), packs.end(), [&](const IPtr<FSkinPack>& listed) { return listed->isEqual(pack); }))
		return true;
	if(!validateSkin(*pack, false))
		return false;
	packs.push_back(pack);
	return true;
}

// Opens and parses the skin file, then checks which application it names. The file system
// reference is released on each way out after it was obtained, and the pack receives its texts
// even when the application does not match.
bool FSkinManager::validateSkin(FSkinPack& pack, bool showMessages)
{
	using namespace FSkinManagerDetail;
	FNPath* path = pack.getPath();
	if(!path)
		return false;
	// Taken before the file is read: a change while it is parsed shows as a change later.
	const FSkinPack::FileIdentity identity = FSkinPack::identityOf(*path);
	// Reset first, so a failed validation leaves the identity unknown rather than that of an
	// earlier success.
	pack.validatedFile = {};
	FPath skinPath;
	FVFileSystem* fileSystem = UIWizard::locateSkinFile(path->getPosixText(), skinPath, nullptr);
	if(!fileSystem)
		return false;
	FPath openPath(skinPath);
	FStream* stream = fileSystem->openFile(&openPath, FFileSystem::kModeRead, nullptr);
	if(!stream)
	{
		fileSystem->release();
		return false;
	}
	bool valid = false;
	UIDescription* description = nullptr;
	{
		// The enclosing block ends the parser's life before closeFile takes away the stream it
		// reads from.
		UIParser parser(stream, fileSystem);
		if(parser.parse(nullptr))
		{
			valid = true;
			description = parser.takeDescription(false);
		}
		else if(showMessages)
		{
			String message(u"Skin validation failed: ");
			message.append(parser.getErrorMessage()).append(u"\n");
			String line;
			parser.getErrorLine(line);
			message.append(line);
			MessageText::showError(message);
		}
	}
	fileSystem->closeFile(stream);
	if(description)
	{
		description->setFileSystem(fileSystem, skinPath);
		// A skin without the "Application" header stays valid. Otherwise the product name has to
		// occur somewhere in it, ignoring case: "QUILLMARK 2" would match a product called
		// "Quillmark".
		if(const char8* application = description->getHeaderInfo("Application"))
			valid = lower(application).find(lower(getApplicationIdentity().productName)) != std::string::npos;
		pack.readInfo(description);
		description->release();
		if(showMessages && !valid)
			MessageText::showError(MessageText::withValue(u"'%s' is no valid skin file for this application!", path->getName()));
	}
	fileSystem->release();
	if(valid)
		pack.validatedFile = identity;
	return valid;
}

bool FSkinManager::checkSkinFile(const FPath& path, bool showMessages)
{
	FSkinPack pack(&path);
	return validateSkin(pack, showMessages);
}

bool FSkinManager::containsSkin(const FPath& path) const
{
	FSkinPack probe(&path);
	return std::any_of(packs.begin(), packs.end(), [&](const IPtr<FSkinPack>& listed) { return listed->isEqual(&probe); });
}

// The known test is needed because two unknown identities compare equal, which would make a
// vanished file look unchanged.
bool FSkinManager::isListedUnchanged(const FPath& path) const
{
	FSkinPack probe(&path);
	for(const IPtr<FSkinPack>& listed : packs)
		if(listed->isEqual(&probe))
			return listed->validatedFile.known && listed->validatedFile == FSkinPack::identityOf(path);
	return false;
}

void FSkinManager::setCurrentSkin(const FPath& path, UIDescription* description)
{
	IPtr<FSkinPack> pack = owned(new FSkinPack(&path));
	pack->readInfo(description);
	for(const IPtr<FSkinPack>& listed : packs)
		if(listed->isEqual(pack))
		{
			currentPack = listed.get();
			return;
		}
	// Appended without validation, so its identity stays unknown and isListedUnchanged answers
	// false for it.
	packs.push_back(pack);
	currentPack = pack.get();
}

FSkinPack* FSkinManager::getSkin(int32 index) const
{
	return index >= 0 && index < int32(packs.size()) ? packs[size_t(index)].get() : nullptr;
}

Binding::StringListValue* FSkinManager::createSkinList() const
{
	auto* list = new Binding::StringListValue;
	int32 current = -1;
	for(size_t index = 0; index < packs.size(); ++index)
	{
		String name = packs[index]->getDisplayName();
		name.toWideString();
		list->addString(name.text16() ? name.text16() : u"");
		if(packs[index].get() == currentPack)
			current = int32(index);
	}
	// Without a current pack the list keeps its initial value.
	if(current >= 0)
		list->setValue(current);
	return list;
}

UMenu* FSkinManager::createSkinsMenu(CmObject* target) const
{
	IPtr<Binding::StringListValue> list = owned(createSkinList());
	UMenu* menu = UMenuValue::makeMenu(list, target, 0, false);
	if(menu)
		menu->setTitle(FSkinManagerDetail::skinsText().text());
	return menu;
}

// Handles both halves of a menu choice: "MenuSelect" turns the tag into a path and posts it,
// "loadSkin" receives that path and starts the load. Other messages go to the base class.
int32 FSkinManager::notify(FMessage* message)
{
	const char8* name = message ? message->getName() : nullptr;
	if(name && std::strcmp(name, "MenuSelect") == 0)
	{
		// Starts at -1, so a message without a usable tag fails the range test and posts nothing.
		int64 tag = -1;
		FSkinManager* manager = getInstance();
		if(manager && message->getInt("Tag", tag) == ResultOk && tag >= 0 && tag < manager->countSkins())
			if(FMessenger* messenger = FMessenger::instance())
			{
				auto* load = new FMessage("loadSkin");
				// The message gets its own copy of the path and does not depend on the pack still
				// being listed at delivery.
				if(FNPath* path = manager->getSkin(int32(tag))->getPath())
					load->setObject("path", new FNPath(*path), 1);
				// Loaded later from the main loop, not inside the menu's handling.
				messenger->postMessage(static_cast<FUnknown*>(this), load, false, 0);
			}
		return 1;
	}
	if(name && std::strcmp(name, "loadSkin") == 0)
	{
		// A pack without a path posts a message without one, and nothing is loaded.
		auto* path = castTo<FNPath>(message->getObject("path"));
		if(path)
			if(UApplication* application = UApplication::getApplication())
				application->loadSkinFile(*path, true);
		return 0;
	}
	return CmObject::notify(message);
}

} // namespace Quillmark
