#pragma once
// A list of interface pointers that code holding only interfaces can fill and read (the host's
// list class answers it; the graphics library fills one with its image codecs).

#include "base/FUnknown.h"

namespace Quillmark {

class IList : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8E8562D8, 0x67F54576, 0x817561CF, 0xC2B134E3)

	virtual int32 getCount() = 0;
	// No reference added; null outside the list.
	virtual FUnknown* getAt(int32 index) = 0;
	virtual void append(FUnknown* object) = 0;
	virtual void remove(FUnknown* object) = 0;

protected:
	~IList() = default;
};

} // namespace Quillmark
