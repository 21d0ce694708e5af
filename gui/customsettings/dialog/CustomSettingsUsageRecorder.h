#pragma once
// The faces of the usage recorder that the setup dialog reports to when it closes. No part of
// this program registers a recorder: the dialog asks the class registry for one by its class id
// and reports only when one is made.

#include "base/FUnknown.h"

namespace Quillmark::CustomSettings {

// The class id the recorder is made by.
inline constexpr FUID kUsageRecorderClassId{0x5FB0F441, 0xCC4E459A, 0xB60D13AC, 0x6021D381};

class IUsageEvent : public FUnknown
{
public:
	SW_INTERFACE_IID(0x065B2C65, 0x7D4842BB, 0x97046A97, 0x665F2CB0)

	virtual void setIntAttribute(const char8* name, int32 value) = 0;

protected:
	virtual ~IUsageEvent() = default;
};

// The second face of an event.
class IUsageEventDetail : public FUnknown
{
public:
	SW_INTERFACE_IID(0xFA418944, 0xDA8A4D87, 0xBFD0DCE6, 0x62AEC5D0)

	virtual void setDetail(int32 detail) = 0;

protected:
	virtual ~IUsageEventDetail() = default;
};

class IUsageRecorder : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE3BC2CFA, 0xF0CD438F, 0x9894FE7E, 0x13CB5A49)

	// A new event of the name (one reference for the caller), or null.
	virtual IUsageEvent* openEvent(const char8* name) = 0;
	virtual void submitEvent(IUsageEvent* event) = 0;

protected:
	virtual ~IUsageRecorder() = default;
};

} // namespace Quillmark::CustomSettings
