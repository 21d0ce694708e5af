/*
 * Keeps the window factories and two lists of layouts: globals, saved in a file in the preferences
 * folder, and projects, saved with the project, whose first entry is the None workspace. active
 * and applied point at layouts in these lists, so code that removes or replaces a layout must
 * redirect or forget them first. Numbers are derived from list positions, so renumber has to
 * follow a change to a list. While the manager itself opens and closes windows it sets the busy
 * switch, which keeps windowOpened from marking the workspace as modified.
 */
#include "gui/workspace/UWindowManager.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "base/FMessage.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "archive/ReplaceFile.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/menus/UMenu.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/IWorkspaceChangedNotification.h"
#include "gui/workspace/UWindowFactory.h"
#include "platform/host/HostFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace Quillmark {

SW_DEFINE_CLASS(UWindowManager, CmObject)

namespace UWindowManagerDetail {

std::atomic<UWindowManager*> gManager{nullptr};
// A layout file larger than this is not read.
constexpr std::streamoff kMaxFileBytes = 64 << 20;
constexpr int32 kMaxNameBytes = 0x10000;

const TranslatedString& notFoundText()
{
	static const TranslatedString text(u"Not found", "UWindowManager");
	return text;
}

const TranslatedString& noneText()
{
	static const TranslatedString text(u"None", "UWindowManager");
	return text;
}

const char16* kDefaultWorkspaceName = u"Default Project Workspace";

bool fileExists(const std::string& path)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	if(!file)
		return false;
	std::fclose(file);
	return true;
}

bool readWhole(const std::string& path, std::vector<char>& bytes)
{
	// Opened at the end so that tellg gives the size, which is checked before any memory is taken
	// for the contents.
	std::ifstream in(path, std::ios::binary | std::ios::ate);
	if(!in)
		return false;
	std::streamoff size = in.tellg();
	if(size < 0 || size > kMaxFileBytes)
		return false;
	bytes.resize(size_t(size));
	in.seekg(0);
	// An empty file counts as read and gives no bytes.
	return size == 0 || bool(in.read(bytes.data(), size));
}

// The copy lands under a temporary name beside the target and is renamed over it, so that a
// failure leaves the target as it was.
bool copyOver(const std::string& from, const std::string& to)
{
	std::vector<char> bytes;
	if(!readWhole(from, bytes))
		return false;
	std::string folder = to.substr(0, to.rfind('/'));
	if(!folder.empty() && !Host::isDirectory(folder.c_str()) && !Host::makeFolders(folder))
		return false;
	return ReplaceFile::write(to, bytes.data(), bytes.size());
}

void loadCallback()
{
	// Uses peekInstance so that loading or saving the defaults does not create a manager just for
	// this.
	if(UWindowManager* manager = UWindowManager::peekInstance())
		manager->loadFile();
}

void saveCallback()
{
	if(UWindowManager* manager = UWindowManager::peekInstance())
		manager->saveFile();
}

// Its one static object adds both callbacks during static initialisation, before main runs.
struct CallbackRegistration
{
	CallbackRegistration()
	{
		FGlobalDefaultPool::addLoadCallback(&loadCallback);
		FGlobalDefaultPool::addSaveCallback(&saveCallback);
	}
} gCallbackRegistration;

} // namespace UWindowManagerDetail

UWindowManager::UWindowManager() = default;

// reset does the unregistering, so a manager that is destroyed leaves no handler or commands
// behind.
UWindowManager::~UWindowManager()
{
	reset();
}

UWindowManager* UWindowManager::getInstance()
{
	return Singleton::instance(UWindowManagerDetail::gManager, true);
}

UWindowManager* UWindowManager::peekInstance()
{
	return Singleton::instance(UWindowManagerDetail::gManager, false);
}

void UWindowManager::deleteInstance()
{
	// The pointer is cleared before the release, so code that runs during destruction no longer
	// finds this manager through peekInstance.
	if(UWindowManager* manager = UWindowManagerDetail::gManager.exchange(nullptr))
		manager->release();
}

bool UWindowManager::isInstalled() const
{
	return installed;
}

// May be called repeatedly: the second call returns at once. The result of registerHandler is
// kept, so reset unregisters only a handler that was really registered.
void UWindowManager::install()
{
	if(installed)
		return;
	installed = true;
	registerCommands();
	if(!handlerRegistered)
		handlerRegistered = UEventHandler::registerHandler(this);
}

// Takes the manager back to its state before install and drops the factories, listeners and
// layouts as well. After it, factories must be added again before windows are recognised.
void UWindowManager::reset()
{
	if(handlerRegistered)
		UEventHandler::unregisterHandler(this);
	handlerRegistered = false;
	unregisterCommands();
	installed = false;
	// Both pointers go before the lists that keep their layouts alive.
	active = nullptr;
	applied = nullptr;
	globals.clear();
	projects.clear();
	factories.clear();
	listeners.clear();
	listenerDepth = 0;
	switches = 0;
	legacyValue = -1;
	context = nullptr;
	if(menu)
		menu->removeAll();
	menu = nullptr;
	// The slot holds a reference to a state of some layout, which would otherwise outlive the
	// manager's lists.
	UWindowLayout::clearHandOver();
}

// ---- binary form ----

bool UWindowManager::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && readFrom(*stream);
}

bool UWindowManager::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && writeTo(*stream);
}

// Writes the global workspaces only; the project workspaces travel with the project through save
// and load.
bool UWindowManager::writeTo(FStream& stream)
{
	return stream.writeInt32(1) && stream.writeInt16(int16(switches & 0x70)) && writeLayoutList(stream, globals) &&
	       stream.writeInt16(legacyValue);
}

bool UWindowManager::readFrom(FStream& stream)
{
	int32 version = 0;
	if(!stream.readInt32(version))
		return false;
	// Other versions are accepted with nothing read.
	if(version != 1)
		return true;
	int16 flags = 0;
	if(!stream.readInt16(flags))
		return false;
	// Of the stored switches only this one is taken over; the others keep their present values.
	setSwitch(kUseLayoutIds, (flags & kUseLayoutIds) != 0);
	LayoutList list;
	readLayoutList(stream, list);
	// The old globals are about to be released. An active project workspace is not among them and
	// stays active.
	if(active && std::find(globals.begin(), globals.end(), active) != globals.end())
		active = nullptr;
	applied = nullptr;
	globals = std::move(list);
	// The result is ignored: a stream that ends after the layouts is still accepted.
	stream.readInt16(legacyValue);
	return true;
}

bool UWindowManager::writeLayoutList(FStream& stream, const LayoutList& list)
{
	if(!stream.writeInt32(0) || !stream.writeInt32(int32(list.size())))
		return false;
	for(const auto& layout : list)
		if(!layout->writeTo(stream))
			return false;
	return true;
}

// Reports success even for damaged data and keeps what could be read, so callers must judge by the
// list and not by the result.
bool UWindowManager::readLayoutList(FStream& stream, LayoutList& list)
{
	list.clear();
	int32 marker = 0;
	if(!stream.readInt32(marker) || marker == -1)
		return true;
	int32 count = 0;
	if(!stream.readInt32(count) || count < 0)
		return true;
	// A count beyond the limit is reduced, not refused.
	count = std::min(count, kMaxLayouts);
	for(int32 i = 0; i < count; i++)
	{
		auto layout = owned(new UWindowLayout);
		// After a failed layout the stream's position means nothing, so reading stops here and the
		// layouts before it are kept.
		if(!layout->readFrom(stream))
			break;
		list.push_back(layout);
	}
	return true;
}

// Reads a whole list and then a position, and returns that one layout. The returned reference
// keeps it alive when the local list goes; a position outside the list gives null.
IPtr<UWindowLayout> UWindowManager::readLayoutAt(FStream& stream)
{
	LayoutList list;
	readLayoutList(stream, list);
	int32 position = -1;
	if(!stream.readInt32(position) || position < 0 || position >= int32(list.size()))
		return {};
	return list[size_t(position)];
}

// ---- records ----

bool UWindowManager::writeLayouts(FAttributes& attributes, const LayoutList& list)
{
	for(const auto& layout : list)
	{
		auto* tree = new FAttributes;
		layout->writeAttributes(*tree);
		attributes.addToSubList("Layouts", tree);
	}
	return true;
}

bool UWindowManager::readLayouts(FAttributes& attributes, LayoutList& list)
{
	// The limit counts what is already in the list, so callers pass an empty one to get the full
	// number.
	while(int32(list.size()) < kMaxLayouts)
	{
		IPtr<FAttributes> item = owned(attributes.nextFromSubList("Layouts"));
		if(!item)
			break;
		auto layout = owned(new UWindowLayout);
		layout->readAttributes(*item);
		list.push_back(layout);
	}
	return true;
}

// Used for the layout file. Project workspaces are not written here.
bool UWindowManager::writeAttributes(FAttributes& attributes)
{
	writeLayouts(attributes, globals);
	attributes.setInt64("UseLayoutIDs", hasSwitch(kUseLayoutIds) ? 1 : 0);
	return true;
}

bool UWindowManager::readAttributes(FAttributes& attributes)
{
	// The pointers into the old list go with it.
	for(const auto& layout : globals)
		forget(layout.get());
	globals.clear();
	readLayouts(attributes, globals);
	int64 use = 0;
	// Without the entry the switch keeps its value.
	if(attributes.getInt64("UseLayoutIDs", use))
		setSwitch(kUseLayoutIds, use != 0);
	// Locked layouts are not captured again when another workspace is activated, so layouts from
	// the file keep their stored arrangement.
	for(const auto& layout : globals)
		layout->setLocked(true);
	return true;
}

// ---- files ----

std::string UWindowManager::currentFilePath()
{
	return System::getAppName().preferencesFolder + "/Presets/Window Layouts.xml";
}

std::string UWindowManager::legacyFilePath()
{
	return System::getAppName().preferencesFolder + "/Window Layouts.xml";
}

std::string UWindowManager::factoryFilePath()
{
	return System::getAppName().contentsFolder + "/Presets/Window Layouts.xml";
}

bool UWindowManager::loadPath(const std::string& path)
{
	std::vector<char> bytes;
	// An unreadable or oversized file returns here, before the present globals are touched.
	if(!UWindowManagerDetail::readWhole(path, bytes))
		return false;
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	if(!bytes.empty())
		stream->writeRaw(bytes.data(), int64(bytes.size()));
	stream->seek(0, 0);
	return FXmlArchive::loadObject(stream.get(), "Layouts", this);
}

// Brings in a legacy file, then seeds a missing current file from the factory file, and loads the
// current file last. The order matters: the legacy copy must be in place before the test for the
// current file, or the factory layouts would take its place.
void UWindowManager::loadFileFrom(const std::string& current, const std::string& legacy, const std::string& factory)
{
	using namespace UWindowManagerDetail;
	if(fileExists(legacy))
	{
		// Loaded first to find out whether it yields layouts; those are replaced again when the
		// current file is loaded below.
		loadPath(legacy);
		// The legacy file goes only once its layouts are safe in the current place.
		bool keepLegacy = false;
		if(!globals.empty())
			keepLegacy = !copyOver(legacy, current);
		if(!keepLegacy)
			std::remove(legacy.c_str());
	}
	// The factory file is used only when there is no current file, so it does not overwrite the
	// user's own layouts.
	if(!fileExists(current) && !factory.empty() && fileExists(factory))
		copyOver(factory, current);
	loadPath(current);
	// The stored IDs are overwritten by numbers that follow from the positions.
	renumber();
	refreshMenu();
}

void UWindowManager::loadFile()
{
	// Only the installed shared instance touches the user's file; any other manager object returns
	// here.
	if(!isInstalled() || peekInstance() != this)
		return;
	std::string contents = System::getAppName().contentsFolder;
	loadFileFrom(currentFilePath(), legacyFilePath(), contents.empty() ? std::string() : factoryFilePath());
}

void UWindowManager::saveFile()
{
	if(!isInstalled() || peekInstance() != this)
		return;
	std::string folder = System::getAppName().preferencesFolder + "/Presets";
	// The folder must exist before the save, for instance on the first run.
	if(!Host::isDirectory(folder.c_str()) && !Host::makeFolders(folder))
		return;
	FXmlArchive::saveToFile(u"Presets/Window Layouts", "Layouts", this);
}

// ---- factories ----

void UWindowManager::addFactory(UWindowFactory* factory)
{
	if(factory)
		factories.emplace_back(factory);
}

bool UWindowManager::removeFactory(UWindowFactory* factory)
{
	auto it = std::find(factories.begin(), factories.end(), factory);
	if(it == factories.end())
		return false;
	// The reference outlives the erase, so if it is the last one the factory is destroyed only
	// after the list is whole again.
	IPtr<UWindowFactory> keep = std::move(*it);
	factories.erase(it);
	return true;
}

UWindowFactory* UWindowManager::findFactoryById(const char8* id) const
{
	if(!id)
		return nullptr;
	for(const auto& factory : factories)
	{
		const char8* own = factory->getFactoryId();
		// Factories without an identifier are passed over, as their windows are not stored.
		if(own && std::strcmp(own, id) == 0)
			return factory.get();
	}
	return nullptr;
}

UWindowFactory* UWindowManager::findFactoryForWindow(UWindow* window) const
{
	if(!window)
		return nullptr;
	// The first factory that claims the window wins, so the order of registration decides between
	// overlapping ones. The copied list holds references, which lets isFactoryOf change the
	// registry during the walk. The result is borrowed.
	for(const auto& factory : std::vector<IPtr<UWindowFactory>>(factories))
		if(factory->isFactoryOf(window))
			return factory.get();
	return nullptr;
}

// ---- numbering and look-ups ----

void UWindowManager::renumber()
{
	// Globals get 1 to n, the None workspace gets 0 and the other projects go on after the
	// globals. With 3 globals and 3 projects the numbers are 1, 2, 3 and 0, 4, 5.
	int32 globalCount = getGlobalCount();
	for(int32 i = 0; i < globalCount; i++)
		globals[size_t(i)]->setNumber(i + 1);
	for(size_t j = 0; j < projects.size(); j++)
		projects[j]->setNumber(j == 0 ? 0 : globalCount + int32(j));
}

int32 UWindowManager::numberToPosition(int32 number) const
{
	// The position counts the globals first, then the projects with None at their head. With 3
	// globals, number 2 gives 1, number 0 gives 3 and number 5 stays 5.
	if(number == 0)
		return getGlobalCount();
	if(number >= 1 && number <= getGlobalCount())
		return number - 1;
	return number;
}

UWindowLayout* UWindowManager::findWorkspaceByNumber(int32 number) const
{
	int32 globalCount = getGlobalCount();
	if(number >= 1 && number <= globalCount)
		return globals[size_t(number - 1)].get();
	// With 3 globals, number 5 means projects[2]. The None workspace has number 0 and is not found
	// by this function.
	if(number > globalCount && number - globalCount < getProjectCount())
		return projects[size_t(number - globalCount)].get();
	return nullptr;
}

UWindowLayout* UWindowManager::findWorkspaceByGUID(const FUID& id) const
{
	// Globals are searched first, so they win if both lists hold the same GUID.
	for(const auto& layout : globals)
		if(layout->getGUID() == id)
			return layout.get();
	for(const auto& layout : projects)
		if(layout->getGUID() == id)
			return layout.get();
	return nullptr;
}

int32 UWindowManager::getActiveNumber() const
{
	return active ? active->getNumber() : kNoActiveNumber;
}

UWindowLayout* UWindowManager::getGlobalWorkspace(int32 index) const
{
	return index >= 0 && index < getGlobalCount() ? globals[size_t(index)].get() : nullptr;
}

UWindowLayout* UWindowManager::getProjectWorkspace(int32 index) const
{
	return index >= 0 && index < getProjectCount() ? projects[size_t(index)].get() : nullptr;
}

// Finds a layout by identity in either list. The outputs are set only on success, and the list
// pointer allows the caller to replace the entry in place.
bool UWindowManager::locate(const UWindowLayout* layout, LayoutList*& list, int32& position)
{
	for(LayoutList* candidate : {&globals, &projects})
		for(size_t i = 0; i < candidate->size(); i++)
			if((*candidate)[i].get() == layout)
			{
				list = candidate;
				position = int32(i);
				return true;
			}
	return false;
}

// Must run before the last reference to a layout goes, or active and applied would point at a
// destroyed object.
void UWindowManager::forget(const UWindowLayout* layout)
{
	if(active == layout)
		active = nullptr;
	if(applied == layout)
		applied = nullptr;
}

// ---- listeners ----

void UWindowManager::addWorkspaceListener(IWorkspaceChangedNotification* listener)
{
	if(listener)
		listeners.push_back(listener);
}

void UWindowManager::removeWorkspaceListener(IWorkspaceChangedNotification* listener)
{
	// Cleared, not unlinked: a listener may remove itself while it is told.
	for(auto& entry : listeners)
		if(entry == listener)
		{
			entry = nullptr;
			break;
		}
	// While listeners are being told, the emptied entry stays and tellListeners removes it when
	// the outermost round ends.
	if(listenerDepth == 0)
		listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}

void UWindowManager::tellListeners()
{
	listenerDepth++;
	// Walks by index because a listener may add another one, which can move the vector's storage.
	// The added listener is told in the same round.
	for(size_t i = 0; i < listeners.size(); i++)
		if(IWorkspaceChangedNotification* listener = listeners[i])
			listener->onWorkspaceChanged();
	if(--listenerDepth == 0)
		listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}

// ---- workspaces ----

bool UWindowManager::activateWorkspace(UWindowLayout* layout, bool restore)
{
	if(!layout)
		return false;
	// Replacing entries and restoring windows can drop the list's reference, so the layout is held
	// until the end.
	IPtr<UWindowLayout> keep(layout);
	bool tell = false;
	if(layout == active)
	{
		// An unlocked workspace that is already in use has nothing to go back to. A locked one may
		// be chosen again, which restores its stored arrangement.
		if(hasSwitch(kActivated) && !active->isLocked())
			return false;
		setBusy();
	}
	else
	{
		setBusy();
		if(active)
		{
			tell = true;
			// The workspace being left takes the present windows with it, unless it is locked.
			// This has to happen before restore rearranges them.
			if(!active->isLocked())
			{
				auto copy = owned(static_cast<UWindowLayout*>(active->clone()));
				LayoutList* list = nullptr;
				int32 position = 0;
				if(copy->capture(context) && locate(active, list, position))
				{
					// Storing the copy in the slot may release the old layout, so applied has to
					// move to the copy first.
					if(applied == active)
						applied = copy.get();
					(*list)[size_t(position)] = copy;
				}
			}
		}
	}
	// active may have pointed at the layout just replaced, so it is set before anything reads it
	// again.
	active = layout;
	if(restore)
		layout->restore(context);
	setSwitch(kModified, false);
	renumber();
	refreshMenu();
	// Listeners are told while the manager is still busy, so windows they open do not mark the new
	// workspace as modified.
	if(tell)
		tellListeners();
	clearBusy();
	setSwitch(kActivated, true);
	return true;
}

bool UWindowManager::reactivate()
{
	UWindowLayout* former = active;
	if(!former)
		return false;
	// With active cleared, activateWorkspace neither refuses the layout as already in use nor
	// captures the present windows over it, so the stored arrangement comes back.
	active = nullptr;
	return activateWorkspace(former, true);
}

bool UWindowManager::selectNoWorkspace()
{
	UWindowLayout* none = getProjectWorkspace(0);
	if(!none || none == active)
		return false;
	return activateWorkspace(none, true);
}

// Captures the present windows into a new workspace and makes it active. Without asking it becomes
// a project workspace. Nothing is added when the user cancels the dialog.
bool UWindowManager::newWorkspace(bool ask, bool global, bool allowTypeConfiguration)
{
	auto layout = owned(new UWindowLayout);
	if(ask)
	{
		if(!askForNewWorkspace(*layout, global, allowTypeConfiguration))
			return false;
		if(layout->belongsToProject())
			setBusy();
	}
	else
	{
		layout->setBelongsToProject(true);
		setBusy();
	}
	layout->capture(context);
	clearBusy();
	if(layout->belongsToProject())
		projects.push_back(layout);
	else
	{
		globals.push_back(layout);
		saveFile();
	}
	renumber();
	setChanged();
	// No restore: the windows already lie as they were just captured. The workspace that was
	// active before is still captured here if it is unlocked.
	activateWorkspace(layout.get(), false);
	return true;
}

bool UWindowManager::updateWorkspace()
{
	if(!active || !context)
		return false;
	// Capturing calls into the factories, so the layout is held in case they change the lists.
	IPtr<UWindowLayout> keep(active);
	active->capture(context);
	if(!active->belongsToProject())
		saveFile();
	setSwitch(kModified, false);
	refreshMenu();
	return true;
}

// Restores a global layout and, if the active workspace is unlocked, gives the project a copy of
// it. The global layout itself is not changed.
bool UWindowManager::applyLayout(int32 index)
{
	UWindowLayout* layout = getGlobalWorkspace(index);
	if(!layout)
		return false;
	IPtr<UWindowLayout> keep(layout);
	// Menu and change mark are updated only when another layout is applied; the restore below runs
	// in either case.
	if(applied != layout)
	{
		applied = layout;
		refreshMenu();
		setChanged();
	}
	layout->restore(nullptr);
	setSwitch(kModified, false);
	if(active && index >= 0 && !active->isLocked())
	{
		// The project gets its own clone under the workspace's old name, so later captures do not
		// reach the global layout.
		auto copy = owned(static_cast<UWindowLayout*>(layout->clone()));
		copy->setBelongsToProject(true);
		copy->setName(active->getName());
		// With 4 globals, an active project workspace numbered 6 lies at projects[2]; None has
		// number 0 and lies at 0.
		int32 position = active->getNumber() == 0 ? 0 : active->getNumber() - getGlobalCount();
		if(position >= 0 && position < getProjectCount())
		{
			// The old entry may be released by the next line, so the pointers to it go first;
			// active is then set to the clone.
			forget(projects[size_t(position)].get());
			projects[size_t(position)] = copy;
			active = copy.get();
		}
	}
	changed(1);
	return true;
}

bool UWindowManager::recapture()
{
	// Overwrites the layout that was applied last with the present windows. Without one there is
	// nothing to capture into.
	if(!applied)
		return false;
	IPtr<UWindowLayout> keep(applied);
	applied->capture(context);
	refreshMenu();
	setChanged();
	return true;
}

// Captures into a free-standing layout that joins neither list; the caller owns the result.
IPtr<UWindowLayout> UWindowManager::captureLayout(CmObject* captureContext)
{
	auto layout = owned(new UWindowLayout);
	uint16 before = switches;
	setBusy();
	layout->capture(captureContext);
	UWindowLayout* none = getProjectWorkspace(0);
	// While None is active its arrangement follows the capture. Only states, Z-order and screen
	// size are copied, so its name and GUID stay.
	if(isInstalled() && none && active == none)
		none->copyRodarid(*layout);
	// The earlier busy state is put back, so a call made while the manager is already busy does
	// not end that.
	setSwitch(kBusy, (before & kBusy) != 0);
	return layout;
}

bool UWindowManager::addGlobalWorkspace(UWindowLayout* layout)
{
	if(!layout)
		return false;
	globals.emplace_back(layout);
	saveFile();
	renumber();
	refreshMenu();
	return true;
}

bool UWindowManager::removeGlobalWorkspace(int32 index)
{
	if(index < 0 || index >= getGlobalCount())
		return false;
	IPtr<UWindowLayout> removed = globals[size_t(index)];
	globals.erase(globals.begin() + index);
	// Switches and recapture would use the pointers later: they go before the layout does.
	forget(removed.get());
	UWindowLayout* chosen = nullptr;
	// The neighbour before the removed layout takes over: removing index 3 chooses index 2, and
	// removing index 0 or 1 chooses the new first one. With no globals left it is the None
	// workspace.
	if(!globals.empty())
		chosen = globals[size_t(index <= 1 ? 0 : index - 1)].get();
	else
		chosen = getProjectWorkspace(0);
	saveFile();
	if(chosen)
		activateWorkspace(chosen, true);
	renumber();
	refreshMenu();
	setChanged();
	return true;
}

bool UWindowManager::removeProjectWorkspace(int32 index)
{
	// Index 0 is the None workspace, which always stays: other code relies on projects[0].
	if(index <= 0 || index >= getProjectCount() || getProjectCount() <= 1)
		return false;
	UWindowLayout* layout = projects[size_t(index)].get();
	if(layout == active)
	{
		UWindowLayout* before = projects[size_t(index - 1)].get();
		// Once a workspace has been activated the windows follow the change; before that only the
		// pointer moves.
		if(hasSwitch(kActivated))
		{
			// Cleared so that activateWorkspace does not capture the windows into the layout that
			// is about to be removed.
			active = nullptr;
			activateWorkspace(before, true);
		}
		else
			active = before;
	}
	IPtr<UWindowLayout> removed = projects[size_t(index)];
	projects.erase(projects.begin() + index);
	forget(removed.get());
	renumber();
	refreshMenu();
	setChanged();
	return true;
}

bool UWindowManager::renameWorkspace(UWindowLayout* layout, const String& name)
{
	if(!layout)
		return false;
	layout->setName(name);
	setChanged();
	refreshMenu();
	return true;
}

bool UWindowManager::renameGlobalWorkspace(int32 index, const String& name)
{
	return renameWorkspace(getGlobalWorkspace(index), name);
}

bool UWindowManager::renameProjectWorkspace(int32 index, const String& name)
{
	return renameWorkspace(getProjectWorkspace(index), name);
}

String UWindowManager::getGlobalName(int32 index) const
{
	UWindowLayout* layout = getGlobalWorkspace(index);
	return layout ? layout->getName() : String(UWindowManagerDetail::notFoundText().text());
}

String UWindowManager::getProjectName(int32 index) const
{
	UWindowLayout* layout = getProjectWorkspace(index);
	return layout ? layout->getName() : String(UWindowManagerDetail::notFoundText().text());
}

bool UWindowManager::moveInContainer(LayoutList& list, int32 from, int32 to)
{
	int32 count = int32(list.size());
	if(from < 0 || from >= count || to < 0 || to >= count)
		return false;
	// to is the final position, counted after the removal: moving A from 0 to 2 in A, B, C, D
	// gives B, C, A, D. The extra reference keeps the layout alive between erase and insert.
	IPtr<UWindowLayout> layout = list[size_t(from)];
	list.erase(list.begin() + from);
	list.insert(list.begin() + to, layout);
	return true;
}

bool UWindowManager::moveGlobalWorkspace(int32 from, int32 to)
{
	return moveInContainer(globals, from, to);
}

bool UWindowManager::moveProjectWorkspace(int32 from, int32 to)
{
	// None has to stay at the head of the list, so it neither moves nor gives up its place.
	if(from == 0 || to == 0)
		return false;
	return moveInContainer(projects, from, to);
}

bool UWindowManager::moveWorkspace(bool global, int32 from, int32 to)
{
	bool ok = global ? moveGlobalWorkspace(from, to) : moveProjectWorkspace(from, to);
	// The list moves alone leave the numbers stale. active and applied need no change, as the
	// layouts themselves stay the same.
	if(ok)
	{
		renumber();
		refreshMenu();
	}
	return ok;
}

// ---- project workspaces ----

IPtr<UWindowLayout> UWindowManager::newNoneWorkspace() const
{
	auto none = owned(new UWindowLayout);
	none->setBelongsToProject(true);
	none->setName(String(UWindowManagerDetail::noneText().text()));
	return none;
}

// Replaces the project workspaces with the stored ones and picks the active one, without restoring
// any windows. Returns false and changes nothing when the record is missing. The globals should be
// loaded before, since the choice may refer to them.
bool UWindowManager::load(FAttributes& attributes)
{
	FAttributes* record = attributes.getAttributes("Workspaces");
	if(!record)
		return false;
	IPtr<FAttributes> keep(record);
	for(const auto& layout : projects)
		forget(layout.get());
	projects.clear();
	LayoutList read;
	while(int32(read.size()) < kMaxLayouts)
	{
		IPtr<FAttributes> item = owned(record->nextFromSubList("Layouts"));
		if(!item)
			break;
		auto layout = owned(new UWindowLayout);
		layout->readAttributes(*item);
		layout->setBelongsToProject(true);
		read.push_back(layout);
	}
	auto none = owned(new UWindowLayout);
	if(IPtr<FAttributes> item = owned(record->nextFromSubList("None Workspace")))
		none->readAttributes(*item);
	else
	{
		none->setBelongsToProject(true);
		none->setName(String(UWindowManagerDetail::noneText().text()));
	}
	// None goes first whatever the order in the record, because the rest of the manager expects it
	// at index 0.
	projects.push_back(none);
	projects.insert(projects.end(), read.begin(), read.end());

	int32 version = 0;
	if(!attributes.getInt32("Version", version))
		version = 0;
	int32 index = 0;
	if(!record->getInt32("Active Workspace Index", index))
		index = 0;
	UWindowLayout* chosen = nullptr;
	int32 globalCount = getGlobalCount();
	// The old index counts the stored workspaces without None, so index 0 means projects[1].
	if(version <= 1)
	{
		if(index >= 0 && index + 1 < getProjectCount())
			chosen = projects[size_t(index + 1)].get();
	}
	else if(version == 2)
	{
		// Here the index runs over the globals and then the projects with None. With 3 globals,
		// index 1 is globals[1], index 3 is None and index 5 is projects[2].
		if(index >= 0 && index < globalCount)
			chosen = globals[size_t(index)].get();
		else if(index >= 0 && index - globalCount < getProjectCount())
			chosen = projects[size_t(index - globalCount)].get();
	}
	else
	{
		// From version 3 the GUID decides, so the choice survives a change in the number or order
		// of the globals.
		const char8* text = record->getString8("Active Workspace GUID");
		FUID id;
		if(text && std::strlen(text) == 32 && id.fromString(text))
			chosen = findWorkspaceByGUID(id);
	}
	// Anything missing, malformed or out of range ends at the None workspace.
	active = chosen ? chosen : none.get();
	lockProjectWorkspaces();
	renumber();
	refreshMenu();
	return true;
}

// Writes nothing without an active workspace or the None workspace. The counterpart is load.
bool UWindowManager::save(FAttributes& attributes)
{
	if(!active || projects.empty())
		return false;
	auto* record = new FAttributes;
	char8 text[33];
	active->getGUID().toString(text);
	record->setString8("Active Workspace GUID", text);
	// load reads the index only for versions below 3; this record is written as version 3 and is
	// found by GUID.
	record->setInt64("Active Workspace Index", 0);
	for(size_t j = 1; j < projects.size(); j++)
	{
		auto* tree = new FAttributes;
		projects[j]->writeAttributes(*tree);
		record->addToSubList("Layouts", tree);
	}
	// None goes into a list of its own, which is why the loop above starts at 1.
	auto* none = new FAttributes;
	projects[0]->writeAttributes(*none);
	record->addToSubList("None Workspace", none);
	attributes.setObject("Workspaces", record, FAttributes::kAdopted);
	attributes.setInt64("Version", 3);
	return true;
}

// Takes references to the given layouts, whose first entry then serves as the None workspace. A
// null or empty list gives a fresh None, so projects is never left empty here.
void UWindowManager::setProjectWorkspaces(LayoutList* list)
{
	for(const auto& layout : projects)
		forget(layout.get());
	projects.clear();
	active = nullptr;
	if(list && !list->empty())
		projects = *list;
	else
		projects.push_back(newNoneWorkspace());
	active = projects[0].get();
	lockProjectWorkspaces();
	renumber();
	refreshMenu();
}

void UWindowManager::markProjectWorkspaces()
{
	for(const auto& layout : projects)
		layout->setBelongsToProject(true);
}

void UWindowManager::lockProjectWorkspaces()
{
	// Only None stays unlocked. It follows the windows when another workspace is activated, while
	// the named workspaces keep their stored arrangement.
	for(size_t j = 0; j < projects.size(); j++)
		projects[j]->setLocked(j != 0);
}

bool UWindowManager::saveDefaultWorkspaceFile(UWindowLayout& layout)
{
	return FXmlArchive::saveToFile(UWindowManagerDetail::kDefaultWorkspaceName, "Layout", &layout);
}

bool UWindowManager::loadDefaultWorkspaceFile(UWindowLayout& layout)
{
	return FXmlArchive::loadFromFile(UWindowManagerDetail::kDefaultWorkspaceName, "Layout", &layout);
}

bool UWindowManager::saveDefaultProjectWorkspace()
{
	if(!context)
		return false;
	IPtr<UWindowLayout> layout = captureLayout(context);
	layout->setBelongsToProject(true);
	return saveDefaultWorkspaceFile(*layout);
}

bool UWindowManager::loadDefaultProjectWorkspace()
{
	UWindowLayout* none = getProjectWorkspace(0);
	if(!none)
		return false;
	// Reading the file replaces the name with the one stored there, so the present name is saved
	// and put back.
	String name = none->getName();
	if(!loadDefaultWorkspaceFile(*none))
		return false;
	none->setName(name);
	none->setLocked(false);
	// Only selects the workspace; restoreNoneWorkspace is the step that moves windows.
	active = none;
	return true;
}

bool UWindowManager::restoreNoneWorkspace()
{
	UWindowLayout* none = getProjectWorkspace(0);
	return none && none->restore(context);
}

void UWindowManager::storeActiveWorkspace()
{
	if(!active)
		return;
	char8 text[33];
	active->getGUID().toString(text);
	FGlobalDefaultPool::instance().setString8("Workspaces", "Active Workspace GUID", text);
}

// Selects the workspace remembered by storeActiveWorkspace without restoring its windows. False
// means that the GUID was missing, malformed or unknown and None was chosen.
bool UWindowManager::restoreActiveWorkspace()
{
	const char8* text = FGlobalDefaultPool::instance().getString8("Workspaces", "Active Workspace GUID");
	FUID id;
	UWindowLayout* found = text && std::strlen(text) == 32 && id.fromString(text) ? findWorkspaceByGUID(id) : nullptr;
	active = found ? found : getProjectWorkspace(0);
	return found != nullptr;
}

IPtr<FAttributes> UWindowManager::getDefaultWindowState(UWindow* window)
{
	UWindowFactory* factory = findFactoryForWindow(window);
	const char8* id = factory ? factory->getFactoryId() : nullptr;
	if(!id)
		return {};
	// The default file is read anew on each call. The returned reference keeps the attributes
	// alive after this temporary layout is gone.
	auto layout = owned(new UWindowLayout);
	if(!loadDefaultWorkspaceFile(*layout))
		return {};
	UWindowState* state = layout->findState(id);
	return state ? IPtr<FAttributes>(state->getAttributes()) : IPtr<FAttributes>();
}

// When the manager is installed, the layout is only cloned into the project's slots. Otherwise it
// is restored to the windows directly. If that fails, the given window is at least opened and
// activated.
bool UWindowManager::adoptLayout(UWindow* window, CmObject* adoptContext, CmObject* object, bool replaceActive)
{
	auto* layout = object ? objectCast<UWindowLayout>(static_cast<FUnknown*>(static_cast<IDependent*>(object))) : nullptr;
	if(!layout)
		return false;
	IPtr<UWindowLayout> keep(layout);
	IPtr<UWindow> keepWindow(window);
	uint16 before = switches;
	setBusy();
	bool ok = false;
	if(isInstalled())
	{
		int32 position = !active || active->getNumber() == 0 ? 0 : active->getNumber() - getGlobalCount();
		// A global workspace has no project position: the None workspace's slot takes it.
		if(position < 0 || position >= getProjectCount())
			position = 0;
		// Puts a fresh clone into a slot under the slot's present name and locks it unless it is
		// the None slot. The old entry is forgotten before its reference goes.
		auto place = [&](int32 slot) -> UWindowLayout* {
			if(slot < 0 || slot >= getProjectCount())
				return nullptr;
			auto copy = owned(static_cast<UWindowLayout*>(layout->clone()));
			copy->setName(projects[size_t(slot)]->getName());
			copy->setBelongsToProject(true);
			copy->setLocked(slot != 0);
			forget(projects[size_t(slot)].get());
			projects[size_t(slot)] = copy;
			return copy.get();
		};
		int32 slot = replaceActive ? position : 0;
		bool slotWasActive = getProjectWorkspace(slot) == active;
		UWindowLayout* last = place(slot);
		// If the first slot was not the active one, the active position gets a clone too. With
		// project workspace 2 active and replaceActive false, slots 0 and 2 are filled and slot 2
		// becomes active.
		if(!slotWasActive)
			if(UWindowLayout* second = place(position))
				last = second;
		if(last)
			active = last;
		ok = last != nullptr;
		renumber();
	}
	else
	{
		setSwitch(kAdopting, true);
		// restoreWindow must come first: it hands over the window that restore then uses instead
		// of creating another.
		ok = window && layout->restoreWindow(window);
		if(ok)
			ok = layout->restore(adoptContext);
	}
	// Goes back to the switches from before the call, with busy and adopting off; switch changes
	// made in between are dropped.
	switches = uint16(before & ~(kBusy | kAdopting));
	if(window && !ok)
	{
		window->open();
		window->activate();
	}
	return ok;
}

// ---- window tracking ----

void UWindowManager::windowOpened(UWindow* window, bool opened)
{
	if(!window)
		return;
	int32 type = window->getWindowType();
	// Only the kinds of windows that layouts arrange count as a change to the workspace.
	if(type != UWindow::kDocumentWindow && type != UWindow::kPanelWindow && type != UWindow::kFullScreenWindow)
		return;
	if(!findFactoryForWindow(window))
		return;
	// Opening and closing both change the arrangement. The listener is added on opening and taken
	// away on closing, so the two calls have to come in pairs.
	markModified();
	if(opened)
		window->addWindowListener(this);
	else
		window->removeWindowListener(this);
}

void UWindowManager::markModified()
{
	// Changes the manager makes itself are ignored while it is busy, and a second mark would only
	// rebuild the menu again.
	if(isBusy() || hasSwitch(kModified))
		return;
	setSwitch(kModified, true);
	refreshMenu();
}

} // namespace Quillmark
