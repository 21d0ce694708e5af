// The application's standard File and Edit menus, the menu bars composed from them and from the
// extra menus, and the About and Quit commands.

#include "gui/app/UApplication.h"

#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cstring>

namespace Quillmark {

namespace UApplicationMenusDetail {

// The values index the array in menuText, so both lists must keep the same order. kMenuTextCount
// has to stay last, because it sizes that array.
enum MenuText
{
	kFile,
	kNew,
	kOpen,
	kClose,
	kSave,
	kSaveAs,
	kSaveNewVersion,
	kRevert,
	kQuit,
	kEdit,
	kUndo,
	kRedo,
	kCut,
	kCopy,
	kPaste,
	kDelete,
	kSelectAll,
	kSelectNone,
	kMenuTextCount
};

// The index is not checked here: it must lie between 0 and kMenuTextCount - 1. kSeparator (-1)
// would read in front of the array, which is why buildMenu sorts separators out before it asks for
// a text.
const TranslatedString& menuText(int32 which)
{
	static const TranslatedString texts[kMenuTextCount] = {
	    {u"File", "UApplication"},       {u"New", "UApplication"},
	    {u"Open...", "UApplication"},    {u"Close", "UApplication"},
	    {u"Save", "UApplication"},       {u"Save As...", "UApplication"},
	    {u"Save New Version", "UApplication"}, {u"Revert", "UApplication"},
	    {u"Quit", "UApplication"},       {u"Edit", "UApplication"},
	    {u"Undo", "UApplication"},       {u"Redo", "UApplication"},
	    {u"Cut", "UApplication"},        {u"Copy", "UApplication"},
	    {u"Paste", "UApplication"},      {u"Delete", "UApplication"},
	    {u"Select All", "UApplication"}, {u"Select None", "UApplication"}};
	return texts[which];
}

constexpr int32 kSeparator = -1;
constexpr uint8 kDeleteKey = 22;

// One line of a menu. The tag identifies the item later on: File uses 1 to 8 and Edit 9 to 16.
// getStandardMenuItem relies on these ranges and notify on tag 8, so they have to change together.
struct ItemRow
{
	int32 text; // kSeparator for a separator
	int32 tag;
	const char8* name;
	// An empty key code means that the item gets no shortcut.
	UKeyCode key;
	bool undoItem;
};

constexpr UKeyCode command(char16 letter)
{
	return UKeyCode(letter, 0, UKeyCode::kCommand);
}

const ItemRow kFileRows[] = {
    {kNew, 1, "kNewMenuItem", command(u'N'), false},
    {kOpen, 2, "kOpenMenuItem", command(u'O'), false},
    {kClose, 3, "kCloseMenuItem", command(u'W'), false},
    {kSeparator, 0, nullptr, UKeyCode(), false},
    {kSave, 4, "kSaveMenuItem", command(u'S'), false},
    {kSaveAs, 5, "kSaveAsMenuItem", UKeyCode(), false},
    {kSaveNewVersion, 6, "kSaveNewVersionMenuItem", UKeyCode(), false},
    {kRevert, 7, "kRevertMenuItem", UKeyCode(), false},
    {kSeparator, 0, nullptr, UKeyCode(), false},
    {kQuit, 8, "quit item", command(u'Q'), false},
};

const ItemRow kEditRows[] = {
    {kUndo, 9, "kUndoMenuItem", command(u'Z'), true},
    {kRedo, 10, "kRedoMenuItem", command(u'Y'), true},
    {kSeparator, 0, nullptr, UKeyCode(), false},
    {kCut, 11, "kCutMenuItem", command(u'X'), false},
    {kCopy, 12, "kCopyMenuItem", command(u'C'), false},
    {kPaste, 13, "kPasteMenuItem", command(u'V'), false},
    {kDelete, 14, "kDeleteMenuItem", UKeyCode(0, kDeleteKey, 0), false},
    {kSeparator, 0, nullptr, UKeyCode(), false},
    {kSelectAll, 15, "kSelectAllMenuItem", command(u'A'), false},
    {kSelectNone, 16, "kSelectNoneMenuItem", UKeyCode(), false},
};

// Adds the rows in table order. The array reference lets the compiler deduce count, so a table can
// grow without a separate length to keep in step.
template <size_t count>
IPtr<UMenu> buildMenu(int32 title, uint32 flags, const ItemRow (&rows)[count], UApplication* target)
{
	IPtr<UMenu> menu = owned(new UMenu(menuText(title).text(), flags));
	for(const ItemRow& row : rows)
	{
		if(row.text == kSeparator)
		{
			menu->addSeparator();
			continue;
		}
		UCommandMenuItem* item = menu->addCommandItem(menuText(row.text).text(), row.tag, target);
		// Without an item there is nothing to set up, but the remaining rows are still added.
		if(!item)
			continue;
		item->setName(row.name);
		if(!row.key.isEmpty())
			item->setKey(row.key);
		if(row.undoItem)
		{
			// The document application enables them itself as undo steps come and go.
			item->setFlag(UMenuItem::kManualEnable, true);
			item->setEnabled(false);
		}
	}
	return menu;
}

const char8* messageName(FMessage* message)
{
	return message ? message->getName() : nullptr;
}

// A null message or one without a name matches nothing, so notify can pass its argument in
// unchecked.
bool isMessage(FMessage* message, const char8* name)
{
	const char8* text = messageName(message);
	return text && std::strcmp(text, name) == 0;
}

} // namespace UApplicationMenusDetail

// Asks the platform's event handler for an optional interface. A missing handler, a missing
// interface and a null pointer all count as no, and then installMenuBar and rebuildMenuBars do
// nothing.
bool UApplication::hasWindowMenuBars()
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler)
		return false;
	void* found = nullptr;
	if(handler->queryInterface(UI::Platform::IWindowMenuBars::iid, &found) != ResultOk || !found)
		return false;
	auto* answer = static_cast<UI::Platform::IWindowMenuBars*>(found);
	const bool result = answer->hasWindowMenuBars();
	// The query handed out a reference, which is given back once the answer has been read.
	answer->release();
	return result;
}

void UApplication::createStandardMenus()
{
	using namespace UApplicationMenusDetail;
	fileMenu = buildMenu(kFile, 0, kFileRows, this);
	// The Edit menu itself is never disabled.
	editMenu = buildMenu(kEdit, UMenuItem::kAlwaysEnabled, kEditRows, this);
}

// Builds a fresh bar from copies of File, Edit and the extra menus, in this order. The
// application's own menus serve as templates and are not put into the bar themselves. The caller
// owns the returned bar and must release it.
UMenuBar* UApplication::createMenuBar()
{
	auto* bar = new UMenuBar;
	auto append = [bar](UMenu* menu) {
		if(!menu)
			return;
		UMenu* clone = menu->createClone();
		// A bar that accepts the clone takes over its reference; if the bar refuses it, the
		// reference is still held here and has to be released.
		if(clone && !bar->addMenu(clone))
			clone->release();
	};
	append(fileMenu);
	append(editMenu);
	// Copied first: a clone that is made may not change the list, but a menu going might.
	const std::vector<UMenu*> extras = extraMenus;
	for(UMenu* menu : extras)
		append(menu);
	return bar;
}

void UApplication::installMenuBar(UWindow* window)
{
	if(!window || !hasWindowMenuBars() || window->getWindowType() != UWindow::kDocumentWindow)
		return;
	if(UMenuBar* bar = createMenuBar())
	{
		window->setMenuBar(bar);
		bar->release();
	}
}

UMenuItem* UApplication::getStandardMenuItem(int32 tag)
{
	// The ranges mirror the tags in kFileRows and kEditRows. The result is the item of the
	// application's template menu, not its copy in a bar.
	if(tag >= 1 && tag <= 8)
		return fileMenu ? fileMenu->findItemByTag(tag) : nullptr;
	if(tag >= 9 && tag <= 16)
		return editMenu ? editMenu->findItemByTag(tag) : nullptr;
	// Tag 17 is in neither table; its item is looked up in the application menu of the
	// controller's bar.
	if(tag == 17)
	{
		UMenuBar* bar = UController::instance().getMenuBar();
		UMenu* root = bar ? bar->getApplicationMenu() : nullptr;
		return root ? root->findItemByTag(tag) : nullptr;
	}
	return nullptr;
}

void UApplication::addMenu(UMenu* menu)
{
	if(!menu)
		return;
	// The list holds plain pointers and adds no reference, so a menu must be taken out again
	// before it is destroyed. A menu added twice is listed twice.
	extraMenus.push_back(menu);
	rebuildMenuBars();
}

void UApplication::removeMenu(UMenu* menu)
{
	// Takes out one entry, so a menu that was added twice stays listed once. The bars are rebuilt
	// even if nothing was found.
	auto found = std::find(extraMenus.begin(), extraMenus.end(), menu);
	if(found != extraMenus.end())
		extraMenus.erase(found);
	rebuildMenuBars();
}

void UApplication::menuGone(UMenu* menu)
{
	// Unlike removeMenu, this drops every entry of the menu and leaves the existing bars as they
	// are.
	extraMenus.erase(std::remove(extraMenus.begin(), extraMenus.end(), menu), extraMenus.end());
	menuDestroyed(menu);
}

void UApplication::rebuildMenuBars()
{
	// A bar that reports its own insertions back would start another rebuild from inside this
	// one.
	if(rebuildingMenuBars || !hasWindowMenuBars())
		return;
	rebuildingMenuBars = true;
	UController& controller = UController::instance();
	if(UMenuBar* bar = createMenuBar())
	{
		controller.setMenuBar(bar);
		bar->release();
	}
	if(UDesktop* desktop = UDesktop::getInstance())
	{
		// Holds the desktop while its windows get their new bars. Windows without a bar are passed
		// over here.
		IPtr<UDesktop> keep(desktop);
		for(const IPtr<UWindow>& window : desktop->collectWindowsIf([](UWindow* candidate) { return candidate->getMenuBar(); }))
			installMenuBar(window);
	}
	rebuildingMenuBars = false;
}

// Handles tags 17 (About) and 8 (Quit). MenuCanSelect answers 1 for these two without running
// them, MenuSelect runs them first. Other tags answer 0, and other messages go to the base class.
int32 UApplication::notify(FMessage* message)
{
	using namespace UApplicationMenusDetail;
	const bool select = isMessage(message, "MenuSelect");
	if(!select && !isMessage(message, "MenuCanSelect"))
		return CmObject::notify(message);
	int64 tag = 0;
	if(message->getInt("Tag", tag) != ResultOk)
		return 0;
	if(tag != 17 && tag != 8)
		return 0;
	if(select)
	{
		if(tag == 17)
			showAbout(false);
		else
			UController::instance().quit(false);
	}
	return 1;
}

} // namespace Quillmark
