#include "gui/app/UApplication.h"

#include "gui/app/UController.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuCommandMenus.h"

#include <algorithm>

namespace Quillmark {

UApplication::UApplication(const char8* name)
{
	if(name)
		applicationName.assign(name);
	UController::instance().setApplication(this);
	if(!getCommandMenus())
		setCommandMenus(&UMenuCommandMenus::instance());
}

UApplication::~UApplication()
{
	if(getCommandMenus() == &UMenuCommandMenus::instance())
		setCommandMenus(nullptr);
	if(UController::instance().getApplication() == this)
		UController::instance().setApplication(nullptr);
}

UApplication* UApplication::getApplication()
{
	return castTo<UApplication>(UController::instance().getApplication());
}

void UApplication::addMenu(UMenu* menu)
{
	if(menu)
		extraMenus.emplace_back(menu);
}

void UApplication::removeMenu(UMenu* menu)
{
	auto found = std::find_if(extraMenus.begin(), extraMenus.end(), [menu](const IPtr<UMenu>& held) { return held == menu; });
	if(found != extraMenus.end())
		extraMenus.erase(found);
}

} // namespace Quillmark
