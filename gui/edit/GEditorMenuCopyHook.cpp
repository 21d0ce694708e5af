/*
 * Walks a menu and its submenus and copies into a context menu the command items that the editor
 * or the dispatcher answers for. copyMenu sorts a menu's items into submenus and accepted entries,
 * places the entries as one line or as a submenu, then calls itself for each submenu. The visited
 * list lives as long as the hook, so a second walk with the same hook skips the menus already
 * copied.
 */
#include "gui/edit/GEditorMenuCopyHook.h"

#include "base/FMessage.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/edit/GEditController.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/undo/GAction.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace {

constexpr uint32 kCopiedMenuFlags = 1024;

IPtr<FMessage> canInterpretMessage(GCommand& command)
{
	IPtr<FMessage> ask = owned(new FMessage("CanInterpret"));
	// The message owns the action.
	ask->setObject("Action", new GAction(command.getCategory().text8(), command.getName().text8()), 1);
	return ask;
}

void addEntry(UMenu& into, UMenuItem& entry, const String& title)
{
	auto* item = new UCommandMenuItem(title.text16(), entry.getTag(), entry.getTarget());
	item->setFlag(UMenuItem::kChecked, entry.isChecked());
	if(!into.addItem(item))
		item->release();
}

} // namespace

GEditorMenuCopyHook::GEditorMenuCopyHook(GEditController* editor, UWindow* window) : editor(editor), window(window)
{
	if(editor)
		editor->addRef();
	if(window)
		window->addRef();
}

GEditorMenuCopyHook::~GEditorMenuCopyHook()
{
	if(window)
		window->release();
	if(editor)
		editor->release();
}

bool GEditorMenuCopyHook::matches(CmObject* item)
{
	return accepts(castTo<UMenuItem>(item));
}

bool GEditorMenuCopyHook::accepts(UMenuItem* item)
{
	if(!item || item->getSubMenu() || item->isHidden())
		return false;
	auto* command = castTo<GCommand>(item->getTarget());
	if(!command || command->getCategory().compare(String("File")) == 0)
		return false;
	// Keeps the command alive while the handlers asked below run; the cast alone takes no
	// reference.
	IPtr<GCommand> held(command);
	// An answer of 1 or more is a yes. The dispatcher is asked only after the editor declined,
	// with a message of its own, and only when there is a window.
	if(editor && editor->notify(canInterpretMessage(*command)) >= 1)
		return true;
	return window && GCommandManager::instance().dispatchEditorAction(canInterpretMessage(*command));
}

void GEditorMenuCopyHook::copyMenu(UMenu& target, UMenu& source, bool& separatorWanted, UMenu* intoSubmenu)
{
	if(std::find(visited.begin(), visited.end(), &source) != visited.end())
		return;
	visited.push_back(&source);
	IPtr<UMenu> heldSource(&source);
	if(source.find("one2oneContext"))
	{
		// The hook itself is the filter. The copy goes straight into the target, even when a
		// submenu was given, and leaves the separator wish as it was.
		if(UMenu* copy = source.createFilteredCopy(int32(kCopiedMenuFlags), 2, this); copy && !target.addItem(copy))
			copy->release();
		return;
	}
	// Asking "CanInterpret" may change the menu: the items as they are now, held.
	const std::vector<IPtr<UMenuItem>> items = source.getItems();
	std::vector<IPtr<UMenu>> submenus;
	std::vector<IPtr<UMenuItem>> entries;
	for(const IPtr<UMenuItem>& item : items)
	{
		if(UMenu* submenu = item->getSubMenu())
			submenus.emplace_back(submenu);
		else if(accepts(item.get()))
			entries.push_back(item);
	}
	if(separatorWanted && !entries.empty())
	{
		target.addSeparator();
		separatorWanted = false;
	}
	UMenu& place = intoSubmenu ? *intoSubmenu : target;
	const bool nested = source.getParentMenu() != nullptr;
	UMenu* created = nullptr;
	// A top-level menu with one accepted entry becomes a single line: "Edit" with only "Undo"
	// gives "Edit - Undo". With none it adds nothing itself, but its submenus are still walked.
	if(entries.size() == 1 && !nested)
	{
		String title(source.getTitle());
		title.append(u" - ");
		title.append(entries.front()->getTitle());
		addEntry(place, *entries.front(), title);
	}
	else if(entries.size() > 1 || nested)
	{
		auto* submenu = new UMenu(source.getTitle().text16(), kCopiedMenuFlags);
		if(!place.addItem(submenu))
		{
			// A refused submenu is still ours to release; the null then makes the recursion fall
			// back to intoSubmenu.
			submenu->release();
			submenu = nullptr;
		}
		created = submenu;
		if(created)
			for(const IPtr<UMenuItem>& entry : entries)
				addEntry(*created, *entry, entry->getTitle());
	}
	IPtr<UMenu> heldCreated(created);
	// Submenus of a nested menu go inside its copy; those of a top-level menu land beside its
	// entries, not below them.
	for(const IPtr<UMenu>& submenu : submenus)
		copyMenu(target, *submenu, separatorWanted, nested ? (created ? created : intoSubmenu) : intoSubmenu);
}

} // namespace Quillmark
