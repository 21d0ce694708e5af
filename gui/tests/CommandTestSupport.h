#pragma once
// What the command tests share: a fixture that empties the process-wide command manager, a
// handler that logs the actions it is offered and answers as told, and key codes.

#include "base/FMessage.h"
#include "gui/commands/GCommandManager.h"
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

} // namespace Quillmark::CommandTesting
