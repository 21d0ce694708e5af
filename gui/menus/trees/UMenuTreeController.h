#pragma once
// The abstract controller behind a menu tree window: it owns the named values the skin binds
// (filter text, reset, expand, collapse, close, choose, the drop-down of menus), the informer
// that turns the menu into tree entries and the list of alternative menus. The concrete
// controllers make the views.

#include "base/Rect.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/ISelectCallback.h"

#include <vector>

namespace Quillmark {

class GTreeEntry;
class GTreeInformer;
class UMenu;
class UMenuItem;
class UView;
class UWindow;

namespace MenuTrees {

class UMenuTreeInformer;

class UMenuTreeController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UMenuTreeController, UValueContainer)

	enum Tags : int32
	{
		kFilter = 100,
		kResetFilter = 101,
		kExpandAll = 102,
		kCollapseAll = 103,
		kCloseWindow = 104,
		kChooseSelected = 105,
		kDropDown = 106,
		kOk = 107
	};

	// Without an informer, a menu tree informer over the root menu with the choose value.
	UMenuTreeController(UMenu* root, GTreeInformer* informer = nullptr);
	// The items of the list entry at the index join the root menu, shared with their own menu.
	UMenuTreeController(UMenu* root, std::vector<UMenu*> menus, int32 index, int32* resultIndex,
	                    GTreeInformer* informer = nullptr);
	~UMenuTreeController() override;
	UMenuTreeController& operator=(const UMenuTreeController&) = delete;

	CmObject* clone() const override { return nullptr; }
	using CmObject::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	// The select callback's value wins over the controller's own.
	Binding::Value* getValue(const char8* name) override;
	// "hasExpanders": some direct item of the root menu has a submenu.
	bool getFlag(const char8* name) override;

	void setSelectCallback(ISelectCallback* callback);
	GTreeInformer* getInformer() const { return informer.get(); }
	UMenuTreeInformer* getMenuInformer() const;
	UMenu* getRootMenu() const { return rootMenu; }
	int32 getCurrentIndex() const { return currentIndex; }
	int32 countMenus() const { return int32(menus.size()); }
	UView* getTreeView() const { return treeView.get(); }
	void setTreeView(UView* view);
	virtual UView* getFilterView() { return nullptr; }

	// Writes the index of the menu shown last through the creator's pointer, once. The modal
	// popup calls it when its window closes, before it returns: a popup that outlives its
	// caller's frame must take no pointer at all.
	void writeResult();

	// The full height of the tree in the container: the viewer's preferred height, its offset in
	// the container and 20; the container's height without a viewer.
	int32 computeTreeHeight(UView* container);
	// The first entry, depth first over visible entries, that is no separator and has no
	// sub-entries.
	GTreeEntry* findFirstChoosableEntry();

	enum PopupOptions : int32
	{
		kCompact = 1
	};
	// Where the popup window of the root view goes, near the anchor: at most a share of the
	// screen high, moved up (shrink allowed) or flipped 18 pixels above the anchor when the space
	// below is short, centred on the window's monitor with useWindowMonitor, and finally kept
	// inside the first monitor holding the anchor. The tree opens fully expanded when it fits.
	// With applySize the root view takes the size, attached on all sides.
	virtual void computePopupRect(Rect& result, UView* rootView, int32 options, Point anchor, bool useWindowMonitor,
	                              UWindow* window, bool shrinkAllowed, bool applySize);
	// False, the rectangle untouched, for a monitor the table does not know.
	static bool getMonitorRect(int32 index, bool workArea, Rect& rect);
	// The first monitor, in the table's order, holding the point.
	static bool getMonitorRectOfPoint(const Point& point, bool workArea, Rect& rect);

protected:
	void applyFilter();
	void switchMenu();
	int32 fillDropDown(Binding::Value* value);
	// The list entry's items join the root menu; they keep their own menu as parent.
	void showListEntry(UMenu* entry);
	void emptyRootMenu();
	// The shared items belong to their own menus again.
	void restoreParents();

	IPtr<GTreeInformer> informer;
	Core::ReferencePtr<ISelectCallback> selectCallback;
	std::vector<IPtr<UMenu>> menus;
	int32 currentIndex = 0;
	int32* resultIndex = nullptr;
	UMenu* rootMenu = nullptr;
	IPtr<UView> treeView;

private:
	void createValues();
	// The listener side the values report to.
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	// The items shown from a list entry, with the menu they belong to.
	std::vector<std::pair<IPtr<UMenuItem>, UMenu*>> sharedItems;
	bool switching = false;
};

} // namespace MenuTrees

} // namespace Quillmark
