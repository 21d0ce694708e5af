#pragma once
// The process's preset lists by ID: it owns the plain and own-file lists, keeps a registry of
// the folder-backed lists it handed out, and keeps itself in the user's "Presets" folder.

#include "base/CmObject.h"

#include <string>
#include <vector>

namespace Quillmark {

class FFilePresetList;
class FPath;
class FPresetList;

class FPresetPool : public CmObject
{
public:
	SW_OBJECT_CLASS(FPresetPool, CmObject)
	SW_CLASS_RECORD

	using Callback = void (*)();

	// The pool of the process; it lives until the process ends.
	static FPresetPool& instance();

	FPresetPool() = default;
	FPresetPool(const FPresetPool&) = delete;
	~FPresetPool() override;

	// Kind 0 or 1: the owned list (borrowed). Kind 2: a folder-backed list for the folder named by
	// the ID in the "Presets" folder of the given folder (the user preset folder when none is
	// given), with one reference for the caller, who gives it back with releaseList.
	FPresetList* getPresetList(const char16* id, int32 kind, const FPath* folder = nullptr);
	// An owned list of any kind with that ID, or a new one of the asked kind.
	FPresetList* findOrCreateList(const char16* id, bool ownFile);
	bool hasPresetList(const char16* id, int32 kind) const;
	bool hasList(const char16* id) const;
	int32 countLists() const { return static_cast<int32>(lists.size()); }
	// Called by a folder-backed list at its last reference.
	void forgetFileList(FFilePresetList* list);
	// Releases every owned list.
	void removeAll();

	static void addLoadedCallback(Callback callback);

	// Moves the source's items into the target, merging sub-lists by name; the source is left
	// empty.
	static void mergeList(FPresetList& target, FPresetList& source);
	// Nothing is written when the pool owns no list.
	bool saveToFolder(const std::string& folder);
	// True when the pool file or a list file was found.
	bool loadFromFolder(const std::string& folder);

	// "Lists": the plain lists.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	// The older binary pool: a list container of plain lists.
	bool read(FArchive& archive) override;

	static std::string userPresetFolder();
	static std::string factoryPresetFolder();
	// The start-up loader and the saver, run with the global settings pool.
	static void loadPresetPool();
	static void savePresetPool();

private:
	std::vector<FPresetList*> lists;
	std::vector<FFilePresetList*> fileLists;
};

} // namespace Quillmark
