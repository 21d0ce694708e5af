/*
 * Keeps one listener for the whole process and searches the registry before adding it, so that
 * registering again does not enter it a second time.
 */
#include "gui/appui/views/AppNodeListener.h"

#include <algorithm>

namespace Quillmark::AppUI::SkinCheckers {

AppNodeListener& getAppNodeListener()
{
	static AppNodeListenerImpl listener;
	return listener;
}

void registerAppNodeListener()
{
	IAppNodeListener* listener = &getAppNodeListener();
	const std::vector<IAppNodeListener*>& listeners = getAppCreatorRegistry().listeners;
	if(std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
		addAppNodeListener(listener);
}

} // namespace Quillmark::AppUI::SkinCheckers
