/*
 * Holds the column count of the tool popup as a value limited to the visible tools, reading it
 * from the editor's settings when made and writing it back when destroyed.
 */
#include "gui/edit/PopupToolColumnsController.h"

#include "components/FDefaults.h"
#include "gui/edit/GEditController.h"

namespace Quillmark {

PopupToolColumnsController::PopupToolColumnsController(GEditController* owner)
{
	const int32 visible = owner ? owner->countTools(false) : 0;
	columns = addIntValue(0, visible, nullptr, 0, kValueName);
	FDefaults* defaults = owner ? owner->getDefaults() : nullptr;
	settings = defaults;
	// Without a stored number all visible tools count: with 8 visible, a stored 12 also ends as 8.
	int32 start = visible;
	if(defaults)
		defaults->getInt(kSettingsKey, start);
	// The value keeps a stored number inside its range.
	columns->setValue(start);
}

PopupToolColumnsController::~PopupToolColumnsController()
{
	if(settings)
		settings->setInt(kSettingsKey, columns->getValue());
}

PopupToolColumnsController* PopupToolColumnsController::create(GEditController* owner)
{
	if(!owner)
		return nullptr;
	auto columns = owned(new PopupToolColumnsController(owner));
	owner->setObject(static_cast<IDependent*>(static_cast<FObject*>(columns.get())), kObjectName, true);
	return columns;
}

} // namespace Quillmark
