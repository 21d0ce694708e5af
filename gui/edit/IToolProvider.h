#pragma once
// What a tool controller asks of the editor whose tools it chooses.

#include "base/Types.h"

namespace Quillmark {

class CmContainer;
class GTool;

class IToolProvider
{
public:
	virtual ~IToolProvider() = default;

	// Adds the editor's tools (the list does not own them); hidden ones (flag 0x40) only when
	// asked. False when none were added.
	virtual bool collectTools(CmContainer& list, bool includeHidden) = 0;
	// The editor takes the tool for its viewers.
	virtual void setTool(GTool* tool) = 0;
	virtual GTool* getTool() = 0;
	// A tool told its dependents that it changed (an option, its title).
	virtual void toolChanged(GTool* tool) {}
	virtual void updateToolCursor() {}
	// Whether a right click may offer the tools.
	virtual bool hasToolChoice() { return true; }
	// Whether a stored tool state may select the tool again.
	virtual bool acceptsTool(GTool* tool) { return true; }
};

} // namespace Quillmark
