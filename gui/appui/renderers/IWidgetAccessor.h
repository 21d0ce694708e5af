#pragma once
// What a layout asks a widget renderer: the size its widget wants.

#include "base/Types.h"

namespace Quillmark::AppUI {

class IWidgetAccessor
{
public:
	// The widget renderers answer 25 by 25 unless they want another size.
	virtual int32 getWidgetWidth() { return 25; }
	virtual int32 getWidgetHeight() { return 25; }

protected:
	virtual ~IWidgetAccessor() = default;
};

} // namespace Quillmark::AppUI
