#include "gui/menus/PopupTreeControl.h"

#include "gui/app/UDesktop.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/TreeControlMenuSelectCallback.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/window/UPopupWindow.h"

#include <algorithm>
#include <atomic>

namespace Quillmark::MenuTrees {

namespace PopupTreeControlDetail {

// Ids never repeat during a run.
std::atomic<int64> lastPopupId{0};

class PopupTreeControlWindowFilter : public CmObjectFilter
{
public:
	explicit PopupTreeControlWindowFilter(int64 id) : id(id) {}
	bool matches(CmObject* object) override { return isPopupTreeWindow(objectCast<UWindow>(object), id); }

private:
	int64 id;
};

// The callback of a list popup: a choice the owner takes forgets the popup, which closes after it.
class SelectCallbackHook : public Core::ReferenceImpl<SelectCallbackAdapter, std::atomic<int>>
{
public:
	SelectCallbackHook(ISelectCallback* inner, PopupTreeControl::Link link) : inner(inner), link(std::move(link)) {}

	bool onItemChosen(UMenuItem* item, int32 how) override
	{
		Core::ReferencePtr<ISelectCallback> keep(this);
		const bool taken = inner ? inner->onItemChosen(item, how) : true;
		if(taken)
			if(PopupTreeControl* control = *link)
				control->forget();
		return taken;
	}
	void onListIndexChanged(int32 index) override
	{
		if(inner)
			inner->onListIndexChanged(index);
	}
	bool onExtraItemChosen(UMenuItem* item) override { return inner ? inner->onExtraItemChosen(item) : false; }
	int32 onBeforeDropDown(UMenu* menu) override { return inner ? inner->onBeforeDropDown(menu) : 0; }
	Binding::Value* findValue(const char8* name) override { return inner ? inner->findValue(name) : nullptr; }

private:
	Core::ReferencePtr<ISelectCallback> inner;
	PopupTreeControl::Link link;
};

// The chosen item goes into the value: its tag for a menu value in tag mode, else its flat index
// in the menu plus the value's minimum (only with a menu).
void writeChoice(Binding::Value* value, UMenuValue* menuValue, UMenu* menu, UMenuItem* item)
{
	if(!value || !item)
		return;
	int64 chosen = 0;
	if(menuValue && menuValue->isTagMode())
		chosen = item->getTag();
	else if(menu)
		chosen = int64(menu->getFlatIndex(item)) + value->getMin();
	else
		return;
	value->beginEdit();
	value->performEdit(int32(std::clamp<int64>(chosen, INT32_MIN, INT32_MAX)));
	value->endEdit(true);
}

bool isClosing(UWindow* window)
{
	return window && window->hasWindowFlag(UWindow::kClosing);
}

} // namespace PopupTreeControlDetail

using namespace PopupTreeControlDetail;

bool isPopupTreeWindow(UWindow* window, int64 id)
{
	auto* popup = objectCast<UPopupWindow>(window);
	FAttributeValue* stored = popup ? popup->find(PopupTreeControl::kIdAttribute) : nullptr;
	if(!stored)
		return false;
	return (stored->type() == FAttributeValue::kInteger ? stored->getInt() : 0) == id;
}

PopupTreeControl::PopupTreeControl() : link(std::make_shared<PopupTreeControl*>(this)) {}

PopupTreeControl::~PopupTreeControl()
{
	close();
	*link = nullptr;
}

void PopupTreeControl::close()
{
	const int64 known = id;
	id = 0;
	UDesktop* desktop = UDesktop::getInstance();
	if(known == 0 || !desktop)
		return;
	PopupTreeControlWindowFilter filter(known);
	if(UWindow* window = desktop->findWindow(filter))
	{
		IPtr<UWindow> keep(window);
		if(!window->hasWindowFlag(UWindow::kClosing))
			window->requestClose();
	}
}

void PopupTreeControl::adopt(UPopupWindow* window, std::function<void()> onClose)
{
	if(!window)
	{
		id = -1;
		return;
	}
	if(onClose)
		addWindowCloseCallback(window, std::move(onClose));
	id = ++lastPopupId;
	window->setInt(kIdAttribute, id);
}

void PopupTreeControl::popupMenu(UMenu* menu, const PopupTreeControlConfig& config,
                                 const Core::ReferencePtr<ISelectCallback>& callback,
                                 std::function<bool(UMenuItem*)> itemFunction, std::function<void()> onClose)
{
	close();
	TreeControlMenuSelectCallback::ItemFunction wrapped;
	if(itemFunction)
		wrapped = [link = link, function = std::move(itemFunction)](UMenuItem* item) {
			// The popup is about to close. A refusal keeps it open, so the handle knows it again
			// unless the function opened another one meanwhile.
			PopupTreeControl* control = *link;
			const int64 known = control ? control->id : 0;
			if(control)
				control->forget();
			if(function(item))
				return true;
			if(PopupTreeControl* still = *link; still && still->id == 0)
				still->id = known;
			return false;
		};
	auto select = Core::ReferencePtr<ISelectCallback>::adopt(
	    new TreeControlMenuSelectCallback(std::move(wrapped), callback.get()));
	UPopupWindow* window = nullptr;
	UPopupMenuTreeController::popupMenuTree(config.position, menu, config.window, select, config.shrinkAllowed, false,
	                                        window, config.options, config.useWindowMonitor, config.templateName);
	adopt(window, std::move(onClose));
}

void PopupTreeControl::popupValue(Binding::Value* value, const PopupTreeControlConfig& config,
                                  std::function<void()> onClose)
{
	close();
	UPopupWindow* window = nullptr;
	popupTreeControl_byValue_async(config.position, value, config.window, nullptr, config.shrinkAllowed, window,
	                               config.options, config.useWindowMonitor, nullptr);
	adopt(window, std::move(onClose));
}

void PopupTreeControl::popupMenuList(const std::vector<UMenu*>& menus, int32 index, Binding::Value* value,
                                     const PopupTreeControlConfig& config,
                                     const Core::ReferencePtr<ISelectCallback>& callback, std::function<void()> onClose)
{
	close();
	auto hook = Core::ReferencePtr<ISelectCallback>::adopt(new SelectCallbackHook(callback.get(), link));
	UPopupWindow* window = nullptr;
	popupTreeControl_byMenuList(config.position, value, menus, index, nullptr, config.window, hook,
	                            config.shrinkAllowed, false, window, config.options, config.useWindowMonitor,
	                            config.templateName);
	adopt(window, std::move(onClose));
}

bool popupTreeControl_byValue_async(const Point& anchor, Binding::Value* value, UWindow* window,
                                    ISelectCallback* callback, bool shrinkAllowed, UPopupWindow*& outWindow,
                                    uint32 options, bool useWindowMonitor, const char8* templateName)
{
	outWindow = nullptr;
	IPtr<UMenuValue> menuValue(UMenuValue::fromValue(value));
	if(menuValue)
		menuValue->beforePopup();
	IPtr<UMenu> menu = owned(UMenuValue::makeMenu(value, nullptr, 0, false));
	if(!menuValue && !menu)
		return false;
	IPtr<Binding::Value> keepValue(value);
	auto select = Core::ReferencePtr<ISelectCallback>::adopt(new TreeControlMenuSelectCallback(
	    [keepValue, menu, menuValue](UMenuItem* item) {
		    writeChoice(keepValue, menuValue, menu, item);
		    if(menuValue)
			    menuValue->afterPopup();
		    return true;
	    },
	    callback));
	UPopupMenuTreeController::popupMenuTree(anchor, menu, window, select, shrinkAllowed, false, outWindow, options,
	                                        useWindowMonitor, templateName);
	// No popup, no choice to wait for: the before-popup message is answered now.
	if(!outWindow && menuValue)
		menuValue->afterPopup();
	return outWindow != nullptr;
}

bool popupTreeControl_byMenuList(const Point& anchor, Binding::Value* value, const std::vector<UMenu*>& menus,
                                 int32 index, int32* resultIndex, UWindow* window, ISelectCallback* callback,
                                 bool shrinkAllowed, bool modal, UPopupWindow*& outWindow, uint32 options,
                                 bool useWindowMonitor, const char8* templateName)
{
	outWindow = nullptr;
	IPtr<UMenuValue> menuValue(UMenuValue::fromValue(value));
	IPtr<Binding::Value> keepValue(value);
	if(menuValue)
		menuValue->beforePopup();
	if(modal)
	{
		UMenuItem* item =
		    UPopupMenuTreeController::popupMenuListTree(anchor, menus, index, resultIndex, window, callback,
		                                                shrinkAllowed, true, outWindow, options, useWindowMonitor,
		                                                templateName);
		if(menuValue && menuValue->isTagMode())
			writeChoice(value, menuValue, nullptr, item);
		// A window or desktop that is closing hears nothing more of the popup.
		const bool closing = isClosing(window) || isClosing(UDesktop::getInstance());
		if(menuValue && (item || !closing))
			menuValue->afterPopup();
		return item != nullptr;
	}
	UPopupMenuTreeController::popupMenuListTree(anchor, menus, index, nullptr, window, callback, shrinkAllowed, false,
	                                            outWindow, options, useWindowMonitor, templateName);
	if(!outWindow)
	{
		if(menuValue)
			menuValue->afterPopup();
		return false;
	}
	IPtr<UPopupMenuTreeController> controller(dynamic_cast<UPopupMenuTreeController*>(outWindow->getController()));
	addWindowCloseCallback(outWindow, [controller, menuValue, keepValue]() {
		UMenuTreeInformer* informer = controller ? controller->getMenuInformer() : nullptr;
		UMenuItem* item = informer ? informer->getChosenItem() : nullptr;
		if(menuValue && menuValue->isTagMode())
			writeChoice(keepValue, menuValue, nullptr, item);
		if(menuValue)
			menuValue->afterPopup();
	});
	return true;
}

} // namespace Quillmark::MenuTrees
