#pragma once
// The group texts of named actions, process-wide: a context menu sorts its action items by them
// and puts a separator between groups (the part before the first "."). Empty until actions
// are registered.

#include <string>

namespace Quillmark::UI {

class ActionGroupRegistry
{
public:
	// The text given for an action that was never registered.
	static constexpr const char* kUndefined = "_undefined";

	// A later registration of the same name replaces the text.
	static void registerGroup(const char* actionName, const char* groupText);
	static void unregisterGroup(const char* actionName);
	static std::string getGroup(const char* actionName);
};

} // namespace Quillmark::UI
