/*
 * Runs popups in a nested modal loop and ends a window's platform modal state. While a popup runs,
 * a suspension object takes the close-on-deactivate flag off the popup below it, if that one
 * qualifies. runPopup refuses to start while the controller is inactive, and it holds the popup
 * until the loop has returned.
 */
#include "gui/app/UDesktop.h"

#include "gui/app/UController.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark {

UDesktop::PopupAutoCloseSuspension::PopupAutoCloseSuspension(UDesktop& desktop, uint32 requiredFlags)
{
	const std::vector<UWindow*>& stack = desktop.getModalStack();
	if(stack.empty())
		return;
	auto* top = objectCast<UPopupWindow>(stack.back()->asUnknown());
	if(!top || !top->hasPopupFlag(UPopupWindow::kCloseOnDeactivate))
		return;
	if(requiredFlags && (top->getWindowFlags() & requiredFlags) != requiredFlags)
		return;
	top->setPopupFlag(UPopupWindow::kCloseOnDeactivate, false);
	popup = top;
}

UDesktop::PopupAutoCloseSuspension::~PopupAutoCloseSuspension()
{
	if(popup)
		popup->setWindowFlag(UPopupWindow::kCloseOnDeactivate, true);
}

int32 UDesktop::runPopup(UWindow* popup)
{
	if(!popup || !objectCast<UPopupWindow>(popup->asUnknown()))
		return ResultInvalidArgument;
	UController& controller = UController::instance();
	if(!controller.isActive())
		return ResultInternalError;
	IPtr<UWindow> keep(popup);
	const bool wasBusy = controller.setBusyFlag(false);
	{
		// A popup that opened this one as its child stays open while this one runs.
		PopupAutoCloseSuspension suspension(*this, UPopupWindow::kChildPopup);
		// The suspension must be built before this call: it looks at the top of the modal stack,
		// which from here on is the new popup.
		updateModalMode(true, popup);
		if(!popup->isVisible() || !popup->isOpen())
			popup->open();
		popup->setWindowFlag(UPopupWindow::kCloseOnOutsideClick, true);
		controller.runModal(popup);
		if(wasBusy)
			controller.setBusyFlag(true);
		updateModalMode(false, popup);
	}
	return ResultOk;
}

void UDesktop::endModal(UWindow* window, int32 result)
{
	if(!window)
		return;
	modalResult = result;
	// State 2 needs no second request; without a platform window only the result is recorded.
	if(UI::Platform::IWindow* platform = window->getPlatformWindow(); platform && platform->getModalState() != 2)
		platform->runModal(2);
}

} // namespace Quillmark
