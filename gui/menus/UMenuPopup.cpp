/*
 * Shows a menu as a native popup, either waiting for the choice or returning at once. Both ways
 * create a native menu, fill it through setPlatformMenu and hand it to a window. The waiting way
 * runs application events until popupState becomes 3, then turns the menu id left in chosenTag
 * into an item and its flat index. The other way gives the native menu a PopupListener, which
 * passes native calls on to the menu and runs the callback at the close.
 */
#include "gui/menus/UMenuImpl.h"

#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/MenuUpdater.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

namespace Quillmark {

namespace UMenuPopupDetail {

// One pass of the application's event handling: false when the application quits or no event
// loop runs, so that a popup waiting for its close stops waiting.
bool runEventStep()
{
	if(UController::instance().isQuitting())
		return false;
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler || !handler->hasEventLoop())
		return false;
	if(handler->hasPendingEvent())
		handler->processNextEvent();
	else
	{
		// Queued messages and deferred updates get their turn when no native event is pending, so
		// they keep moving while a popup waits.
		if(FMessenger* messenger = FMessenger::instance())
			messenger->deliverMessages();
		if(UpdateHandler* updates = UpdateHandler::instance(false))
			updates->triggerDeferredUpdates();
	}
	return !UController::instance().isQuitting();
}

IPtr<UI::Platform::IPopupMenu> popupFaceOf(UI::Platform::IMenu* native)
{
	void* face = nullptr;
	if(!native || native->queryInterface(UI::Platform::IPopupMenu::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<UI::Platform::IPopupMenu*>(face));
}

// The listener of an asynchronous popup: forwards to the menu while it holds it and calls the
// close callback once.
class PopupListener : public UI::Platform::CountedPlatformObject<UI::Platform::IMenuListener>
{
public:
	PopupListener(UMenu* menu, std::function<void()> onClose) : menu(menu), onClose(std::move(onClose)) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == UI::Platform::IMenuListener::iid || iid == FUnknown::iid)
			return answer(static_cast<UI::Platform::IMenuListener*>(this), object);
		return refuse(object);
	}

	tresult isItemEnabled(UI::Platform::IMenu* native, int32 tag) override
	{
		IPtr<UMenu> held = menu;
		return held ? held->getPlatformListener()->isItemEnabled(native, tag) : ResultFalse;
	}
	void itemSelected(UI::Platform::IMenu* native, int32 tag, const UI::Platform::KeyCode* key) override
	{
		if(IPtr<UMenu> held = menu)
			held->getPlatformListener()->itemSelected(native, tag, key);
	}
	void itemHighlighted(UI::Platform::IMenu*, int32) override {}
	void menuWillOpen(UI::Platform::IMenu* native) override
	{
		if(IPtr<UMenu> held = menu)
			held->getPlatformListener()->menuWillOpen(native);
	}
	void menuDidClose(UI::Platform::IMenu* native) override
	{
		// Releasing the native menu below can drop the last outside reference to this listener, so
		// it holds itself until the method ends.
		IPtr<PopupListener> keep(this);
		if(IPtr<UMenu> held = menu)
			held->getPlatformListener()->menuDidClose(native);
		if(closed)
			return;
		// Marked closed and emptied before the call, so a close reported again from within the
		// callback finds nothing to run.
		closed = true;
		std::function<void()> callback = std::move(onClose);
		onClose = nullptr;
		if(callback)
			callback();
		// The native popup (which holds this listener) goes once it closed.
		if(menu && menu->getPlatformMenu() == native)
			menu->releasePlatform();
		// The menu outlives the callback and whatever the choice started within this event.
		IPtr<PopupListener> self(this);
		// The job holds the listener, and the listener its menu, so both last until the queue runs
		// the job.
		Model::JobPtr job = Model::makeJob([self] { self->menu = nullptr; });
		Model::getEventQueue()->post(job);
		if(job)
			menu = nullptr;
	}

private:
	~PopupListener() override = default;

	IPtr<UMenu> menu;
	std::function<void()> onClose;
	bool closed = false;
};

} // namespace UMenuPopupDetail

// Returns the flat index of the chosen item, or -1 for no choice, an empty menu, a failure or a
// call made while another waiting popup of this menu is open. The tag and chosen outputs are
// written only when an item was found, and chosen carries no added reference.
int32 UMenu::popup(const Point& where, UView* view, int32 checkIndex, int32* tag, UMenuItem** chosen, int32 defaultTag)
{
	using namespace UMenuPopupDetail;
	if(impl->items->items.empty() || impl->inSyncPopup)
		return -1;
	if(checkIndex != -1)
		if(UMenuItem* checked = getItemByFlatIndex(checkIndex))
			checked->setChecked(true);
	IPtr<UMenu> keep(this);
	UI::Platform::IMenuFactory* factory = UI::Platform::getFactory()->getMenuFactory();
	IPtr<UI::Platform::IMenu> native = factory ? owned(factory->createPopupMenu(impl->link)) : IPtr<UI::Platform::IMenu>();
	if(!native)
		return -1;
	impl->popupState = 1;
	impl->chosenTag = -1;
	impl->inSyncPopup = true;
	const bool wasManual = hasFlag(kManualEnable);
	setFlag(kManualEnable, true);
	native->setManualEnabling(true);
	// Past this point each exit goes through here: it restores the manual-enable flag, allows the
	// next waiting popup and drops the native menu. The answer is worked out beforehand.
	auto finish = [&](int32 answer) {
		setFlag(kManualEnable, wasManual);
		impl->inSyncPopup = false;
		releasePlatform();
		return answer;
	};
	MenuUpdater::run(native, [this](UI::Platform::IMenu* target, UI::Platform::IMenuAccessor* accessor) {
		setPlatformMenu(target, accessor);
		return ResultOk;
	});
	IPtr<UI::Platform::IPopupMenu> face = popupFaceOf(native);
	if(!face)
	{
		impl->popupState = 0;
		return finish(-1);
	}
	// The default is named by its menu id and the native menu holding it, so it is looked up only
	// after setPlatformMenu has built the native side.
	UI::Platform::DefaultMenuItem defaultItem;
	if(defaultTag != kNoDefaultTag)
		if(UMenuItem* item = findItemByTag(defaultTag))
		{
			defaultItem.tag = item->getId();
			UMenu* holder = item->getParentMenu();
			defaultItem.menu = holder ? holder->getPlatformMenu() : nullptr;
		}
	UWindow* window = view ? view->getWindow() : (UDesktop::getInstance() ? UDesktop::getInstance()->getMainWindow() : nullptr);
	if(!window)
	{
		impl->popupState = 0;
		return finish(-1);
	}
	Point local = where;
	window->screenToLocal(local);
	Geometry::VRect<double> rect{{double(local.x), double(local.y)},
	                             {view ? double(view->getWidth()) : 0.0, view ? double(view->getHeight()) : 0.0}};
	// Events handled in the loop can destroy the window, and the raw pointer would not show it;
	// isAlive() is therefore asked before any other call on the window.
	Core::ReferencePtr<Core::WeakAddressRef> windowAlive =
	    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(window->Core::WeakGuard::address()));
	if(window->popupMenu(face, rect, defaultItem) != ResultOk)
	{
		impl->popupState = 0;
		return finish(-1);
	}
	// Until the native menu closed, the application quits or the window closed or went.
	while(impl->popupState != 3)
	{
		if(!windowAlive->isAlive() || !window->isOpen() || !window->isWindowLive())
			break;
		if(!runEventStep())
			break;
	}
	int32 answer = -1;
	if(impl->chosenTag != -1)
	{
		// chosenTag holds a menu id, not the item's tag, so the search goes by id; the item's own
		// tag goes out through the parameter.
		const int32 wanted = impl->chosenTag;
		impl->chosenTag = -1;
		if(UMenuItem* item = findItemByIdDeep(wanted))
		{
			if(tag)
				*tag = item->getTag();
			if(chosen)
				*chosen = item;
			answer = getFlatIndex(item);
		}
	}
	return finish(answer);
}

// Returns true once the window has accepted the popup, without waiting for a choice. The callback
// moves into the listener, and this method does not call it itself when it returns false.
bool UMenu::popupAsync(UView* view, const Rect& rect, int32 checkIndex, std::function<void()> onClose, int32 defaultTag)
{
	using namespace UMenuPopupDetail;
	if(!view || impl->items->items.empty())
		return false;
	UWindow* window = view->getWindow();
	if(!window)
		return false;
	IPtr<UMenu> keep(this);
	IPtr<PopupListener> listener = owned(new PopupListener(this, std::move(onClose)));
	UI::Platform::IMenuFactory* factory = UI::Platform::getFactory()->getMenuFactory();
	IPtr<UI::Platform::IMenu> native = factory ? owned(factory->createPopupMenu(listener)) : IPtr<UI::Platform::IMenu>();
	if(!native)
		return false;
	if(checkIndex != -1)
		if(UMenuItem* checked = getItemByFlatIndex(checkIndex))
			checked->setChecked(true);
	native->setManualEnabling(isManualEnable());
	MenuUpdater::run(native, [this](UI::Platform::IMenu* target, UI::Platform::IMenuAccessor* accessor) {
		setPlatformMenu(target, accessor);
		return ResultOk;
	});
	IPtr<UI::Platform::IPopupMenu> face = popupFaceOf(native);
	if(!face)
		return false;
	UI::Platform::DefaultMenuItem defaultItem;
	if(defaultTag != kNoDefaultTag)
		if(UMenuItem* item = findItemByTag(defaultTag))
		{
			defaultItem.tag = item->getId();
			UMenu* holder = item->getParentMenu();
			defaultItem.menu = holder ? holder->getPlatformMenu() : nullptr;
		}
	Point origin(rect.left, rect.top);
	view->frameToWindow(origin);
	Geometry::VRect<double> area{{double(origin.x), double(origin.y)},
	                             {double(rect.right - rect.left), double(rect.bottom - rect.top)}};
	return window->popupMenu(face, area, defaultItem) == ResultOk;
}

// Opens at a screen point with no view, so the main window hosts it. ResultFalse covers both no
// choice and failure, and leaves the caller's tag untouched.
tresult UMenu::popup(int32 x, int32 y, int32 checkIndex, int32* tag, int32 defaultTag)
{
	int32 chosenTag = 0;
	const int32 index = popup(Point(x, y), nullptr, checkIndex, &chosenTag, nullptr, defaultTag);
	if(index < 0)
		return ResultFalse;
	if(tag)
		*tag = chosenTag;
	return ResultOk;
}

} // namespace Quillmark
