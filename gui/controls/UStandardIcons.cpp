/*
 * Fills a cache of icons at construction and answers later lookups from it, going to the platform
 * for what is not there yet. Named icons and file type icons share one list of entries, told apart
 * by their key objects, while the two folder icons are held outside it. A location passes through
 * getIcon to a named entry, a folder icon or the entry of its file type. An icon the platform
 * delivers for a type is stored, so a lookup can add to the list. The icon factory is held as a
 * plain pointer and has to outlive the calls that use it.
 */
#include "gui/controls/UStandardIcons.h"

#include "base/CmArray.h"
#include "base/CmString.h"
#include "files/FFileType.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FUrl.h"
#include "gui/USkinBitmap.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <cstring>

namespace Quillmark {

namespace UStandardIconsDetail {

// Names are keys, not texts shown to anyone.
constexpr const char8* kHarddisk = "Harddisk";
constexpr const char8* kFloppy = "Floppy";
constexpr const char8* kCompactDisc = "CD-ROM";
constexpr const char8* kNetworkDrive = "Network Drive";

// Null makes loadIcons skip the volume, whereas getDriveIcon answers an unlisted kind with the
// hard disk's icon.
const char8* volumeIconName(int32 kind)
{
	switch(kind)
	{
	case FNFileSystem::kDriveHardDisk: return kHarddisk;
	case FNFileSystem::kDriveRemovable: return kFloppy;
	case FNFileSystem::kDriveCompactDisc: return kCompactDisc;
	case FNFileSystem::kDriveNetwork: return kNetworkDrive;
	default: return nullptr;
	}
}

// A platform bitmap wrapped at scale 1; null when the platform gave none.
IPtr<UBitmap> wrapPlatformBitmap(FUnknown* made)
{
	// Uses up the caller's reference. The bitmap interface is fetched first, with a reference of
	// its own, and only then is the object released; the other order could destroy it before the
	// query.
	if(!made)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> platform;
	void* face = nullptr;
	if(made->queryInterface(Graphics::IPlatformBitmap::iid, &face) == ResultOk && face)
		platform = owned(static_cast<Graphics::IPlatformBitmap*>(face));
	made->release();
	if(!platform)
		return nullptr;
	return owned(new UBitmap(platform, 1.0));
}

std::string posixOf(const FPath& path)
{
	return path.getText8();
}

} // namespace UStandardIconsDetail

// ---- entries ----

UStandardIcons::IconEntry::IconEntry(CmObject* key, UBitmap* bitmap) : key(key), bitmap(bitmap)
{
}

// Gives back the key reference taken over in the constructor, which is why the setters pass a new
// object or a detached pointer.
UStandardIcons::IconEntry::~IconEntry()
{
	bitmap.reset();
	if(key)
		key->release();
}

// ---- the cache ----

UStandardIcons::UStandardIcons()
: UStandardIcons(UI::Platform::getFactory() ? UI::Platform::getFactory()->getIconFactory() : nullptr,
                 mountedVolumes(kVolumeMask))
{
}

UStandardIcons::UStandardIcons(UI::Platform::IIconFactory* iconFactory, const std::vector<Volume>& volumes)
: factory(iconFactory)
{
	loadIcons(volumes);
}

UStandardIcons::~UStandardIcons() = default;

std::vector<UStandardIcons::Volume> UStandardIcons::mountedVolumes(int32 mask)
{
	std::vector<Volume> volumes;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!fileSystem)
		return volumes;
	// The file system hands each root over with its reference.
	CmArray roots;
	roots.setOwnership(CmContainer::kOwned);
	fileSystem->getVolumes(&roots, mask);
	for(int32 i = 0; i < roots.count(); i++)
		if(auto* root = castTo<FPath>(roots.at(i)))
			volumes.push_back({UStandardIconsDetail::posixOf(*root), fileSystem->getDriveKind(root)});
	return volumes;
}

IPtr<UBitmap> UStandardIcons::platformIcon(const char8* name) const
{
	return factory ? UStandardIconsDetail::wrapPlatformBitmap(factory->createIcon(name)) : nullptr;
}

IPtr<UBitmap> UStandardIcons::platformPathIcon(const std::string& path) const
{
	if(!factory || path.empty())
		return nullptr;
	return UStandardIconsDetail::wrapPlatformBitmap(factory->createFileIcon(path.c_str()));
}

void UStandardIcons::loadIcons(const std::vector<Volume>& volumes)
{
	// The id is what the factory is asked for, the name is the key under which the icon is found
	// later: findNamedIcon answers to "Recycle Bin", not to "kIconTrash". An icon the factory
	// cannot give leaves no entry behind.
	static const struct
	{
		const char8* id;
		const char8* name;
	} places[] = {{"kIconDesktop", "Desktop"}, {"kIconMyComputer", "My Computer"}, {"kIconTrash", "Recycle Bin"}};
	for(const auto& place : places)
		if(IPtr<UBitmap> icon = platformIcon(place.id))
			setNamedIcon(place.name, icon);
	// A later volume of a kind replaces the icon of an earlier one.
	for(const Volume& volume : volumes)
	{
		const char8* name = UStandardIconsDetail::volumeIconName(volume.kind);
		if(!name)
			continue;
		if(IPtr<UBitmap> icon = platformPathIcon(volume.root))
			setNamedIcon(name, icon);
	}
	if(IPtr<UBitmap> closed = platformIcon("kIconGenericClosedFolder"))
		closedFolderIcon = closed;
	if(IPtr<UBitmap> open = platformIcon("kIconGenericOpenFolder"))
		openFolderIcon = open;
}

// A linear search in which the stored key judges equality and the first match wins. Both setters
// search here before they add, which keeps one entry per key. The returned pointer is borrowed
// from the list.
UStandardIcons::IconEntry* UStandardIcons::findEntry(const CmObject& key) const
{
	for(const Core::ReferencePtr<IconEntry>& entry : entries)
		if(entry->getKey() && entry->getKey()->isEqual(&key))
			return entry.get();
	return nullptr;
}

IPtr<UBitmap> UStandardIcons::findIcon(const CmObject& key) const
{
	IconEntry* entry = findEntry(key);
	return entry ? IPtr<UBitmap>(entry->getBitmap()) : nullptr;
}

IPtr<UBitmap> UStandardIcons::findNamedIcon(const char8* name) const
{
	if(!name)
		return nullptr;
	IPtr<CmString> key = owned(new CmString(name));
	return findIcon(*key);
}

void UStandardIcons::setFileTypeIcon(const FFileType& type, UBitmap* bitmap)
{
	if(IconEntry* entry = findEntry(type))
	{
		entry->setBitmap(bitmap);
		return;
	}
	// The entry releases its key when it ends, so it gets a copy of the type rather than the
	// caller's object. The list adopts the new entry's first reference instead of adding another.
	entries.push_back(Core::ReferencePtr<IconEntry>::adopt(new IconEntry(new FFileType(type), bitmap)));
}

void UStandardIcons::setFileTypeSkinIcon(const FFileType& type, const char8* resourceName)
{
	IPtr<UBitmap> bitmap = owned<UBitmap>(new USkinBitmap(resourceName ? resourceName : ""));
	setFileTypeIcon(type, bitmap);
}

void UStandardIcons::setNamedIcon(const char8* name, UBitmap* bitmap)
{
	if(!bitmap || !name)
		return;
	IPtr<CmString> key = owned(new CmString(name));
	if(IconEntry* entry = findEntry(*key))
	{
		entry->setBitmap(bitmap);
		return;
	}
	// Detaching hands the key's reference to the entry. In the replacing branch above, the key
	// stays with the local pointer and is released on return.
	entries.push_back(Core::ReferencePtr<IconEntry>::adopt(new IconEntry(key.detach(), bitmap)));
}

IPtr<UBitmap> UStandardIcons::getFolderIcon(bool open) const
{
	return open ? openFolderIcon : closedFolderIcon;
}

void UStandardIcons::setFolderIcons(UBitmap* closed, UBitmap* open)
{
	closedFolderIcon = closed;
	openFolderIcon = open ? open : closed;
}

IPtr<UBitmap> UStandardIcons::getDriveIcon(int32 kind) const
{
	switch(kind)
	{
	case FNFileSystem::kDriveRemovable: return findNamedIcon(UStandardIconsDetail::kFloppy);
	case FNFileSystem::kDriveCompactDisc: return findNamedIcon(UStandardIconsDetail::kCompactDisc);
	case FNFileSystem::kDriveNetwork: return findNamedIcon(UStandardIconsDetail::kNetworkDrive);
	default: return findNamedIcon(UStandardIconsDetail::kHarddisk);
	}
}

IPtr<UBitmap> UStandardIcons::getNativePathIcon(FNPath& path, bool open)
{
	FNFileSystem* fileSystem = FNFileSystem::instance();
	const std::string posix = UStandardIconsDetail::posixOf(path);
	// A folder counts as a volume when its text equals that of its own volume root. The root
	// itself therefore goes on to the file type lookup, while a folder below it gets the open or
	// closed folder icon. Without a file system, folders are all treated as ordinary ones.
	bool isVolume = false;
	if(path.isFolder() && fileSystem)
		if(IPtr<FNPath> root = owned(fileSystem->getVolumeRoot(&path)))
			isVolume = UStandardIconsDetail::posixOf(*root) == posix;
	if(path.isFolder() && !isVolume)
		return getFolderIcon(open);
	FFileType& type = path.getFileType();
	// An entry that was emptied, or whose bitmap is not valid, falls through to the platform, and
	// the new icon then goes into that same entry.
	if(IconEntry* entry = findEntry(type))
		if(UBitmap* bitmap = entry->getBitmap())
			if(bitmap->isValid())
				return bitmap;
	// The first path of a type decides the icon for the later ones, whatever their own location. A
	// failed request stores nothing, so the next lookup asks again.
	IPtr<UBitmap> icon = platformPathIcon(posix);
	if(icon)
		setFileTypeIcon(type, icon);
	return icon;
}

IPtr<UBitmap> UStandardIcons::getIcon(FUnknown* location, bool open)
{
	CmObject* object = objectCast<CmObject>(location);
	if(!object)
		return nullptr;
	if(auto* url = castTo<FUrl>(object))
	{
		String text;
		url->getText(text);
		text.toMultiByte(kCP_UTF8);
		// Named icons come first, so a URL whose text is "Desktop" gets the icon loaded under that
		// name before its file type is looked at.
		if(IPtr<UBitmap> named = findNamedIcon(text.text8() ? text.text8() : ""))
			return named;
		if(!url->getFileType().isSet())
			return nullptr;
		// Only the URL's name goes into this path, not its location, so the icon follows from the
		// name's file type.
		FNPath byName(url->getName().text16(), 0);
		return getNativePathIcon(byName, open);
	}
	if(auto* path = castTo<FNPath>(object))
		return getNativePathIcon(*path, open);
	return nullptr;
}

IPtr<UBitmap> UStandardIcons::getPathIcon(FUnknown* path)
{
	if(IPtr<UBitmap> icon = getIcon(path, false))
		return icon;
	// Reached, for example, by a folder when no closed folder icon was loaded. The cast is to
	// FPath, while getIcon asks for an FNPath.
	auto* native = castTo<FPath>(objectCast<CmObject>(path));
	return native ? platformPathIcon(UStandardIconsDetail::posixOf(*native)) : nullptr;
}

} // namespace Quillmark
