#pragma once
// The delegate of a table built from a skin: it makes header and body cell views from the
// skin's column definitions and cell templates, binds their controls to the controller's values,
// reports selection, sorting and context menus to the controller, lets the controller change
// the setup, keeps the state with the scroll positions, and carries drags out of and onto rows.

#include "core/WeakAddressRef.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/ITableViewController.h"
#include "ui/context/ViewListeners.h"

#include <optional>
#include <vector>

namespace Quillmark {
class FTagNode;
class IController;
class UIWizard;
class UOverlayView;
class UScrollView;
} // namespace Quillmark

namespace Quillmark::TableView {

class UIWizardTableViewDelegate : public BasicTableViewDelegate,
                                  public ITableView,
                                  public UI::IDragAdapter<UI::IDragObserver>
{
public:
	struct DragTarget
	{
		Cell cell;
		DropOperation operation = kDropOnto;
	};

	explicit UIWizardTableViewDelegate(IPtr<ITableViewController> controller);
	~UIWizardTableViewDelegate() override;

	// ---- filled in by the skin creator ----
	void setDropHandler(IPtr<ITableViewDropHandler> handler) { dropHandler = std::move(handler); }
	void setViewController(IPtr<IController> controller);
	void setWizard(UIWizard* wizard);
	void setCellsNode(FTagNode* node) { cellsNode = node; }
	void setSortIndicatorView(IPtr<UView> view) { sortIndicatorView = std::move(view); }
	// Not owned; watched, so that work left for a table already gone does nothing.
	void setScrollView(UScrollView* view);
	UScrollView* getScrollView() const;
	std::vector<IPtr<UView>>& getHeaderViews() { return headerViews; }
	DropIndicatorStyle& getDropIndicatorStyle() { return dropIndicatorStyle; }

	ITableViewController* getController() const { return controller.get(); }
	ITableViewCellListener* getCellListener() const { return cellListener.get(); }
	ITableViewDropHandler* getDropHandler() const { return dropHandler.get(); }
	UView* getSortIndicatorView() const { return sortIndicatorView.get(); }
	const std::optional<DragTarget>& getDragTarget() const { return dragTarget; }
	UOverlayView* getDropOverlay() const { return dropOverlay.get(); }
	UView* getDragCellView() const { return dragCellView.get(); }

	// Mode 0 removes the row selection; 1 to 4 install its controller; others do nothing.
	void setSelectionMode(int32 mode);
	// The index of the header view carrying the column id.
	std::optional<uint32> findHeaderIndex(uint64 columnId) const;

	// ---- delegate ----
	void attachView(IView* view) override;
	void detachView(IView* view) override;
	void appendContextMenu(UMenu* menu, Cell cell, bool cellKnown) override;
	void setRowSelection(const std::vector<uint32>& rows) override;
	bool startDrag(const UI::MouseEvent& event) override;
	void sortColumnChanged(std::optional<uint64> id, int32 order) override;

	// ---- the table's face to its controller ----
	int32 changeSetup(void* context, SetupFunction function) override;
	int32 reloadData() override;
	int32 setSelection(RowList rows) override;
	int32 saveState(IAttributes& attributes) override;
	int32 restoreState(IAttributes& attributes) override;

	// ---- drops onto the rows ----
	bool dragEnter(UI::DragEvent& event) override;
	bool dragLeave(UI::DragEvent& event) override;
	bool dragMove(UI::DragEvent& event) override;
	bool canAcceptDrop(UI::DragEvent& event) override { return dropHandler.get() != nullptr; }
	uint8 drop(UI::DragEvent& event) override;
	void setNewDragCell(Cell cell, DropOperation operation);
	void clearDragCell();

	// Binds the controls of a cell view to the controller's values and tells the listener.
	void bindCellValues(UView* cellView, uint32 row, uint64 columnId);

private:
	IPtr<UView> makeHeaderCellView(uint64 columnId);
	IPtr<UView> makeCellView(uint32 row, uint64 columnId, IPtr<UView> current);
	// Sets a control's value from the controller's answer; false when the control was left alone.
	void bindControl(UView* control, uint32 row, uint64 columnId, int32 valueIndex);
	FTagNode* cellNodeAt(uint32 index) const;

	IPtr<ITableViewController> controller;
	IPtr<ITableViewCellListener> cellListener;
	IPtr<ITableViewDropHandler> dropHandler;
	IPtr<IController> viewController;
	IPtr<UIWizard> wizard;
	IPtr<UView> sortIndicatorView;
	IPtr<UOverlayView> dropOverlay;
	IPtr<UView> dragCellView;
	std::vector<IPtr<UView>> headerViews;
	FTagNode* cellsNode = nullptr;
	UScrollView* scrollView = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> scrollViewAlive;
	bool reloading = false;
	bool controllerAttached = false;
	std::optional<DragTarget> dragTarget;
	DropIndicatorStyle dropIndicatorStyle;
};

// Column ids of the header views and the cell views the delegate makes.
extern const char8* const kHeaderColumnIdAttribute;
extern const char8* const kCellColumnIdAttribute;

} // namespace Quillmark::TableView
