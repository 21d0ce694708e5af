#pragma once
// What the document application's tests share: alerts that record their texts and take scripted
// answers, published in the root context while a scope lives, and a HOME and root of their own.

#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "core/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quillmark::DocumentAppTesting {

class RecordingAlerts : public Alert::IDialog
{
public:
	RecordingAlerts()
	{
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(this));
		Alert::getDialog(true);
	}
	~RecordingAlerts()
	{
		Core::IComponentRegistry& registry = Core::getAppContext()->registry();
		if(registry.find(interfaceName).object == static_cast<void*>(static_cast<Alert::IDialog*>(this)))
			registry.remove(interfaceName);
		Alert::getDialog(true);
	}
	RecordingAlerts(const RecordingAlerts&) = delete;
	RecordingAlerts& operator=(const RecordingAlerts&) = delete;

	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		buttons.push_back({configuration.firstButton, configuration.secondButton});
		Alert::Result result;
		result.answer = 1;
		if(!answers.empty())
		{
			result.answer = answers.front();
			answers.pop_front();
		}
		if(during)
			during();
		return result;
	}

	std::vector<std::u16string> messages;
	std::vector<std::pair<std::u16string, std::u16string>> buttons;
	// Answers as the service counts buttons, from 1, taken in order; the first button without one.
	std::deque<int32> answers;
	// Runs inside each alert, as its modal loop would run other work.
	std::function<void()> during;
};

// HOME, SHELFWRIGHT_ROOT and TMPDIR in a folder of the test's own; the application folders
// follow HOME.
class HomeScope
{
public:
	HomeScope()
	{
		char pattern[] = "/tmp/sw-docapp-XXXXXX";
		folder = ::mkdtemp(pattern);
		for(const char* name : {"HOME", "SHELFWRIGHT_ROOT", "TMPDIR"})
		{
			const char* value = std::getenv(name);
			saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
			std::filesystem::create_directories(folder + "/" + name);
			setenv(name, (folder + "/" + name).c_str(), 1);
		}
		System::initAppFolders("Shelfwright");
		preferences = System::getAppName().preferencesFolder;
		std::filesystem::create_directories(preferences);
	}
	~HomeScope()
	{
		for(auto& [name, value] : saved)
			if(value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		System::initAppFolders("Shelfwright");
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
	HomeScope(const HomeScope&) = delete;
	HomeScope& operator=(const HomeScope&) = delete;

	std::string folder;
	std::string preferences;

private:
	std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace Quillmark::DocumentAppTesting
