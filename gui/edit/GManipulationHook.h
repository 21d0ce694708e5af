#pragma once
// What a manipulator calls at every phase of its gesture: cross-hair lines, drawn feedback.

#include "base/CmObject.h"
#include "base/Point.h"

namespace Quillmark {

class GManipulator;

class GManipulationHook : public CmObject
{
public:
	SW_OBJECT_CLASS(GManipulationHook, CmObject)

	// The manipulator's phase tells the start, the steps and the end apart.
	virtual void onManipulation(GManipulator* manipulator, const Point& point) = 0;
	virtual int32 getHookType() const = 0;
};

} // namespace Quillmark
