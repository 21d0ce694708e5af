/*
 * Builds the window menu on first request and keeps its entries in step with the desktop's
 * windows. The desktop reports windows added, removed or renamed, and an entry is found again by
 * its tag and by the window stored as its target, so no second list is kept. A change of the
 * active window arrives through update, which moves the check mark. Chosen items and interpreted
 * commands both arrive in notify, which hands them to the same helpers. Until getMenu has built
 * the menu, the entry methods return early and notify answers -1.
 */
#include "gui/window/WindowsMenu.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/undo/GAction.h"
#include "gui/window/UWindow.h"

#include <vector>

namespace Quillmark {

namespace WindowsMenuDetail {

constexpr int32 kDesktopActivationMessage = 10002;
constexpr uint32 kManualFlag = 0x40;

const char16* text(UMenuBar::WindowMenuText which)
{
	return UMenuBar::getWindowMenuText(which);
}

// The names are what notify compares with an action's name, so a renamed command must change in
// both places, and in the addCommand calls of build.
const CommandRecord kCommands[] = {
    {WindowsMenu::kCategory, "Minimize", 0, 0, 0, nullptr, nullptr, nullptr},
    {WindowsMenu::kCategory, "Maximize", 0, 0, 0, nullptr, nullptr, nullptr},
    {WindowsMenu::kCategory, "Close All", 0, 0, 0, nullptr, nullptr, nullptr},
    {WindowsMenu::kCategory, "Minimize All", 0, 0, 0, nullptr, nullptr, nullptr},
    {WindowsMenu::kCategory, "Restore All", 0, 0, 0, nullptr, nullptr, nullptr}};

bool hasCommandManager()
{
	return dynamic_cast<NoCommandManager*>(getCommandManager()) == nullptr;
}

int32 applicationKind()
{
	UApplication* application = UApplication::getApplication();
	return application ? application->getKind() : 0;
}

// Popups, overlays and child windows never get an entry. Panels do, although minimizeAll passes
// over them.
bool isListedKind(const UWindow* window)
{
	int32 type = window->getWindowType();
	return type != UWindow::kPopupWindow && type != UWindow::kOverlayWindow && type != UWindow::kChildWindow;
}

bool isNamed(const String& text, const char8* name)
{
	return text.compare(ConstString(name)) == 0;
}

// Gives null for commands and separators, so callers can run it over the whole item list. The tag
// is tested first because other items carry a target too, such as this menu object.
UWindow* windowOfEntry(const UMenuItem* item)
{
	if(!item || item->getTag() != WindowsMenu::kWindowTag)
		return nullptr;
	return objectCast<UWindow>(item->getTarget());
}

} // namespace WindowsMenuDetail

WindowsMenu::~WindowsMenu()
{
	if(listening)
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->removeDependent(this);
	if(UMenu* old = menu)
	{
		// The member is cleared before the release, so a call that comes back while the old menu
		// goes finds no menu and returns early.
		menu = nullptr;
		old->release();
	}
}

UMenu* WindowsMenu::getMenu(UWindow* top)
{
	if(!menu)
		build();
	// Stored without a reference. It affects the titles that addWindow and renameWindow make from
	// now on, through ownerLevels.
	topWindow = top;
	return menu->createClone();
}

void WindowsMenu::build()
{
	using namespace WindowsMenuDetail;
	auto* made = new UMenu(text(UMenuBar::kWindowText));
	made->setName("WindowsMenu");
	// Kind 0 also stands for having no application object; it is the kind that gets the windows
	// dialog entry.
	const int32 kind = applicationKind();
	auto named = [](UMenuItem* item, const char8* name) {
		if(item)
			item->setName(name);
	};
	// With a command manager the items are commands of the "Windows" category, which notify can
	// receive as "Interpret" or "CanInterpret". Without one they target this object directly and
	// are told apart by tag, and minimize and zoom for the active window are left out.
	if(hasCommandManager())
	{
		getCommandManager()->registerCommands(kCommands, int32(std::size(kCommands)));
		made->setFlag(kManualFlag, false);
		named(made->addCommand(kCategory, "Minimize", text(UMenuBar::kMinimizeText), -1, kMinimizeTag),
		      "WindowsMinimizeMenuItem");
		named(made->addCommand(kCategory, "Maximize", text(UMenuBar::kZoomText), -1, kMaximizeTag),
		      "WindowsMaximizeMenuItem");
		made->addSeparator();
		if(kind == 0)
		{
			named(made->addCommand(kCategory, "Close All", text(UMenuBar::kCloseAllText), -1, kCloseAllTag),
			      "WindowsCloseAllMenuItem");
			named(made->addCommand(kCategory, "Minimize All", text(UMenuBar::kMinimizeAllText), -1, kMinimizeAllTag),
			      "WindowsMinimizeAllMenuItem");
			named(made->addCommand(kCategory, "Restore All", text(UMenuBar::kRestoreAllText), -1, kRestoreAllTag),
			      "WindowsRestoreAllMenuItem");
			made->addSeparator();
			if(CmObject* application = UController::instance().getApplication())
			{
				// The application may put items of its own into the menu here and answers 1 to
				// have them closed off by a separator. The member is not yet set at this point, so
				// a window added during this call would be ignored.
				IPtr<FMessage> message = owned(new FMessage("MsgAppendApplicationSpecificWindowMenuItems"));
				message->setObject("Menu", made, 0);
				if(application->notify(message) == 1)
					made->addSeparator();
			}
		}
	}
	else
	{
		made->setFlag(kManualFlag, true);
		named(made->addCommandItem(text(UMenuBar::kCloseAllText), kCloseAllTag, this), "WindowsCloseAllMenuItem");
		named(made->addCommandItem(text(UMenuBar::kMinimizeAllText), kMinimizeAllTag, this), "WindowsMinimizeAllMenuItem");
		named(made->addCommandItem(text(UMenuBar::kRestoreAllText), kRestoreAllTag, this), "WindowsRestoreAllMenuItem");
	}
	if(kind == 0)
	{
		made->addSeparator();
		made->addCommandItem(text(UMenuBar::kWindowsText), kWindowsDialogTag, this);
	}
	if(UMenu* old = menu)
		old->release();
	menu = made;
	// The flag keeps a second build from registering again, and tells the destructor whether there
	// is a registration to undo.
	if(!listening)
		if(UDesktop* desktop = UDesktop::getInstance())
		{
			// Dependents are kept by the update handler: it must exist.
			UpdateHandler::instance(true);
			desktop->addDependent(this);
			listening = true;
		}
}

UMenuItem* WindowsMenu::findEntry(const UWindow* window) const
{
	if(!menu || !window)
		return nullptr;
	for(const IPtr<UMenuItem>& item : menu->getItems())
		if(WindowsMenuDetail::windowOfEntry(item) == window)
			return item;
	return nullptr;
}

bool WindowsMenu::hasWindowEntry() const
{
	return menu && menu->findItemByTag(kWindowTag) != nullptr;
}

// Counts owners up to the desktop or the end of the chain. With desktop, A, B, C each owning the
// next, C has 2 levels. If A is the top window and carries the stop flag, the count ends before A
// and C has 1.
int32 WindowsMenu::ownerLevels(const UWindow* window) const
{
	UDesktop* desktop = UDesktop::getInstance();
	const bool stopsAtTop = topWindow && topWindow->hasWindowFlag(kIndentStopFlag);
	int32 levels = 0;
	for(const UWindow* owner = window->getOwnerWindow(); owner && owner != desktop; owner = owner->getOwnerWindow())
	{
		if(stopsAtTop && owner == topWindow)
			break;
		levels++;
		// An owner chain is never a cycle; the limit only keeps a broken one from spinning.
		if(levels > 1000)
			break;
	}
	return levels;
}

void WindowsMenu::titleOf(UWindow* window, String& title) const
{
	// Two levels give four leading spaces. The text is built wide, so the window's title is
	// converted before it is appended; a window without a title leaves only the spaces.
	std::u16string text(size_t(ownerLevels(window)) * 2, u' ');
	String own = window->getTitle();
	own.toWideString();
	if(own.text16())
		text += own.text16();
	title.assign(text.c_str());
}

void WindowsMenu::addWindow(UWindow* window)
{
	// A window that already has an entry is left alone, so a repeated report adds no duplicate.
	if(!menu || !window || !WindowsMenuDetail::isListedKind(window) || findEntry(window))
		return;
	// The first window entry brings its own separator, which removeWindow takes away again after
	// the last one.
	if(!hasWindowEntry())
		menu->addSeparator();
	String title;
	titleOf(window, title);
	int32 position = -1;
	UWindow* owner = window->getOwnerWindow();
	if(owner && owner != UDesktop::getInstance())
	{
		// After the owner's entry and the entries of the windows it owns.
		const auto& items = menu->getItems();
		// The last match wins. With the owner at index 5, a window it owns at 6 and 8 items in
		// all, the new entry goes to 7. With only 7 items that place is past the end, and the
		// position goes back to -1, as when nothing matched.
		for(size_t index = 0; index < items.size(); index++)
			if(UWindow* listed = WindowsMenuDetail::windowOfEntry(items[index]);
			   listed && (listed == owner || listed->isOwnedBy(owner)))
				position = int32(index + 1);
		if(position >= menu->countItems())
			position = -1;
	}
	UCommandMenuItem* item = menu->insertCommandItem(position, title.text16(), kWindowTag, window);
	if(item)
		item->setFlag(WindowsMenuDetail::kManualFlag, true);
}

void WindowsMenu::removeWindow(UWindow* window)
{
	if(!menu)
		return;
	if(UMenuItem* item = findEntry(window))
		menu->removeItem(item);
	// While other window entries remain, the separator above them must stay. Only a separator in
	// last place is removed, so commands at the end are not touched.
	if(hasWindowEntry())
		return;
	int32 count = menu->countItems();
	UMenuItem* last = count > 0 ? menu->getItem(count - 1) : nullptr;
	if(last && last->isSeparator())
		menu->removeItem(last);
}

void WindowsMenu::renameWindow(UWindow* window)
{
	UMenuItem* item = findEntry(window);
	if(!item)
		return;
	String title;
	// The whole title is made anew, so the indentation also follows a changed owner or top window.
	titleOf(window, title);
	item->setTitle(title.text16());
}

void WindowsMenu::update(FUnknown* changedUnknown, int32 message)
{
	UDesktop* desktop = UDesktop::getInstance();
	// The sender is compared by address, so the desktop is cast along the IDependent path that
	// identifies it as a sender. Everything else goes to the base class.
	if(!menu || !desktop || message != WindowsMenuDetail::kDesktopActivationMessage ||
	   changedUnknown != static_cast<FUnknown*>(static_cast<IDependent*>(desktop)))
	{
		CmObject::update(changedUnknown, message);
		return;
	}
	UWindow* active = desktop->getActiveWindow();
	// Runs over a copy that holds references, so the loop stays valid if setChecked leads to a
	// change of the item list. With no active window every window entry is unchecked.
	for(const IPtr<UMenuItem>& item : std::vector<IPtr<UMenuItem>>(menu->getItems()))
		if(UWindow* listed = WindowsMenuDetail::windowOfEntry(item))
			item->setChecked(listed == active);
}

bool WindowsMenu::hasActiveWindow() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->getActiveWindow();
}

// Only kSelect and kInterpret act; the other two just ask. Without an active window kSelect
// answers 1 and the rest 0. If the window lacks the needed style, kSelect answers 1, kCanSelect 0
// and the two interpret forms -1. The reference keeps the window alive while it changes state.
int32 WindowsMenu::activeWindowCommand(bool minimizeCommand, Ask ask)
{
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UWindow> active(desktop ? desktop->getActiveWindow() : nullptr);
	if(!active)
		return ask == Ask::kSelect ? 1 : 0;
	const bool allowed = active->hasStyle(minimizeCommand ? UWindow::kStyleMinimize : UWindow::kStyleMaximize);
	if(!allowed)
		return ask == Ask::kCanSelect ? 0 : ask == Ask::kSelect ? 1 : -1;
	if(ask == Ask::kInterpret || ask == Ask::kSelect)
	{
		if(minimizeCommand)
			active->minimize(true);
		else
			active->maximize(!active->isMaximized());
	}
	return 1;
}

void WindowsMenu::closeAll()
{
	// Closes may be refused or happen later (a window that hands its close to its content):
	// each listed window is asked once, whatever becomes of its entry.
	std::vector<IPtr<UWindow>> windows;
	for(const IPtr<UMenuItem>& item : menu->getItems())
		if(UWindow* listed = WindowsMenuDetail::windowOfEntry(item))
			windows.emplace_back(listed);
	// An earlier close may have taken other windows with it. The references keep their objects
	// valid, and the lookup skips those whose entry is gone. The menu must exist here, which
	// notify checks first.
	for(const IPtr<UWindow>& window : windows)
		if(findEntry(window))
			window->requestClose();
}

void WindowsMenu::minimizeAll(bool minimizeThem)
{
	std::vector<IPtr<UWindow>> windows;
	for(const IPtr<UMenuItem>& item : menu->getItems())
		if(UWindow* listed = WindowsMenuDetail::windowOfEntry(item))
			windows.emplace_back(listed);
	// The windows are collected beforehand because changing their state may alter the menu's
	// items.
	for(const IPtr<UWindow>& window : windows)
		if(window->getWindowType() != UWindow::kPanelWindow)
			window->minimize(minimizeThem);
}

int32 WindowsMenu::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(!menu)
		return -1;
	const bool select = message->nameEquals("MenuSelect");
	const bool canSelect = message->nameEquals("MenuCanSelect");
	if(select || canSelect)
	{
		int64 tag = 0;
		// A message without a "Tag" leaves 0, which matches no case and reaches the default.
		message->getInt("Tag", tag);
		const Ask ask = select ? Ask::kSelect : Ask::kCanSelect;
		switch(tag)
		{
		case kMinimizeTag:
		case kMaximizeTag: return activeWindowCommand(tag == kMinimizeTag, ask);
		case kMinimizeAllTag:
		case kRestoreAllTag:
			if(canSelect)
				return hasActiveWindow() ? 1 : 0;
			minimizeAll(tag == kMinimizeAllTag);
			return 1;
		case kCloseAllTag:
			if(canSelect)
				return hasActiveWindow() ? 1 : 0;
			closeAll();
			return 1;
		// The dialog can be selected even when no window is active, unlike the commands for all
		// windows.
		case kWindowsDialogTag:
			if(select)
				UApplication::openWindowsDialog();
			return 1;
		default: return canSelect ? (hasActiveWindow() ? 1 : 0) : (select ? 1 : 0);
		}
	}
	const bool interpret = message->nameEquals("Interpret");
	if(!interpret && !message->nameEquals("CanInterpret"))
		return 0;
	auto* action = objectCast<GAction>(message->getObject(GAction::kActionAttribute));
	using WindowsMenuDetail::isNamed;
	// Actions of other categories answer 0, so they are not claimed here even if their name is the
	// same.
	if(!action || !isNamed(action->getCategory(), kCategory))
		return 0;
	const Ask ask = interpret ? Ask::kInterpret : Ask::kCanInterpret;
	const String& name = action->getName();
	if(isNamed(name, "Minimize"))
		return activeWindowCommand(true, ask);
	if(isNamed(name, "Maximize"))
		return activeWindowCommand(false, ask);
	const bool closing = isNamed(name, "Close All");
	const bool minimizing = isNamed(name, "Minimize All");
	if(!closing && !minimizing && !isNamed(name, "Restore All"))
		return 0;
	// A query must change nothing, so it is answered before the commands run.
	if(!interpret)
		return hasActiveWindow() ? 1 : 0;
	if(closing)
		closeAll();
	else
		minimizeAll(minimizing);
	return 1;
}

} // namespace Quillmark
