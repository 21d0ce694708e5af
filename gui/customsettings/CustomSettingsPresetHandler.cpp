#include "gui/customsettings/CustomSettingsPresetHandler.h"

#include "archive/FAttributes.h"
#include "base/String.h"
#include "components/FPresetPool.h"
#include "gui/controls/UPresetController.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/menus/UMenu.h"

namespace Quillmark::CustomSettings {

namespace {

// The value keeps the handler it names as owner and storage: the value lives as long as the
// controls bound to it, which may be longer than the model and its handler's other holders.
class PresetListValue : public UPresetListValue
{
public:
	PresetListValue(PresetHandler* handler, FPresetList* list)
	: UPresetListValue(static_cast<FObject*>(handler), list, handler, 0), handler(handler)
	{}
	CmObject* clone() const override { return new PresetListValue(*this); }

private:
	IPtr<PresetHandler> handler;
};

} // namespace

PresetHandler::PresetHandler(ModelImpl& model)
: model(&model),
  modelGuard(Core::ReferencePtr<Core::WeakAddressRef>::adopt(
      Core::WeakAddressRef::add(static_cast<const Core::WeakGuard&>(model).address())))
{}

ModelImpl* PresetHandler::liveModel() const
{
	return modelGuard && modelGuard->isAlive() ? model : nullptr;
}

FObject* PresetHandler::createPresetData(FUnknown*)
{
	ModelImpl* target = liveModel();
	if(!target)
		return nullptr;
	auto* data = new FAttributes;
	target->storeSettings(data);
	return data;
}

bool PresetHandler::applyPresetData(FUnknown*, FObject* data)
{
	ModelImpl* target = liveModel();
	auto* attributes = data ? objectCast<FAttributes>(data) : nullptr;
	if(!target || !attributes)
		return false;
	// Applying may change the model's listeners, and with them the model's last holder.
	ModelImplPtr keep(target);
	target->applySettings(attributes);
	target->modelHasChanged(true);
	return true;
}

std::string PresetHandler::getPresetListName() const
{
	if(!listName.empty())
		return listName;
	ModelImpl* target = liveModel();
	return target ? target->getName() : std::string();
}

FPresetList* PresetHandler::presetList() const
{
	const std::string name = getPresetListName();
	if(name.empty())
		return nullptr;
	const std::u16string id = convertUtf8ToUtf16(name.data(), name.size());
	return FPresetPool::instance().getPresetList(id.c_str(), FPresetList::kPlain);
}

IController* PresetHandler::createPresetController()
{
	FPresetList* list = presetList();
	if(!list)
		return nullptr;
	return static_cast<IController*>(new UPresetController(new PresetListValue(this, list)));
}

void PresetHandler::addPresetMenuItems(UMenu& menu, CmObject* target, int32 firstTag, int32 lastTag)
{
	FPresetList* list = presetList();
	const int32 count = list ? list->countPresets(false) : 0;
	if(count <= 0 || lastTag < firstTag)
		return;
	menu.addSeparator();
	for(int32 index = 0; index < count && index <= lastTag - firstTag; index++)
		if(const char16* name = list->getPresetName(index))
			menu.addCommandItem(name, firstTag + index, target);
}

void PresetHandler::applyPreset(int32 index)
{
	FPresetList* list = liveModel() ? presetList() : nullptr;
	if(!list || index < 0 || index >= list->countPresets(false))
		return;
	// A folder-backed list would hand out a new object; this plain list lends its own.
	applyPresetData(nullptr, list->getPresetObject(index));
}

} // namespace Quillmark::CustomSettings
