#include "gui/skin/GuiValues.h"

#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "base/values/Value.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

#include <cmath>
#include <cstring>

namespace Quillmark {

namespace {

constexpr const char8* kSettingsGroup = "GuiValues";
constexpr int32 kNotStored = -1000;

GuiValues*& guiValuesInstance()
{
	static GuiValues* instance = nullptr;
	return instance;
}

void saveGuiValues()
{
	if(GuiValues* values = guiValuesInstance())
		values->saveAll();
}

FDefaults* guiValueSettings()
{
	return FGlobalDefaultPool::instance().getDefaults(kSettingsGroup, true);
}

int32 readInt(const FTagNode& node, const char8* name, int32 fallback)
{
	int32 value = fallback;
	parseSkinInt(node.findAttribute(name), value);
	return value;
}

} // namespace

GuiValues* GuiValues::getInstance()
{
	GuiValues*& instance = guiValuesInstance();
	if(!instance)
	{
		instance = new GuiValues;
		FGlobalDefaultPool::addSaveCallback(saveGuiValues);
	}
	return instance;
}

GuiValues::GuiValues() = default;

GuiValues::~GuiValues()
{
	for(auto& item : entries)
	{
		if(item.second.local)
			item.second.value->removeDependent(this);
		if(!item.second.local || item.second.fresh)
			item.second.value->release();
	}
	if(guiValuesInstance() == this)
		guiValuesInstance() = nullptr;
}

void GuiValues::defineValue(FTagNode* node, IController* controller)
{
	if(!node)
		return;
	UIWizard* wizard = UIWizard::getActiveWizard();
	std::string name = wizard->substituteVariables(node->getAttributeText("name"), false);
	bool local = std::strcmp(node->getAttributeText("scope"), "local") == 0;
	Key key(local ? controller : nullptr, name);
	if(entries.count(key))
		return;

	const char8* type = node->getAttributeText("type");
	Binding::Value* value = nullptr;
	if(std::strcmp(type, "inactive") == 0)
	{
		value = new Binding::Value;
		value->setEnabled(false);
	}
	else if(std::strcmp(type, "bool") == 0)
		value = new Binding::Value;
	else if(std::strcmp(type, "int") == 0 || std::strcmp(type, "scroll") == 0)
	{
		// Scroll values are plain integer values until the scroll value class exists.
		value = new Binding::IntValue(0, 1);
		value->setMin(readInt(*node, "min", 0));
		value->setMax(readInt(*node, "max", 1));
	}
	else if(std::strcmp(type, "string") == 0)
	{
		String title(node->getAttributeText("title"), kCP_UTF8, -1, true);
		title.toWideString();
		value = new Binding::StringValue(title.text16());
	}
	if(!value)
		return;
	int32 defaultValue = readInt(*node, "default", 0);
	if(std::strcmp(type, "string") != 0)
	{
		value->setValue(readInt(*node, "setting", 0));
		value->setDefault(defaultValue);
	}

	Entry entry;
	entry.value = value;
	entry.identity = value->asUnknown();
	entry.persistence = node->getAttributeText("persistence");
	entry.local = local;
	if(!entry.persistence.empty())
	{
		int32 stored = 0;
		FDefaults* settings = guiValueSettings();
		if(settings && settings->getInt(entry.persistence.c_str(), stored))
		{
			value->performEdit(stored);
			entry.stored = stored;
		}
		else
		{
			value->performEdit(defaultValue);
			entry.stored = defaultValue;
		}
	}
	if(local)
	{
		if(controller && objectCast(controller, FController::kClassName))
			value->setListener(controller, static_cast<int32>(0x80000000), false);
		value->addDependent(this);
		entry.fresh = true;
	}
	entries.emplace(std::move(key), std::move(entry));
}

Binding::Value* GuiValues::lookup(const char8* name, IController* controller) const
{
	if(!name)
		return nullptr;
	auto found = entries.find(Key(controller, name));
	return found == entries.end() ? nullptr : found->second.value;
}

Binding::Value* GuiValues::takeValue(const char8* name, IController* controller)
{
	if(!name)
		return nullptr;
	auto found = entries.find(Key(controller, name));
	if(found == entries.end())
		return nullptr;
	Entry& entry = found->second;
	if(entry.fresh)
		entry.fresh = false;
	else
		entry.value->addRef();
	return entry.value;
}

void GuiValues::update(FUnknown* changed, int32 message)
{
	for(auto it = entries.begin(); it != entries.end(); ++it)
	{
		if(it->second.identity != changed)
			continue;
		Entry& entry = it->second;
		if(message == kChanged)
		{
			entry.stored = entry.value->getValue();
			if(it->first.first && !entry.persistence.empty())
				if(FDefaults* settings = guiValueSettings())
					settings->setInt(entry.persistence.c_str(), entry.stored);
		}
		else if(message == kDestroyed)
			entries.erase(it);
		return;
	}
}

void GuiValues::saveAll()
{
	FDefaults* settings = guiValueSettings();
	if(!settings)
		return;
	for(const auto& item : entries)
		if(!item.second.persistence.empty() && item.second.stored != kNotStored)
			settings->setInt(item.second.persistence.c_str(), item.second.stored);
}

} // namespace Quillmark
