#include "gui/menus/UPopupSelector.h"

#include "base/Saturate.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/PopupPlacement.h"
#include "gui/menus/UPopupSelectorWindow.h"

namespace Quillmark {

UPopupSelector::UPopupSelector(UView* list, UControl* control) : listView(list), owner(control)
{
	if(owner)
		owner->addRef();
}

UPopupSelector::~UPopupSelector()
{
	if(UControl* old = owner)
	{
		owner = nullptr;
		old->release();
	}
}

bool UPopupSelector::popup(const Point& screenPoint, Callback callback, int32 windowStyle)
{
	UView* list = listView.get();
	if(!list)
		return false;
	Core::ReferencePtr<UPopupSelector> keep(this);
	UWindow* ownerWindow = owner ? owner->getWindow() : nullptr;

	const Point size = list->getFrameSize();
	list->setRect(Rect(0, 0, size.x, size.y), false);
	Rect rect(screenPoint.x, screenPoint.y, saturateInt32(int64(screenPoint.x) + size.x),
	          saturateInt32(int64(screenPoint.y) + size.y));
	PopupPlacement::keepOnMonitor(rect, screenPoint, kScreenMargin);

	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->endEditing(nullptr);

	IPtr<UPopupSelectorWindow> window = owned(new UPopupSelectorWindow(this, windowStyle, list, rect));
	window->setController(controller);
	if(ownerWindow && ownerWindow != window.get())
	{
		window->setScheme(ownerWindow->getScheme());
		ownerWindow->addChildWindow(window);
	}
	// The callback runs once, from the window's close, with what the window learnt; the selector
	// and the window live at least until then.
	UPopupSelectorWindow* closing = window.get();
	closing->addRef();
	addWindowCloseCallback(window, [selector = Core::ReferencePtr<UPopupSelector>(this), closing,
	                                callback = std::move(callback)]() {
		IPtr<UPopupSelectorWindow> held = owned(closing);
		if(callback)
			callback(closing->isAccepted(), closing->getRow(), closing->getColumn());
	});
	window->openPopup();
	return true;
}

// ---- the matrix view's selector ----

UMatrixPopupSelector::UMatrixPopupSelector(UMatrixView* list, UControl* owner) : UPopupSelector(list, owner)
{
}

UMatrixView* UMatrixPopupSelector::matrix() const
{
	return objectCast<UMatrixView>(getListView());
}

bool UMatrixPopupSelector::hitTest(const Point& point, int32& row, int32& column)
{
	UMatrixView* list = matrix();
	if(!list)
		return false;
	// The view's cell look-up takes window coordinates.
	Point where = point;
	list->localToWindow(where);
	Rect cell;
	int32 foundColumn = -1;
	int32 foundRow = -1;
	if(!list->findCell(where, foundColumn, foundRow, cell))
		return false;
	row = foundRow;
	column = foundColumn;
	return true;
}

void UMatrixPopupSelector::setHilite(int32 row, int32 column, bool on)
{
	UMatrixView* list = matrix();
	if(!list || row < 0 || row >= list->getRowCount())
		return;
	// The highlight is the list's one selected row, also in a list that selects several: the
	// arrows move on from the first selected row.
	if(on)
	{
		if(list->countSelectedRows() != 1 || !list->isRowSelected(row))
			list->deselectAll();
		list->selectRow(row);
	}
	else
		list->deselectRow(row);
}

bool UMatrixPopupSelector::getSelection(int32& row, int32& column)
{
	UMatrixView* list = matrix();
	if(!list)
		return false;
	row = list->getFirstSelectedRow();
	return row >= 0;
}

} // namespace Quillmark
