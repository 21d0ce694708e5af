#pragma once
// The two row selection controllers of a table: at most one selected row, or any set of rows
// with Shift and Command clicks and the Select All and Select None actions. Both can keep the
// selection from becoming empty and hand a press on the selection over to a drag.

#include "base/Rect.h"
#include "gui/lists/table/IRowSelectionController.h"

#include <atomic>
#include <functional>
#include <optional>

namespace Quillmark::TableView {

class AdapterBase;

class BaseSelectionController : public Core::ReferenceImpl<IRowSelectionController, std::atomic<int32>>
{
public:
	using IsSelectable = std::function<bool(uint32 row)>;

	static constexpr int32 kDragDelay = 200;
	static constexpr int32 kDragDistance = 20;

	// An empty test allows every row.
	BaseSelectionController(AdapterBase* delegate, IsSelectable isSelectable, bool preventEmpty);

	int32 onRowMouseDown(uint32 row, UI::MouseEvent& event) override;
	int32 onRowMouseUp(uint32 row, UI::MouseEvent& event) override;
	int32 onRowMouseMoved(uint32 row, UI::MouseEvent& event) override;
	std::unordered_set<uint32> getWantedKeys() override;
	void setRowCount(uint32 count) override;
	void setupActions(UView*) override {}
	UView* getNextFocusView(UView* current, int32 direction) override;

	void setPreventEmpty(bool on);
	bool getPreventEmpty() const { return preventEmpty; }
	// The delegate is going or has another controller: nothing more reaches it.
	void detachDelegate() { delegate = nullptr; }
	AdapterBase* getDelegate() const { return delegate; }
	std::optional<uint32> findTargetRow(int32 direction);

protected:
	bool selectable(uint32 row) const { return !isSelectable || isSelectable(row); }
	void recordPress(const UI::MouseEvent& event);
	int32 endPress(UI::MouseEvent& event);
	void applyPendingClick(uint32 row);
	std::vector<uint32>* selection();
	void announce();
	uint32 rowCount() const;

	AdapterBase* delegate;
	IsSelectable isSelectable;
	bool preventEmpty;
	bool dragStarted = false;
	uint32 pendingRow = 0;
	bool pendingClick = false;
	Rect pressRect;
	int32 pressTime = -1;
	int32 dragDelay = kDragDelay;
	int32 dragDistance = kDragDistance;
	bool dragArmed = false;
};

class SingleRowSelectionController : public BaseSelectionController
{
public:
	using BaseSelectionController::BaseSelectionController;

	int32 onRowMouseDown(uint32 row, UI::MouseEvent& event) override;
	int32 onRowMouseUp(uint32 row, UI::MouseEvent& event) override;
	void onCellFocused(Cell cell) override;
	int32 onKey(uint32 key) override;
	// Takes away the multi-row actions a former controller left on the view.
	void setupActions(UView* view) override;
};

class MultiRowSelectionController : public BaseSelectionController
{
public:
	using BaseSelectionController::BaseSelectionController;

	int32 onRowMouseDown(uint32 row, UI::MouseEvent& event) override;
	int32 onRowMouseUp(uint32 row, UI::MouseEvent& event) override;
	void onCellFocused(Cell) override {}
	int32 onKey(uint32 key) override;
	void setupActions(UView* view) override;

	// The selectable rows in ascending order.
	std::vector<uint32> allSelectableRows() const;
	bool canSelectAll();
	void selectAll();
	bool canSelectNone();
	void selectNone();
};

// Kind 0 single, 1 multi, 2 single and 3 multi keeping the selection from becoming empty; null
// for any other kind. One reference for the caller.
IRowSelectionController* createRowSelectionController(int32 kind, AdapterBase* delegate,
                                                      BaseSelectionController::IsSelectable isSelectable);

// The command ids of the multi-row actions.
extern const char8* const kSelectAllActionId;
extern const char8* const kSelectNoneActionId;

} // namespace Quillmark::TableView
