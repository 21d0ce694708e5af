#pragma once
// A chooser that shows an existing list view in a small popup window at a screen point and lets
// the user pick one entry with the mouse or the keys. The selector knows how to ask its list
// which cell lies under a point, which one is selected and how to highlight one; the popup
// window does the tracking. When the window closes, the callback hears whether an entry was
// accepted and its row and column.

#include "base/Point.h"
#include "core/IReference.h"
#include "gui/window/GuardedPtr.h"

#include <atomic>
#include <functional>

namespace Quillmark {

class IController;
class UControl;
class UMatrixView;
class UView;

class UPopupSelector : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	using Callback = std::function<void(bool accepted, int32 row, int32 column)>;

	// The owner is held until the selector goes; the list view is not (the popup window holds it
	// as its content).
	UPopupSelector(UView* listView, UControl* owner);
	~UPopupSelector() override;
	UPopupSelector(const UPopupSelector&) = delete;
	UPopupSelector& operator=(const UPopupSelector&) = delete;

	// The cell under a point in the list view's coordinates.
	virtual bool hitTest(const Point& point, int32& row, int32& column) = 0;
	virtual void setHilite(int32 row, int32 column, bool on) = 0;
	// The list's current entry; false when there is none.
	virtual bool getSelection(int32& row, int32& column) = 0;
	// A press (list coordinates) that the selector handles itself.
	virtual bool handleClick(const Point& point) { return false; }

	// Opens the list at the screen point in a popup window of the style and returns at once; the
	// callback runs once, when the window closes. The window takes over the creator's reference to
	// the list view. Nothing opens without a list view.
	bool popup(const Point& screenPoint, Callback callback, int32 windowStyle);

	UView* getListView() const { return listView.get(); }
	UControl* getOwner() const { return owner; }
	// Handed to the popup window as its controller; not held.
	void setController(IController* value) { controller = value; }
	IController* getController() const { return controller; }

	// How far the popup stays inside the screen's edges.
	static constexpr int32 kScreenMargin = 8;

private:
	GuardedPtr<UView> listView;
	UControl* owner = nullptr; // one reference
	IController* controller = nullptr;
};

// The selector of a matrix view (a string list, for example): cells are found by the view's hit
// test, highlighting selects and deselects rows.
class UMatrixPopupSelector : public UPopupSelector
{
public:
	UMatrixPopupSelector(UMatrixView* list, UControl* owner);

	bool hitTest(const Point& point, int32& row, int32& column) override;
	void setHilite(int32 row, int32 column, bool on) override;
	bool getSelection(int32& row, int32& column) override;

private:
	UMatrixView* matrix() const;
};

} // namespace Quillmark
