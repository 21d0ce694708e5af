#pragma once
// The ready-made tree context: an ordered vector of rows that form a tree through their depth,
// with check marks (exclusive, or following the subtree with drag marking), expansion and
// collapse, text filtering, hover and focus-row tracking, and click events for its clients.
// Clients derive from it to fill the rows, choose renderers and hear the clicks.

#include "core/ITChangeListener.h"
#include "core/ListenerList.h"
#include "graphics/UColor.h"
#include "gui/lists/tree/ITreeContext.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::TreeView {

class DefaultColumnRenderer;

// One row. The tree order is the vector order: a parent is followed by its whole subtree, the
// first row has depth 0 and a row is at most one level deeper than the row before it.
struct ColumnCellData
{
	struct Icon
	{
		const char8* bitmapName = nullptr; // not owned; null for none
		std::u16string toolTip;
	};
	struct Extra
	{
		int64 first = 0;
		std::u16string text;
		int64 second = 0;
	};

	static constexpr const char8* kTypeName = "TreeView::ColumnCellData";

	// One (text, tool tip) pair per text column.
	std::vector<std::pair<std::u16string, std::u16string>> texts;
	std::u16string userText;
	// One entry per icon column, shown while the row is marked.
	std::vector<Icon> icons;
	std::vector<Extra> extras;
	UColor color;
	uint32 depth = 0;
	int32 id = 0;
	bool marked = false;
	bool userFlag = false;
	bool visible = true;
	bool hasChildren = false;
	bool markable = true;
	// 1 expanded, 0 collapsed.
	int32 expanded = 1;
	int64 userValue = 0;
	std::pair<int32, int32> userPair{0, 3};
	int32 userInt = 0;
	std::u16string userText2;
};

// What click listeners hear. Mark changes have row -1, column type 1 and click count 0.
struct ColumnCellClickEvent
{
	int32 id = 0;
	int32 row = 0;
	// Among the columns of the same type: 0 for the first text column, 1 for the second...
	int32 column = 0;
	int32 columnType = 0;
	int32 clickCount = 0;
	bool marked = false;
};

using IColumnCellClickListener = Core::ITChangeListener<ColumnCellClickEvent, true>;

class ColumnTreeContext : public Core::ReferenceImpl<TreeContextAdapter, std::atomic<int>>
{
public:
	static constexpr uint32 kNoRow = 0xFFFFFFFFu;

	ColumnTreeContext();
	~ColumnTreeContext() override;
	ColumnTreeContext(const ColumnTreeContext&) = delete;
	ColumnTreeContext& operator=(const ColumnTreeContext&) = delete;

	// ---- ITreeContext ----
	uint32 getCellCount() override;
	const std::shared_ptr<ICellRenderer>& getCellRenderer(uint32 row) override;
	TypedCellPointer getCellData(uint32 row) override;
	bool isCellVisible(uint32 row) override;
	int32 getCellIndent(uint32 row) override;
	int32 getRowHeight(uint32 row) override;
	int32 getFocusColumn() override;
	std::u16string getToolTip(uint32 row, const Point& point, const Rect& rowRect) override;
	void onMouseExtra(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseDown(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void onMouseUp(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void onMouseMoved(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void onMouseDragged(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void onMouseEntered(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void onMouseExited(uint32 row, const Rect& rowRect, UI::MouseEvent& event) override;
	void activateCell(uint32 row, int32 column) override;
	void setTreeContextListener(ITreeContextListener* listener) override;
	void setTreeViewAccessor(ITreeViewAccessor* accessor) override;
	Core::ReferencePtr<IFocusHandler> getFocusHandler() override;
	Core::ReferencePtr<IKeyHandler> getKeyHandler() override;

	// The view being destroyed forgets itself here, when it is still the one registered.
	ITreeContextListener* getTreeContextListener() const;
	ITreeViewAccessor* getTreeViewAccessor() const;

	// ---- rows ----
	// Refuses (false, the rows unchanged) a vector whose first row is not at depth 0 or in which
	// a row is more than one level deeper than the row before it. Notifies nothing.
	bool setCells(const std::vector<ColumnCellData>& cells);
	bool setCells(std::vector<ColumnCellData>&& cells);
	const std::vector<ColumnCellData>& getCells() const;
	// Null beyond the rows.
	const ColumnCellData* getCell(uint32 row) const;
	// Changes a row through the function, then applies a parent's expansion or redraws the row.
	// An empty function or a row beyond the count does nothing.
	void modifyCell(uint32 row, const std::function<void(ColumnCellData&)>& function);

	const std::shared_ptr<ICellRenderer>& getDefaultRenderer() const;
	void setDefaultRenderer(std::shared_ptr<ICellRenderer> renderer);
	void setFocusHandler(IFocusHandler* handler);
	void setKeyHandler(IKeyHandler* handler);
	void setRowHeight(int32 height);
	// Ignores a negative column and the current one.
	void setFocusColumn(uint32 row, int32 column);

	// ---- change records to the view ----
	void scrollToRow(uint32 row);
	void rowChanged(uint32 row);
	void rowRebuilt(uint32 row);
	void allRowsChanged();
	void setFocusRow(uint32 row, bool on);
	void clearFocusRows();
	void setHoverRow(uint32 row, bool on);

	// kNoRow when no row has the id.
	uint32 findRowById(int32 id) const;

	// ---- marks ----
	void setHierarchicalMarks(bool on);
	bool isHierarchicalMarks() const;
	void makeAllMarkable();
	void makeParentsUnmarkable();
	void enableHoverTracking();
	bool isHoverTracking() const;
	void enableFocusTracking();
	bool isFocusTracking() const;
	void setCellMark(uint32 row, bool value);
	// The press in a check-mark column.
	void toggleMarkAt(uint32 row);
	void clearCellMarks();
	void markAll();

	// ---- expansion and filtering ----
	void toggleExpanded(uint32 row);
	void applyExpansion(uint32 row);
	void showChildren(uint32 row);
	void expandAll();
	void collapseAll();
	// Case-insensitive per UTF-16 unit over the first text of every text pair; marked rows pass.
	// A null text is the empty filter whatever the length.
	void applyFilter(const char16* text, int64 length);
	void showAll();
	uint32 countVisibleRows() const;
	bool hasHiddenRows() const;
	bool hasVisibleDescendant(uint32 row) const;

	// ---- clicks ----
	// Not retained; adding twice is refused.
	bool addClickListener(IColumnCellClickListener* listener);
	bool removeClickListener(IColumnCellClickListener* listener);
	void allowNestedClickNotifications();

	// ---- in-place editing through the view ----
	bool beginTextEdit(const TextEditSession& request);
	void endTextEdit();

private:
	struct State;
	std::unique_ptr<State> state;

	void notify(int32 type, uint32 row, bool flag = false);
	void sendClick(const ColumnCellClickEvent& event);
	void sendMarkChange(uint32 row, bool value);
	void moveFocusRowTo(uint32 row);
	DefaultColumnRenderer* columnRendererOf(uint32 row);
	void hideSubtree(uint32 row);
	// The visibility walk from the row after `first` to the end of `first`'s subtree (or of all
	// rows for kNoRow).
	void computeVisibility(uint32 first);
	void dragMarkRow(uint32 row);
	bool setCellsChecked(std::vector<ColumnCellData>& cells);
};

} // namespace Quillmark::TreeView
