#include "gui/views/ViewContextMenu.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "core/System.h"
#include "gui/menus/ActionGroupRegistry.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UView.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"
#include "ui/context/IAction.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace Quillmark {

namespace ViewContextMenuDetail {

// Menus of languages written in wide characters lay out their items for them.
constexpr uint32 kAsianMenuFlags = 0x400;

const TranslatedString otherCommandsText(u"Other Commands", "ContextMenu");

std::atomic<int32>& submenuThreshold()
{
	static std::atomic<int32> threshold{6};
	return threshold;
}

Point topLeftOnScreen(UView* view)
{
	Point corner;
	view->localToScreen(corner);
	return corner;
}

void bringWindowToFront(UView* view)
{
	if(UWindow* window = view->getWindow(); window && !window->isFrontmostOfType())
		window->activate();
}

// A category and a command name joined by one "|", neither of them empty.
bool splitCommandId(const std::string& name, std::string& category, std::string& command)
{
	const size_t bar = name.find('|');
	if(bar == std::string::npos || bar == 0 || bar + 1 == name.size() || name.find('|', bar + 1) != std::string::npos)
		return false;
	category = name.substr(0, bar);
	command = name.substr(bar + 1);
	return true;
}

// The menu part of a view's context menu that its named actions make.
class ActionMenuBuilder
{
public:
	// The actions of one kind, nearest view first, each name once.
	class ActionCollector
	{
	public:
		virtual ~ActionCollector() = default;
		virtual void visit(UView* view)
		{
			view->forEachAction(kind, [this](const char8* name, UI::IAction* action) {
				if(!name || !action)
					return;
				const std::string key(name);
				if(std::none_of(actions.begin(), actions.end(), [&](const auto& entry) { return entry.first == key; }))
					actions.emplace_back(key, Core::ReferencePtr<UI::IAction>(action));
			});
		}

		int32 kind = 0;
		std::vector<std::pair<std::string, Core::ReferencePtr<UI::IAction>>> actions;
	};

	virtual ~ActionMenuBuilder() = default;

	// The menu, or null when no action made an entry.
	virtual UMenu* build(UView* view, UMenu* menu)
	{
		for(UView* walk = view; walk; walk = walk->getParent())
			collector.visit(walk);
		for(auto& [name, action] : collector.actions)
		{
			if(!action->isVisible())
				continue;
			IPtr<UCommandMenuItem> item;
			std::string category, command;
			// An action without a command id stands as a separator.
			if(splitCommandId(name, category, command))
			{
				String title;
				action->getTitle(title);
				item = owned(new UCommandMenuItem(title.text16()));
				item->setTarget(new ContextMenuAction(view, name.c_str()), true);
				// The item keeps the enabled state it is given here.
				item->setFlag(UMenuItem::kManualEnable, true);
				item->setEnabled(action->isEnabled());
				std::vector<GKeyCommand*> keys;
				if(GCommandManager::instance().collectKeys(category.c_str(), command.c_str(), keys) && !keys.empty())
					item->setKey(keys.front()->getKey());
			}
			entries.push_back({UI::ActionGroupRegistry::instance().getGroup(String(name.c_str())), item});
		}
		std::stable_sort(entries.begin(), entries.end(),
		                 [](const Entry& a, const Entry& b) { return a.sortTitle < b.sortTitle; });
		if(entries.empty())
			return nullptr;
		std::string previousGroup;
		bool first = true;
		for(Entry& entry : entries)
		{
			const std::string group = entry.sortTitle.substr(0, entry.sortTitle.find('.'));
			// Groups are set apart from each other; a separator above the first would only be
			// tidied away, yet count against the submenu threshold.
			if(!first && group != previousGroup)
				menu->addSeparator();
			first = false;
			previousGroup = group;
			if(entry.item)
				menu->addItem(entry.item.detach());
			else
				menu->addSeparator();
		}
		return menu;
	}

private:
	struct Entry
	{
		std::string sortTitle;
		IPtr<UCommandMenuItem> item;
	};
	ActionCollector collector;
	std::vector<Entry> entries;
};

} // namespace ViewContextMenuDetail

// ---- the item's target ----

struct ContextMenuAction::Target
{
	GuardedPtr<UView> view;
	std::string name;
};

ContextMenuAction::ContextMenuAction(UView* view, const char8* actionName)
: target(new Target{GuardedPtr<UView>(view), actionName ? actionName : ""})
{
}

ContextMenuAction::ContextMenuAction(const ContextMenuAction& other)
: CmObject(other), target(new Target{GuardedPtr<UView>(other.target->view.get()), other.target->name})
{
}

ContextMenuAction::~ContextMenuAction()
{
	delete target;
}

int32 ContextMenuAction::notify(FMessage*)
{
	UView* view = target->view.get();
	if(!view)
		return 1;
	IPtr<UView> keep(view);
	for(UView* walk = view; walk; walk = walk->getParent())
		if(walk->hasAction(0, target->name.c_str()))
			return walk->performAction(0, target->name.c_str()) ? 0 : 1;
	return 1;
}

void setContextMenuSubmenuThreshold(int32 threshold)
{
	ViewContextMenuDetail::submenuThreshold() = threshold;
}

int32 getContextMenuSubmenuThreshold()
{
	return ViewContextMenuDetail::submenuThreshold();
}

UMenu* buildViewContextMenu(UView* view, const Point* screenPoint, bool& handled, const ContextMenuPreparation& prepare)
{
	if(!view)
		return nullptr;
	IPtr<UView> keep(view);
	UWindow* window = view->getWindow();
	const Point point = screenPoint ? *screenPoint : ViewContextMenuDetail::topLeftOnScreen(view);
	const uint32 flags =
	    System::isAsianLanguage(System::getLanguage()) ? ViewContextMenuDetail::kAsianMenuFlags : 0;
	IPtr<UMenu> menu = owned(new UMenu(nullptr, flags));
	ViewContextMenuDetail::ActionMenuBuilder builder;
	const int32 threshold = getContextMenuSubmenuThreshold();
	if(builder.build(view, menu) && threshold >= 0 && menu->countItems() > threshold)
	{
		menu->setTitle(ViewContextMenuDetail::otherCommandsText.text());
		IPtr<UMenu> outer = owned(new UMenu(nullptr, flags));
		outer->addItem(menu.detach());
		menu = std::move(outer);
	}

	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", menu, 0);
	message->setObject("BaseView", view, 0);
	message->setObject("Window", window, 0);
	if(prepare)
		prepare(*message);

	int32 count = 0;
	// Each view hears the message with itself as "View" and the point in its own coordinates;
	// what a view adds is set apart from what the views below it added.
	for(IPtr<UView> walk(view); walk;)
	{
		// A handler may take itself or an ancestor out of the tree: the view and its parent stay
		// alive across the call, and the walk goes on with the parent it had.
		IPtr<UView> parent(walk->getParent());
		if(menu->countItems() != count)
		{
			menu->addSeparator();
			count = menu->countItems();
		}
		Point local = point;
		walk->screenToLocal(local);
		message->setObject("Where", new CmPoint(local), 1);
		message->setObject("View", walk, 0);
		const int32 answer = walk->notify(message);
		if(answer == -1)
			return nullptr;
		if(answer == 1)
		{
			handled = true;
			break;
		}
		walk = parent;
	}
	menu->tidyUp();
	return menu.detach();
}

bool popupViewContextMenu(UView* view, bool atMouse, const ContextMenuPreparation& prepare)
{
	if(!view)
		return false;
	IPtr<UView> keep(view);
	Point point;
	if(atMouse)
	{
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->getMousePosition(point);
		ViewContextMenuDetail::bringWindowToFront(view);
	}
	else
		point = ViewContextMenuDetail::topLeftOnScreen(view);

	bool handled = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(view, &point, handled, prepare));
	if(!menu)
		return handled;
	if(menu->countItems() < 1)
		return handled;
	menu->popup(point, view, -1);
	return true;
}

bool popupMenuAtMouse(UMenu* menu, UView* view)
{
	if(!menu || !view)
		return false;
	IPtr<UMenu> keepMenu(menu);
	IPtr<UView> keep(view);
	menu->tidyUp();
	Point point;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->getMousePosition(point);
	ViewContextMenuDetail::bringWindowToFront(view);
	if(menu->countItems() < 1)
		return false;
	menu->popup(point, view, -1);
	return true;
}

} // namespace Quillmark
