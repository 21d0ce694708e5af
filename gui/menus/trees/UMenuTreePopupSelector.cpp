/*
 * Runs a popup tree for one value, from opening to writing the result back. open builds the menu,
 * controller and window and makes sure an edit is open; step and openFocusEntry let the owner move
 * through the rows; close settles on an item, writes its number to the value and lets go of the
 * menu and controller. When the popup or its owner window closes, windowClosed leads into the same
 * close. A selector serves once: close drops the value, after which open answers 4.
 */
#include "gui/menus/trees/UMenuTreePopupSelector.h"

#include "base/values/Value.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cstdlib>

namespace Quillmark::MenuTrees {

namespace {

// The viewers' focus actions that move the focus one row.
constexpr uint32 kFocusUp = 9;
constexpr uint32 kFocusDown = 10;

constexpr uint32 kWindowStyle = 1024;
constexpr uint32 kWindowFlag = 0x10;
constexpr uint32 kWindowStyleBit = 0x40000;

} // namespace

UMenuTreePopupSelector::UMenuTreePopupSelector(Binding::Value* value, UWindow* owner, int32 monitor)
: value(value), owner(owner), monitor(monitor)
{
}

// The references taken here keep the menus alive, as open passes the controller plain pointers.
// resultIndex starts at the given index, so it has a meaning before another menu is shown.
UMenuTreePopupSelector::UMenuTreePopupSelector(Binding::Value* value, UWindow* owner, int32 monitor,
                                               std::vector<UMenu*> list, int32 index, ISelectCallback* callback)
: value(value), owner(owner), monitor(monitor), listForm(true), index(index), resultIndex(index),
  selectCallback(callback)
{
	for(UMenu* entry : list)
		menus.emplace_back(entry);
}

UMenuTreePopupSelector::~UMenuTreePopupSelector()
{
	forgetWindows();
}

// The windows were given this object as a plain listener, so a window that outlives it must no
// longer know it.
void UMenuTreePopupSelector::forgetWindows()
{
	if(window)
		window->removeCloseNotification(this);
	if(owner)
		owner->removeCloseNotification(this);
}

GTreeViewer* UMenuTreePopupSelector::getViewer() const
{
	auto* view = controller ? dynamic_cast<GTreeView*>(controller->getTreeView()) : nullptr;
	return view ? view->getTreeViewer() : nullptr;
}

int32 UMenuTreePopupSelector::open()
{
	if(!value)
		return 4;
	// close calls the close target while this flag is set, and a target that tries to reopen is
	// turned away.
	if(closing)
		return 1;
	IPtr<UMenuTreePopupSelector> keep(this);
	IPtr<UMenuValue> menuValue(UMenuValue::fromValue(value));
	// beforePopup runs before the menu is made. Its counterpart afterPopup comes from the failure
	// path below or from the end of close.
	if(menuValue)
		menuValue->beforePopup();
	menu = listForm ? owned(new UMenu) : owned(UMenuValue::makeMenu(value, nullptr, 0, false));
	if(menu)
	{
		if(listForm)
		{
			std::vector<UMenu*> list;
			for(const IPtr<UMenu>& entry : menus)
				list.push_back(entry.get());
			// The controller receives the address of resultIndex, a member, so this object has to
			// exist for as long as the controller uses it.
			controller = owned(new UPopupMenuTreeController(menu, std::move(list), index, &resultIndex));
			controller->setSelectCallback(selectCallback);
		}
		else
			controller = owned(new UPopupMenuTreeController(menu));
	}
	UIWizard* wizard = controller ? UPopupMenuTreeController::getWizard() : nullptr;
	const char8* templateName =
	    listForm ? UPopupMenuTreeController::kDropDownTemplateName : UPopupMenuTreeController::kTemplateName;
	IPtr<UView> view = wizard ? owned(wizard->createView(templateName, controller, nullptr)) : IPtr<UView>();
	if(!view)
	{
		// Nothing opens: the before-popup message is answered at once.
		controller = nullptr;
		menu = nullptr;
		if(menuValue)
			menuValue->afterPopup();
		return 4;
	}
	// Remembers whether the edit was begun here. If nothing is chosen, close ends just such an
	// edit and leaves one that was already open to whoever began it.
	editOpened = !value->isEditBracketed();
	if(editOpened)
		value->beginEdit();

	Rect screen(0, 0, view->getWidth(), view->getHeight());
	UMenuTreeController::getMonitorRect(monitor, true, screen);
	const int32 width = view->getWidth();
	// The tree may take two thirds of the screen height: at 1080 the limit is 720, so a tree of
	// 900 is cut to 720 and then centred at 180 from the top. The sums use 64 bits, so extreme
	// coordinates are clamped instead of overflowing.
	const int32 height =
	    int32(std::clamp<int64>(std::min<int64>(controller->computeTreeHeight(view), int64(screen.getHeight()) * 2 / 3),
	                            0, INT32_MAX));
	view->setFrameRect(Rect(0, 0, width, height));
	const int64 left = int64(screen.left) + (int64(screen.getWidth()) - width) / 2;
	const int64 top = int64(screen.top) + (int64(screen.getHeight()) - height) / 2;
	auto clamp = [](int64 coordinate) { return int32(std::clamp<int64>(coordinate, INT32_MIN, INT32_MAX)); };
	const Rect rect(clamp(left), clamp(top), clamp(left + width), clamp(top + height));

	window = owned(new UWindow(rect, kWindowStyle, nullptr));
	window->setWindowFlag(kWindowFlag, true);
	window->setStyle(kWindowStyleBit, true);
	window->setController(controller);
	window->addView(view);
	window->addCloseNotification(this);
	if(owner)
		owner->addCloseNotification(this);
	if(GTreeViewer* viewer = getViewer())
		window->setFocusView(viewer);
	window->open();
	if(UMenuTreeInformer* informer = controller->getMenuInformer())
		informer->showInitialState();
	return 0;
}

int32 UMenuTreePopupSelector::step(int32 n)
{
	if(n == 0)
		return 2;
	GTreeViewer* viewer = getViewer();
	if(!viewer)
		return 4;
	const uint32 action = n < 0 ? kFocusUp : kFocusDown;
	const Structures::UInt32List actions = viewer->getFocusActions();
	if(std::find(actions.begin(), actions.end(), action) == actions.end())
		return 1;
	IPtr<GTreeViewer> keep(viewer);
	// Taking the absolute value in 64 bits also covers the smallest int32. With three rows, n = -5
	// moves the focus up three times.
	const int64 count = std::min<int64>(std::llabs(int64(n)), std::max(0, viewer->getRowCount()));
	for(int64 done = 0; done < count; done++)
		viewer->handleFocusAction(action);
	return 0;
}

CmObject* UMenuTreePopupSelector::getFocusObject()
{
	GTreeViewer* viewer = getViewer();
	GTreeEntry* entry = viewer ? viewer->getFocusEntry() : nullptr;
	return entry ? entry->getData() : nullptr;
}

bool UMenuTreePopupSelector::openFocusEntry()
{
	GTreeViewer* viewer = getViewer();
	GTreeEntry* entry = viewer ? viewer->getFocusEntry() : nullptr;
	if(!entry)
		return false;
	viewer->openEntry(entry, false);
	return true;
}

int32 UMenuTreePopupSelector::close(bool accept)
{
	if(closing)
		return 1;
	GTreeViewer* viewer = getViewer();
	if(!controller || !value || !viewer)
		return 4;
	IPtr<UMenuTreePopupSelector> keep(this);
	// Set before anything that can call back, so a nested close returns 1. keep holds the selector
	// in case the target releases it.
	closing = true;
	// An accepted close takes the item recorded by the informer, otherwise the focused item if it
	// has no submenu. The reference keeps it through the target call below.
	IPtr<UMenuItem> item;
	if(accept)
	{
		UMenuTreeInformer* informer = controller->getMenuInformer();
		item = informer ? informer->getChosenItem() : nullptr;
	}
	else if(auto* focused = dynamic_cast<UMenuItem*>(getFocusObject()); focused && !focused->getSubMenu())
		item = focused;

	// Bit 1 stands for accepted and bit 2 for a window that was already closing, so an accepted
	// close from a closing window reports 3.
	int32 report = accept ? 1 : 0;
	// Unregistering comes before closeDeferred, so the closing window does not report back here.
	forgetWindows();
	if(window->hasWindowFlag(UWindow::kClosing))
		report |= 2;
	else
		window->closeDeferred();
	if(CloseTarget target = closeTarget)
	{
		// Cleared before the call, so it runs once. The value has not been written yet at this
		// point.
		closeTarget = nullptr;
		target(this, report);
	}

	IPtr<UMenuValue> menuValue(UMenuValue::fromValue(value));
	if(item)
	{
		if(value->isEditBracketed())
			value->beginEdit();
		// In tag mode the item's tag is the number itself. Otherwise the flat index counts from
		// the value's minimum: index 2 with a minimum of 10 writes 12.
		const int64 chosen = menuValue && menuValue->isTagMode()
		                         ? int64(item->getTag())
		                         : int64(menu ? menu->getFlatIndex(item) : 0) + value->getMin();
		value->performEdit(int32(std::clamp<int64>(chosen, INT32_MIN, INT32_MAX)));
		value->endEdit(true);
	}
	else if(editOpened)
		value->endEdit(true);
	editOpened = false;
	menu = nullptr;
	controller = nullptr;
	if(menuValue)
		menuValue->afterPopup();
	value = nullptr;
	closing = false;
	return report;
}

void UMenuTreePopupSelector::windowClosed(FUnknown*)
{
	UMenuTreeInformer* informer = controller ? controller->getMenuInformer() : nullptr;
	close(informer && informer->getChosenItem());
}

} // namespace Quillmark::MenuTrees
