#pragma once
// The interface form of an attribute tree: components that only know interfaces store and read
// named values through it as tagged values. Results are 0 for success and 1 for failure; names
// are terminated 8-bit texts.

#include "base/FUnknown.h"
#include "base/FVariant.h"

namespace Quillmark {

using AttrID = const char8*;

class IAttributes : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1A2B6C51, 0x77E04F3A, 0x9C1D52B8, 0x3E6F0A94)

	// Stores the value under the name; a text variant with a null text removes the name.
	virtual tresult setValue(AttrID id, const FVariant& value) = 0;
	// Appends the value to the list stored under the name.
	virtual tresult queueValue(AttrID id, const FVariant& value) = 0;
	virtual tresult setBinaryValue(AttrID id, const void* data, uint32 size, bool copy) = 0;
	// Fills the value (releasing what it owned before); texts and objects are borrowed unless
	// the value comes back marked as owner, in which case the caller empties it.
	virtual tresult getValue(AttrID id, FVariant& value) = 0;
	virtual tresult unqueueValue(AttrID id, FVariant& value) = 0;
	virtual int32 getQueueCount(AttrID id) = 0;
	virtual tresult rewindQueue(AttrID id) = 0;
	virtual tresult rewindAllQueues() = 0;
	virtual tresult getBinaryValue(AttrID id, void* data, uint32 size) = 0;
	virtual uint32 getBinaryValueSize(AttrID id) = 0;

protected:
	~IAttributes() = default;
};

class IAttributes2 : public IAttributes
{
public:
	SW_INTERFACE_IID(0x5D0E93C7, 0x2B8A4F61, 0xA4F37C20, 0xD9B15E86)

	virtual int32 getAttributeCount() = 0;
	virtual AttrID getAttributeName(int32 index) = 0;

protected:
	~IAttributes2() = default;
};

} // namespace Quillmark
