#include "gui/app/ActionGroupRegistry.h"

#include <map>
#include <mutex>

namespace Quillmark::UI {

namespace ActionGroupRegistryDetail {

struct Table
{
	std::mutex lock;
	std::map<std::string, std::string> groups;
};

Table& table()
{
	static Table instance;
	return instance;
}

} // namespace ActionGroupRegistryDetail

void ActionGroupRegistry::registerGroup(const char* actionName, const char* groupText)
{
	if(!actionName)
		return;
	auto& registry = ActionGroupRegistryDetail::table();
	std::lock_guard guard(registry.lock);
	registry.groups[actionName] = groupText ? groupText : "";
}

void ActionGroupRegistry::unregisterGroup(const char* actionName)
{
	if(!actionName)
		return;
	auto& registry = ActionGroupRegistryDetail::table();
	std::lock_guard guard(registry.lock);
	registry.groups.erase(actionName);
}

std::string ActionGroupRegistry::getGroup(const char* actionName)
{
	auto& registry = ActionGroupRegistryDetail::table();
	std::lock_guard guard(registry.lock);
	auto found = actionName ? registry.groups.find(actionName) : registry.groups.end();
	return found == registry.groups.end() ? std::string(kUndefined) : found->second;
}

} // namespace Quillmark::UI
