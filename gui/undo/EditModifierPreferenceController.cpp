#include "gui/undo/EditModifierPreferenceController.h"

#include "archive/FAttributes.h"
#include "gui/undo/GEditModifiers.h"

namespace Quillmark {

EditModifierPreferenceController::EditModifierPreferenceController() = default;

EditModifierPreferenceController::~EditModifierPreferenceController() = default;

tresult EditModifierPreferenceController::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, Preferences::IPreferenceController)
	SW_QUERY_INTERFACE(iid, obj, Preferences::IPreferenceSearchController)
	SW_QUERY_INTERFACE(iid, obj, IEditModifiersStorageListener)
	SW_QUERY_INTERFACE(iid, obj, IController)
	if(iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<Preferences::IPreferenceController*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

IPtr<FAttributes> EditModifierPreferenceController::capturePool()
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!pool)
		return {};
	IPtr<FAttributes> state = owned(new FAttributes);
	pool->writeAttributes(*state);
	return state;
}

void EditModifierPreferenceController::applyState(FAttributes* state)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(state && pool)
		pool->readAttributes(*state);
}

void EditModifierPreferenceController::resetToDefaults()
{
	applyState(defaultState);
}

void EditModifierPreferenceController::revertChanges()
{
	applyState(openingState);
}

void EditModifierPreferenceController::openPage()
{
	if(GEditModifierPool::instance())
		openingState = capturePool();
}

void EditModifierPreferenceController::closePage()
{
	openingState = nullptr;
	setController(nullptr);
}

bool EditModifierPreferenceController::setSearchText(std::u16string_view)
{
	return false;
}

void EditModifierPreferenceController::clearSearchText()
{
}

void EditModifierPreferenceController::beforeRestore()
{
	if(GEditModifierPool::instance())
		defaultState = capturePool();
}

} // namespace Quillmark
