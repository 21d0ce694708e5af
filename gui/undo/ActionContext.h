#pragma once
// The process-wide current action context: the name under which key commands of the active
// window are looked up. No name means the default context. GUI thread only.

#include "base/Types.h"

#include <string>

namespace Quillmark {

class IActionContextListener
{
public:
	virtual ~IActionContextListener() = default;
	virtual void actionContextChanged(const std::string& name) = 0;
};

namespace ActionContext {

const std::string& getCurrent();
// Null counts as no name; the listeners hear a change only.
void setCurrent(const char8* name);
// Not held; a listener removes itself before it goes.
void addListener(IActionContextListener* listener);
void removeListener(IActionContextListener* listener);

} // namespace ActionContext

} // namespace Quillmark
