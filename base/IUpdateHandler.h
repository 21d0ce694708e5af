#pragma once
// The two faces through which the process's update handler is reached.

#include "base/FUnknown.h"

namespace Quillmark {

class IUpdateHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF5246D56, 0x86544D60, 0xB026AFB5, 0x7B697B37)

	virtual tresult addDependent(FUnknown* subject, IDependent* dependent) = 0;
	virtual tresult removeDependent(FUnknown* subject, IDependent* dependent) = 0;
	virtual tresult triggerUpdates(FUnknown* subject, int32 message) = 0;
	virtual tresult deferUpdates(FUnknown* subject, int32 message) = 0;

protected:
	~IUpdateHandler() = default;
};

class IUpdateManager : public FUnknown
{
public:
	SW_INTERFACE_IID(0x030B780C, 0xD6E6418D, 0x8CE00BC2, 0x09C834D4)

	virtual tresult cancelUpdates(FUnknown* subject) = 0;
	virtual tresult triggerDeferredUpdates(FUnknown* subject = nullptr) = 0;

protected:
	~IUpdateManager() = default;
};

// The handler that FObject's dependents and change messages go through (null: none).
IUpdateHandler* installedUpdateHandler();
void installUpdateHandler(IUpdateHandler* handler);

} // namespace Quillmark
