#pragma once
// The settings-pool interfaces through which components reach a pool of defaults groups: typed
// values by group and entry name.

#include "base/FUnknown.h"

namespace Quillmark {

class IDefaultPool : public FUnknown
{
public:
	SW_INTERFACE_IID(0x14960B00, 0xA15411D5, 0xBECC00A0, 0xC9A636BC)

	// Setters answer false when no group could be had; getters false (or null) when absent.
	virtual bool setInt(const char8* group, const char8* entry, int32 value) = 0;
	virtual bool getInt(const char8* group, const char8* entry, int32& value) = 0;
	virtual bool setFloat(const char8* group, const char8* entry, double value) = 0;
	virtual bool getFloat(const char8* group, const char8* entry, double& value) = 0;
	virtual bool setString8(const char8* group, const char8* entry, const char8* text) = 0;
	virtual const char8* getString8(const char8* group, const char8* entry) = 0;

protected:
	~IDefaultPool() = default;
};

class IDefaultPool2 : public IDefaultPool
{
public:
	SW_INTERFACE_IID(0x6A534E7E, 0xFB5C424C, 0x8FA86035, 0x6CAA9C13)

	virtual bool setUnknown(const char8* group, const char8* entry, FUnknown* object) = 0;
	// No reference is added for the caller.
	virtual FUnknown* getUnknown(const char8* group, const char8* entry) = 0;

protected:
	~IDefaultPool2() = default;
};

class IDefaultPool3 : public IDefaultPool2
{
public:
	SW_INTERFACE_IID(0x1464F3B4, 0x08D64A65, 0xAFB8066A, 0x898649A4)

	virtual bool setString16(const char8* group, const char8* entry, const char16* text) = 0;
	virtual const char16* getString16(const char8* group, const char8* entry) = 0;
	virtual bool setText(const char8* group, const char8* entry, const char16* text) = 0;
	virtual const char16* getText(const char8* group, const char8* entry) = 0;

protected:
	~IDefaultPool3() = default;
};

class IPlugDefaults : public FUnknown
{
public:
	SW_INTERFACE_IID(0x29B1D8E3, 0x917342F5, 0xB2D5ED9B, 0x77AB84DF)

	// The pool's XML file of that name in the user settings folder (reading falls back to the
	// bundle's copy); true on success.
	virtual bool load(const char16* fileName, const char8* rootName) = 0;
	virtual bool save(const char16* fileName, const char8* rootName) = 0;

protected:
	~IPlugDefaults() = default;
};

} // namespace Quillmark
