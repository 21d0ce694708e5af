#pragma once
// The face of controllers that keep their own presets: the preset list stores and restores
// the controller's state through it instead of through an edited object.

#include "base/FUnknown.h"

namespace Quillmark {

class FObject;

// Plain abstract class, handed over as a pointer and never queried.
class IPresetStorage
{
public:
	// A new object holding the owner's current state (one reference for the caller), or null.
	virtual FObject* createPresetData(FUnknown* owner) = 0;
	// True when the data was taken.
	virtual bool applyPresetData(FUnknown* owner, FObject* data) = 0;

protected:
	virtual ~IPresetStorage() = default;
};

} // namespace Quillmark
