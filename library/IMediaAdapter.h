#pragma once
// What an object offers to be seen as another kind of media object. No class of this program
// implements it; objects of plug-ins may.

#include "base/FUnknown.h"

namespace Quillmark::QuMedia {

class IMediaAdapter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x99AB849E, 0xFFEF4A64, 0xB78E4DAD, 0xB61A630E)

	// The object adapted to the target interface (a reference for the caller), or null.
	virtual FUnknown* adapt(const FUID& target, bool create, int32 option) = 0;
	// The same as a plain pointer, or null.
	virtual void* adaptToPointer(const FUID& target, bool create, int32 option) = 0;

protected:
	~IMediaAdapter() = default;
};

} // namespace Quillmark::QuMedia
