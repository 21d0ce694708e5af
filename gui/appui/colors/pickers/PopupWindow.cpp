/*
 * Puts the picker's controller between the popup and its base class: keys and messages go to the
 * controller first, and UPopupWindow gets what it does not take. Both handlers hold their own
 * reference to the controller, because accepting or cancelling asks this window to close. Mouse
 * capture starts in the constructor and ends once, on close or in the destructor, whichever comes
 * first.
 */
#include "gui/appui/colors/pickers/PopupWindow.h"

#include "components/TranslatedString.h"
#include "gui/appui/colors/pickers/ViewController.h"
#include "gui/menus/UKeyCode.h"

namespace Quillmark::AppUI::Colors::Pickers {

namespace PopupWindowDetail {

const TranslatedString& titleText()
{
	static const TranslatedString text(u"Color Selector", "AppUI::Colors");
	return text;
}

} // namespace PopupWindowDetail

PopupWindow::PopupWindow(IPtr<ViewController> picker)
: UPopupWindow(Rect(0, 0, 100, 100), 0, PopupWindowDetail::titleText().text()), controller(std::move(picker))
{
	setController(controller.get());
	setCanBecomeKey(true);
	setWindowFlag(kCloseOnDeactivate | kCloseOnOutsideClick | kChildPopup, true);
	captureMouse(true);
	capturing = true;
}

PopupWindow::~PopupWindow()
{
	releaseMouse();
}

void PopupWindow::releaseMouse()
{
	// The flag lets doClose and the destructor both call this; the second call does nothing.
	if(!capturing)
		return;
	capturing = false;
	captureMouse(false);
}

void PopupWindow::doClose()
{
	// Keeps the object alive through the base close, which may drop other references.
	IPtr<PopupWindow> keep(this);
	releaseMouse();
	UPopupWindow::doClose();
}

bool PopupWindow::onKeyDown(const UKeyCode& key)
{
	if(IPtr<ViewController> picker = controller)
		switch(key.virtualKey)
		{
		case UKeyCode::kBackspace:
		case UKeyCode::kEscape:
			picker->cancel();
			return true;
		case UKeyCode::kReturn:
		case UKeyCode::kEnter:
			picker->accept();
			return true;
		default:
			break;
		}
	return UPopupWindow::onKeyDown(key);
}

int32 PopupWindow::notify(FMessage* message)
{
	if(IPtr<ViewController> picker = controller)
		if(picker->notify(message) == 1)
			return 1;
	return UPopupWindow::notify(message);
}

bool PopupWindow::isAccepted() const
{
	return controller && controller->isAccepted();
}

GTK::Color PopupWindow::getColor() const
{
	return controller ? controller->getCurrentColor() : GTK::Color(0xFF000000u);
}

} // namespace Quillmark::AppUI::Colors::Pickers
