#include "gui/app/UController.h"

#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

namespace Quillmark {

bool UController::runModal(UWindow* window)
{
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	IPtr<UI::Platform::IWindow> platform(window->getPlatformWindow());
	if(!platform)
		return false;
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler || !handler->hasEventLoop())
		return false;
	// The loop is ours rather than the platform's blocking one, so that it also ends when the
	// application quits or the window closes or loses its platform window, not only when the
	// window ends its modal phase.
	const bool began = platform->getModalState() == 2;
	if(began)
		platform->runModal(1);
	auto goesOn = [&] {
		return platform->getModalState() != 2 && !quitting && window->isOpen() && window->getPlatformWindow() == platform;
	};
	while(goesOn())
		handler->processNextEvent();
	if(began && platform->getModalState() != 2)
		platform->runModal(2);
	return true;
}

} // namespace Quillmark
