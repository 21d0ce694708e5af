#pragma once
// An object that saves itself to a byte stream and loads itself from one.

#include "base/FUnknown.h"

namespace Quillmark {
class IBStream;
}

namespace Quillmark::QuMedia {

class IStreamable : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF61AD41A, 0x7DDE4246, 0xB9D066B5, 0xC9F1A100)

	// 0 on success, 1 on failure.
	virtual tresult saveToStream(IBStream* stream) = 0;
	// 0 on success, 1 when the stream holds no attribute set (nothing changes then).
	virtual tresult loadFromStream(IBStream* stream) = 0;

protected:
	~IStreamable() = default;
};

} // namespace Quillmark::QuMedia
