#pragma once
// Offered by the listener of a drag control's bound value: the data a drag out of the control
// carries. Declared with the layer's other faces that application code implements (receivers of
// custom controls' presses, custom-drawn renderers).

#include "base/FUnknown.h"

namespace Quillmark {
class IDataPackage;
class UViewCore;
} // namespace Quillmark

namespace Quillmark::AppUI::Controls::Behaviors {

struct DragSourceRequest
{
	// The control on the screen.
	int32 left = 0;
	int32 top = 0;
	int32 right = 0;
	int32 bottom = 0;
	UViewCore* viewKey = nullptr;
	// The tag the bound value sends with its messages.
	int32 tag = 0;
};

// Offered by the listener of a drag control's value.
class IDragSource : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0C3A71, 0x2D8B4F16, 0x9A47C2E3, 0x61B0D5F8)

	// The data to drag, or null for none.
	virtual IPtr<IDataPackage> createDragData(const DragSourceRequest& request) = 0;

protected:
	~IDragSource() = default;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
