// The window's menu bar and the messages that menus and focus commands send to a window.

#include "gui/window/UWindow.h"

#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"
#include "gui/skin/IController.h"
#include "gui/undo/GAction.h"
#include "ui/platform/IWindowPeer.h"

#include <cstring>

namespace Quillmark {

namespace UWindowMenusDetail {

bool textIs(const String& text, const char8* expected)
{
	const char8* chars = text.text8();
	return chars && std::strcmp(chars, expected) == 0;
}

} // namespace UWindowMenusDetail

// ---- menu bar ----

void UWindow::setMenuBar(UMenuBar* bar)
{
	if(bar == menuBar)
		return;
	IPtr<UWindow> keep(this);
	IPtr<UMenuBar> hold(bar);
	if(menuBar)
	{
		UMenuBar* old = menuBar;
		menuBar = nullptr;
		detachMenuBar(old);
		old->release();
	}
	if(bar)
	{
		bar->addRef();
		menuBar = bar;
		attachMenuBar();
	}
}

void UWindow::attachMenuBar()
{
	if(menuBar && getPlatformWindow())
	{
		IPtr<UMenuBar> hold(menuBar);
		hold->attach(this);
	}
}

void UWindow::detachMenuBar(UMenuBar* bar)
{
	if(!bar)
		return;
	IPtr<UMenuBar> hold(bar);
	hold->detach();
	// The platform window stops showing the bar's native menus.
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		void* face = nullptr;
		if(window->queryInterface(UI::Platform::IWindowMenuBar::iid, &face) == ResultOk && face)
		{
			IPtr<UI::Platform::IWindowMenuBar> menuFace = owned(static_cast<UI::Platform::IWindowMenuBar*>(face));
			menuFace->setMenuBar(nullptr, 0);
		}
	}
}

// ---- messages from menus and focus commands ----

int32 UWindow::selectFromMenu(FMessage* message)
{
	// Only an item without a command that names this window as its target shows the window.
	auto* item = castTo<UMenuItem>(message->getObject("MenuItem"));
	if(!item)
		return -1;
	CmObject* target = item->getTarget();
	if(!target || castTo<GCommand>(target) || target != static_cast<CmObject*>(this))
		return -1;
	IPtr<UWindow> keep(this);
	open();
	activate();
	return 1;
}

bool UWindow::interpretFocusCommand(FMessage* message, int32& answer)
{
	using namespace UWindowMenusDetail;
	auto* action = castTo<GAction>(message->getObject("Action"));
	if(!action || !textIs(action->getCategory(), "Focus"))
		return false;
	answer = 0;
	if(controller)
		if((answer = sendToController(message)) != 0)
			return true;
	UDesktop* desktop = UDesktop::getInstance();
	const String& name = action->getName();
	const bool hit = textIs(name, "Hit");
	if(hit || textIs(name, "Escape"))
	{
		if(desktop && desktop != this)
		{
			IPtr<UDesktop> holdDesktop(desktop);
			if((answer = holdDesktop->notifyFocusHandler(hit ? "FocusHit" : "FocusEscape")) != 0)
				return true;
		}
		// Nobody took the command: it acts as the key it stands for.
		answer = onKeyDown(UKeyCode(0, hit ? 4 : 6, 0)) ? 1 : 0;
		return true;
	}
	const bool fore = textIs(name, "Fore");
	if((fore || textIs(name, "Back")) && desktop && desktop != this)
	{
		IPtr<UDesktop> holdDesktop(desktop);
		answer = holdDesktop->moveFocus(fore, false) ? 1 : 0;
	}
	return true;
}

} // namespace Quillmark
