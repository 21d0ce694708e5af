#include "gui/app/UDesktop.h"

#include "gui/app/UController.h"

#include "base/FMessage.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/UncountedListener.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Quillmark {

// Hears the platform's modal periods: the modal count follows them, and while a native panel
// (a period without a window) runs, the popup below keeps its auto-close rule suspended.
class UDesktop::PlatformModalModeListener final : public UI::Platform::UncountedListener<UI::Platform::IModalModeListener>
{
public:
	explicit PlatformModalModeListener(UDesktop& desktop) : desktop(desktop) {}

	void modalModeChanged(UI::Platform::IWindow* window, bool entering) override
	{
		// An end without its begin would drive the count below what the desktop counted.
		if(!entering)
		{
			if(periods == 0)
				return;
			periods--;
		}
		else
			periods++;
		IPtr<UWindow> keepDesktop(&desktop);
		if(entering && !window)
			disablers.push_back(std::make_unique<PopupAutoCloseSuspension>(desktop));
		desktop.updateModalMode(entering, nullptr);
		if(entering || window)
			return;
		if(!disablers.empty())
			disablers.pop_back();
		// The window under the panel gets the focus back.
		const std::vector<UWindow*>& stack = desktop.getModalStack();
		if(!stack.empty())
		{
			IPtr<UWindow> top(stack.back());
			top->activate();
		}
	}

private:
	UDesktop& desktop;
	std::vector<std::unique_ptr<PopupAutoCloseSuspension>> disablers;
	int32 periods = 0;
};

void UDesktop::installPlatformModalListener()
{
	platformModalListener = new PlatformModalModeListener(*this);
	platformModalHandler = UI::Platform::getEventHandler();
	if(platformModalHandler)
		platformModalHandler->addModalModeListener(platformModalListener);
}

void UDesktop::removePlatformModalListener()
{
	if(!platformModalListener)
		return;
	// Only the handler it was registered with, and only while that one is still the platform's:
	// a platform that went took its listener list along.
	if(platformModalHandler && UI::Platform::getEventHandler() == platformModalHandler)
		platformModalHandler->removeModalModeListener(platformModalListener);
	platformModalHandler = nullptr;
	delete platformModalListener;
	platformModalListener = nullptr;
}

tresult UDesktop::addModalModeListener(IModalModeNotification* notification)
{
	if(notification)
		modalModeListeners.push_back(notification);
	return ResultOk;
}

tresult UDesktop::removeModalModeListener(IModalModeNotification* notification)
{
	auto it = std::find(modalModeListeners.begin(), modalModeListeners.end(), notification);
	if(it != modalModeListeners.end())
		modalModeListeners.erase(it);
	return ResultOk;
}

void UDesktop::updateModalMode(bool begin, UWindow* window)
{
	if(window)
	{
		auto it = std::find(modalStack.begin(), modalStack.end(), window);
		if(begin == (it != modalStack.end()))
			return;
		if(begin)
			modalStack.push_back(window);
		else
			modalStack.erase(it);
	}
	const int32 before = modalCount;
	modalCount = std::max(0, modalCount + (begin ? 1 : -1));
	const bool entered = before == 0 && modalCount == 1;
	const bool left = before == 1 && modalCount == 0;
	if(!entered && !left)
		return;
	// A notification may register or remove others while it is told.
	std::vector<IModalModeNotification*> pass = modalModeListeners;
	for(size_t index = 0; index < pass.size(); index++)
	{
		IModalModeNotification* notification = pass[index];
		size_t registered = size_t(std::count(modalModeListeners.begin(), modalModeListeners.end(), notification));
		size_t earlier = size_t(std::count(pass.begin(), pass.begin() + ptrdiff_t(index), notification));
		if(earlier >= registered)
			continue;
		if(entered)
			notification->modalModeEntered();
		else
			notification->modalModeLeft();
	}
}

int32 UDesktop::runModal(UWindow* window)
{
	if(!window || window == this)
		return ResultInvalidArgument;
	UController& controller = UController::instance();
	if(controller.isIdleSuspended())
		return ResultInternalError;
	IPtr<UWindow> keep(window);
	PopupAutoCloseSuspension disabler(*this);
	updateModalMode(true, window);
	int32 result = ResultInternalError;
	if(!window->hasWindowFlag(kDefaultsApplied))
		window->center();
	if(!window->isVisible() || !window->isOpen())
		window->open();
	if(IPtr<UI::Platform::IWindow> platform = window->getPlatformWindow())
	{
		if(window->getController())
		{
			IPtr<FMessage> message = owned(new FMessage("Window beginModal"));
			message->setObject("UWindow", window, 0);
			window->sendToController(message);
		}
		const bool wasBusy = controller.setBusyFlag(false);
		const bool wasActive = controller.isActive();
		// The window stays held for the whole loop, however the loop ends; a close within the
		// loop gives up only the reference the open window holds on itself, so a caller that
		// keeps its own reference still has the window afterwards.
		platform->runModal(0);
		if(wasBusy && wasActive)
			controller.setBusyFlag(true);
		result = ResultOk;
	}
	updateModalMode(false, window);
	return result;
}

int32 UDesktop::setModal(UWindow* window, bool on)
{
	if(!window || window == this)
		return ResultInvalidArgument;
	IPtr<UWindow> keep(window);
	std::optional<PopupAutoCloseSuspension> disabler;
	if(on)
	{
		disabler.emplace(*this);
		if(!window->isVisible() || !window->isOpen())
			window->open();
	}
	else
		updateModalMode(false, window);
	if(IPtr<UI::Platform::IWindow> platform = window->getPlatformWindow())
	{
		UController::instance().setBusyFlag(false);
		platform->runModal(on ? 1 : 2);
	}
	if(on)
		updateModalMode(true, window);
	return ResultOk;
}

} // namespace Quillmark
