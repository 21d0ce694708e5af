#pragma once
// A named operation that a view offers (to key commands, menus and the focus): whether it can
// run now, and running it.

#include "base/String.h"
#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark::UI {

class IAction : public Core::IReference
{
public:
	virtual bool isEnabled() = 0;
	// 0 when the action was done.
	virtual tresult perform() = 0;
	// Whether a menu offers it at all, and the title it shows there.
	virtual bool isVisible() { return true; }
	virtual void getTitle(String& title) { title = u""; }
};

} // namespace Quillmark::UI
