#pragma once
// The group text of actions for context menus: builders sort the actions they collect by
// group and separate runs of different groups. The group texts belong to whoever registers
// them and must stay alive; the keys are copied.

#include "base/String.h"

#include <string>
#include <unordered_map>

namespace Quillmark::UI {

class ActionGroupRegistry
{
public:
	// Made on first use, gone at process exit; GUI thread.
	static ActionGroupRegistry& instance();

	// An existing entry takes the new group.
	void setGroup(const String& key, const char8* group);
	// The key "category|name".
	void setGroup(const char8* category, const char8* name, const char8* group);
	// "_undefined" for keys without a group; never null.
	const char8* getGroup(const String& key) const;
	const char8* getGroup(const char8* category, const char8* name) const;

private:
	static std::u16string keyOf(const String& key);

	std::unordered_map<std::u16string, const char8*> groups;
};

} // namespace Quillmark::UI
