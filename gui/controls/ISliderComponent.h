#pragma once
// The face a linear slider control shows its mouse logic.

#include "base/Rect.h"
#include "base/Types.h"

namespace Quillmark {

class UView;

namespace Binding {
class Value;
}

class ISliderComponent
{
public:
	virtual ~ISliderComponent() = default;

	virtual UView* getControl() = 0;
	virtual Binding::Value* getValue() = 0;
	// (0, 0, width, height).
	virtual Rect getBounds() = 0;
	// The handle's extent along the slider's axis for a handle size.
	virtual int32 getHandleThickness(int32 handleSize) = 0;
};

} // namespace Quillmark
