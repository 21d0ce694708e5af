// A plug-in module for the host-view tests: one class that is a view client. It draws a red
// triangle with a polygon it makes through the host classes of its host context, as plug-ins
// do. bundleEntry and bundleExit append a line to the file named by $SW_PLUGIN_LOG; bundleExit
// writes "leaked" instead of "exit" while an instance is still alive.
#include "components/HostClasses.h"
#include "components/PluginFactory.h"
#include "ui/plugin/IHostView.h"
#include "ui/plugin/IPolygon.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;

namespace {

// RedTriangle objects alive now, counted by constructor and destructor; bundleExit reads it to
// tell whether one was left.
std::atomic<int> gInstances{0};
// Kept as given, without addRef, so the host has to keep the context alive for as long as views
// may draw. While it is null, draw answers ResultFalse.
FUnknown* gHostContext = nullptr;

void note(const char* what)
{
	const char* log = std::getenv("SW_PLUGIN_LOG");
	if(!log || !*log)
		return;
	// Opened in append mode and closed again for each line, so entries from several loads of the
	// module follow one another.
	if(FILE* file = std::fopen(log, "a"))
	{
		std::fprintf(file, "%s HostViewPlugin\n", what);
		std::fclose(file);
	}
}

constexpr FUID kClassId(0xB1000000, 0x7E57C1A5, 0x00000000, 0x00000001);

// An answer other than null is a reference the caller has to release.
template <class I>
I* query(FUnknown* object)
{
	void* answer = nullptr;
	if(!object || object->queryInterface(I::iid, &answer) != ResultOk)
		return nullptr;
	return static_cast<I*>(answer);
}

// The two interface bases sit at different addresses in the object. queryInterface answers
// FUnknown with the IPluginBase one whichever interface is asked, so that pointer can serve as the
// object's identity; both bases share one count.
class RedTriangle : public IPluginBase, public IHostViewClient
{
public:
	RedTriangle() { gInstances++; }
	virtual ~RedTriangle() { gInstances--; }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == FUnknown::iid || iid == IPluginBase::iid)
			*obj = static_cast<IPluginBase*>(this);
		else if(iid == IHostViewClient::iid)
			*obj = static_cast<IHostViewClient*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		// Kept in a local, since count is gone once the object has deleted itself.
		uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}
	tresult initialize(FUnknown*) override { return ResultOk; }
	tresult terminate() override { return ResultOk; }

	tresult draw(IDrawContext* context, const Rect*) override
	{
		IHostClasses* classes = query<IHostClasses>(gHostContext);
		if(!classes)
			return ResultFalse;
		void* made = nullptr;
		if(classes->createInstance(IPolygon2::iid, &made) == ResultOk && made)
		{
			auto* polygon = static_cast<IPolygon2*>(made);
			polygon->addPoint(Point(0, 0));
			polygon->addPoint(Point(40, 0));
			polygon->addPointF(0.0, 40.0);
			context->setBrush(0xFFFF0000, 1.0f);
			context->drawPolygon(polygon, IDrawContext::kFill);
			polygon->release();
		}
		classes->release();
		return ResultOk;
	}
	tresult onMouseDown(int32, int32, int32) override { return ResultFalse; }

private:
	// Starts at 1 for the code that makes the object; Factory::createInstance gives that reference
	// back.
	std::atomic<uint32> count{1};
};

// Cuts text that is too long and still ends it with zero: in a field of 8 bytes "Test Vendor"
// becomes "Test Ve", and the last byte stays 0 from memset.
void copyText(char8* field, size_t size, const char* text)
{
	std::memset(field, 0, size);
	std::strncpy(field, text, size - 1);
}

// Here size counts char16 elements, not bytes, so callers pass 64 and not sizeof. Widening char by
// char suits plain ASCII text.
void copyText(char16* field, size_t size, const char* text)
{
	std::memset(field, 0, size * sizeof(char16));
	for(size_t i = 0; i + 1 < size && text[i]; i++)
		field[i] = char16(text[i]);
}

class Factory : public IPluginFactory3
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == FUnknown::iid || iid == IPluginFactory::iid || iid == IPluginFactory2::iid ||
		   iid == IPluginFactory3::iid)
		{
			addRef();
			*obj = static_cast<IPluginFactory3*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++count; }
	// Deletes nothing at 0, because the factory handed out is the static gFactory.
	uint32 release() override { return --count; }

	tresult getFactoryInfo(PFactoryInfo* info) override
	{
		std::memset(info, 0, sizeof *info);
		copyText(info->vendor, sizeof info->vendor, "Test Vendor");
		info->flags = PFactoryInfo::kWide;
		return ResultOk;
	}
	int32 countClasses() override { return 1; }
	tresult getClassInfo(int32 index, PClassInfo* info) override
	{
		if(index != 0)
			return ResultFalse;
		std::memcpy(info->cid, kClassId.bytes(), 16);
		info->cardinality = 0x7FFFFFFF;
		copyText(info->category, sizeof info->category, "Test Host View");
		copyText(info->name, sizeof info->name, "Red Triangle");
		return ResultOk;
	}
	tresult createInstance(const char8* cid, const char8* iid, void** obj) override
	{
		*obj = nullptr;
		if(std::memcmp(cid, kClassId.bytes(), 16) != 0)
			return ResultFalse;
		// The new object has count 1. A successful queryInterface makes it 2 and release takes it
		// back to 1, the caller's. If the interface is unknown, release reaches 0 and the object
		// is destroyed, with obj left null.
		auto* instance = new RedTriangle;
		tresult result = instance->queryInterface(*reinterpret_cast<const FUID*>(iid), obj);
		instance->release();
		return result;
	}
	tresult getClassInfoExtended(int32 index, PClassInfo2* info) override
	{
		PClassInfo basic;
		// Built on getClassInfo, so the index is checked in one place; for a wrong index info is
		// left as it was.
		if(getClassInfo(index, &basic) != ResultOk)
			return ResultFalse;
		std::memset(info, 0, sizeof *info);
		std::memcpy(info->cid, basic.cid, 16);
		info->cardinality = basic.cardinality;
		std::memcpy(info->category, basic.category, sizeof info->category);
		std::memcpy(info->name, basic.name, sizeof info->name);
		copyText(info->version, sizeof info->version, "1.0");
		copyText(info->sdkVersion, sizeof info->sdkVersion, "1.0");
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
		copyText(info->name, 64, "Red Triangle");
		copyText(info->version, 64, "1.0");
		copyText(info->sdkVersion, 64, "1.0");
		return ResultOk;
	}
	tresult setHostContext(FUnknown* context) override
	{
		gHostContext = context;
		return ResultOk;
	}

	std::atomic<uint32> count{0};
};

Factory gFactory;

} // namespace

extern "C" {

__attribute__((visibility("default"))) bool bundleEntry(void*)
{
	note("entry");
	return true;
}

__attribute__((visibility("default"))) bool bundleExit()
{
	note(gInstances.load() == 0 ? "exit" : "leaked");
	return true;
}

__attribute__((visibility("default"))) FUnknown* GetPluginFactory()
{
	// The caller gets a reference of its own, to be released when done.
	gFactory.addRef();
	return static_cast<IPluginFactory3*>(&gFactory);
}
}
