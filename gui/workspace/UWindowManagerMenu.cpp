// The user-facing side of the window manager: the "Workspaces" menu, the key commands of the
// categories "Workspaces" and "Window Layout", and the message handler for commands and menu
// selections.

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "gui/app/GApplication.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/undo/GAction.h"
#include "gui/views/UPopupInput.h"
#include "gui/workspace/UNewWorkspaceDialogController.h"
#include "gui/workspace/UWindowManager.h"

#include <cstdio>

namespace Quillmark {

namespace UWindowManagerMenuDetail {

// Menu tags tie buildMenu to menuSelect: an item carries one of these values and menuSelect
// branches on it. A workspace item's tag is kFirstWorkspaceTag plus its running position, so with
// kMaxItems at 9 workspace tags run from 5 to 13. Raising either constant must keep that range
// clear of the other tags.
constexpr int32 kNoWorkspaceTag = 1028;
constexpr int32 kUpdateTag = 1027;
constexpr int32 kAddTag = 4;
constexpr int32 kOrganizeTag = 1025;
constexpr int32 kFirstWorkspaceTag = 5;
constexpr int32 kMaxItems = 9;
// Numbers in command names are outside data (key-command files): longer ones find nothing.
constexpr int32 kMaxDigits = 9;

// Each text is a function-local static, so it is constructed on the first call and not during
// static initialisation.
#define SW_WORKSPACE_TEXT(function, text)                                 \
	const TranslatedString& function()                                    \
	{                                                                     \
		static const TranslatedString value(text, "UWindowManager");      \
		return value;                                                     \
	}
SW_WORKSPACE_TEXT(organizeText, u"Organize...")
SW_WORKSPACE_TEXT(moreText, u"More...")
SW_WORKSPACE_TEXT(activateText, u"Activate Workspace:")
SW_WORKSPACE_TEXT(addText, u"Add Workspace")
SW_WORKSPACE_TEXT(workspacesText, u"Workspaces")
SW_WORKSPACE_TEXT(updateText, u"Update Workspace")
SW_WORKSPACE_TEXT(noWorkspaceText, u"No Workspace")
SW_WORKSPACE_TEXT(projectText, u"Project")
#undef SW_WORKSPACE_TEXT

bool isGApplication()
{
	UApplication* application = UApplication::getApplication();
	return application && application->isTypeOf("GApplication");
}

// Skips a null item, and does nothing when the running application is missing or is not a
// GApplication, so the menu can still be built there without command bindings.
void bind(UMenuItem* item, const char8* name)
{
	if(item && isGApplication())
		GApplication::addCommandItem(item, "Workspaces", name);
}

// The number in a command name from the position on, past any non-digits; 0 when there is none
// or it has too many digits.
int32 numberIn(const std::string& name, size_t from)
{
	// A start past the end of the name skips both loops and gives 0. "Workspace 12" read from 10
	// gives 12.
	size_t i = from;
	while(i < name.size() && (name[i] < '0' || name[i] > '9'))
		i++;
	int64 value = 0;
	int32 digits = 0;
	for(; i < name.size() && name[i] >= '0' && name[i] <= '9'; i++)
	{
		// Nine digits give at most 999999999, which fits the int32 returned below.
		if(++digits > kMaxDigits)
			return 0;
		value = value * 10 + (name[i] - '0');
	}
	return int32(value);
}

} // namespace UWindowManagerMenuDetail

// These names are matched literally elsewhere: interpret compares them, bind passes them for menu
// items, and buildMenu forms "Workspace 1" to "Workspace 9" with snprintf. Renaming an entry means
// changing those places too.
const std::vector<UWindowManager::CommandEntry>& UWindowManager::getCommandTable()
{
	static const std::vector<CommandEntry> table = {
	    {"New", "Command+Pad0"},          {"Organize", nullptr},       {"Update Workspace", "Option+U"},
	    {"No Workspace", "Option+Pad0"},  {"Workspace 1", "Option+Pad1"}, {"Workspace 2", "Option+Pad2"},
	    {"Workspace 3", "Option+Pad3"},   {"Workspace 4", "Option+Pad4"}, {"Workspace 5", "Option+Pad5"},
	    {"Workspace 6", "Option+Pad6"},   {"Workspace 7", "Option+Pad7"}, {"Workspace 8", "Option+Pad8"},
	    {"Workspace 9", "Option+Pad9"},   {"Workspace X", "Option+Command+Pad0"}};
	return table;
}

// The flag makes a repeated call harmless: the handler and the commands are added once until
// unregisterCommands clears it.
void UWindowManager::registerCommands()
{
	if(commandsRegistered)
		return;
	GCommandManager& commands = GCommandManager::instance();
	commands.addCommandHandler(this);
	for(const CommandEntry& entry : getCommandTable())
	{
		UKeyCode key;
		if(entry.key)
		{
			String text(entry.key);
			text.toWideString();
			// text16 is read from the string, so it is widened first. Entries without key text
			// pass a null key to addCommand instead of an empty one.
			key.fromString(text.text16(), false);
		}
		commands.addCommand("Workspaces", entry.name, nullptr, entry.key ? &key : nullptr, nullptr);
	}
	commandsRegistered = true;
}

void UWindowManager::unregisterCommands()
{
	if(!commandsRegistered)
		return;
	GCommandManager::instance().removeCommandHandler(this);
	commandsRegistered = false;
}

bool UWindowManager::askForNewWorkspace(UWindowLayout& layout, bool global, bool allowTypeConfiguration)
{
	return UNewWorkspaceDialogController::run(&layout, global, allowTypeConfiguration);
}

void UWindowManager::runOrganizer()
{
	using namespace UWindowManagerMenuDetail;
	if(Preferences::IManager* preferences = Preferences::getManager())
	{
		// The path is made from the same text objects the menu uses, so changing workspacesText
		// alters both the menu title and the page looked for here.
		Preferences::Path path;
		path.setCategory(projectText()).setPage(workspacesText());
		preferences->show(path);
	}
}

void UWindowManager::runNumberPopup()
{
	UPopupInput::NumberInputParams params;
	params.title = UWindowManagerMenuDetail::activateText().text();
	params.flags = UPopupInput::NumberInputParams::kEnabledMeansEntered;
	params.width = 80;
	params.timeout = 2500;
	params.digitTimeout = 700;
	// The callback captures nothing and asks for the manager again when it runs. peekInstance does
	// not create one, so an answer arriving after deleteInstance is dropped.
	UPopupInput::askNumber(params, [](bool accepted, Binding::Value* value) {
		UWindowManager* manager = UWindowManager::peekInstance();
		if(!accepted || !value || !manager)
			return;
		if(UWindowLayout* layout = manager->findWorkspaceByNumber(value->getValue()))
			manager->activateWorkspace(layout, true);
	});
}

// The manager keeps the master menu, built on first request, and hands out a clone. refreshMenu
// later rebuilds the master in place.
IPtr<UMenu> UWindowManager::getWorkspacesMenu()
{
	if(!menu)
	{
		menu = owned(new UMenu(UWindowManagerMenuDetail::workspacesText().text()));
		buildMenu(*menu);
	}
	return owned(menu->createClone());
}

void UWindowManager::refreshMenu()
{
	if(!isInstalled())
		return;
	if(menu)
	{
		// buildMenu only appends, so the old items must go first or every refresh would repeat
		// them.
		menu->removeAll();
		if(hasSwitch(kWorkspacesEnabled))
		{
			menu->setEnabled(true);
			buildMenu(*menu);
		}
		else
		{
			menu->setEnabled(false);
			// Resets the title because the one from the last build may still carry the active
			// workspace's suffix.
			menu->setTitle(UWindowManagerMenuDetail::workspacesText().text());
		}
	}
	changed(1);
}

void UWindowManager::buildMenu(UMenu& target)
{
	using namespace UWindowManagerMenuDetail;
	// The title names the active workspace only while it is locked: number 12 of a project, with
	// kModified set, gives "Workspaces (P12*)".
	String title(workspacesText().text());
	if(active && hasSwitch(kWorkspacesEnabled) && active->isLocked())
	{
		bool modified = hasSwitch(kModified);
		const char* format = active->belongsToProject() ? (modified ? " (P%d*)" : " (P%d)")
		                                                : (modified ? " (G%d*)" : " (G%d)");
		char suffix[32];
		std::snprintf(suffix, sizeof(suffix), format, int(active->getNumber()));
		title.append(String(suffix));
	}
	title.toWideString();
	target.setTitle(title.text16());

	bind(target.addCommandItem(noWorkspaceText().text(), kNoWorkspaceTag, this), "No Workspace");
	UMenuItem* update = target.addCommandItem(updateText().text(), kUpdateTag, this);
	if(update)
		update->setEnabled(active && active->isLocked());
	bind(update, "Update Workspace");
	bind(target.addCommandItem(addText().text(), kAddTag, this), "New");
	bind(target.addCommandItem(organizeText().text(), kOrganizeTag, this), "Organize");

	// The icons are owned by the manager and kept across rebuilds. A lookup that found nothing is
	// tried again at the next build.
	if(!globalIcon)
		if(IconFonts::Icon* icon = IconFonts::findGlyphProvider("globalIcon"))
			globalIcon.reset(icon);
	if(!projectIcon)
		if(IconFonts::Icon* icon = IconFonts::findGlyphProvider("projectIcon"))
			projectIcon.reset(icon);

	int32 shown = 0;
	// Appends one list from index first on. A running position of 9 or more has no tag of its own,
	// so a "More..." item leading to the organizer ends that list. The return leaves only the
	// lambda, so the other list is still handled.
	auto addList = [&](const LayoutList& list, size_t first, int32 firstPosition, const IconFonts::Icon* glyph) {
		if(list.size() <= first)
			return;
		target.addSeparator();
		for(size_t i = first; i < list.size(); i++)
		{
			int32 position = firstPosition + int32(i - first);
			if(position >= kMaxItems || shown >= kMaxItems)
			{
				target.addCommandItem(moreText().text(), kOrganizeTag, this);
				return;
			}
			UWindowLayout* layout = list[i].get();
			String name = layout->getName();
			name.toWideString();
			UMenuItem::Icon icon = glyph ? UMenuItem::Icon(*glyph) : UMenuItem::Icon();
			UMenuItem* item = target.addCommandItem(name.text16(), position + kFirstWorkspaceTag, this, icon);
			shown++;
			if(item && layout == active)
				item->setChecked(true);
			int32 number = layout->getNumber();
			// Key commands exist only for the numbers 1 to 9. The number comes from the layout and
			// is separate from the position behind the tag.
			if(item && isGApplication() && number >= 1 && number <= 9)
			{
				char command[32];
				std::snprintf(command, sizeof(command), "Workspace %d", int(number));
				GApplication::addCommandItem(item, "Workspaces", command);
			}
		}
	};
	addList(globals, 0, 0, globalIcon.get());
	// Index 0, the project's None workspace, is left out but still takes up a position. With two
	// globals, project index 1 gets position 3 and tag 8; menuSelect turns 8 back into 3, and 3 -
	// 2 is index 1 again.
	addList(projects, 1, getGlobalCount() + 1, projectIcon.get());
}

// Undoes the numbering of buildMenu: globals come first, then the project list counted from its
// None workspace.
bool UWindowManager::activateByRunningPosition(int32 position)
{
	int32 globalCount = getGlobalCount();
	UWindowLayout* layout = position < globalCount ? getGlobalWorkspace(position)
	                                               : getProjectWorkspace(position - globalCount);
	return layout && activateWorkspace(layout, true);
}

// The result for the sender goes into answer; the return value is true on every path. An answer of
// 1 means the category was taken, even if the name matched nothing or the action failed.
bool UWindowManager::interpret(FMessage* message, int32& answer)
{
	using namespace UWindowManagerMenuDetail;
	auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
	if(!action)
	{
		answer = -1;
		return true;
	}
	std::string category = action->getCategory().text8() ? action->getCategory().text8() : "";
	std::string name = action->getName().text8() ? action->getName().text8() : "";
	bool enabled = hasSwitch(kWorkspacesEnabled);
	if(category == "Workspaces")
	{
		if(!enabled)
		{
			answer = 0;
			return true;
		}
		if(name == "New")
			newWorkspace(true, true, true);
		else if(name == "Organize")
			runOrganizer();
		else if(name == "Update Workspace")
			updateWorkspace();
		else if(name == "No Workspace")
			selectNoWorkspace();
		else if(name == "Workspace X")
			runNumberPopup();
		else if(name.compare(0, 9, "Workspace") == 0)
		{
			// "Workspace X" has to be tested before this prefix branch, where it would yield no
			// number and do nothing.
			int32 number = numberIn(name, 10);
			if(number > 0)
				if(UWindowLayout* layout = findWorkspaceByNumber(number))
					activateWorkspace(layout, true);
		}
		answer = 1;
		return true;
	}
	if(category == "Window Layout")
	{
		if(!enabled)
		{
			answer = -1;
			return true;
		}
		if(name == "Recapture")
			recapture();
		else if(name == "Organize")
			runOrganizer();
		else if(name.compare(0, 6, "Layout") == 0)
		{
			int32 number = numberIn(name, 7);
			// Without kUseLayoutIds the number in the name counts from 1 and applyLayout gets an
			// index: "Layout 3" passes 2. With the switch set, 3 is passed unchanged.
			if(number > 0)
				applyLayout(hasSwitch(kUseLayoutIds) ? number : number - 1);
		}
		answer = 1;
		return true;
	}
	answer = 0;
	return true;
}

bool UWindowManager::menuSelect(FMessage* message, int32& answer)
{
	using namespace UWindowManagerMenuDetail;
	if(!hasSwitch(kWorkspacesEnabled))
	{
		answer = -1;
		return true;
	}
	int64 tag = message->getInt("Tag");
	// The order of the tests settles overlapping ranges: tag 7 lies within 3 to 1002 too, but is
	// taken earlier as workspace position 2.
	if(tag == 2 || tag == kOrganizeTag)
		runOrganizer();
	else if(tag == kAddTag)
		newWorkspace(true, true, true);
	else if(tag == kUpdateTag)
		updateWorkspace();
	else if(tag >= kFirstWorkspaceTag && tag < kFirstWorkspaceTag + kMaxItems)
		activateByRunningPosition(int32(tag - kFirstWorkspaceTag));
	else if(tag >= 3 && tag <= 1002)
		applyLayout(int32(tag - 3));
	answer = 1;
	return true;
}

int32 UWindowManager::notify(FMessage* message)
{
	if(!isInstalled())
		return -1;
	if(!message)
		return 0;
	int32 answer = 0;
	if(message->nameEquals("Interpret"))
		interpret(message, answer);
	else if(message->nameEquals("MenuSelect"))
		menuSelect(message, answer);
	return answer;
}

void UWindowManager::enableWorkspaces()
{
	// The switch must change before refreshMenu, which reads it to choose between a full and an
	// empty menu.
	setSwitch(kWorkspacesEnabled, true);
	refreshMenu();
	// refreshMenu returns early while the manager is not installed, so this call is what announces
	// the change then.
	changed(1);
}

void UWindowManager::disableWorkspaces()
{
	setSwitch(kWorkspacesEnabled, false);
	refreshMenu();
	changed(1);
}

} // namespace Quillmark
