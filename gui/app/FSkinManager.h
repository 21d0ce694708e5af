#pragma once
// The skins that come with the application: a folder with a "skin.xml", a single XML file or a
// resource archive holding "skin.xml". The manager finds them up the installation tree, keeps
// those meant for this application as packs, remembers the current skin and the one to prefer,
// and offers the list as a menu.

#include "base/CmObject.h"
#include "base/String.h"
#include "files/FNPath.h"

#include <cstdint>
#include <vector>

namespace Quillmark {

class UBitmap;
class UIDescription;
class UMenu;

namespace Binding {
class StringListValue;
}

class FSkinPack : public CmObject
{
public:
	SW_OBJECT_CLASS(FSkinPack, CmObject)

	// Keeps a copy of the path (none for null).
	explicit FSkinPack(const FPath* path = nullptr);
	FSkinPack(const FSkinPack& other);
	~FSkinPack() override;

	// Two packs are equal when their paths are.
	bool isEqual(const CmObject* other) const override;
	// Copies the texts and shares the path and the preview.
	CmObject* clone() const override { return new FSkinPack(*this); }

	// "Skin-Name", "Author", "Contact" and "Comment" of the header, and its preview bitmap.
	void readInfo(UIDescription* description);
	// The name, " - " and the path's file name.
	String getDisplayName() const;
	void setPreviewBitmap(UBitmap* bitmap);

	FNPath* getPath() const { return path; }
	const String& getName() const { return name; }
	const String& getAuthor() const { return author; }
	const String& getContact() const { return contact; }
	const String& getComment() const { return comment; }
	UBitmap* getPreviewBitmap() const { return previewBitmap; }

	// The skin file as it was when it last validated: the same file, neither written nor
	// replaced since, validates again without being parsed again.
	struct FileIdentity
	{
		uint64_t device = 0, inode = 0, size = 0;
		int64_t modified = 0, changed = 0; // nanoseconds
		bool known = false;
		bool operator==(const FileIdentity&) const = default;
	};
	// Unknown when the file cannot be examined.
	static FileIdentity identityOf(const FPath& path);
	const FileIdentity& getValidatedFile() const { return validatedFile; }

private:
	friend class FSkinManager;
	IPtr<FNPath> path;
	String name;
	String author;
	String contact;
	String comment;
	UBitmap* previewBitmap = nullptr; // one reference
	FileIdentity validatedFile;
};

class FSkinManager : public CmObject
{
public:
	SW_OBJECT_CLASS(FSkinManager, CmObject)

	FSkinManager() = default;
	// Copies every pack; the copy's current pack is its own pack at the original's index.
	FSkinManager(const FSkinManager& other);
	// Removes its queued "loadSkin" messages.
	~FSkinManager() override;
	CmObject* clone() const override { return new FSkinManager(*this); }

	// The process's manager, set by its creator; null when there is none.
	static FSkinManager* getInstance();
	static void setInstance(FSkinManager* manager);
	// Teardown: the process's manager is deleted and cleared.
	static void deleteInstance();

	// Searches the skin folder up from the installation's contents folder and lists the skins
	// meant for this application; answers their number.
	int32 findSkins(const char16* wanted);
	// The same from a given contents folder.
	int32 findSkinsFrom(const char16* wanted, const FNPath& contentsFolder);
	// An XML file, a resource archive, or a folder holding "skin.xml".
	static bool isSkinPath(const FPath& path);
	// True when listed (also before); false, the pack dropped, when it is not valid.
	bool addSkin(const FPath& path);
	static bool validateSkin(FSkinPack& pack, bool showMessages);
	static bool checkSkinFile(const FPath& path, bool showMessages);
	bool containsSkin(const FPath& path) const;
	// True when the path is a listed pack whose skin file is the very file that validated when
	// it was listed, unchanged since: checking it again would answer the same.
	bool isListedUnchanged(const FPath& path) const;
	// The listed pack of the path (else a new one) becomes the current pack, with the texts of
	// the description.
	void setCurrentSkin(const FPath& path, UIDescription* description);
	FSkinPack* getSkin(int32 index) const;
	int32 countSkins() const { return int32(packs.size()); }
	FSkinPack* getCurrentSkin() const { return currentPack; }
	const FNPath& getDefaultPath() const { return defaultPath; }
	// One string per pack; the current pack's index as its value. One reference.
	Binding::StringListValue* createSkinList() const;
	// "MenuSelect" with the pack's index goes to the target. One reference.
	UMenu* createSkinsMenu(CmObject* target) const;

	// "MenuSelect" posts "loadSkin" with the pack's path; "loadSkin" loads it with messages.
	int32 notify(FMessage* message) override;

private:
	std::vector<IPtr<FSkinPack>> packs;
	FSkinPack* currentPack = nullptr; // one of packs
	FNPath defaultPath;
};

} // namespace Quillmark
