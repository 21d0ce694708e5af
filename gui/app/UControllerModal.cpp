#include "gui/app/UController.h"

#include "gui/window/UWindow.h"

namespace Quillmark {

bool UController::runModal(UWindow* window)
{
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	IPtr<UI::Platform::IWindow> platform(window->getPlatformWindow());
	if(!platform)
		return false;
	platform->runModal(0);
	return true;
}

} // namespace Quillmark
