#pragma once
// What the command tests share: a fixture that empties the process-wide command manager, a
// handler that logs the actions it is offered and answers as told, key codes, and a menu layer
// of the tests' own.

#include "base/FMessage.h"
#include "gui/commands/GCommandManager.h"
#include "gui/commands/ICommandMenus.h"
#include "gui/undo/GAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::CommandTesting {

using Log = std::vector<std::string>;

inline void resetCommandManager()
{
	GCommandManager& manager = GCommandManager::instance();
	manager.setLocked(false);
	manager.removeAllCommands();
	manager.setMacrosEnabled(false);
}

class CommandFixture : public ::testing::Test
{
protected:
	void SetUp() override { resetCommandManager(); }
	void TearDown() override { resetCommandManager(); }
	GCommandManager& manager = GCommandManager::instance();
};

// Answers "Interpret" and "CanInterpret" with its answer and logs "name: Category/Name".
class LogHandler : public CmObject
{
public:
	LogHandler(std::string name, Log& log, int32 answer = 0) : name(std::move(name)), log(log), answer(answer) {}
	int32 notify(FMessage* message) override
	{
		auto* action = castTo<GAction>(message ? message->getObject("Action") : nullptr);
		if(!action)
			return 0;
		log.push_back(name + (message->nameEquals("CanInterpret") ? "?" : ":") + " " + action->getCategory().text8() +
		              "/" + action->getName().text8());
		if(onNotify)
			onNotify();
		return answer;
	}
	std::string name;
	Log& log;
	int32 answer;
	std::function<void()> onNotify;
};

// Puts back, when it goes, the command manager installed when it was made. The process-wide
// manager installs itself once, when it is first made: a test that leaves none installed (or its
// own) takes it away from every later test of the program.
class KeepInstalledCommandManager
{
public:
	KeepInstalledCommandManager() : previous(getCommandManager()) {}
	~KeepInstalledCommandManager() { setCommandManager(previous); }
	KeepInstalledCommandManager(const KeepInstalledCommandManager&) = delete;
	KeepInstalledCommandManager& operator=(const KeepInstalledCommandManager&) = delete;

private:
	ICommandManager* previous;
};

inline UKeyCode ctrl(char16 character)
{
	return UKeyCode(character, 0, UKeyCode::kControl);
}

struct Item
{
	std::string title;
	CmObject* command = nullptr;
	CmObject* submenu = nullptr;
	UKeyCode key;
};

class Menu : public CmObject
{
public:
	std::vector<Item> items;
};

class TestMenus : public ICommandMenus
{
public:
	CmObject* createMenu(const String& title, int32 flags) override
	{
		created.push_back(owned(new Menu));
		return created.back();
	}
	void removeAllItems(CmObject* menu) override { items(menu).clear(); }
	int32 countItems(CmObject* menu) override { return int32(items(menu).size()); }
	String getItemTitle(CmObject* menu, int32 index) override { return String(items(menu)[size_t(index)].title.c_str()); }
	CmObject* getItemCommand(CmObject* menu, int32 index) override { return items(menu)[size_t(index)].command; }
	CmObject* getItemSubmenu(CmObject* menu, int32 index) override { return items(menu)[size_t(index)].submenu; }
	void setItemKey(CmObject* menu, int32 index, const UKeyCode& key) override { items(menu)[size_t(index)].key = key; }
	int32 insertCommandItem(CmObject* menu, int32 index, const String& title, CmObject* command) override
	{
		auto& list = items(menu);
		Item item{String(title).text8(), command, nullptr, {}};
		if(index < 0 || index >= int32(list.size()))
		{
			list.push_back(item);
			return int32(list.size()) - 1;
		}
		list.insert(list.begin() + index, item);
		return index;
	}
	void collectMenuBarMenus(std::vector<CmObject*>& menus) override
	{
		for(const IPtr<Menu>& menu : bar)
			menus.push_back(menu);
	}

	static std::vector<Item>& items(CmObject* menu) { return static_cast<Menu*>(menu)->items; }

	std::vector<IPtr<Menu>> created;
	std::vector<IPtr<Menu>> bar;
};

} // namespace Quillmark::CommandTesting
