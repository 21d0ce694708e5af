/*
 * Keeps a map from action key to group text, with overloads that build the key from category and
 * name before using the same map. Storing and looking up both pass through keyOf, so they agree on
 * the form of a key.
 */
#include "gui/menus/ActionGroupRegistry.h"

#include "gui/commands/GCommand.h"

namespace Quillmark::UI {

ActionGroupRegistry& ActionGroupRegistry::instance()
{
	static ActionGroupRegistry registry;
	return registry;
}

std::u16string ActionGroupRegistry::keyOf(const String& key)
{
	// One width for every key, so that a key reads alike however it was made.
	String wide(key);
	// Asked of the local copy, so the caller's string stays as it is.
	const char16* text = wide.text16();
	return text ? std::u16string(text, static_cast<size_t>(wide.length())) : std::u16string();
}

void ActionGroupRegistry::setGroup(const String& key, const char8* group)
{
	// Only the pointer is stored. A null group is accepted and later reads as "_undefined".
	groups[keyOf(key)] = group;
}

void ActionGroupRegistry::setGroup(const char8* category, const char8* name, const char8* group)
{
	String key;
	GCommand::makeId(String(category ? category : ""), String(name ? name : ""), key);
	setGroup(key, group);
}

const char8* ActionGroupRegistry::getGroup(const String& key) const
{
	auto found = groups.find(keyOf(key));
	return found != groups.end() && found->second ? found->second : "_undefined";
}

const char8* ActionGroupRegistry::getGroup(const char8* category, const char8* name) const
{
	String key;
	GCommand::makeId(String(category ? category : ""), String(name ? name : ""), key);
	return getGroup(key);
}

} // namespace Quillmark::UI
