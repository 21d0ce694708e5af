/*
 * Keeps an ordered list of listener pointers without nulls or duplicates, and tells them of a
 * control through one shared instance.
 */
#include "gui/appui/controls/BuildListeners.h"

#include <algorithm>

namespace Quillmark::AppUI::Controls {

void BuildListenersImpl::addBuildListener(BuildListener* listener)
{
	if(listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
		listeners.push_back(listener);
}

void BuildListenersImpl::removeBuildListener(BuildListener* listener)
{
	if(auto found = std::find(listeners.begin(), listeners.end(), listener); found != listeners.end())
		listeners.erase(found);
}

void BuildListenersImpl::notifyControlBuilt(IProduct* product, const CreatorParams& params)
{
	// A listener may remove itself, or another, while it hears of the control.
	const std::vector<BuildListener*> snapshot = listeners;
	// The list is searched again before each call, so an entry erased during the round is never
	// dereferenced. One added during the round misses it.
	for(BuildListener* listener : snapshot)
		if(std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
			listener->controlBuilt(product, params);
}

BuildListenersImpl& getBuildListeners()
{
	static auto* instance = new BuildListenersImpl;
	return *instance;
}

} // namespace Quillmark::AppUI::Controls
