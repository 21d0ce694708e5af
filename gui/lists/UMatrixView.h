#pragma once
// The scrolling list-and-table view: a scroll view whose client (a UMatrixClient) draws rows
// and cells, with an optional column header above it. The view owns the row model (count and
// heights through a UScale), the row selection, the column list and the definition that
// supplies the content. A 64-bit style word chooses its behaviour.
//
// Row positions are sums of row heights: they are computed in 64 bits and brought back to the
// int32 of rectangles by saturation, so that very long lists neither wrap nor misdraw.

#include "base/BitSet.h"
#include "gui/lists/UMatrixScheme.h"
#include "gui/view/UScrollView.h"

namespace Quillmark {

class FViewNode;
class UColumnHeaderPainter;
class UColumnList;
class UColumnView;
class UMatrixClient;
class UMatrixDef;
class UScale;

class UMatrixView : public UScrollView
{
public:
	SW_OBJECT_CLASS(UMatrixView, UScrollView)

	// The style word's bits.
	enum MatrixStyle : uint64
	{
		kHeader = 0x4,
		kNoTopLine = 0x10,
		kBarsTakeNoRoom = 0x20,
		kHasHeader = 0x40,
		kKeepEditOnMove = 0x4000,
		kVerticalGrid = 1ull << 19,
		kHorizontalGrid = 1ull << 20,
		kSelectable = 1ull << 21,
		kSingleSelection = 1ull << 22,
		kNeverEmpty = 1ull << 23,
		kDefinitionSelects = 1ull << 24,
		kPressReplaces = 1ull << 25,
		kCellFocus = 1ull << 26,
		kAcceptsDrops = 1ull << 27,
		kDialogList = 1ull << 28,
		kTypeAhead = 1ull << 29,
		kHoldBackPress = 1ull << 30,
		kDoubleGrid = 1ull << 31,
		kFocusAlways = 1ull << 32,
		kGridToBottom = 1ull << 33,
		kStretchLast = 1ull << 34,
		kFocusFill = 1ull << 35,
		kFocusAlphaFill = 1ull << 36,
		kStriped = 1ull << 37,
		kSelectionGap = 1ull << 38,
		kSortedColumnOnly = 1ull << 39,
		kColumnZeroEmphasised = 1ull << 42,
		kToggleSelection = 1ull << 43,
		kToggleReplaces = 1ull << 44,
		kLeftToFramework = 1ull << 45,
		kRightToFramework = 1ull << 46,
		kClickSelectedOnly = 1ull << 49,
		kClickColumnZero = 1ull << 50,
		kKeepHorizontal = 1ull << 51,
		kPatternCopy = 1ull << 52,
		kNeverDimmed = 1ull << 53
	};

	// Scheme metric of the default row height.
	static constexpr int32 kListRowHeightMetric = 7;
	static constexpr int32 kListFont = 11;
	// The drag image shows at most this many rows.
	static constexpr int32 kMaxDragRows = 20;

	// Takes over the caller's references to the definition and the column list (a list with
	// one column 100 wide is made without one). A header height of -1 takes the scheme's.
	UMatrixView(const Rect& rect, uint64 style, UMatrixDef* definition, UColumnList* columnList, int32 headerHeight);
	UMatrixView(const UMatrixView&) = delete;
	~UMatrixView() override;

	// A copy would share the definition (whose back pointer names this view), the column list
	// and the row scale: scroll views are not copied.
	CmObject* clone() const override { return nullptr; }
	using UScrollView::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	void setVisible(bool visible) override;
	bool onKeyDown(const UKeyCode& key) override;
	void setName(const char16* text) override;
	bool hasTooltip() const override;
	bool getTooltip(String& text) const override;
	// The tool tip of the cell under the point (view coordinates).
	bool getTooltipAt(const Point& where, String& text, Rect& cell) const;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	// Presses go to the client as they are: the scroll view's hand scrolling (taken while the
	// controller's input state has bit 2 set, which Command sets) would swallow Command-clicks.
	bool onMouseDown(const Point& where) override { return UView::onMouseDown(where); }

	// ---- the row model ----
	virtual int32 getColumnCount() const;
	virtual void setRowCount(int32 count);
	virtual int32 getRowCount() const { return rowCount; }
	virtual void setRowHeight(int32 height);
	virtual int32 getRowHeight() const;
	virtual void setHeaderHeight(double height);
	virtual bool isRowSelected(int32 row) const;
	virtual void selectRow(int32 row);
	virtual void deselectRow(int32 row);
	virtual void selectAll();
	virtual void invertSelection();
	virtual void deselectAll();
	// Column position and row; -1 stands for the whole width or height.
	virtual void scrollCellIntoView(int32 columnPosition, int32 row);
	// -1 redraws the whole client.
	virtual void invalidateRow(int32 row);
	// One reference for the caller; null without selected rows.
	virtual UBitmap* createDragBitmap();
	virtual intptr_t customQuery(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e);
	virtual UScale* getRowScale() const { return rowScale; }
	virtual void setRowScale(UScale* scale);
	// Takes over the caller's reference; null or the current definition changes nothing (a
	// reference handed in for the current one is released).
	virtual void setMatrixDef(UMatrixDef* definition);
	virtual void computeClientRect(Rect& rect) const;

	// ---- geometry in 64 bits ----
	// The top of the row (the sum of the heights above it).
	int64 getRowPosition(int64 row) const;
	// The row at the position (any row index, also past the count); -1 above the first row or
	// with rows of no height.
	int32 getRowAt(int64 position) const;

	// ---- the rest ----
	UMatrixClient* getClient() const { return client; }
	UMatrixDef* getMatrixDef() const { return matrixDef; }
	// Retained for the caller; null without.
	UMatrixScheme* getMatrixScheme() const;
	UColumnHeaderPainter* getHeaderPainter() const;
	UColumnView* getHeaderView() const;
	void setSchemeProperties(const SchemeProperties& properties) { schemeProperties = properties; }
	const SchemeProperties& getSchemeProperties() const { return schemeProperties; }
	// Takes over the caller's reference; the current list handed in again is released.
	void setColumnList(UColumnList* list);
	UColumnList* getColumnList() const { return columnList; }
	void growColumnWidth(int32 column, int32 width);
	void setEditControl(UView* view, bool focus);
	UView* getEditControl() const;
	// An editable text for the rect; the definition hears the edit through the text's value.
	void beginTextEdit(const Rect& rect, const char16* text, UMatrixDef* definition, int32 tag, int32 textOption);
	int32 getFirstSelectedRow() const;
	int32 getFocusRow() const;
	void setFocusRow(int32 row);
	void syncFocusRow(int32 row);
	int32 getFocusColumn() const;
	void setFocusColumn(int32 column);
	void setSelectionColumn(int32 column) { selectionColumn = column; }
	int32 getSelectionColumn() const { return selectionColumn; }
	// The point in window coordinates.
	bool findCell(const Point& where, int32& column, int32& row, Rect& cell) const;
	bool findCellInClient(const Point& where, int32& column, int32& row, Rect& cell) const;
	bool getCellRect(int32 columnPosition, int32 row, Rect& cell) const;
	int32 getColumnAreaWidth() const;
	int32 getVisibleWidth() const;
	const BitSet& getSelection() const { return selection; }
	int32 countSelectedRows() const;
	bool isTrackingSelection() const { return trackingSelection; }
	void setTrackingSelection(bool on) { trackingSelection = on; }
	bool hasStyle(uint64 bits) const { return (style & bits) != 0; }
	void fitColumns();

	// The style word of a skin element: its "style" attribute as a number.
	static uint64 styleFromNode(const FViewNode* node);
	// The element's property children as (name, value) pairs.
	static SchemeProperties propertiesFromNode(const FViewNode* node);

private:
	void applyClientRect();
	int32 availableWidth() const;

	UColumnList* columnList = nullptr;
	UScale* rowScale = nullptr;
	int32 rowCount = 0;
	int32 selectionColumn = -1;
	BitSet selection;
	UMatrixDef* matrixDef = nullptr;
	bool trackingSelection = false;
	SchemeProperties schemeProperties;
	UMatrixClient* client = nullptr;
};

} // namespace Quillmark
