#pragma once
// What the desktop hands out for the value under the mouse: a proxy that follows that one
// value, so that another module may keep it while the control that edits it goes away (the
// guard then stands for nothing).

#include "gui/values/ValueProxy.h"

namespace Quillmark {

class UValueGuard : public Binding::ValueProxy
{
public:
	SW_OBJECT_CLASS(UValueGuard, Binding::ValueProxy)

	// Becomes the target's dependent and takes over its listener and tag (not owned).
	explicit UValueGuard(Binding::Value* target) : ValueProxy(target) {}
};

} // namespace Quillmark
