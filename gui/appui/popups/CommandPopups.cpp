/*
 * Keeps one menu of commands and shows it as a popup tree. buildMenu copies the manager's
 * categories and commands into submenus and items, and updateCategory refills one submenu in
 * place. When an item is chosen, runCommandPopup reads the command back from it through
 * commandOfItem and hands it to the caller's function. The manager is consulted only while
 * filling, so later changes to it show up after another fill.
 */
#include "gui/appui/popups/CommandPopups.h"

#include "base/ConstString.h"
#include "components/Translator.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/PopupTreeControl.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quillmark::AppUI::Popups {

namespace {

constexpr const char8* kCommandAttribute = "Command";

// Null both when no manager is installed and when the installed one is of another class.
GCommandManager* installedManager()
{
	return dynamic_cast<GCommandManager*>(getCommandManager());
}

// Falls back to the text itself when there is no translator or no translation, so an entry keeps
// its title.
String translated(const String& text)
{
	if(Translator* translator = Translator::instance())
		if(const char16* result = translator->translate16(text.text16()))
			return String(result);
	return text;
}

// Held with a reference each, beside its translated title.
template <class T>
struct Titled
{
	IPtr<T> object;
	String title;
};

template <class T>
void sortByTitle(std::vector<Titled<T>>& list)
{
	// The stable sort leaves entries with equal titles in the manager's order.
	std::stable_sort(list.begin(), list.end(), [](const Titled<T>& a, const Titled<T>& b) {
		return ConstString::naturalCompare16(a.title.text16(), b.title.text16()) < 0;
	});
}

} // namespace

CommandPopups::CommandPopups()
{
	buildMenu();
}

CommandPopups::~CommandPopups() = default;

void CommandPopups::buildMenu()
{
	GCommandManager* manager = installedManager();
	if(!manager)
		return;
	// The value is made once and its menu emptied on a rebuild, so a pointer from getMenuValue
	// stays good.
	if(!value)
		value = owned(new UMenuValue(nullptr, 0));
	UMenu* menu = value->getMenu();
	menu->removeAll();
	std::vector<Titled<GCommandCategory>> categories;
	for(GCommandCategory* category : manager->getCategories())
		if(category && category->getCommandCount() > 0)
			categories.push_back({IPtr<GCommandCategory>(category), translated(category->getTitle())});
	sortByTitle(categories);
	for(const Titled<GCommandCategory>& category : categories)
	{
		auto* submenu = new UMenu(category.title.text16());
		if(!menu->insertItem(submenu, -1))
		{
			// A refused submenu still belongs to this function, which must release it; its
			// category is left out.
			submenu->release();
			continue;
		}
		fillCategory(submenu, *category.object);
	}
	value->updateRange();
}

void CommandPopups::fillCategory(UMenu* submenu, GCommandCategory& category)
{
	std::vector<Titled<GCommand>> commands;
	for(GCommand* command : category.getCommands())
		if(command)
			commands.push_back({IPtr<GCommand>(command), translated(command->getTitle())});
	sortByTitle(commands);
	// The key must be the one commandOfItem looks up.
	for(const Titled<GCommand>& command : commands)
		if(UMenuItem* item = submenu->addCommandItem(command.title.text16(), 0))
			item->setObject(kCommandAttribute, new GCommand(*command.object), 1);
}

// Titles are matched in translated form because buildMenu stored them that way. A category without
// a submenu, for instance one that was empty at the build, gets none here.
void CommandPopups::updateCategory(const String& title, const String& name)
{
	GCommandManager* manager = installedManager();
	if(!manager || !value)
		return;
	const String wanted = translated(title);
	UMenuItem* found = nullptr;
	for(const IPtr<UMenuItem>& item : value->getMenu()->getItems())
		if(item && item->getTitle().compare(wanted) == 0)
		{
			found = item.get();
			break;
		}
	// An ordinary item could bear the wanted title too, so the type is checked before the static
	// cast.
	if(!found || !found->isTypeOf("UMenu"))
		return;
	auto* submenu = static_cast<UMenu*>(found);
	IPtr<UMenu> keep(submenu);
	submenu->removeAll();
	for(GCommandCategory* category : manager->getCategories())
		if(category && category->getCommandCount() > 0 && category->getName().compare(name, kCaseSensitive) == 0)
		{
			fillCategory(submenu, *category);
			return;
		}
}

// The object is tried first and the interface only when there is none. The result is borrowed from
// the item: no reference is added for the caller.
GCommand* CommandPopups::commandOfItem(UMenuItem* item)
{
	auto* attribute = item ? item->find(kCommandAttribute) : nullptr;
	if(!attribute)
		return nullptr;
	CmObject* object = attribute->getObject();
	if(!object)
		if(FUnknown* unknown = attribute->getUnknown())
			object = CmObject::fromUnknown(unknown);
	return castTo<GCommand>(object);
}

void CommandPopups::runCommandPopup(const Point& where, UWindow* window, CommandFunction function)
{
	if(!value)
	{
		if(function)
			function(nullptr);
		return;
	}
	// The guard brackets the popup until the tree lets the item function go.
	auto guard = std::make_shared<UMenuValue::PopupGuard>(value.get());
	auto tree = std::make_shared<MenuTrees::PopupTreeControl>();
	MenuTrees::PopupTreeControlConfig config;
	config.position = where;
	config.window = window;
	// Capturing the tree keeps the control alive as long as its item function, even if popupMenu
	// returns before a choice is made.
	auto itemFunction = [guard, tree, function = std::move(function)](UMenuItem* item) {
		if(function)
			function(commandOfItem(item));
		return true;
	};
	tree->popupMenu(value->getMenu(), config, nullptr, std::move(itemFunction), nullptr);
}

CommandPopups& getCommandPopups()
{
	// The menu is built at the first call. If no manager is installed by then, runCommandPopup
	// answers null until buildMenu is called again with one in place.
	static CommandPopups popups;
	return popups;
}

void runCommandPopup(const Point& where, UWindow* window, CommandPopups::CommandFunction function)
{
	getCommandPopups().runCommandPopup(where, window, std::move(function));
}

void updateCommandCategory(const String& title, const String& name)
{
	getCommandPopups().updateCategory(title, name);
}

} // namespace Quillmark::AppUI::Popups
