#include "gui/menus/PopupTreeControl.h"

#include "gui/app/UDesktop.h"
#include "gui/window/UPopupWindow.h"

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

} // namespace PopupTreeControlDetail

bool isPopupTreeWindow(UWindow* window, int64 id)
{
	auto* popup = objectCast<UPopupWindow>(window);
	FAttributeValue* stored = popup ? popup->find(PopupTreeControl::kIdAttribute) : nullptr;
	if(!stored)
		return false;
	return (stored->type() == FAttributeValue::kInteger ? stored->getInt() : 0) == id;
}

void PopupTreeControl::close()
{
	const int64 known = id;
	id = 0;
	UDesktop* desktop = UDesktop::getInstance();
	if(known == 0 || !desktop)
		return;
	PopupTreeControlDetail::PopupTreeControlWindowFilter filter(known);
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
	id = ++PopupTreeControlDetail::lastPopupId;
	window->setInt(kIdAttribute, id);
}

void PopupTreeControl::popupMenu(UMenu* menu, const PopupTreeControlConfig& config,
                                 std::function<bool(UMenuItem*)> itemFunction, std::function<void()> onClose)
{
	close();
	// The tree popup comes with the menu tree; no window opens yet.
	adopt(nullptr, std::move(onClose));
}

void PopupTreeControl::popupValue(Binding::Value* value, const PopupTreeControlConfig& config, std::function<void()> onClose)
{
	close();
	adopt(nullptr, std::move(onClose));
}

} // namespace Quillmark::MenuTrees
