#pragma once
// An alert service that answers from a script while it lives: each alert takes the next entry,
// which names the button to press by its text (or none, as when the alert is closed) and the
// state of the suppression check box. Every alert shown is recorded. Answers go back as the
// real service gives them: 1 for the first button shown, -1 when nothing was pressed.

#include "base/String.h"
#include "core/AlertDialog.h"
#include "base/ToUtf8String.h"
#include "core/ComponentContext.h"
#include "core/ComponentRegistry.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmark::LibraryTest {

struct ShownAlert
{
	int32 kind = -1;
	std::string message;
	std::vector<std::string> buttons; // the non-empty ones, in order
	bool offeredSuppression = false;
	// The view shown below the message, held.
	IPtr<FUnknown> accessory;
};

class ScriptedAlerts : public Alert::IDialog
{
public:
	struct Step
	{
		std::string button; // empty: no button (closed)
		bool suppress = false;
		std::function<void()> action; // runs while the alert is up
	};

	ScriptedAlerts()
	{
		Core::createAppContext()->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(this));
		Alert::getDialog(true);
	}
	~ScriptedAlerts()
	{
		Core::createAppContext();
		Alert::getDialog(true);
	}
	ScriptedAlerts(const ScriptedAlerts&) = delete;
	ScriptedAlerts& operator=(const ScriptedAlerts&) = delete;

	ScriptedAlerts& then(const std::string& button, bool suppress = false, std::function<void()> action = nullptr)
	{
		std::lock_guard<std::mutex> guard(lock);
		script.push_back({button, suppress, std::move(action)});
		return *this;
	}

	Alert::Result run(const Alert::Configuration& configuration) override
	{
		std::lock_guard<std::mutex> guard(lock);
		ShownAlert alert;
		alert.kind = configuration.kind;
		alert.message = utf8Of(configuration.message);
		for(const std::u16string* text : {&configuration.firstButton, &configuration.secondButton, &configuration.thirdButton})
			if(!text->empty())
				alert.buttons.push_back(utf8Of(*text));
		alert.offeredSuppression = configuration.showSuppression != 0;
		alert.accessory = configuration.getAccessoryView();
		shown.push_back(alert);

		Alert::Result result;
		if(script.empty())
			return result;
		Step step = script.front();
		script.pop_front();
		if(step.action)
			step.action();
		for(size_t index = 0; index < alert.buttons.size(); index++)
			if(alert.buttons[index] == step.button)
				result.answer = static_cast<int32>(index) + 1;
		result.suppressionState = step.suppress ? 1 : 0;
		return result;
	}

	std::vector<ShownAlert> alerts() const
	{
		std::lock_guard<std::mutex> guard(lock);
		return shown;
	}
	size_t unused() const
	{
		std::lock_guard<std::mutex> guard(lock);
		return script.size();
	}

private:
	static std::string utf8Of(const std::u16string& text)
	{
		return toUtf8String(String(text.c_str()));
	}

	mutable std::mutex lock;
	std::deque<Step> script;
	std::vector<ShownAlert> shown;
};

} // namespace Quillmark::LibraryTest
