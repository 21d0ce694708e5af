#pragma once
// The faces through which components see a bound value, and the objects a value talks to:
// text representations and plug-in controllers.

#include "base/IString.h"

namespace Quillmark {

class IValue2;

// The first face of a value: text, integer value, editing and range.
class IParameter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7C1E5A20, 0x3B9D4E61, 0x8F02A4C7, 0x51D6E93B)

	// At most 127 units and a terminator.
	virtual void getText128(char16 text[128]) = 0;
	virtual void fromString(const char16* text) = 0;
	virtual int32 getIntValue() = 0;
	// Sets and commits.
	virtual void performEdit(int32 value) = 0;
	virtual int32 getIntMin() = 0;
	virtual int32 getIntMax() = 0;

protected:
	~IParameter() = default;
};

class IValue : public IParameter
{
public:
	SW_INTERFACE_IID(0x2E61B9C2, 0xAB2F47C9, 0x9CFB458B, 0xDB6E4E1F)

	virtual void setPlugTarget(FUnknown* plug, int32 tag) = 0;
	// 0 plain, 1 integer, 2 float, 3 text.
	virtual int32 getValueKind() = 0;
	virtual int32 getTag() = 0;
	virtual void enableNotify(bool on) = 0;
	virtual void setEnabled(bool enabled) = 0;
	virtual bool isEnabled() = 0;
	virtual void beginOrEndEdit(bool begin) = 0;
	virtual bool inEdit() = 0;
	// With a buffer and a size: at most size - 1 units and a terminator. With only a size: the
	// size the text needs. Anything else copies nothing.
	virtual void getTextBuffer(char16* buffer, int32* size) = 0;
	// False for a null text.
	virtual bool parseText(const char16* text, bool toListener) = 0;
	virtual void setIntValue(int32 value, bool commit) = 0;
	virtual void setIntMin(int32 minimum) = 0;
	virtual void setIntMax(int32 maximum) = 0;
	virtual float getFloatValue() = 0;
	virtual void setFloatValue(float value, bool commit) = 0;
	virtual float getFloatMin() = 0;
	virtual float getFloatMax() = 0;
	virtual void setFloatMin(float minimum) = 0;
	virtual void setFloatMax(float maximum) = 0;
	virtual float getNormalized() = 0;
	virtual void setNormalizedValue(float normalized, bool commit) = 0;

protected:
	~IValue() = default;
};

class IValue2 : public IValue
{
public:
	SW_INTERFACE_IID(0x9A44D1F3, 0x6C2B4B8E, 0xA7E35F10, 0x0CB28D76)

	virtual FUnknown* getListener() = 0;
	virtual void resetToDefault() = 0;
	virtual void setFloatDefault(float value) = 0;
	virtual bool getFloatDefault(float& value) = 0;
	// Codes: 1 edit bracketed, 2 and 4 and 8 client flags, 16 wrapping, 32 marked.
	virtual bool getFlag(int32 code) = 0;
	virtual void setFlag(int32 code, bool on) = 0;

protected:
	~IValue2() = default;
};

// Converts a value to and from text in place of the value's own rules. Results: 0 done.
class IValueStringRepresentation : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3D8F6C11, 0xE4A54F27, 0x92B07C5A, 0x6E1D03F8)

	// The text of the value, into result.
	virtual int32 toString(IValue2* value, IString* result) = 0;
	// Sets the value from the text itself.
	virtual int32 fromString(IValue2* value, const char16* text) = 0;

protected:
	~IValueStringRepresentation() = default;
};

class IStringRepresentationTarget : public FUnknown
{
public:
	SW_INTERFACE_IID(0x58B0E2A9, 0x1F7C4D33, 0xB6E9A024, 0x7D3C5F81)

	virtual void setStringRepresentation(IValueStringRepresentation* representation) = 0;
	virtual IValueStringRepresentation* getStringRepresentation() = 0;

protected:
	~IStringRepresentationTarget() = default;
};

// A plug-in controller; values connected to it tell it of every commit.
class IPlugController : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0466B781, 0xA08611D5, 0xBECC00A0, 0xC9A636BC)

	// 0 and the parameter object when the name is known.
	virtual tresult getParameter(const char8* name, FUnknown** parameter) = 0;
	virtual tresult valueChanged(IValue2* value, int32 tag) = 0;

protected:
	~IPlugController() = default;
};

// Implemented by plug-in controllers that want to hear of edit brackets too.
class IPlugEditListener : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC2F1087D, 0x5AE94B60, 0x83D4E19B, 0x2A6F7C05)

	virtual tresult beginEdit(IValue2* value) = 0;
	virtual tresult endEdit(IValue2* value) = 0;

protected:
	~IPlugEditListener() = default;
};

} // namespace Quillmark
