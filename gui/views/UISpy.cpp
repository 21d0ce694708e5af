#include "gui/views/UISpy.h"

#include "gui/app/UEventHandlerRegistry.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UView.h"

namespace Quillmark {

namespace UISpyDetail {

std::atomic<UISpy*> gInstance{nullptr};

} // namespace UISpyDetail

using namespace UISpyDetail;

UISpy* UISpy::instance(bool create)
{
	return Singleton::instance(gInstance, create);
}

void UISpy::releaseInstance()
{
	if(UISpy* spy = gInstance.exchange(nullptr))
		spy->release();
}

UISpy::UISpy()
{
	UEventHandler::registerHandler(this);
}

UISpy::~UISpy()
{
	UEventHandler::unregisterHandler(this);
	selectView(nullptr);
}

void UISpy::selectView(UView* view)
{
	if(selectedView)
		selectedView->removeDependent(this);
	selectedView = view;
	if(view)
		view->addDependent(this);
}

void UISpy::update(FUnknown* changed, int32 message)
{
	// The view leaves the update handler's list of this dependent too: a later object at its
	// address would otherwise tell a spy that may be gone by then.
	if(message == kDestroyed && selectedView && changed == static_cast<FUnknown*>(static_cast<IDependent*>(selectedView)))
	{
		selectedView->removeDependent(this);
		selectedView = nullptr;
	}
}

bool UISpy::onKeyDown(const UKeyCode& key)
{
	if(key.modifiers != kSpyModifiers || !selectedView)
		return false;
	int32 dx = 0;
	int32 dy = 0;
	switch(key.virtualKey)
	{
		case UKeyCode::kLeftArrow: dx = -1; break;
		case UKeyCode::kUpArrow: dy = -1; break;
		case UKeyCode::kRightArrow: dx = 1; break;
		case UKeyCode::kDownArrow: dy = 1; break;
		default: return false;
	}
	const Rect& old = selectedView->getFrameRect();
	Rect rect(old.left + dx, old.top + dy, old.right + dx, old.bottom + dy);
	if(rect == old)
		return false;
	selectedView->setRect(rect, true);
	return true;
}

} // namespace Quillmark
