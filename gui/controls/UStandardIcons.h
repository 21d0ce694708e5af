#pragma once
// The icons of views that show files and places: the desktop, the computer, the trash, each
// kind of mounted volume and the open and closed folder, taken from the platform's icon factory
// once, and one icon per file type, asked for when first needed and kept.

#include "base/CmObject.h"
#include "core/IReference.h"
#include "graphics/UBitmap.h"

#include <atomic>
#include <string>
#include <vector>

namespace Quillmark {

class FFileType;
class FNPath;

namespace UI::Platform {
class IIconFactory;
}

class UStandardIcons
{
public:
	// One keyed icon: the key is an FFileType or, for a named icon, a CmString.
	class IconEntry : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
	{
	public:
		// Takes over the caller's reference to the key; holds its own on the bitmap.
		IconEntry(CmObject* key, UBitmap* bitmap);
		~IconEntry() override;
		IconEntry(const IconEntry&) = delete;
		IconEntry& operator=(const IconEntry&) = delete;

		CmObject* getKey() const { return key; }
		UBitmap* getBitmap() const { return bitmap; }
		void setBitmap(UBitmap* newBitmap) { bitmap = newBitmap; }

	private:
		CmObject* key;
		IPtr<UBitmap> bitmap;
	};

	// A mounted volume: its root and its drive kind (FNFileSystem's kinds).
	struct Volume
	{
		std::string root;
		int32 kind = 0;
	};

	// The volume kinds that have an icon of their own.
	static constexpr int32 kVolumeMask = 62;

	// The platform's icon factory and the mounted volumes.
	UStandardIcons();
	// A factory of the caller's (null: every icon is missing) and a volume list of its own.
	UStandardIcons(UI::Platform::IIconFactory* factory, const std::vector<Volume>& volumes);
	~UStandardIcons();
	UStandardIcons(const UStandardIcons&) = delete;
	UStandardIcons& operator=(const UStandardIcons&) = delete;

	// The volumes of the kinds in the mask, in the file system's order.
	static std::vector<Volume> mountedVolumes(int32 mask);

	// A null bitmap empties the type's entry.
	void setFileTypeIcon(const FFileType& type, UBitmap* bitmap);
	void setFileTypeSkinIcon(const FFileType& type, const char8* resourceName);
	// A null bitmap changes nothing.
	void setNamedIcon(const char8* name, UBitmap* bitmap);
	IPtr<UBitmap> findNamedIcon(const char8* name) const;
	IPtr<UBitmap> findIcon(const CmObject& key) const;
	IconEntry* findEntry(const CmObject& key) const;

	IPtr<UBitmap> getFolderIcon(bool open) const;
	// A null open icon makes the closed one the open one too.
	void setFolderIcons(UBitmap* closed, UBitmap* open);
	// "Floppy" for 4, "CD-ROM" for 8, "Network Drive" for 32, "Harddisk" for any other kind.
	IPtr<UBitmap> getDriveIcon(int32 kind) const;

	// The icon of a location: a URL by its text (or its name's file type), a native path by
	// being a folder or by its file type, whose icon the platform gives once. Null for other
	// objects.
	IPtr<UBitmap> getIcon(FUnknown* location, bool open);
	// getIcon, else the platform's icon of the path, not kept.
	IPtr<UBitmap> getPathIcon(FUnknown* path);

	size_t countEntries() const { return entries.size(); }
	UI::Platform::IIconFactory* getIconFactory() const { return factory; }

private:
	UI::Platform::IIconFactory* factory = nullptr;
	IPtr<UBitmap> closedFolderIcon;
	IPtr<UBitmap> openFolderIcon;
	std::vector<Core::ReferencePtr<IconEntry>> entries;

	void loadIcons(const std::vector<Volume>& volumes);
	IPtr<UBitmap> platformIcon(const char8* name) const;
	IPtr<UBitmap> platformPathIcon(const std::string& path) const;
	IPtr<UBitmap> getNativePathIcon(FNPath& path, bool open);
};

} // namespace Quillmark
