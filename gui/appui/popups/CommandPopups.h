#pragma once
// Every command of the process command manager as a filterable tree popup: one submenu per
// category that has commands, one item per command, both in the natural order of their
// translated titles. Each item carries its own copy of the command under "Command". The menu is
// built once; one category's submenu can be filled again.

#include "base/FUnknown.h"
#include "base/Point.h"
#include "base/String.h"

#include <functional>

namespace Quillmark {

class GCommand;
class GCommandCategory;
class UMenu;
class UMenuItem;
class UMenuValue;
class UWindow;

namespace AppUI::Popups {

class CommandPopups
{
public:
	using CommandFunction = std::function<void(GCommand*)>;

	// Builds the menu.
	CommandPopups();
	~CommandPopups();
	CommandPopups(const CommandPopups&) = delete;
	CommandPopups& operator=(const CommandPopups&) = delete;

	// Nothing without a command manager.
	void buildMenu();
	// The tree at the screen point; the function hears the chosen command, or null at once when
	// there is no menu. A chosen item without a command gives null.
	void runCommandPopup(const Point& where, UWindow* window, CommandFunction function);
	// Fills the submenu of the translated title with the commands of the first category of the
	// name that has any; a category that lost its commands leaves the submenu empty.
	void updateCategory(const String& title, const String& name);

	// Null when no command manager was installed at the build.
	UMenuValue* getMenuValue() const { return value.get(); }
	// The command an item carries: an object, or an interface that is one; null otherwise.
	static GCommand* commandOfItem(UMenuItem* item);

private:
	void fillCategory(UMenu* submenu, GCommandCategory& category);

	IPtr<UMenuValue> value;
};

// The process-wide instance, made on first use.
CommandPopups& getCommandPopups();
void runCommandPopup(const Point& where, UWindow* window, CommandPopups::CommandFunction function);
void updateCommandCategory(const String& title, const String& name);

} // namespace AppUI::Popups
} // namespace Quillmark
