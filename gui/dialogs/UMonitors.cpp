/*
 * Answers questions about the displays by passing them to the platform's monitor info, looked up
 * afresh for each call, and turns its floating-point rectangles into whole pixels. One service
 * object serves the process: createService() makes it on first demand under the singleton
 * register's lock and hands out references. A thread's first call to instance() gets it through
 * the class factory by interface id and keeps it in a thread-local slot. The service has a single
 * name buffer, so a caller copies a name before the next one is asked for.
 */
#include "gui/dialogs/UMonitors.h"

#include "base/ClassFactory.h"
#include "base/FAttributeValue.h"
#include "base/ThreadLocal.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace Quillmark {

namespace UMonitorsDetail {

// Holds the reference from creation until the function registered in createService() takes it out
// and releases it.
std::atomic<UMonitors*> gService{nullptr};

// The platform's attribute under which a monitor's name comes.
constexpr const char8* kNameAttribute = "name";

UI::Platform::IMonitorInfo* monitorInfo()
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	return factory ? factory->getMonitorInfo() : nullptr;
}

// Toward zero, held inside the int32 range.
int32 saturatedEdge(double value)
{
	// A NaN would fail both comparisons and reach the cast, which is undefined for it, so
	// getMonitorRect() rejects it first. 3000000000.0 gives 2147483647, and -0.5 gives 0.
	if(value >= 2147483647.0)
		return std::numeric_limits<int32>::max();
	if(value <= -2147483648.0)
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

constexpr FUID kServiceClassId = UI::IMonitors::iid;
// No class name: the service is found by its interface id only.
const MetaClass gServiceRecord(nullptr, &UMonitors::createService, &kServiceClassId);

} // namespace UMonitorsDetail

FUnknown* UMonitors::createService()
{
	using UMonitorsDetail::gService;
	UMonitors* service = gService.load(std::memory_order_acquire);
	if(!service)
	{
		// No service is made after termination. The test is repeated under the lock because
		// termination may come while this thread waits.
		if(Singleton::isTerminated())
			return nullptr;
		Singleton::lockRegister();
		// Another thread may have made the service between the first load and the lock.
		service = gService.load(std::memory_order_acquire);
		if(!service && !Singleton::isTerminated())
		{
			service = new UMonitors;
			gService.store(service, std::memory_order_release);
			Singleton::registerInstance(&gService, [](void* address) {
				if(UMonitors* object = static_cast<std::atomic<UMonitors*>*>(address)->exchange(nullptr))
					object->release();
			});
		}
		Singleton::unlockRegister();
		if(!service)
			return nullptr;
	}
	service->addRef();
	// instance() casts this pointer straight down to IMonitors, so it must be the FUnknown inside
	// that interface.
	return static_cast<UI::IMonitors*>(service);
}

UI::IMonitors* UMonitors::instance()
{
	static Base::Thread::ThreadLocal* cache = Base::Thread::ThreadLocal::create();
	if(!cache)
		return nullptr;
	if(FUnknown* held = cache->get())
	{
		void* face = nullptr;
		if(held->queryInterface(UI::IMonitors::iid, &face) == ResultOk && face)
		{
			auto* monitors = static_cast<UI::IMonitors*>(face);
			// The thread's own reference keeps it.
			monitors->release();
			return monitors;
		}
	}
	ClassFactory* factory = ClassFactory::instance(true);
	FUnknown* created = factory ? factory->createByCID(UI::IMonitors::iid) : nullptr;
	if(!created)
		return nullptr;
	// The slot gets the object before the creation reference is given up; from then on the
	// thread's reference carries the returned pointer.
	cache->setObject(created);
	auto* monitors = static_cast<UI::IMonitors*>(created);
	created->release();
	return monitors;
}

tresult UMonitors::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, UI::IMonitors)
	return FObject::queryInterface(iid, obj);
}

int32 UMonitors::getCount()
{
	UI::Platform::IMonitorInfo* info = UMonitorsDetail::monitorInfo();
	return info ? std::max(info->getMonitorCount(), 0) : 0;
}

int32 UMonitors::getMainMonitor()
{
	UI::Platform::IMonitorInfo* info = UMonitorsDetail::monitorInfo();
	return info ? info->getMainMonitorIndex() : 0;
}

int32 UMonitors::getMonitorRect(int32 index, bool workArea, Rect& rect)
{
	if(index < 0)
		return 1;
	UI::Platform::IMonitorInfo* info = UMonitorsDetail::monitorInfo();
	Geometry::Rect area;
	if(!info || !info->getMonitorRect(index, workArea ? 1 : 0, area))
		return 1;
	const double left = area.origin.x;
	const double top = area.origin.y;
	// The far edges are added up before rounding: an origin of 0.5 and a width of 100.5 give the
	// edges 0 and 101, where rounding the width by itself would give 100.
	const double right = area.origin.x + area.size.width;
	const double bottom = area.origin.y + area.size.height;
	// A rectangle that is no number has no integer edges to give.
	if(!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
		return 1;
	using UMonitorsDetail::saturatedEdge;
	rect = Rect(saturatedEdge(left), saturatedEdge(top), saturatedEdge(right), saturatedEdge(bottom));
	return 0;
}

const char16* UMonitors::getMonitorName(int32 index)
{
	// Cleared first, so that every failure below returns an empty name.
	nameBuffer.clear();
	UI::Platform::IMonitorInfo* info = UMonitorsDetail::monitorInfo();
	if(info && index >= 0)
	{
		IPtr<FAttributeListImp> attributes = owned(new FAttributeListImp);
		if(info->getMonitorAttributes(index, attributes.get()) == ResultOk)
			if(const char16* name = attributes->getString(UMonitorsDetail::kNameAttribute))
			{
				IPtr<StringResult> result = owned(new StringResult(&nameBuffer));
				result->setText(name, uint32(std::char_traits<char16>::length(name)));
			}
	}
	return nameBuffer.c_str();
}

tresult StringResult::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == UI::Platform::IStringResult::iid)
	{
		addRef();
		*obj = static_cast<UI::Platform::IStringResult*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

tresult StringResult::setText(const char16* text, uint32 length)
{
	if(!target)
		return ResultFalse;
	if(!text)
		target->clear();
	else
		target->assign(text, length);
	return ResultOk;
}

} // namespace Quillmark
