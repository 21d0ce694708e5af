#pragma once
// The data source and cell renderer of a matrix (list) view. The view keeps the geometry, the
// selection and the focus cell and asks its definition for everything that depends on the
// content: how a cell is drawn, what a click on it does, its tool tip, the text of a row for
// type-ahead, whether a drop is welcome. The base draws nothing and answers every question
// neutrally; each list derives its own definition.
//
// Columns are named by their column number, never by their position; rows are zero-based.
// Rectangles are in the coordinates of the view's client (the scrolled view that draws cells).

#include "base/CmObject.h"
#include "base/Rect.h"
#include "base/String.h"
#include "gui/skin/UIWizard.h"

namespace Quillmark {

class UColor;
class UKeyCode;
class UMatrixView;
class UView;

namespace GTK {
class PortDevice;
}

namespace Binding {
class Value;
}

namespace UI {
class IDragInfo;
struct MouseEvent;
} // namespace UI

class UMatrixDef : public CmObject, public ISkinDependent
{
public:
	SW_OBJECT_CLASS(UMatrixDef, CmObject)

	// Kinds of cellClicked.
	enum ClickKind : int32
	{
		kMouseClick = 0,
		kEditMoved = 1,
		kFocusActivated = 2
	};

	UMatrixDef();
	// A copy starts without view: the view does not know it and would never say it is gone.
	UMatrixDef(const UMatrixDef& other);
	UMatrixDef& operator=(const UMatrixDef&) = delete;
	~UMatrixDef() override;

	CmObject* clone() const override { return new UMatrixDef(*this); }

	// ---- the operations a definition overrides, in their order ----
	// Once per client, when it is first attached to a window.
	virtual bool onFirstAttached() { return true; }
	// Font, text colour and clip (the cell) are set.
	virtual bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) { return true; }
	// True when the definition drew the focus marker itself.
	virtual bool drawFocusCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) { return false; }
	// False lets the client fill the row with the selection colour.
	virtual bool drawSelectedRowBackground(GTK::PortDevice& device, const Rect& rowRect, int32 row) { return false; }
	// True when handled (typically an edit control was installed). Row -1 below the rows.
	virtual bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) { return false; }
	virtual bool canFocusCell(int32 column, int32 row) { return true; }
	virtual void drawRowBackground(GTK::PortDevice& device, const Rect& rowRect, int32 row) {}
	// The row comes first; (-1, -1, false) for a press on no cell.
	virtual void cellPressed(int32 row, int32 column, bool hit) {}
	virtual bool hasTooltip() { return false; }
	// The cell rect is in the matrix view's coordinates.
	virtual void getTooltip(int32 column, int32 row, String& text, const Rect& cell) {}
	virtual intptr_t customQuery(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e) { return 0; }
	// The width of the text in the list font with the style bits; 0 without view.
	virtual int32 getTextWidth(const char16* text, int32 style);
	// After a skin reload: the client's background follows the back colour.
	void skinChanged() override;
	// With the definition keeping the selection this selects; otherwise it is told after.
	virtual bool rowSelected(int32 row) { return true; }
	virtual bool rowDeselected(int32 row) { return true; }
	// Asked only when the definition keeps the selection.
	virtual bool isRowSelected(int32 row) { return true; }
	virtual void keyboardSelectsRow(int32 row) {}
	virtual void allRowsDeselected() {}
	virtual bool extraTest1() { return true; }
	virtual bool extraTest2() { return true; }
	// The drop answer for the rest of the drag; (-1, -1) over no cell.
	virtual uint8 dragEntered(UI::IDragInfo* data, int32 column, int32 row) { return 0; }
	virtual void dropped(UI::IDragInfo* data, int32 column, int32 row) {}
	virtual bool onKeyDown(const UKeyCode& key) { return false; }
	virtual bool onMouseDown(const Point& where) { return false; }
	// (-2, -2) entering the client, (-1, -1) leaving it.
	virtual void mouseOverCell(int32 column, int32 row) {}
	virtual bool mouseEventInCell(int32 column, int32 row, UI::MouseEvent& event) { return false; }
	virtual bool getRowText(int32 row, String& text) { return false; }
	virtual bool getCellText(int32 column, int32 row, String& text) { return false; }
	virtual void beginDraw() {}
	// For every row from 0 up to the last one drawn, also those above the update area.
	virtual void rowDrawn() {}
	virtual void endDraw() {}
	// An override must call the base.
	virtual void setMatrixView(UMatrixView* view) { matrixView = view; }
	virtual void attachedChanged(bool attached) {}
	virtual void focusChanged(bool gained) {}

	// ---- services through the view (nothing without one) ----
	UMatrixView* getMatrixView() const { return matrixView; }
	void setColor(int32 index, const UColor& color);
	// Only a name the global scheme knows replaces the colour.
	void setColorByName(int32 index, const char8* name);
	// A shared default colour without a scheme.
	const UColor& getColor(int32 index) const;
	bool findCell(const Point& where, int32& column, int32& row, Rect& cell) const;
	// Lets the user drag a row to a new place; true with the target row when it differs from
	// the start and the drag was not cancelled.
	bool trackRowDrag(int32 startRow, int32& targetRow);
	// An in-place editor for the value: the one given, else one chosen by the value's class.
	void beginValueEdit(Binding::Value* value, int32 tag, int32 state, const Rect& rect, UView* editor);
	// A dot centred in the square of side min(width, height) - 2: a ring when outlined.
	void drawStateDot(GTK::PortDevice& device, const Rect& rect, bool outlined);

	// The largest row trackRowDrag reports.
	static constexpr int32 kMaxDragRow = 127;

private:
	UMatrixView* matrixView = nullptr;
};

} // namespace Quillmark
