#pragma once
// What a plug-in module's factory offers: the factory information and class records it fills,
// and the factory interfaces in their three generations.

#include "base/FUnknown.h"

namespace Quillmark {

// Filled by the factory; all texts are zero-terminated 8-bit text.
struct PFactoryInfo
{
	// Flags.
	static constexpr int32 kClassesDiscardable = 1;
	static constexpr int32 kComponentNonDiscardable = 8;
	// The factory is not subject to the registry's accepted categories.
	static constexpr int32 kWide = 16;

	char8 vendor[64];
	char8 url[256];
	char8 email[128];
	int32 flags;
};
static_assert(sizeof(PFactoryInfo) == 452);

// The basic class record.
struct PClassInfo
{
	uint8 cid[16];
	int32 cardinality;
	char8 category[32];
	char8 name[64];
};
static_assert(sizeof(PClassInfo) == 116);

// The narrow extended class record (8-bit texts).
struct PClassInfo2
{
	uint8 cid[16];
	int32 cardinality;
	char8 category[32];
	char8 name[64];
	uint32 classFlags;
	char8 subCategories[128];
	char8 vendor[64];
	char8 version[64];
	char8 sdkVersion[64];
};
static_assert(sizeof(PClassInfo2) == 440);

// The wide class record: the display texts in UTF-16, the sub-categories in UTF-8.
struct PClassInfoW
{
	uint8 cid[16];
	int32 cardinality;
	char8 category[32];
	char16 name[64];
	uint32 classFlags;
	char8 subCategories[128];
	char16 vendor[64];
	char16 version[64];
	char16 sdkVersion[64];

	FUID classId() const;
	void setClassId(const FUID& id);
	// Copies an 8-bit text into a field of `size` bytes (cut, always terminated).
	static void copyText(char8* field, int32 size, const char8* text);
	static void copyText(char16* field, int32 size, const char16* text);
	// The narrow record as a wide one: each byte becomes one unit holding its signed value.
	void fromNarrow(const PClassInfo2& narrow);
};
static_assert(sizeof(PClassInfoW) == 696);

// The factory that "GetPluginFactory" hands out.
class IPluginFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F)

	virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
	virtual int32 countClasses() = 0;
	virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
	// cid and iid are 16 bytes each; 0 on success.
	virtual tresult createInstance(const char8* cid, const char8* iid, void** obj) = 0;

protected:
	~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory
{
public:
	SW_INTERFACE_IID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB)

	virtual tresult getClassInfoExtended(int32 index, PClassInfo2* info) = 0;

protected:
	~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2
{
public:
	SW_INTERFACE_IID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931)

	virtual tresult getClassInfoWide(int32 index, PClassInfoW* info) = 0;
	virtual tresult setHostContext(FUnknown* context) = 0;

protected:
	~IPluginFactory3() = default;
};

// Supplies, per class, the paths that a factory's host knows better than the registry.
class IPluginClassInfoProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3FCD4DF8, 0xC13C494C, 0xA237144D, 0x0D2DC67A)

	static constexpr int32 kTextSize = 1024;

	virtual tresult reservedFirst() = 0;
	virtual tresult reservedSecond() = 0;
	// 0 when text holds a zero-terminated text.
	virtual tresult getModulePath(const PClassInfoW* info, char16* text, int32 size) = 0;
	virtual tresult getModuleFolder(const PClassInfoW* info, char16* text, int32 size) = 0;

protected:
	~IPluginClassInfoProvider() = default;
};

// The base interface of plug-in objects that take a context: services and virtual file systems.
class IPluginBase : public FUnknown
{
public:
	SW_INTERFACE_IID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625)

	virtual tresult initialize(FUnknown* context) = 0;
	virtual tresult terminate() = 0;

protected:
	~IPluginBase() = default;
};

} // namespace Quillmark
