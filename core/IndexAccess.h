#pragma once
// Read access by index to a sequence that someone else keeps, so that a consumer can walk
// it without knowing how it is stored.

#include "base/Types.h"

namespace Quillmark::Core {

template <class T>
class ITIndexAccess
{
public:
	virtual uint32 count() const = 0;
	// Null for an index not below `count`.
	virtual T* at(uint32 index) const = 0;

protected:
	~ITIndexAccess() = default;
};

} // namespace Quillmark::Core
