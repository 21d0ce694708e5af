/*
 * Keeps one name and one list of raw listener pointers in function-local statics and tells the
 * listeners when the name changes. A new name is stored before they are told, so a listener that
 * asks for the current name gets the new one.
 */
#include "gui/undo/ActionContext.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace ActionContextDetail {

std::string& current()
{
	static std::string name;
	return name;
}

std::vector<IActionContextListener*>& listeners()
{
	static std::vector<IActionContextListener*> list;
	return list;
}

} // namespace ActionContextDetail

const std::string& ActionContext::getCurrent()
{
	return ActionContextDetail::current();
}

void ActionContext::setCurrent(const char8* name)
{
	std::string wanted = name ? name : "";
	if(wanted == ActionContextDetail::current())
		return;
	ActionContextDetail::current() = wanted;
	// A listener may come or go while the others hear of the change.
	std::vector<IActionContextListener*> pass = ActionContextDetail::listeners();
	// The loop walks a copy, so a listener that adds or removes entries cannot break the
	// iteration. The look into the live list skips one removed meanwhile, whose pointer may
	// already dangle.
	for(IActionContextListener* listener : pass)
	{
		auto& live = ActionContextDetail::listeners();
		if(std::find(live.begin(), live.end(), listener) != live.end())
			listener->actionContextChanged(wanted);
	}
}

void ActionContext::addListener(IActionContextListener* listener)
{
	auto& list = ActionContextDetail::listeners();
	if(listener && std::find(list.begin(), list.end(), listener) == list.end())
		list.push_back(listener);
}

void ActionContext::removeListener(IActionContextListener* listener)
{
	auto& list = ActionContextDetail::listeners();
	list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

} // namespace Quillmark
