/*
 * Turns the position of a drag into the drop row of the list: show and move set the boundary
 * nearest to the pointer, hide puts kNoDrop back. The list's definition is looked up anew through
 * the guarded view on each call and is not kept between calls.
 */
#include "gui/customsettings/dialog/CustomSettingsDragFeedback.h"

#include "gui/customsettings/dialog/CustomSettingsConfigurationMatrixDef.h"
#include "gui/lists/UMatrixView.h"

namespace Quillmark::CustomSettings {

DragFeedback::DragFeedback(UMatrixView* view) : view(view)
{
	if(ConfigurationMatrixDef* shown = definition(); shown && shown->getDropRow() != ConfigurationMatrixDef::kNoDrop)
		shown->setDropRow(ConfigurationMatrixDef::kNoDrop, nullptr);
}

ConfigurationMatrixDef* DragFeedback::definition() const
{
	// Null for a view that is gone and for a view with another kind of definition, so the callers
	// test the result.
	UMatrixView* shown = view.get();
	return shown ? castTo<ConfigurationMatrixDef>(shown->getMatrixDef()) : nullptr;
}

void DragFeedback::show(UDragPack* pack, UView*)
{
	if(ConfigurationMatrixDef* shown = definition(); shown && pack)
		shown->setDropRow(shown->findDropRow(pack->getScreenPosition()), pack);
}

void DragFeedback::move(UDragPack* pack, UView*, const Point& screenPosition)
{
	if(ConfigurationMatrixDef* shown = definition())
		shown->setDropRow(shown->findDropRow(screenPosition), pack);
}

void DragFeedback::hide(UDragPack*, UView*)
{
	// No pack is passed, so only the line disappears and no dragged item is told of a target.
	if(ConfigurationMatrixDef* shown = definition(); shown && shown->getDropRow() != ConfigurationMatrixDef::kNoDrop)
		shown->setDropRow(ConfigurationMatrixDef::kNoDrop, nullptr);
}

} // namespace Quillmark::CustomSettings
