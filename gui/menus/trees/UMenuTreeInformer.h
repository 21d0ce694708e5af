#pragma once
// Shows a menu as a tree in the generic tree viewer: items become entries, submenus branches, a
// filter text hides what does not match, and activating an entry chooses its item and closes
// the viewer's window. The filter state lives on the items themselves, as two marks in their
// attribute lists, and goes with the informer.

#include "gui/menus/ISelectCallback.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeInformer.h"

#include "base/FUnknown.h"
#include "base/String.h"

#include <string>
#include <vector>

namespace Quillmark {

class IObjectDescriptionList;
class UMenu;
class UMenuItem;

namespace MenuTrees {

class UMenuTreeInformer : public GTreeInformer
{
public:
	SW_OBJECT_CLASS(UMenuTreeInformer, GTreeInformer)

	// The marks the filter leaves on the items while it is active (integer 1; present or absent).
	static constexpr const char8* kMatchMark = "kIsMatchInMenuTree";
	static constexpr const char8* kHiddenMark = "kIsHiddenInMenuTree";
	// Typed or pasted terms are cut here: the matcher's work grows with the term's length times
	// each title's.
	static constexpr int32 kMaxTermLength = 255;

	// The choose value (may be null) is held and enabled only while the selection has no submenu.
	UMenuTreeInformer(UMenu* rootMenu, Binding::Value* chooseValue);
	~UMenuTreeInformer() override;
	UMenuTreeInformer& operator=(const UMenuTreeInformer&) = delete;

	void setFilter(const char16* text);
	void setSelectCallback(ISelectCallback* callback);
	void dropSearchList();
	UMenuItem* getChosenItem() const { return chosenItem; }
	void setColumnWidth(int32 column, int32 width);
	void chooseSelected();
	void showInitialState();
	void selectObject(CmObject* object);
	// Removes both marks from every item reached from the root menu.
	void clearMarks();

	// The terms of a filter text: split at " OR " and then at "|" (a separator splits only after a
	// piece's first character), trimmed only when something was split; each cut at the limit.
	static std::vector<std::u16string> splitFilterTerms(const std::u16string& text);
	// Enabled and either without submenu or a submenu that is an entry itself.
	static bool isChoosable(UMenuItem* item);

	CmObject* clone() const override { return nullptr; }
	const char16* getName(CmObject* object) override;
	int32 getIcon(CmObject*, bool, IPtr<UBitmap>&) override { return -1; }
	int32 getIconGlyph(CmObject*, bool, IconFonts::Icon*&, double&) override { return -1; }
	bool setupColumns(CmObject* object, UColumnList* columns, int32 flag) override;
	bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 how) override;
	bool handleEntryKey(GTreeEntry* focus, CmObject* viewer, const UI::KeyEvent& key) override;
	bool hasSubObjects(CmObject* object, GTreeEntry* parent) override;
	bool isVisible(GTreeEntry* entry) override;
	bool getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags) override;
	void selectionChanged(CmObject* viewer) override;

	// Chooses the item of an entry as activation does; true for a choosable item.
	bool activateEntry(GTreeEntry* entry, CmObject* viewer, int32 how);

private:
	bool markHidden(UMenu* menu, bool parentMatches);
	GTreeEntry* firstSelectedEntry();
	void refresh();

	IPtr<Binding::Value> chooseValue;
	Core::ReferencePtr<ISelectCallback> selectCallback;
	UMenuItem* chosenItem = nullptr;
	UMenu* rootMenu = nullptr;
	IPtr<IObjectDescriptionList> searchList;
	int32 titleWidth = 250;
	int32 iconWidth = 1;
};

// Entries whose item has a submenu.
class UIsMenuFilter : public GTreeFilter
{
public:
	bool accepts(GTreeEntry* entry) override;
};

// Entries whose item is checked.
class UItemCheckedFilter : public GTreeFilter
{
public:
	bool accepts(GTreeEntry* entry) override;
};

} // namespace MenuTrees

} // namespace Quillmark
