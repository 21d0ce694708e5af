#pragma once
// The body of a table: the client view of its scroll view. It lays out every cell on a grid
// from the delegate's setup, keeps views only for the visible cells (recycling those that
// scroll away), paints the selected rows and the grid lines, keeps the header in the scroll
// view, and turns pointer, key and focus input into delegate calls for cells.

#include "gui/lists/table/HeaderView.h"
#include "gui/lists/table/IDelegate.h"
#include "gui/lists/table/IView.h"
#include "gui/view/IViewHilitePlane.h"
#include "gui/views/UViewDrawable.h"
#include "ui/context/Focusable.h"
#include "ui/context/IFocusTraversalPolicy.h"
#include "ui/context/WindowListeners.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmark {
class UScrollView;
}

namespace Quillmark::TableView {

class ColumnMoveController;
class UDrawableView;

// One cell: its rectangle and its view. Clearing or destroying a record takes the view out of
// its parent; a copy has the rectangle only.
struct CellLayout
{
	Geometry::Rect rect;
	IPtr<UView> view;

	CellLayout() = default;
	CellLayout(const CellLayout& other) : rect(other.rect) {}
	CellLayout(CellLayout&& other) noexcept = default;
	CellLayout& operator=(const CellLayout& other);
	CellLayout& operator=(CellLayout&& other) noexcept;
	~CellLayout() { clear(); }
	void clear();
};

// The two reference counts meet here: the view's own count serves the table interface.
class RowViewReference : public IView
{
public:
	int32 retain() final { return retainRowView(); }
	int32 release() final { return releaseRowView(); }

protected:
	virtual int32 retainRowView() = 0;
	virtual int32 releaseRowView() = 0;
};

class RowView;

// The row view's face as the hilite plane of its cell views; counted with the row view.
class RowHilitePlane : public ViewHilitePlaneAdapter
{
public:
	explicit RowHilitePlane(RowView* owner) : owner(owner) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;
	// Kind 5 (selection) goes on to the view itself; the plane draws no hilite frames.
	void hiliteChanged(UView* view, int32 kind, bool on) override;

private:
	RowView* owner;
};

class RowView : public UViewDrawable<UView>,
                public RowViewReference,
                public UI::FocusableAdapter,
                public UI::WindowAdapter<UI::IWindowListener>,
                public IColumnResizeHandlerOwner
{
public:
	SW_OBJECT_CLASS(RowView, UView)

	class TraversalPolicy;

	RowView(const Rect& frame, IDelegate* delegate);
	~RowView() override;

	// Answers the hilite plane besides the view's own interfaces.
	tresult queryInterface(const FUID& iid, void** obj) override;
	CmObject* clone() const override { return nullptr; }

	// ---- IView ----
	void updateSetup() override;
	void updateSelection(const std::vector<uint32>& rows) override;
	void scrollToCell(Cell cell) override;
	void focusCell(Cell cell) override;
	std::optional<Cell> findCell(const Geometry::Point& point) override;
	std::optional<Geometry::Rect> getCellRect(Cell cell) override;
	IPtr<UView> getCellView(Cell cell) override;
	uint32 getVisibleRowCount() override { return visibleRowCount; }
	std::optional<uint64> beginColumnMove(uint32 column, const UI::MouseEvent& event) override;
	void trackColumnMove(uint64 token, const UI::MouseEvent& event) override;
	std::vector<uint32> endColumnMove(uint64 token, bool cancel) override;
	DragImage createDragImage(const UI::MouseEvent& event, std::optional<uint32> column) override;

	// ---- layout ----
	// Returns whether the pass ran.
	bool updateCellViews(bool force);
	void updateContentSize(bool heights, bool widths);
	void invalidateRows(uint32 first, uint32 last);
	// The cell's view, made by the delegate when missing and `create` is set.
	IPtr<UView> realizeCellView(Cell cell, bool create);
	void realizeVisibleCells();
	uint32 countRows() const { return uint32(cells.size()); }
	uint32 countCells(uint32 row) const { return row < cells.size() ? uint32(cells[row].size()) : 0; }
	const std::shared_ptr<Setup>& getSharedSetup() const { return setup; }
	HeaderView* getHeaderView() const { return headerView.get(); }
	ColumnResizeHandler& getResizeHandler() { return resizeHandler; }
	const std::vector<uint32>& getSelectedRows() const { return selectedRows; }
	bool hasPendingPress() const { return pendingPress.has_value(); }
	ColumnMoveController* getColumnMove() const { return columnMove.get(); }
	// How many layout passes ran.
	uint32 getPassCount() const { return passCount; }
	// Rows that entered or left the selection in the last updateSelection.
	uint32 getLastSelectionChange() const { return lastSelectionChange; }

	// ---- column moves ----
	UScrollView* getScrollView() const;
	IPtr<UDrawableView> createColumnSnapshot(uint32 column);
	Geometry::Rect getVisibleColumnRect(uint32 column);
	void moveColumnCells(const std::vector<uint32>& order);

	// ---- owner of the body's resize handles ----
	IDelegate* getDelegate() override { return delegate.get(); }
	const Setup& getSetup() override { return *setup; }
	void insertHandleView(int32 index, IPtr<UView> view) override;
	void setCursor(const char8* name) override { UView::setCursor(name); }
	Geometry::Rect getColumnRect(uint32 column) override;

	// ---- view overrides ----
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	void onAncestorSized() override;
	void onMoved() override;
	bool onSized(const Rect& oldClient) override;
	int32 notify(FMessage* message) override;
	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	UI::IFocusable* getFocusable() override { return static_cast<UI::FocusableAdapter*>(this); }

	using UViewDrawable<UView>::draw;
	void draw(const UI::ViewDrawData& data) override;
	bool afterChildren(const UI::ViewDrawData& data) override;

	// ---- focusable: the delegate's keys ----
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;

	// ---- window: its pixel scale ----
	void backingScaleChanged(const UI::ScaleEvent& event) override;
	void renderScaleChanged(const UI::ScaleEvent& event) override;

	// Depth first: the first descendant that takes keyboard focus.
	static UView* findFocusableDescendant(UView* view);
	static bool takesFocus(UView* view);

	using UView::onMouseDown;
	using UView::onMouseUp;

protected:
	int32 retainRowView() override { return int32(UView::addRef()); }
	int32 releaseRowView() override { return int32(UView::release()); }

private:
	friend class TraversalPolicy;
	friend class RowHilitePlane;

	void computeRowGeometry(std::vector<std::vector<Geometry::Rect>>* out);
	void applySelectedState(const std::vector<uint32>& rows, bool on);
	std::optional<Cell> hitCell(const Geometry::Point& point) const;
	bool singleCellRow(uint32 row) const;
	void tellPixelScale();
	UView* nextFocusView(UView* current, int32 direction);

	Core::ReferencePtr<IDelegate> delegate;
	IPtr<HeaderView> headerView;
	Core::ReferencePtr<ColumnMoveController> columnMove;
	std::vector<uint32> selectedRows;
	bool updating = false;
	uint32 visibleRowCount = 0;
	std::shared_ptr<Setup> setup;
	ColumnResizeHandler resizeHandler;
	std::optional<UI::MouseEvent> pendingPress;
	std::vector<std::vector<CellLayout>> cells;
	Geometry::Rect lastVisibleRect;
	bool listening = false;
	uint32 passCount = 0;
	uint32 lastSelectionChange = 0;
	RowHilitePlane hilitePlane{this};
};

// Carries the moved column's cell views during a column move.
class UDrawableView : public UViewDrawable<UView>
{
public:
	SW_OBJECT_CLASS(UDrawableView, UView)
	using UViewDrawable<UView>::UViewDrawable;
};

class RowView::TraversalPolicy : public Core::ReferenceImpl<UI::IFocusTraversalPolicy, std::atomic<int32>>
{
public:
	explicit TraversalPolicy(RowView* rowView) : rowView(rowView) {}

	UView* getNextFocusView(UView* current, int32 direction) override;
	UView* getDefaultFocusView() override { return nullptr; }

	// Candidates tried before the walk falls back to the delegate.
	static constexpr uint32 kCandidateLimit = 10000;

private:
	RowView* rowView;
};

// The table: a row view for the delegate inside a scroll view, which is returned (one
// reference for the caller).
IPtr<UScrollView> createTableScrollView(const Geometry::Rect& rect, IDelegate* delegate);

} // namespace Quillmark::TableView
