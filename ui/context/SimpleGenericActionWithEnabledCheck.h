#pragma once
// An action made of two functions: one that runs it and one that says whether it can run now,
// with the category, name and title under which menus and key commands show it.

#include "ui/context/IAction.h"

#include <atomic>
#include <functional>
#include <string>

namespace Quillmark::UI {

class SimpleGenericActionWithEnabledCheck : public Core::ReferenceImpl<IAction, std::atomic<int32>>
{
public:
	SimpleGenericActionWithEnabledCheck(std::string category, std::string name, std::u16string title,
	                                    std::function<void()> perform, std::function<bool()> enabled)
	: category(std::move(category)), name(std::move(name)), title(std::move(title)), performFunction(std::move(perform)),
	  enabledFunction(std::move(enabled))
	{
	}

	bool isEnabled() override { return enabledFunction ? enabledFunction() : true; }
	tresult perform() override
	{
		if(!performFunction)
			return ResultNotImplemented;
		performFunction();
		return ResultOk;
	}

	const std::string& getCategory() const { return category; }
	const std::string& getName() const { return name; }
	const std::u16string& getTitle() const { return title; }
	bool getFirstFlag() const { return firstFlag; }
	bool getSecondFlag() const { return secondFlag; }

private:
	std::string category;
	std::string name;
	std::u16string title;
	bool firstFlag = true;
	bool secondFlag = true;
	std::function<void()> performFunction;
	std::function<bool()> enabledFunction;
};

} // namespace Quillmark::UI
