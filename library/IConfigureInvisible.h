#pragma once
// Iterators over a container's entries that can be told to list hidden ("."-named) entries too.

#include "base/FUnknown.h"

namespace Quillmark::QuMedia {

class IConfigureInvisible : public FUnknown
{
public:
	SW_INTERFACE_IID(0x460DFC43, 0x654C4AAF, 0x9A517889, 0x6FDACB53)

	virtual void setShowInvisible(bool show) = 0;
	virtual bool getShowInvisible() = 0;

protected:
	~IConfigureInvisible() = default;
};

} // namespace Quillmark::QuMedia
