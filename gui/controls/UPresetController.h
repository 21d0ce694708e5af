#pragma once
// What a skin template uses for presets: the controller that hands out a preset value with its
// command values and makes the preset option menu, the watcher through which it follows the
// value, the option menu that shows the current preset (renamed in place on an Option-click),
// and the dialog that renames, deletes and reorders the presets of a list.

#include "core/WeakAddressRef.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/skin/IController.h"

#include <vector>

namespace Quillmark {

class UMenuValue;
class UStringList;
class UTextEdit;

// Watches a target for an owner: the owner hears every update; destroyed targets are let go.
template <class Target>
class TDependencyScope : public FObject
{
public:
	TDependencyScope(FObject* owner, Target* target) : owner(owner), target(target)
	{
		if(target)
			target->addDependent(this);
	}
	TDependencyScope(const TDependencyScope&) = delete;
	TDependencyScope& operator=(const TDependencyScope&) = delete;
	~TDependencyScope() override { end(); }

	void update(FUnknown* changed, int32 message) override
	{
		if(message == 2 || message == 3)
			end();
		if(owner)
			owner->update(changed, message);
	}
	// Stops watching.
	void end()
	{
		if(Target* watched = target)
		{
			target = nullptr;
			watched->removeDependent(this);
		}
	}
	Target* getTarget() const { return target; }

private:
	FObject* owner;
	Target* target;
};

class UPresetController : public FController
{
public:
	SW_OBJECT_CLASS(UPresetController, FController)

	static constexpr int32 kStoreTag = 8888;
	static constexpr int32 kRemoveTag = 8889;
	static constexpr uint32 kDefaultMenuStyle = 0x8000001;
	static constexpr uint32 kSimpleMenuStyle = 0x8000420;

	// Takes over the caller's reference to the value.
	explicit UPresetController(UPresetListValue* value);
	UPresetController(const UPresetController&) = delete;
	~UPresetController() override;
	// Controllers of presets are not copied.
	CmObject* clone() const override { return nullptr; }

	// Borrowed answers; the command values are made on the first request.
	Binding::Value* getValue(const char8* name) override;
	// "preset control" makes the option menu; "openPresetList" opens the preset list popup
	// over the view made for "presetList" and makes no view.
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;

	using FController::update;
	void update(CmObject* changed, int32 message) override;
	void update(FUnknown* changed, int32 message) override;

	UPresetListValue* getPresetValue() const { return presetValue; }
	UView* getPresetListView() const;

private:
	Binding::Value* commandValue(Binding::Value*& slot);
	void releaseListView();

	UPresetListValue* presetValue;
	Binding::Value* storeValue = nullptr;
	Binding::Value* removeValue = nullptr;
	Binding::Value* renameValue = nullptr;
	Binding::Value* restoreValue = nullptr;
	UMenuValue* storeRemoveMenuValue = nullptr;
	TDependencyScope<FObject>* valueScope = nullptr;
	Core::WeakAddressRef* presetListView = nullptr;
};

class UPresetOptionMenu : public UOptionMenu
{
public:
	SW_OBJECT_CLASS(UPresetOptionMenu, UOptionMenu)

	UPresetOptionMenu(const Rect& rect, uint32 style, Binding::Value* value);
	// The copy has no rename edit of its own yet.
	UPresetOptionMenu(const UPresetOptionMenu& other);
	~UPresetOptionMenu() override;
	CmObject* clone() const override { return new UPresetOptionMenu(*this); }

	bool onMouseDown(const Point& where) override;
	int32 notify(FMessage* message) override;
	using UOptionMenu::update;
	void update(CmObject* changed, int32 message) override;

	UTextEdit* getRenameEdit() const { return renameEdit; }

private:
	UPresetListValue* presetValue() const;
	void startRename();
	void endRename();

	UTextEdit* renameEdit = nullptr;
};

// Works on a detached copy of a list's presets; the source changes through its own
// operations, and only when the dialog is confirmed.
class UOrganizePresetsDialogController : public FController
{
public:
	SW_OBJECT_CLASS(UOrganizePresetsDialogController, FController)

	enum Tag : int32
	{
		kRenameTag = 96547,
		kDeleteTag = 96548,
		kMoveUpTag = 96549,
		kMoveDownTag = 96550,
		kSelectionTag = 96551
	};
	static constexpr const char8* kTemplateName = "OrganizePresetDialog";

	explicit UOrganizePresetsDialogController(CmObject* source);
	UOrganizePresetsDialogController(const UOrganizePresetsDialogController&) = delete;
	~UOrganizePresetsDialogController() override;
	CmObject* clone() const override { return nullptr; }

	// True when confirmed (and the changes applied).
	bool run(const char16* title);

	Binding::Value* getValue(const char8* name) override { return values.getValue(name); }
	UView* createView(FViewNode* node, UIDescription* description) override;
	using FController::update;
	void update(CmObject* changed, int32 message) override;

	// The string list over the copy's presets, remembered (not retained).
	UStringList* createStringList(const Rect& rect);
	// The dialog built in code when the skin has no template.
	UView* buildDialog();
	// Applies the copy to the source; false when there is nothing to apply.
	bool apply();

	FPresetList* getCopy() const { return presetCopy; }
	UStringList* getStringList() const { return stringList; }
	UValueContainer& getValues() { return values; }

private:
	void fillList();
	void selectionChanged();
	void renameRow(int32 row);
	void deleteRows();
	void moveRow(int32 row, int32 by);

	UStringList* liveList() const;

	UValueContainer values;
	CmObject* presetSource = nullptr;
	// A plain in-memory list of the source's presets (names and flags, no data).
	FPresetList* presetCopy = nullptr;
	// The source's index of each preset of the copy, in the copy's order.
	std::vector<int32> origins;
	UStringList* stringList = nullptr;
	Core::WeakAddressRef* listGuard = nullptr;
};

} // namespace Quillmark
