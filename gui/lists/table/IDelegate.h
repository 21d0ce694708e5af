#pragma once
// The table's single point of contact with everything that is not drawing: the setup, the cell
// and header-cell views, and the routing of mouse, key, focus and resize input.

#include "base/FUnknown.h"
#include "core/Geometry.h"
#include "core/IReference.h"
#include "gui/lists/table/ColumnList.h"
#include "ui/context/UIEvents.h"

#include <unordered_set>

namespace Quillmark {
class UMenu;
class UView;
} // namespace Quillmark

namespace Quillmark::TableView {

class IView;

// Answers of the mouse and key operations.
enum Result : int32
{
	kConsumed = 0,
	kNotConsumed = 1,
	kNeutral = 3,
	kKeyNotHandled = 4
};

// Phases of a column-resize handle's events.
enum ResizePhase : uint8
{
	kResizeHover = 0,
	kResizePress = 1,
	kResizeDrag = 2,
	kResizeRelease = 3
};

class IDelegate : public Core::IReference
{
public:
	virtual const Setup& getSetup() const = 0;
	virtual IPtr<UView> createHeaderCellView(uint32 column, IPtr<UView> reusable, const Geometry::Rect& rect) = 0;
	virtual IPtr<UView> createCellView(Cell cell, IPtr<UView> reusable, const Geometry::Rect& rect) = 0;
	virtual void attachView(IView* view) = 0;
	virtual void detachView(IView* view) = 0;
	virtual void setViewSize(double width, double height) = 0;
	virtual void setPixelScaleFactor(double factor) = 0;
	virtual int32 onCellMouseDown(Cell cell, UI::MouseEvent& event) = 0;
	virtual int32 onCellMouseUp(Cell cell, UI::MouseEvent& event) = 0;
	virtual int32 onCellMouseMoved(Cell cell, UI::MouseEvent& event) = 0;
	virtual std::unordered_set<uint32> getWantedKeys() = 0;
	virtual int32 onKey(uint32 key) = 0;
	virtual void onCellFocused(Cell cell) = 0;
	virtual void onColumnResizeEvent(uint32 column, uint8 phase, UI::MouseEvent& event, bool& claimed) = 0;
	virtual void appendContextMenu(UMenu* menu, Cell cell, bool cellKnown) = 0;
	virtual UView* getNextFocusView(UView* current, int32 direction) = 0;
};

} // namespace Quillmark::TableView
