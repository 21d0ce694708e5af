#include "gui/customsettings/CustomSettingsPresetHandler.h"

#include "archive/FAttributes.h"
#include "gui/customsettings/CustomSettingsModel.h"

namespace Quillmark::CustomSettings {

FObject* PresetHandler::createPresetData(FUnknown*)
{
	auto* data = new FAttributes;
	model->storeSettings(data);
	return data;
}

bool PresetHandler::applyPresetData(FUnknown*, FObject* data)
{
	auto* attributes = data ? objectCast<FAttributes>(data) : nullptr;
	if(!attributes)
		return false;
	model->applySettings(attributes);
	model->modelHasChanged(true);
	return true;
}

std::string PresetHandler::getPresetListName() const
{
	return listName.empty() ? model->getName() : listName;
}

} // namespace Quillmark::CustomSettings
