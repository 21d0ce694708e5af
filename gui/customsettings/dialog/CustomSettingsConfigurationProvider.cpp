/*
 * Answers the setup dialog's rows from the children of a model's root item and writes the user's
 * changes back to that model. Row numbers count listed children only, so counting, lookup and
 * moving depend on the same filter. A toggle, show all and reset all keep one order: hold a
 * reference to this object, drop the preset choice, change the model, then announce with
 * changed(). The preset value works the other way round: the provider is its dependent and passes
 * a choice on as kPresetChosen.
 */
#include "gui/customsettings/dialog/CustomSettingsConfigurationProvider.h"

#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/skin/IController.h"

namespace Quillmark::CustomSettings {

ConfigurationProvider::ConfigurationProvider(ControllerImpl* source)
{
	// Without a source the controller stays null and the methods answer as for an empty list: zero
	// rows, all visible, not default, not reorderable.
	if(!source)
		return;
	controller = owned(new ControllerImpl(source->getModelImpl()));
	controller->setOwner(source->getOwner());
}

ConfigurationProvider::~ConfigurationProvider()
{
	// The value may be held elsewhere and outlive the provider, so it must stop notifying this
	// object before the reference goes.
	if(presetListValue)
		presetListValue->removeDependent(this);
	presetListValue = nullptr;
	presetController = nullptr;
	controller = nullptr;
}

tresult ConfigurationProvider::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, IConfigurationProvider)
	return CmObject::queryInterface(iid, obj);
}

Item* ConfigurationProvider::itemAt(int32 row) const
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(!model || row < 0)
		return nullptr;
	int32 listed = 0;
	// The count rises only for listed children, because the tests before it end the expression
	// early. With children A, B (not listed) and C, row 1 gives C: A raises the count to 1 and B
	// leaves it there.
	for(const ItemPtr& child : model->getRootItem()->getChildren())
		if(child && !child->isNotListed() && listed++ == row)
			return child.get();
	return nullptr;
}

int32 ConfigurationProvider::countItems(int32)
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	int32 count = 0;
	if(model)
		for(const ItemPtr& child : model->getRootItem()->getChildren())
			if(child && !child->isNotListed())
				count++;
	return count;
}

ItemInfo ConfigurationProvider::getItemInfo(int32, int32 row)
{
	ItemInfo info;
	// A row without an item keeps the defaults of ItemInfo: no title, not visible, but available.
	if(Item* item = itemAt(row))
	{
		info.title = item->getTitle();
		info.visible = !item->isHidden();
		info.available = controller->checkItemCondition(item);
		info.fixed = item->isFixed();
		info.divider = item->isDivider();
	}
	return info;
}

void ConfigurationProvider::clearPresetChoice()
{
	// -1 means no choice. update() ignores it, so clearing is not announced as a chosen preset.
	if(presetListValue)
		presetListValue->setValue(-1);
}

void ConfigurationProvider::toggleItem(int32, int32 row)
{
	Item* item = itemAt(row);
	if(!item)
		return;
	// The toggle may reset the model, which calls back into the dialog through changed().
	IPtr<CmObject> keep(this);
	clearPresetChoice();
	bool wasReset = false;
	controller->toggleItemVisibility(item, wasReset);
	// A reset can change more rows than the toggled one, so it gets the message that redraws the
	// whole list.
	changed(wasReset ? kReset : kItemToggled);
}

void ConfigurationProvider::showAll()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(!model)
		return;
	IPtr<CmObject> keep(this);
	clearPresetChoice();
	model->showAll();
	changed(kShownAll);
}

void ConfigurationProvider::resetAll()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(!model)
		return;
	IPtr<CmObject> keep(this);
	clearPresetChoice();
	model->reset();
	changed(kReset);
}

bool ConfigurationProvider::allVisible()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(model)
		for(const ItemPtr& child : model->getRootItem()->getChildren())
			if(child && !child->isNotListed() && child->isHidden())
				return false;
	return true;
}

bool ConfigurationProvider::isDefault()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	return model && model->isDefault();
}

bool ConfigurationProvider::isReorderable()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	return model && (model->style & kModelReorder);
}

bool ConfigurationProvider::moveItem(int32 from, int32 to)
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(!model)
		return false;
	// `to` names a boundary between rows, and the one after the last row has no item to stand
	// before. With three rows, moveItem(0, 3) therefore anchors on row 2 and goes after it, while
	// moveItem(2, 0) goes before row 0.
	const bool afterLast = to == countItems(kOwnList);
	Item* moved = itemAt(from);
	Item* anchor = itemAt(afterLast ? to - 1 : to);
	// A row is its own anchor when `to` equals `from`, or when the last row is dropped after the
	// end. Nothing is changed or announced then.
	if(!moved || !anchor || moved == anchor)
		return false;
	IPtr<CmObject> keep(this);
	ItemPtr root = model->getRootItem();
	if(afterLast)
		root->moveChildAfter(anchor, moved);
	else
		root->moveChildBefore(anchor, moved);
	model->modelHasChanged(true);
	changed(kItemMoved);
	return true;
}

IController* ConfigurationProvider::getPresetController()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(presetController || !model)
		return presetController.get();
	presetController = IPtr<IController>(model->getPresetHandler().createPresetController(), false);
	if(presetController)
	{
		// A preset controller without this value is still returned; clearPresetChoice() and
		// update() then do nothing.
		presetListValue = presetController->getValue("preset list");
		if(presetListValue)
			presetListValue->addDependent(this);
	}
	return presetController.get();
}

void ConfigurationProvider::update(CmObject* changedObject, int32 message)
{
	if(!presetListValue || changedObject != presetListValue.get() || message != Binding::Value::kChanged)
		return;
	if(presetListValue->getValue() != -1)
		changed(kPresetChosen);
}

} // namespace Quillmark::CustomSettings
