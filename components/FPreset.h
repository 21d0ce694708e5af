#pragma once
// Preset entries: a named item, and the preset, a named stored state of a content object.

#include "base/CmObject.h"
#include "base/FString.h"

namespace Quillmark {

class FPresetList;

class FPresetItem : public CmObject
{
public:
	SW_OBJECT_CLASS(FPresetItem, CmObject)

	FPresetItem() = default;
	FPresetItem(const FPresetItem& other) : CmObject(other), name(other.name) {}

	virtual const FString& getName() const { return name; }
	virtual void setName(const char16* text) { name = text ? text : u""; }
	virtual bool isList() const { return false; }
	virtual FPresetList* asList() { return nullptr; }

	// Presets before lists, each by the exact order of their names.
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new FPresetItem(*this); }

protected:
	FString name;
};

class FPreset : public FPresetItem
{
public:
	SW_OBJECT_CLASS(FPreset, FPresetItem)
	SW_CLASS_RECORD

	enum Flags : int32
	{
		kCanModify = 1 << 0,
		kRenamed = 1 << 1
	};

	FPreset() = default;
	// Takes over the caller's reference to the object; the preset may be modified.
	FPreset(CmObject* object, const char16* name);
	FPreset(const FPreset& other);
	~FPreset() override;

	// Only a preset that may be modified is renamed (and marked so).
	void setName(const char16* text) override;

	CmObject* getObject() const { return object; }
	// Takes over the caller's reference.
	void setObject(CmObject* newObject);
	int32 getFlags() const { return flags; }
	void setFlags(int32 newFlags) { flags = newFlags; }
	bool canModify() const { return (flags & kCanModify) != 0; }
	bool isRenamed() const { return (flags & kRenamed) != 0; }

	CmObject* clone() const override { return new FPreset(*this); }
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool write(FArchive& archive) override;
	bool read(FArchive& archive) override;

private:
	CmObject* object = nullptr;
	int32 flags = 0;
};

} // namespace Quillmark
