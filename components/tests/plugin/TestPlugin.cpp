// A plug-in module for the tests, built as several bundles from this one source:
//   PLUGIN_NAME       the bundle's name, also the prefix of its class names
//   PLUGIN_WIDE       1: the factory has the wide interface and flag 16; 0: only the extended one
//   PLUGIN_ACCEPTS    0: bundleEntry refuses
//   PLUGIN_CATEGORY   the category of its classes
//   PLUGIN_ID_BASE    the first word of its class ids
// $SW_PLUGIN_FLAGS, when set, adds its number to the factory flags.
// bundleEntry and bundleExit append a line to the file named by $SW_PLUGIN_LOG, so that a test
// can count loads across processes.
#include "components/PluginFactory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;

namespace {

// Opened for appending and closed again for each line, so that loads in several processes add up
// in one file. An unset or empty variable, or a file that cannot be opened, means that nothing is
// written.
void note(const char* what)
{
	const char* log = std::getenv("SW_PLUGIN_LOG");
	if(!log || !*log)
		return;
	if(FILE* file = std::fopen(log, "a"))
	{
		std::fprintf(file, "%s %s\n", what, PLUGIN_NAME);
		std::fclose(file);
	}
}

std::atomic<int> gInstances{0};

// The index is raised by one, so the classes end in 1 and 2. The first word comes from the build
// and keeps the ids of the different bundles apart.
constexpr FUID classIdOf(int index)
{
	return FUID(PLUGIN_ID_BASE, 0x7E57C1A5, 0x00000000, uint32(index + 1));
}

// A plug-in object: answers FUnknown and the plug-in base; initialize fails for the second class.
class Instance : public IPluginBase
{
public:
	// Constructor and destructor keep the global count, which testPluginInstances reports. An
	// object that a host forgets to release therefore shows up as a count above zero.
	explicit Instance(int index) : index(index) { gInstances++; }
	virtual ~Instance() { gInstances--; }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid || iid == IPluginBase::iid)
		{
			// The caller gets a reference of its own with the pointer. An unknown interface gives
			// a null pointer and leaves the count alone.
			addRef();
			*obj = static_cast<IPluginBase*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		// The new count is kept in a local variable because the member is gone after the delete,
		// yet the value still has to be returned.
		uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}
	// Fails for the second class with whatever context, and for the first when the context is
	// null.
	tresult initialize(FUnknown* context) override { return context && index == 0 ? ResultOk : ResultFalse; }
	tresult terminate() override { return ResultOk; }

private:
	int index;
	// Starts at 1 for the code that creates the object, which must give that reference back.
	std::atomic<uint32> count{1};
};

void copy(char8* field, size_t size, const char* text)
{
	std::memset(field, 0, size);
	// At most size - 1 characters are copied into the cleared field, so the text stays terminated
	// and a longer one is cut.
	std::strncpy(field, text, size - 1);
}

// Here the size counts characters and not bytes, unlike the narrow version: a field of 64 takes at
// most 63 characters and a zero. Characters are widened one by one, which suits the ASCII texts
// used here.
void copy(char16* field, size_t size, const char* text)
{
	std::memset(field, 0, size * sizeof(char16));
	for(size_t i = 0; i + 1 < size && text[i]; i++)
		field[i] = char16(text[i]);
}

struct ClassText
{
	const char* name;
	const char* version;
	const char* sdkVersion;
	const char* vendor;
};

// The names rely on PLUGIN_NAME being a string literal that joins with its neighbour. The first
// class leaves its vendor empty and the second names one, so a host meets both cases.
constexpr ClassText kClasses[] = {
    {PLUGIN_NAME " Alpha", "1.0", "1.0", ""},
    {PLUGIN_NAME " Beta", "2.0", "1.0", "Beta Maker"},
};
// Bounds the index checks and the search in createInstance, so it must agree with the number of
// entries above.
constexpr int kClassCount = 2;

class Factory : public IPluginFactory3
{
public:
	// The object always implements the wide interface, but without PLUGIN_WIDE it denies it, which
	// makes the same code pass for a factory with the extended interface alone.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid || iid == IPluginFactory::iid || iid == IPluginFactory2::iid ||
		   (PLUGIN_WIDE && iid == IPluginFactory3::iid))
		{
			addRef();
			*obj = static_cast<IPluginFactory3*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++count; }
	// Nothing is deleted at zero, because the factory is a static object that lives as long as the
	// module.
	uint32 release() override { return --count; }

	tresult getFactoryInfo(PFactoryInfo* info) override
	{
		std::memset(info, 0, sizeof *info);
		copy(info->vendor, sizeof info->vendor, "Test Vendor");
		copy(info->url, sizeof info->url, "https://example.invalid");
		copy(info->email, sizeof info->email, "plugins@example.invalid");
		info->flags = PLUGIN_WIDE ? PFactoryInfo::kWide : 0;
		// The number is added by OR, so it can set flags but not clear the wide one. A text that
		// is no number counts as 0.
		if(const char* extra = std::getenv("SW_PLUGIN_FLAGS"))
			info->flags |= std::atoi(extra);
		return ResultOk;
	}
	int32 countClasses() override { return kClassCount; }
	tresult getClassInfo(int32 index, PClassInfo* info) override
	{
		if(index < 0 || index >= kClassCount)
			return ResultFalse;
		std::memcpy(info->cid, classIdOf(index).bytes(), 16);
		info->cardinality = 0x7FFFFFFF;
		copy(info->category, sizeof info->category, PLUGIN_CATEGORY);
		copy(info->name, sizeof info->name, kClasses[index].name);
		return ResultOk;
	}
	tresult createInstance(const char8* cid, const char8* iid, void** obj) override
	{
		for(int i = 0; i < kClassCount; i++)
			if(std::memcmp(cid, classIdOf(i).bytes(), 16) == 0)
			{
				auto* instance = new Instance(i);
				tresult result = instance->queryInterface(*reinterpret_cast<const FUID*>(iid), obj);
				// Gives back the creator's reference. If the interface was found, the count goes
				// from 2 to 1 and the caller owns the object; if not, it goes from 1 to 0, the
				// object is deleted and the caller has the error and a null pointer.
				instance->release();
				return result;
			}
		*obj = nullptr;
		return ResultFalse;
	}
	tresult getClassInfoExtended(int32 index, PClassInfo2* info) override
	{
		PClassInfo basic;
		// The index is checked in getClassInfo, so a bad one is refused before the table is read
		// here. The wide variant relies on this method in the same way.
		if(getClassInfo(index, &basic) != ResultOk)
			return ResultFalse;
		std::memcpy(info->cid, basic.cid, 16);
		info->cardinality = basic.cardinality;
		std::memcpy(info->category, basic.category, sizeof info->category);
		std::memcpy(info->name, basic.name, sizeof info->name);
		info->classFlags = 0;
		copy(info->subCategories, sizeof info->subCategories, "Fx|Test");
		copy(info->vendor, sizeof info->vendor, kClasses[index].vendor);
		copy(info->version, sizeof info->version, kClasses[index].version);
		copy(info->sdkVersion, sizeof info->sdkVersion, kClasses[index].sdkVersion);
		return ResultOk;
	}
	tresult getClassInfoWide(int32 index, PClassInfoW* info) override
	{
		PClassInfo2 narrow;
		if(getClassInfoExtended(index, &narrow) != ResultOk)
			return ResultFalse;
		std::memset(info, 0, sizeof *info);
		std::memcpy(info->cid, narrow.cid, 16);
		info->cardinality = narrow.cardinality;
		std::memcpy(info->category, narrow.category, sizeof info->category);
		// Name, vendor and versions are taken from the table again because they have to be
		// widened; category and subcategories are narrow in both structures and are copied as
		// bytes. The 64 counts char16 units.
		copy(info->name, 64, kClasses[index].name);
		std::memcpy(info->subCategories, narrow.subCategories, sizeof info->subCategories);
		copy(info->vendor, 64, kClasses[index].vendor);
		copy(info->version, 64, kClasses[index].version);
		copy(info->sdkVersion, 64, kClasses[index].sdkVersion);
		return ResultOk;
	}
	tresult setHostContext(FUnknown* context) override
	{
		// Kept only so that testPluginHasHostContext can compare it with null. It is never called
		// through and no reference is taken.
		hostContext = context;
		return ResultOk;
	}

	std::atomic<uint32> count{0};
	FUnknown* hostContext = nullptr;
};

Factory gFactory;

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool bundleEntry(void*)
{
	// Written before the answer is given, so a load that the module refuses is in the log too.
	note("entry");
	return PLUGIN_ACCEPTS != 0;
}

__attribute__((visibility("default"))) bool bundleExit()
{
	note("exit");
	return true;
}

__attribute__((visibility("default"))) FUnknown* GetPluginFactory()
{
	// The caller receives a reference of its own, as from queryInterface, and the count starts at
	// 0 without one.
	gFactory.addRef();
	return static_cast<IPluginFactory3*>(&gFactory);
}

// For the tests: instances alive and whether a host context arrived.
__attribute__((visibility("default"))) int testPluginInstances()
{
	return gInstances.load();
}

__attribute__((visibility("default"))) bool testPluginHasHostContext()
{
	return gFactory.hostContext != nullptr;
}
}
