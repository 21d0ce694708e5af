#include "gui/menus/MenuUpdater.h"

namespace Quillmark {

tresult MenuUpdater::run(UI::Platform::IMenu* menu, Function function)
{
	if(!menu)
		return ResultInvalidArgument;
	IPtr<UI::Platform::IMenu> keep(menu);
	IPtr<MenuUpdater> updater = owned(new MenuUpdater(std::move(function)));
	const tresult result = menu->runUpdater(updater);
	updater->armed = false;
	updater->function = nullptr;
	return result;
}

tresult MenuUpdater::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IMenuUpdater::iid || iid == FUnknown::iid)
		return answer(static_cast<UI::Platform::IMenuUpdater*>(this), object);
	return refuse(object);
}

tresult MenuUpdater::updateMenu(UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor)
{
	if(!armed || !accessor || !function)
		return ResultFalse;
	return function(menu, accessor);
}

} // namespace Quillmark
