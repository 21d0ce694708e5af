#pragma once
// The value behind every preset selector: its integer picks one preset of a tree of preset lists
// (numbered breadth first), and choosing one applies it to the object being edited or to the
// owner's preset storage. Hooks add command entries ("Save Preset", ...) behind the presets, so
// that one option menu offers presets and commands. The value stores, renames and removes
// presets, follows the edited object, gives its text and builds the preset menu.

#include "base/Point.h"
#include "base/values/Value.h"
#include "components/FPresetList.h"
#include "gui/IPresetStorage.h"

#include <vector>

namespace Quillmark {

class FPresetPointer;
class IList;
class UMenu;

// Extra entries of a preset value, after its presets.
class IPresetValueHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6B1D4E20, 0x3C9A4F7E, 0x9E51A0C2, 0x5D8B7F13)

	virtual int32 countItems() = 0;
	// Null for an index out of range.
	virtual const char16* getItemTitle(int32 index) = 0;
	// False when the item could not be carried out at all.
	virtual bool selectItem(int32 index, FUnknown* owner, IPresetStorage* storage) = 0;

protected:
	~IPresetValueHook() = default;
};

class UPresetListValue : public Binding::Value
{
public:
	SW_OBJECT_CLASS(UPresetListValue, Binding::Value)
	SW_CLASS_RECORD

	enum Mode : uint16
	{
		kObjectMode = 0,
		kAttributesMode = 1,
		kStorageMode = 2,
		kModeMask = 0xF
	};
	enum StyleFlag : uint16
	{
		kHierarchicalMenu = 0x20, // one submenu per sub-list, depth first
		kNoListPrefix = 0x40 // texts without the sub-list's name in front
	};
	// Preset trees that come from folders stop here.
	static constexpr int32 kMaxTreeDepth = 32;
	// The flag that menus built for a value carry.
	static constexpr uint32 kValueMenuFlag = 0x400;

	// Answers of checkPresetName besides a preset's position.
	enum NameCheck : int32
	{
		kNameFree = -1,
		kNameCancelled = -2,
		kNameAskAgain = -3
	};

	// No list and no hooks (the registry's constructor).
	UPresetListValue();
	// Object or attributes mode for the target (may be null); the value starts at the preset
	// that matches the target.
	UPresetListValue(CmObject* target, FPresetList* list, uint16 flags);
	// Storage mode: presets are made and applied by the owner's storage.
	UPresetListValue(FUnknown* owner, FPresetList* list, IPresetStorage* storage, uint16 flags);
	// Retains the list, points at the same target, owner and storage, and starts with no hooks.
	UPresetListValue(const UPresetListValue& other);
	~UPresetListValue() override;

	CmObject* clone() const override { return new UPresetListValue(*this); }

	// ---- the value ----
	void setValue(int32 value) override;
	int32 getValue() override { return currentIndex; }
	// -1, and 0 while notifications are suspended.
	int32 getMin() override;
	int32 getMax() override;
	void toString(String& text) override;
	void fromString(const char16* text) override;
	// Follows changes of the target.
	using Binding::Value::update;
	void update(CmObject* changed, int32 message) override;
	// "MenuSelect" selects its "Tag"; every message counts as handled.
	int32 notify(FMessage* message) override;

	// ---- presets ----
	virtual void setNoPresetText(const char16* text);
	// Asks for a name (the title, or "Save Preset") and stores the current state under it.
	virtual bool storePreset(const char16* dialogTitle);
	virtual bool removeCurrentPreset();
	virtual bool getCurrentPresetName(String& name);
	// Without a name, asks for one.
	virtual bool renameCurrentPreset(const char16* newName);
	virtual bool isCurrentPresetWritable();
	virtual void restorePresets() {}

	// The list holds its own reference; the adder keeps its reference and releases it when it
	// removes the hook (the value releases it on the adder's behalf when the value goes first).
	void addValueHook(FUnknown* hook);
	void removeValueHook(FUnknown* hook);
	int32 countHooks() const;

	bool getCurrentPreset(FPresetList*& list, int32& localIndex);
	// A global index into the list that holds it and the index inside that list.
	static bool resolveIndex(int32& index, FPresetList*& list);
	// The global index of a list's first preset; -1 when the list is not in the tree.
	static int32 getListOffset(FPresetList* root, FPresetList* list);
	// The presets of the whole tree (as far as the walk goes).
	static int32 countTreePresets(FPresetList* root);

	// The preset menu with the hook entries, with one reference for the caller; the value's
	// flag chooses the build, or the caller does.
	UMenu* createMenu();
	UMenu* createMenu(bool hierarchical);
	// The flat menu of a list at a screen point: the chosen preset's data (a new reference for
	// a folder-backed list, else borrowed from the list), or null when cancelled.
	static CmObject* popupPresetMenu(const Point& where, FPresetList* list);

	// -1 free, -2 cancelled, -3 ask again, else the position of the preset that may be
	// overwritten.
	static int32 checkPresetName(FPresetList* list, const char16* name, bool allowOverwrite);

	FPresetList* getPresetList() const { return presetList; }
	CmObject* getTarget() const;
	uint16 getStyleFlags() const { return styleFlags; }
	const String& getNoPresetText() const { return noPresetText; }

	// The lists of a tree breadth first, each once and none below the depth limit, with the
	// global index of each list's first preset.
	struct TreeEntry
	{
		FPresetList* list;
		int32 offset;
		int32 depth;
	};
	static std::vector<TreeEntry> walkTree(FPresetList* root);

protected:
	bool applyCurrentPreset();
	// A hook of the list by position; borrowed.
	IPresetValueHook* hookAt(int32 index) const;

	FPresetList* presetList = nullptr;
	int32 currentIndex = -1;
	String noPresetText;
	IList* hooks = nullptr;
	uint16 styleFlags = 0;
	FPresetPointer* presetPointer = nullptr;
	FUnknown* owner = nullptr;
	IPresetStorage* storage = nullptr;

private:
	uint16 mode() const { return styleFlags & kModeMask; }
	void makeHookList();
	void keepList();
	void followTarget();
};

// The hook with the three preset commands of a value.
class UPresetControllerHook : public CmObject, public IPresetValueHook
{
public:
	SW_OBJECT_CLASS(UPresetControllerHook, CmObject)

	explicit UPresetControllerHook(UPresetListValue* value = nullptr, int32 ellipsis = 0) : value(value), ellipsis(ellipsis) {}
	UPresetControllerHook(const UPresetControllerHook& other) = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* clone() const override { return new UPresetControllerHook(*this); }

	int32 countItems() override { return 3; }
	const char16* getItemTitle(int32 index) override;
	bool selectItem(int32 index, FUnknown* owner, IPresetStorage* storage) override;

	// The value is not retained.
	void setValue(UPresetListValue* newValue) { value = newValue; }
	UPresetListValue* getValue() const { return value; }

private:
	UPresetListValue* value;
	int32 ellipsis;
};

} // namespace Quillmark
