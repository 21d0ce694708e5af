#include "gui/edit/GToolController.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "gui/edit/GTool.h"
#include "gui/edit/IToolProvider.h"
#include "gui/menus/UMenu.h"
#include "gui/undo/GAction.h"

#include <cstring>

namespace Quillmark {

namespace {

std::vector<std::string>& toolOrder()
{
	static std::vector<std::string> names;
	return names;
}

bool isTool(CmObject* object)
{
	return object && object->isTypeOf(GTool::kClassName, true);
}

} // namespace

GToolController::GToolController(IToolProvider* provider)
: provider(provider), toolValue(new Binding::IntValue(0, 0)), linkValue(new Binding::Value)
{
	toolValue->setListener(listenerFace(), kToolValueTag, false);
	linkValue->setListener(listenerFace(), kLinkValueTag, false);
}

GToolController::~GToolController()
{
	// The messenger holds no receiver: a "Select Tool" still queued must not reach a freed one.
	if(FMessenger* messenger = FMessenger::instance())
	{
		messenger->removeMessages(listenerFace());
		messenger->removeMessages(static_cast<IToolAccess*>(this));
	}
	toolValue->setListener(nullptr, kToolValueTag, false);
	linkValue->setListener(nullptr, kLinkValueTag, false);
	for(auto& entry : toolValues)
		entry.second->setListener(nullptr, 0, false);
	toolValues.clear();
	toolValue->release();
	linkValue->release();
	linked.reset();
}

tresult GToolController::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IToolAccess)
	return FController::queryInterface(iid, obj);
}

// ---- collecting ----

bool GToolController::collectTools(CmContainer& list, bool includeHidden)
{
	CmLinkedList provided;
	if(provider)
		provider->collectTools(provided, includeHidden);
	for(const std::string& name : toolOrder())
		for(int32 i = 0; i < provided.count(); ++i)
			if(GTool* tool = toolAt(provided, i); tool && tool->getName() && name == tool->getName())
			{
				list.add(tool);
				provided.removeAt(i);
				break;
			}
	for(int32 i = 0; i < provided.count(); ++i)
		list.add(provided.at(i));
	return list.count() > 0;
}

int32 GToolController::countTools(bool includeHidden)
{
	CmLinkedList tools;
	collectTools(tools, includeHidden);
	return tools.count();
}

void GToolController::collectAll(CmLinkedList& tools)
{
	collectTools(tools, true);
}

GTool* GToolController::toolAt(const CmContainer& tools, int32 index)
{
	if(index < 0 || index >= tools.count())
		return nullptr;
	CmObject* object = tools.at(index);
	return isTool(object) ? static_cast<GTool*>(object) : nullptr;
}

int32 GToolController::positionOfName(const CmContainer& tools, const char8* name)
{
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && name && tool->getName() && std::strcmp(tool->getName(), name) == 0)
			return i;
	return -1;
}

// ---- selecting ----

void GToolController::setTool(GTool* tool)
{
	if(provider)
		provider->setTool(tool);
	toolChanged();
}

void GToolController::selectTool(int32 index)
{
	if(toolValue->getValue() != index)
		toolValue->performEdit(index);
}

void GToolController::selectToolOfClass(const char8* className)
{
	selectTool(indexOfToolClass(className));
}

void GToolController::setCurrentToolOption(int32 optionIndex)
{
	GTool* tool = getSelectedTool();
	if(tool && tool->getCurrentOptionIndex() != optionIndex)
	{
		tool->setCurrentOptionByIndex(optionIndex);
		update(tool, 1);
	}
}

void GToolController::toolChanged()
{
	if(provider)
		provider->updateToolCursor();
	for(auto& entry : toolValues)
		entry.second->deferUpdate(1);
}

GTool* GToolController::getSelectedTool()
{
	CmLinkedList tools;
	collectAll(tools);
	return toolAt(tools, toolValue->getValue());
}

int32 GToolController::indexOfToolClass(const char8* className)
{
	CmLinkedList tools;
	collectAll(tools);
	for(int32 i = 0; i < tools.count(); ++i)
		if(tools.at(i) && className && tools.at(i)->isA(className))
			return i;
	return 0;
}

GTool* GToolController::findTool(const char8* name)
{
	CmLinkedList tools;
	collectAll(tools);
	return toolAt(tools, positionOfName(tools, name));
}

void GToolController::resetTools()
{
	CmLinkedList tools;
	collectAll(tools);
	toolValue->setMax(tools.count() - 1);
	toolValue->setValue(0);
}

void GToolController::refreshToolValues()
{
	CmLinkedList tools;
	collectAll(tools);
	GTool* selected = toolAt(tools, toolValue->getValue());
	if(selected)
		setTool(selected);
	const char8* selectedName = selected ? selected->getName() : nullptr;
	const bool pair = selected && isLinkActive() && selectedName && linked->first == selectedName;
	for(auto& [name, value] : toolValues)
	{
		const bool on = (selectedName && name == selectedName) || (pair && name == linked->second);
		// setValue tells dependents only, not the listener: nothing selects again.
		value->setValue(on ? 1 : 0);
	}
}

void GToolController::commitIndex(int32 index)
{
	toolValue->performEdit(index);
}

int32 GToolController::linkedTarget(const CmContainer& tools, int32 index) const
{
	if(!isLinkActive())
		return index;
	GTool* tool = toolAt(tools, index);
	if(tool && tool->getName() && linked->second == tool->getName())
	{
		const int32 first = positionOfName(tools, linked->first.c_str());
		return first >= 0 ? first : index;
	}
	return index;
}

void GToolController::update(CmObject* sender, int32 message)
{
	if(!sender)
		return;
	// Whatever runs from here may replace tools or values: the sender stays meanwhile.
	IPtr<CmObject> keep(sender);
	if(sender == static_cast<CmObject*>(linkValue))
	{
		linkActiveChanged(linkValue->getValue() == 1);
		return;
	}
	if(sender == static_cast<CmObject*>(toolValue))
	{
		if(message == 1)
			refreshToolValues();
		return;
	}
	if(isTool(sender))
	{
		if(provider)
			provider->toolChanged(static_cast<GTool*>(sender));
		toolChanged();
		return;
	}
	for(auto& [name, value] : toolValues)
		if(value.get() == sender)
		{
			CmLinkedList tools;
			collectAll(tools);
			int32 position = positionOfName(tools, name.c_str());
			if(isLinkActive() && name == linked->second)
				position = positionOfName(tools, linked->first.c_str());
			commitIndex(position < 0 ? 0 : position);
			return;
		}
}

FUnknown* GToolController::getObject(const char8* name)
{
	if(!name)
		return nullptr;
	if(std::strcmp(name, "tool") == 0)
		return toolValue->asUnknown();
	if(std::strcmp(name, "toolLinkActive") == 0)
		return linkValue->asUnknown();
	for(auto& [valueName, value] : toolValues)
		if(valueName == name)
			return value->asUnknown();
	CmLinkedList tools;
	collectAll(tools);
	const int32 position = positionOfName(tools, name);
	if(position >= 0)
	{
		auto value = owned(new Binding::Value);
		value->setListener(listenerFace(), kFirstToolTag + position, false);
		toolValues.emplace_back(name, value);
		return value->asUnknown();
	}
	return FController::getObject(name);
}

bool GToolController::getFlag(const char8* name)
{
	if(name && std::strcmp(name, "hasLinkedSelectTools") == 0)
		return hasLinkedSelectTools();
	return FController::getFlag(name);
}

void GToolController::addToolMenuItems(UMenu* menu)
{
	CmLinkedList tools;
	collectAll(tools);
	if(!menu || tools.count() < 2)
		return;
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && !(tool->getFlags() & GTool::kHidden))
			menu->addCommand("Tool", tool->getName(), tool->getDefaultTitle());
}

// ---- linked select tools ----

void GToolController::setLinkActive(bool active)
{
	if(linked && isLinkActive() != active)
		linkValue->performEdit(active ? 1 : 0);
}

void GToolController::setLinkedSelectTools(const char8* firstName, const char8* secondName, ILinkCallback* callback)
{
	auto record = std::make_unique<LinkedTools>();
	record->first = firstName ? firstName : "";
	record->second = secondName ? secondName : "";
	record->callback.reset(callback);
	linked = std::move(record);
}

void GToolController::linkActiveChanged(bool active)
{
	if(!linked || linked->active == active)
		return;
	linked->active = active;
	CmLinkedList tools;
	collectAll(tools);
	GTool* selected = toolAt(tools, toolValue->getValue());
	if(!selected)
		return;
	const int32 first = positionOfName(tools, linked->first.c_str());
	if(selected->getName() && linked->first == selected->getName())
		refreshToolValues();
	else if(active && first >= 0)
		selectTool(first);
	if(linked && linked->callback)
		linked->callback->linkChanged(this, active);
}

// ---- commands ----

int32 GToolController::notify(FMessage* message)
{
	if(!message)
		return 0;
	IPtr<GToolController> keep(this);
	const bool interpret = message->nameEquals("Interpret");
	if(interpret || message->nameEquals("CanInterpret"))
	{
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(action && action->getCategory().compare(String("Tool")) == 0)
			return interpretToolCommand(action, !interpret) ? 1 : 0;
		return FController::notify(message);
	}
	if(message->nameEquals(kSelectTool))
	{
		selectTool(int32(message->getInt("Index")));
		return 1;
	}
	return FController::notify(message);
}

bool GToolController::interpretToolCommand(GAction* action, bool checkOnly)
{
	CmLinkedList tools;
	collectAll(tools);
	GTool* current = provider ? provider->getTool() : nullptr;
	if(tools.count() == 0 || !current)
		return false;
	int32 currentIndex = -1;
	for(int32 i = 0; i < tools.count() && currentIndex < 0; ++i)
		if(tools.at(i) && tools.at(i)->isA(current->isA()))
			currentIndex = i;
	if(currentIndex < 0)
		return false;

	const std::string name = String(action->getName()).text8();
	int32 target = -1;
	if(name == "Next Tool")
		target = nextToolIndex(currentIndex);
	else if(name == "Previous Tool")
		target = previousToolIndex(currentIndex);
	else if(name.rfind("Tool ", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos &&
	        std::stoi(name.substr(5)) >= 1 && std::stoi(name.substr(5)) <= 10)
		target = toolIndexForNumber(std::stoi(name.substr(5)));
	else
	{
		target = positionOfName(tools, name.c_str());
		if(target < 0)
			return selectToolOptionByKey(action, checkOnly);
	}
	if(checkOnly)
		return true;

	GTool* currentTool = toolAt(tools, currentIndex);
	GTool* targetTool = toolAt(tools, target);
	const bool pairCycle = isLinkActive() && currentTool && targetTool && currentTool->getName() &&
	                       targetTool->getName() && linked->first == currentTool->getName() &&
	                       linked->second == targetTool->getName();
	if(target == currentIndex || pairCycle)
	{
		if(targetTool)
			cycleOptions(targetTool);
	}
	else
		commitIndex(linkedTarget(tools, target));
	return true;
}

void GToolController::cycleOptions(GTool* tool)
{
	const int32 count = tool->countOptions();
	if(count < 2)
		return;
	IPtr<GTool> keep(tool);
	tool->setCurrentOptionByIndex((tool->getCurrentOptionIndex() + 1) % count);
	update(tool, 1);
}

bool GToolController::selectToolOptionByKey(GAction* action, bool checkOnly)
{
	const std::string key = String(action->getName()).text8();
	CmLinkedList tools;
	collectAll(tools);
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && tool->selectOptionByKey(key, true))
		{
			if(checkOnly)
				return true;
			IPtr<GTool> keep(tool);
			commitIndex(linkedTarget(tools, i));
			tool->selectOptionByKey(key, false);
			update(tool, 1);
			return true;
		}
	return false;
}

bool GToolController::isCyclableTool(const CmContainer& tools, int32 index) const
{
	GTool* tool = toolAt(tools, index);
	if(!tool || (tool->getFlags() & GTool::kNotNumbered))
		return false;
	return !(isLinkActive() && tool->getName() && linked->second == tool->getName());
}

int32 GToolController::nextToolIndex(int32 current)
{
	CmLinkedList tools;
	if(!collectTools(tools, true))
		return current;
	const int32 count = tools.count();
	for(int32 step = 1; step < count; ++step)
		if(const int32 index = (current + step) % count; isCyclableTool(tools, index))
			return index;
	return current;
}

int32 GToolController::previousToolIndex(int32 current)
{
	CmLinkedList tools;
	if(!collectTools(tools, true))
		return current;
	const int32 count = tools.count();
	for(int32 step = 1; step < count; ++step)
		if(const int32 index = ((current - step) % count + count) % count; isCyclableTool(tools, index))
			return index;
	return current;
}

int32 GToolController::toolIndexForNumber(int32 number)
{
	CmLinkedList tools;
	collectAll(tools);
	int32 counted = 0;
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && !(tool->getFlags() & GTool::kNotNumbered) && ++counted == number)
			return i;
	return number;
}

int32 GToolController::getCurrentToolOptionIndex()
{
	GTool* tool = getSelectedTool();
	const int32 index = tool ? tool->getCurrentOptionIndex() : -1;
	return index < 0 ? 0 : index;
}

void GToolController::setToolOrder(const std::vector<std::string>& names)
{
	toolOrder() = names;
}

// ---- stored state ----

bool GToolController::storeToolState(FAttributes& attributes)
{
	CmLinkedList tools;
	collectAll(tools);
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && tool->getName())
			attributes.setInt64(tool->getName(), tool->getCurrentOptionIndex());
	attributes.setInt64("SelectedToolIndex", toolValue->getValue());
	if(linked)
		attributes.setInt64("ToolLinkActive", linked->active ? 1 : 0);
	return tools.count() > 0;
}

bool GToolController::restoreToolState(FAttributes& attributes)
{
	int64 stored = 0;
	if(linked && attributes.getInt64("ToolLinkActive", stored))
		setLinkActive(stored != 0);
	if(!attributes.getInt64("SelectedToolIndex", stored))
		return false;
	CmLinkedList tools;
	collectAll(tools);
	// Stored states are outside data: anything that does not name a selectable tool is the first.
	GTool* tool = stored >= 0 && stored < tools.count() ? toolAt(tools, int32(stored)) : nullptr;
	if(!tool || (tool->getFlags() & GTool::kRestoresFirst) || stored > toolValue->getMax() ||
	   (provider && !provider->acceptsTool(tool)))
		stored = 0;
	if(toolValue->getValue() != int32(stored))
		toolValue->performEdit(int32(stored));
	for(int32 i = 0; i < tools.count(); ++i)
	{
		GTool* each = toolAt(tools, i);
		int64 option = 0;
		if(!each || !each->getName() || !attributes.getInt64(each->getName(), option))
			continue;
		// Out of range does nothing (setCurrentOptionByIndex checks).
		if(option != each->getCurrentOptionIndex() && option >= 0 && option < each->countOptions())
		{
			IPtr<GTool> keep(each);
			each->setCurrentOptionByIndex(int32(option));
			update(each, 1);
		}
	}
	return true;
}

} // namespace Quillmark
