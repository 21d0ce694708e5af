#pragma once
// Named, ordered collections of presets and sub-lists: the plain list kept in the pool file and
// the list stored in a file of its own.

#include "components/FPreset.h"

#include <vector>

namespace Quillmark {

class CmContainer;

class FPresetList : public FPresetItem
{
public:
	SW_OBJECT_CLASS(FPresetList, FPresetItem)
	SW_CLASS_RECORD

	enum Kind : int32
	{
		kPlain = 0,
		kOwnFile = 1,
		kFolder = 2
	};

	FPresetList() = default;
	// ID and name are the text.
	explicit FPresetList(const char16* id);
	FPresetList(const FPresetList& other);
	~FPresetList() override;

	bool isList() const override { return true; }
	FPresetList* asList() override { return this; }

	const FString& getID() const { return id; }
	void setID(const char16* text) { id = text ? text : u""; }

	// Preset indexes count presets only, sub-list indexes sub-lists only.
	virtual int32 countPresets(bool recursive);
	virtual const char16* getPresetName(int32 index);
	// No reference is added (a folder-backed list gives a new object with one reference).
	virtual CmObject* getPresetObject(int32 index);
	virtual bool renamePreset(int32 index, const char16* name);
	virtual bool canModifyPreset(int32 index);
	virtual bool isPresetRenamed(int32 index);
	virtual void clearRenamed(int32 index);
	// Takes over the caller's reference to the object; the preset index of the new preset, -1
	// when it could not be added.
	virtual int32 addPreset(CmObject* object, const char16* name, bool canModify, int32 index);
	virtual bool removePreset(int32 index);
	// Replaces the stored state of a preset that may be modified, keeping its name and place.
	// Takes over the caller's reference on success (a folder-backed list keeps none); on
	// failure the list is unchanged and the caller keeps it.
	virtual bool replacePreset(int32 index, CmObject* object);
	// Whether a preset or sub-list may carry the name (not every name fits every store).
	virtual bool acceptsName(const char16* name) { return name && *name; }
	virtual bool removeFixedPresets();
	virtual bool collectObjects(CmContainer& container);
	virtual void retainList() {}
	virtual void releaseList() {}
	virtual int32 countSubLists();
	virtual FPresetList* getSubList(int32 index);
	virtual FPresetList* findSubList(const char16* name);
	// Owned by this list.
	virtual FPresetList* newSubList(const char16* name);
	virtual int32 getKind() const { return kPlain; }

	FPresetItem* getPresetAt(int32 index, bool presets, bool subLists) const;
	int32 countEntries(bool presets, bool subLists, bool recursive) const;
	// Takes over the caller's reference.
	void insertEntryAt(int32 index, FPresetItem* item, bool presets, bool subLists);
	bool removeEntry(FPresetItem* item, bool recursive);
	void removeEntries(bool presets, bool subLists);
	int32 indexAmongKind(const FPresetItem* item) const;
	FPreset* getPreset(int32 index) const;
	void removeAll();
	// Hands every item over (the caller takes the references); the list is left empty.
	std::vector<FPresetItem*> takeItems();
	// Takes over the caller's reference.
	void appendItem(FPresetItem* item) { items.push_back(item); }

	CmObject* clone() const override { return new FPresetList(*this); }
	// "ID", "Name", "Items".
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	// The ID, then the presets that may be modified.
	bool write(FArchive& archive) override;
	bool read(FArchive& archive) override;

protected:
	int32 arrayIndexOf(int32 index, bool presets, bool subLists) const;
	void sortItems();

	FString id;
	std::vector<FPresetItem*> items;
};

class FPresetListOwnFile : public FPresetList
{
public:
	SW_OBJECT_CLASS(FPresetListOwnFile, FPresetList)
	SW_CLASS_RECORD

	FPresetListOwnFile() = default;
	explicit FPresetListOwnFile(const char16* id) : FPresetList(id) {}
	FPresetListOwnFile(const FPresetListOwnFile& other) : FPresetList(other) {}

	int32 getKind() const override { return kOwnFile; }
	CmObject* clone() const override { return new FPresetListOwnFile(*this); }
};

} // namespace Quillmark
