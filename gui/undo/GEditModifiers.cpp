#include "gui/undo/GEditModifiers.h"

#include <algorithm>

namespace Quillmark {

GEditModifiers::GEditModifiers(const char8* setName) : name(setName ? setName : "")
{
}

void GEditModifiers::setModifiers(const char8* action, int32 modifiers)
{
	actions[action ? action : ""] = modifiers;
}

int32 GEditModifiers::getModifiers(const char8* action) const
{
	auto found = actions.find(action ? action : "");
	return found == actions.end() ? 0 : found->second;
}

std::atomic<GEditModifierPool*> GEditModifierPool::pointer{nullptr};

GEditModifierPool* GEditModifierPool::instance()
{
	return Singleton::instance(pointer, true);
}

GEditModifiers* GEditModifierPool::find(const char8* name) const
{
	if(!name)
		return nullptr;
	std::lock_guard guard(lock);
	for(const auto& set : sets)
		if(set->getName() == name)
			return set.get();
	return nullptr;
}

void GEditModifierPool::add(std::unique_ptr<GEditModifiers> set)
{
	if(!set)
		return;
	std::lock_guard guard(lock);
	auto same = std::find_if(sets.begin(), sets.end(), [&](const auto& held) { return held->getName() == set->getName(); });
	if(same != sets.end())
		*same = std::move(set);
	else
		sets.push_back(std::move(set));
}

} // namespace Quillmark
