#pragma once
// The interfaces through which a component hands a text back to its caller.

#include "base/FUnknown.h"

namespace Quillmark {

class IString : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF99DB7A3, 0x0FC14821, 0x800B0CF9, 0x8E348EDF)

	virtual void setText8(const char8* text) = 0;
	virtual void setText16(const char16* text) = 0;
	virtual const char8* getText8() = 0;
	virtual const char16* getText16() = 0;
	// Adopts a malloc'ed, terminated buffer of the given width.
	virtual void take(void* buffer, bool wide) = 0;
	virtual bool isWideString() const = 0;

protected:
	~IString() = default;
};

class IStringResult : public FUnknown
{
public:
	SW_INTERFACE_IID(0x550798BC, 0x872049DB, 0x84920A15, 0x3B50B7A8)

	virtual void setText(const char8* text) = 0;

protected:
	~IStringResult() = default;
};

} // namespace Quillmark
