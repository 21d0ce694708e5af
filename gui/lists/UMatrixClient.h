#pragma once
// The view a matrix view scrolls: it spans all rows and columns, draws rows, grid, selection
// and the focus cell, hit-tests points into cells and carries the list's input (clicks and
// drag selection, keys and focus navigation, type-ahead, the in-place edit control, drops).

#include "gui/lists/TeaExposed.h"
#include "gui/lists/UMatrixScheme.h"
#include "gui/menus/UKeySelector.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

namespace Quillmark {

class UColor;
class UMatrixDef;
class UMatrixView;

namespace Binding {
class Value;
}

class UMatrixClient : public UView,
                      public IKeySelector,
                      public UI::FocusableAdapter,
                      public DevAzuva::Expose::ITeaExposed
{
public:
	SW_OBJECT_CLASS(UMatrixClient, UView)

	// Focus action codes.
	enum FocusAction : int32
	{
		kNext = 1,
		kPrevious = 2,
		kActivate = 4,
		kLeft = 7,
		kRight = 8,
		kUp = 9,
		kDown = 10,
		kFirst = 11,
		kLast = 12,
		kPageUp = 13,
		kPageDown = 14,
		kExtendUp = 17,
		kExtendDown = 18
	};

	UMatrixClient(const Rect& rect, UMatrixView* owner, bool withTypeAhead);
	UMatrixClient(const UMatrixClient&) = delete;
	~UMatrixClient() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// A client belongs to its view: a copy would share the edit control (a child of this
	// client), the key selector (targeting it) and the scheme.
	CmObject* clone() const override { return nullptr; }
	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override { return static_cast<UI::FocusableAdapter*>(this); }
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;
	void onMoved() override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	// The view-context mouse events (code 49) reach the definition's cell hook here.
	bool handleCellMouseEvent(UI::MouseEvent& event);

	// ---- exposure ----
	const DevAzuva::Expose::PropList& getExposedProperties() override;

	// ---- geometry ----
	virtual bool findCell(const Point& where, int32& column, int32& row, Rect& cell) const;
	virtual void invalidateRow(int32 row);
	void getCellRect(int32 columnPosition, int32 row, Rect& cell) const;
	const UColor& getTextColor(bool selected, bool sorted, bool focusFilled, bool active) const;

	// ---- focus ----
	void focusGained() override { onFocusGained(); }
	void focusLost() override { onFocusLost(); }
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override { return performFocusAction(int32(action), 0) == 0 ? ResultOk : ResultFalse; }
	bool wantsNavigationKeys() override { return handlesNavigation() != 0; }
	virtual void onFocusGained();
	virtual void onFocusLost();
	// 0 handled, 1 left to others.
	virtual int32 performFocusAction(int32 action, int32 flag);
	virtual int32 handlesNavigation() const { return 1; }

	// ---- type-ahead ----
	bool getCurrentItem(int32& index, int64& context, String& text) override;
	bool getNextItem(int32& index, int64& context, String& text) override;
	void selectItem(int32 index, int64 context) override;
	UKeySelector* getKeySelector() const { return keySelector.get(); }

	// ---- editing ----
	void setEditControl(UView* view, bool takeFocus, bool releaseFocus);
	void removeEditControl();
	UView* getEditControl() const { return editControl; }
	bool isEditing() const { return editing; }
	// The value the edit control edits and the listener it names (the definition), so that the
	// listener is cleared when the editor goes.
	void setEditedValue(Binding::Value* value, FUnknown* listener);
	bool activateFocusCell();
	bool toggleFocusRow();

	// ---- state ----
	UMatrixView* getOwner() const { return owner; }
	void setOwner(UMatrixView* view) { owner = view; }
	int32 getFocusRow() const { return focusRow; }
	void setFocusRow(int32 row) { focusRow = row; }
	int32 getFocusColumn() const { return focusColumn; }
	void setFocusColumn(int32 column) { focusColumn = column; }
	int32 getAnchorRow() const { return anchorRow; }
	void setAnchorRow(int32 row) { anchorRow = row; }
	UMatrixScheme* getMatrixScheme() const { return scheme.get(); }
	// Takes the reference handed in.
	void adoptMatrixScheme(UMatrixScheme* newScheme) { scheme = Core::ReferencePtr<UMatrixScheme>::adopt(newScheme); }
	uint8 getDropAnswer() const { return dropAnswer; }
	// In a modal dialog a list on the standard list background takes the skin's dialog list
	// background.
	void applyDialogBackground();
	// Brings the focus row into 0..rowCount - 1.
	void clampFocusRow();

	// The shared colour that stands in for every scheme colour without a scheme.
	static const UColor& defaultColor();

private:
	bool styled(uint64 bits) const;
	UMatrixDef* definition() const;
	int32 rowCount() const;
	int32 visibleColumnCount() const;
	int32 columnNumberAt(int32 position) const;
	int32 columnPositionOf(int32 number) const;
	int32 pageRows() const;
	int32 topRow() const;
	void confirmWindow(int32 value);
	int32 trackSelection(int32 row, bool heldBack, uint32 modifiers);
	void moveFocusCell(int32 column, int32 row);
	int32 navigateWhileEditing(int32 action);
	int32 navigateRows(int32 action);
	int32 navigateCells(int32 action);
	void selectRange(int32 from, int32 to);
	Rect cellRectOf(int32 columnNumber, int32 row) const;

	UMatrixView* owner = nullptr;
	UView* editControl = nullptr;
	IPtr<UKeySelector> keySelector;
	IPtr<Binding::Value> editedValue;
	FUnknown* editListener = nullptr;
	uint8 dropAnswer = 0;
	bool editing = false;
	int32 focusColumn = -1;
	int32 focusRow = -1;
	int32 anchorRow = -1;
	Core::ReferencePtr<UMatrixScheme> scheme;
};

} // namespace Quillmark
