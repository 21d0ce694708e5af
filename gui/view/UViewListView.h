#pragma once
// The view of a skin "viewlist": one item view per item, made from the item's template, shown
// while the item's value says so, lined up along the list's axis with extents from the size
// calculator; splitters between sizable items; best sizes kept with the saved view state.
// Lists sharing a "controller-id" publish their items' values through one injection
// controller.

#include "gui/skin/IController.h"
#include "gui/view/UViewListDescription.h"

namespace Quillmark {

class UViewListView;

class UViewListInjectionController : public FController
{
public:
	SW_OBJECT_CLASS(UViewListInjectionController, FController)

	UViewListInjectionController() = default;
	// The copy starts with no lists: it would otherwise point at lists that never unregister
	// from it.
	UViewListInjectionController(const UViewListInjectionController& other) : FController(other) {}

	CmObject* clone() const override { return new UViewListInjectionController(*this); }
	// The value of the first item of that name, the first registered list first.
	Binding::Value* getValue(const char8* name) override;

	// The stored-state operations are not implemented.
	tresult saveState() { return 3; }
	tresult loadState() { return 3; }
	tresult resetState() { return 3; }

	void addList(UViewListView* list);
	void removeList(UViewListView* list);
	int32 countLists() const { return int32(lists.size()); }

private:
	std::vector<UViewListView*> lists;
};

class UViewListView : public UView
{
public:
	SW_OBJECT_CLASS(UViewListView, UView)

	// Layout modes.
	enum LayoutMode : int32
	{
		kSizeEmptyToChildren = 0x1,
		kMayAskForRoom = 0x2
	};

	UViewListView(const Rect& rect, UViewListDescription* description, IController* controller);
	~UViewListView() override;

	// Sharing the items would let the copy release views the original still shows.
	CmObject* clone() const override { return nullptr; }
	using UView::update;
	void update(CmObject* changed, int32 message) override;

	UViewListDescription* getDescription() const { return description.get(); }
	UViewListInjectionController* getInjectionController() const { return injection.get(); }
	UViewListItem* getSplitItem() const { return splitItem.get(); }
	bool isDragging() const { return dragging; }

	void createItemViews(bool initial);
	void layoutItems(int32 mode, UViewListItem* keep, bool restoreBest);

	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool constrainRect(Rect& rect) override;

protected:
	// The view of an item's template for the list's controller, with one reference for the
	// caller; null when none can be made. The skin's templates come through the current wizard.
	virtual UView* makeItemView(UViewListItem& item);
	// Whether the item's condition holds for the list's controller.
	virtual bool checkCondition(const UViewListItem& item);

private:
	bool isShown(const UViewListItem& item) const;
	// The item whose splitter lies under the point; null when none.
	UViewListItem* hitSplitter(const Point& where, bool& after) const;
	void hover(const Point& where);
	int32 along(const Point& point) const;

	IPtr<UViewListDescription> description;
	IController* controller = nullptr;
	IPtr<UViewListInjectionController> injection;
	IPtr<UViewListItem> splitItem;
	bool dragging = false;
	bool splitAfter = false;
	bool inLayout = false;
	bool inItemUpdate = false;
};

} // namespace Quillmark
