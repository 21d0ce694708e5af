#pragma once
// The monitors as the GUI sees them: their count, the main one, each one's whole or work-area
// rectangle in whole pixels and its name. One service for the process; every thread keeps its
// own reference to it from its first request until it ends.

#include "base/FObject.h"
#include "base/Rect.h"
#include "ui/platform/IControlFactory.h"

#include <string>

namespace Quillmark {

namespace UI {

class IMonitors : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7653151D, 0xDF47480D, 0xABEC3A9B, 0x060D147F)

	// The active displays; 0 when the platform cannot tell.
	virtual int32 getCount() = 0;
	virtual int32 getMainMonitor() = 0;
	// 0 with the rectangle filled; 1 for an index the platform does not know or a rectangle
	// that is no number, the rectangle untouched.
	virtual int32 getMonitorRect(int32 index, bool workArea, Rect& rect) = 0;
	// Empty when the monitor has no name; valid until the next call.
	virtual const char16* getMonitorName(int32 index) = 0;

protected:
	~IMonitors() = default;
};

} // namespace UI

class UMonitors : public FObject, public UI::IMonitors
{
public:
	// The calling thread's reference keeps the service; null once the process has released
	// its services at exit.
	static UI::IMonitors* instance();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	int32 getCount() override;
	int32 getMainMonitor() override;
	int32 getMonitorRect(int32 index, bool workArea, Rect& rect) override;
	const char16* getMonitorName(int32 index) override;

	// The create function of the service's class record: the one object with a new reference.
	static FUnknown* createService();

private:
	std::u16string nameBuffer;
};

// Fills a text that it does not own through the platform's string-result face.
class StringResult : public FObject, public UI::Platform::IStringResult
{
public:
	explicit StringResult(std::u16string* target) : target(target) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// Exactly `length` code units; a null text stores an empty one.
	tresult setText(const char16* text, uint32 length) override;

private:
	std::u16string* target;
};

} // namespace Quillmark
