#pragma once
// A listener handed to the platform whose life its owner decides: the platform's references do
// not count, and it answers only as an FUnknown.

#include "base/FUnknown.h"

namespace Quillmark::UI::Platform {

template <class I>
class UncountedListener : public I
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == FUnknown::iid)
		{
			*object = static_cast<FUnknown*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
};

} // namespace Quillmark::UI::Platform
