#pragma once
// The folder listing offered to plug-ins: a path interface in, path interfaces out.

#include "base/FUnknown.h"

namespace Quillmark {

class IPath;

class IFileIterator : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0E02C7B9, 0xED1D4612, 0xAEFCDB68, 0x382D04ED)

	// The path must be backed by one of our path objects (else ResultInvalidArgument).
	virtual tresult open(IPath* folder, bool resolveAliases) = 0;
	// The next entry (owned by the iterator, changed by the next call), or null at the end or
	// when nothing is open.
	virtual IPath* next() = 0;
	virtual tresult reset() = 0;

protected:
	~IFileIterator() = default;
};

} // namespace Quillmark
