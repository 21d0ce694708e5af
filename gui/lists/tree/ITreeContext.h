#pragma once
// The model side of the tree view: what a tree context answers about its rows (count, renderer,
// data, visibility, indentation, height, focus column, tool tips), the mouse events it hears
// from the row views, and the interfaces through which the view and the context meet: the
// change records the context sends, the accessor it reaches the view through, and the optional
// focus and key handlers a client supplies. Every adapter gives the neutral answers.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Types.h"
#include "core/IReference.h"
#include "core/Structures.h"
#include "gui/menus/UKeyCode.h"

#include <memory>
#include <string>

namespace Quillmark::UI {
struct MouseEvent;
class View;
} // namespace Quillmark::UI

namespace Quillmark::TreeView {

class ICellRenderer;
class ITreeContextListener;
class ITreeViewAccessor;
struct TextEditSession;

// The row data a context hands to the renderer: a type name that says what the data is, and
// the data itself. Both null for a row the context does not have.
struct TypedCellPointer
{
	const char8* typeName = nullptr;
	const void* data = nullptr;
};

// What a context tells its view.
struct TreeContextChange
{
	enum Type : int32
	{
		kRowRebuilt = 0,
		kAllRowsChanged = 1,
		kRowChanged = 2,
		kRowHover = 3,
		kRowFocus = 4,
		kScrollToRow = 5,
		kFocusHandlerChanged = 6
	};

	int32 type = kRowChanged;
	int32 row = 0;
	bool flag = false;
};

class ITreeContextListener : public Core::IReference
{
public:
	virtual void onTreeContextChanged(const TreeContextChange& change) = 0;
};

// What the context knows of its view.
class ITreeViewAccessor : public Core::IReference
{
public:
	virtual bool beginTextEditSession(const TextEditSession& request) = 0;
	// Commits and ends the running session; nothing without one.
	virtual void endTextEditSession() = 0;
	// The row view's frame while it is open; an empty rectangle otherwise.
	virtual Rect getRowRect(uint32 row) = 0;
};

// The row navigations of the focus handler's preNavigate.
struct RowNavigation
{
	enum Code : int32
	{
		kUp = 1,
		kDown = 2,
		kLeft = 3,
		kRight = 4,
		kPageUp = 5,
		kPageDown = 6,
		kFirst = 7,
		kLast = 8
	};

	int32 code = kDown;
	bool modifierHeld = false;
};

// The client's part in keyboard focus; the tree view argument is the view's listener face.
class IFocusHandler : public Core::IReference
{
public:
	virtual int32 onFocusRequest(int32 command) = 0;
	virtual void focusChanged(ITreeContextListener* treeView, bool focused) = 0;
	// True when the handler did the navigation itself.
	virtual bool preNavigate(ITreeContextListener* treeView, RowNavigation* navigation) = 0;
	virtual void focusRowChanged(ITreeContextListener* treeView, uint32 row, bool focused) = 0;
	virtual bool canFocusRow(ITreeContextListener* treeView, uint32 row) = 0;
	virtual Structures::UInt32List getExtraFocusActions(ITreeContextListener* treeView) = 0;
	// 1 when not handled.
	virtual int32 performFocusAction(int32 action, int32 flag) = 0;
};

class FocusHandlerAdapter : public Core::ReferenceImpl<IFocusHandler>
{
public:
	int32 onFocusRequest(int32) override { return 3; }
	void focusChanged(ITreeContextListener*, bool) override {}
	bool preNavigate(ITreeContextListener*, RowNavigation*) override { return false; }
	void focusRowChanged(ITreeContextListener*, uint32, bool) override {}
	bool canFocusRow(ITreeContextListener*, uint32) override { return true; }
	Structures::UInt32List getExtraFocusActions(ITreeContextListener*) override { return {}; }
	int32 performFocusAction(int32, int32) override { return 1; }
};

// A key going down or up in the tree view; the handler sets `handled` when it took the key.
struct TreeKeyEvent
{
	enum Kind : int32
	{
		kKeyDown = 0,
		kKeyUp = 1
	};

	UI::View* view = nullptr;
	int64 time = 0;
	bool handled = false;
	int32 kind = kKeyDown;
	UKeyCode key;
};

class IKeyHandler : public Core::IReference
{
public:
	virtual void onKeyEvent(ITreeContextListener* treeView, TreeKeyEvent& event) = 0;
};

// Rows are zero-based; points and rectangles are in the coordinates of the row view that had
// the event.
class ITreeContext : public Core::IReference
{
public:
	virtual uint32 getCellCount() = 0;
	virtual const std::shared_ptr<ICellRenderer>& getCellRenderer(uint32 row) = 0;
	virtual TypedCellPointer getCellData(uint32 row) = 0;
	virtual bool isCellVisible(uint32 row) = 0;
	virtual int32 getCellIndent(uint32 row) = 0;
	virtual int32 getRowHeight(uint32 row) = 0;
	// The column that shows the focus frame on the focus row; -1 for none.
	virtual int32 getFocusColumn() = 0;
	virtual std::u16string getToolTip(uint32 row, const Point& point, const Rect& rowRect) = 0;
	// The mouse-listener notification after mouse-up (the click).
	virtual void onMouseExtra(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseDown(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseUp(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseMoved(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseDragged(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseEntered(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void onMouseExited(uint32 row, const Rect& rowRect, UI::MouseEvent& event) = 0;
	virtual void activateCell(uint32 row, int32 column) = 0;
	// Not retained.
	virtual void setTreeContextListener(ITreeContextListener* listener) = 0;
	virtual void setTreeViewAccessor(ITreeViewAccessor* accessor) = 0;
	// Null or one reference for the caller.
	virtual Core::ReferencePtr<IFocusHandler> getFocusHandler() = 0;
	virtual Core::ReferencePtr<IKeyHandler> getKeyHandler() = 0;
};

// Every operation but the three a context must answer does the neutral thing.
class TreeContextAdapter : public ITreeContext
{
public:
	bool isCellVisible(uint32) override { return true; }
	int32 getCellIndent(uint32) override { return 0; }
	int32 getRowHeight(uint32) override { return 20; }
	int32 getFocusColumn() override { return -1; }
	std::u16string getToolTip(uint32, const Point&, const Rect&) override { return {}; }
	void onMouseExtra(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseDown(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseUp(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseMoved(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseDragged(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseEntered(uint32, const Rect&, UI::MouseEvent&) override {}
	void onMouseExited(uint32, const Rect&, UI::MouseEvent&) override {}
	void activateCell(uint32, int32) override {}
	void setTreeContextListener(ITreeContextListener*) override {}
	void setTreeViewAccessor(ITreeViewAccessor*) override {}
	Core::ReferencePtr<IFocusHandler> getFocusHandler() override { return {}; }
	Core::ReferencePtr<IKeyHandler> getKeyHandler() override { return {}; }
};

} // namespace Quillmark::TreeView
