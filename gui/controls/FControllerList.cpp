/*
 * Keeps an ordered list of named sub-controllers and owns one reference to each entry, taken on
 * adding and given back on removal or destruction. Look-ups, flags and messages walk the entries
 * in the order they were added.
 */
#include "gui/controls/FControllerList.h"

#include <cstring>

namespace Quillmark {

FControllerList::~FControllerList()
{
	removeAll();
}

IController* FControllerList::addController(const char8* name, IController* controller)
{
	if(!controller)
		return nullptr;
	controller->addRef();
	entries.push_back({name ? name : "", controller});
	return controller;
}

IController* FControllerList::removeController(IController* controller)
{
	for(auto it = entries.begin(); it != entries.end(); ++it)
		if(it->controller == controller)
		{
			// The entry goes before the reference does, so code run by the release no longer finds
			// it in the list.
			entries.erase(it);
			controller->release();
			break;
		}
	return controller;
}

void FControllerList::removeAll()
{
	while(!entries.empty())
	{
		IController* last = entries.back().controller;
		entries.pop_back();
		last->release();
	}
}

IController* FControllerList::findController(const char8* name) const
{
	if(!name || !*name)
		return nullptr;
	for(const Entry& entry : entries)
		if(entry.name == name)
			return entry.controller;
	return nullptr;
}

int32 FControllerList::notify(FMessage* message)
{
	if(notifying)
		return 0;
	notifying = true;
	int32 result = 0;
	// By position, each sub-controller held while it runs: it may change the list.
	for(size_t i = 0; i < entries.size(); i++)
	{
		// The hold keeps the sub-controller alive even if it removes itself while handling the
		// message.
		IPtr<IController> controller(entries[i].controller);
		int32 answer = controller->notify(message);
		if(answer == 1)
		{
			result = 1;
			break;
		}
		// Answers 0, 2, 0 give 2, while 2 followed by 1 gives 1.
		if(answer == 2)
			result = 2;
	}
	notifying = false;
	return result;
}

bool FControllerList::getFlag(const char8* name)
{
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].controller->getFlag(name))
			return true;
	return false;
}

FUnknown* FControllerList::getObject(const char8* name)
{
	if(IController* controller = findController(name))
		return controller;
	return FController::getObject(name);
}

} // namespace Quillmark
