#pragma once
// What the zone view tests share: a concrete zone over the base, views whose hilite frames the
// zone draws, focus targets and a controller that names them, and a headless window to hold
// the zones.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/app/IFocusTargetProvider.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"
#include "gui/zones/ZoneViewBase.h"
#include "gui/zones/ZoneViewFocusActivation.h"

#include <map>
#include <string>

namespace Quillmark::ZoneTesting {

// The base with the derived classes' duties done as simply as possible; counts the focus
// frame repaints.
class TestZone : public ZoneViews::ZoneViewBase
{
public:
	TestZone(const Rect& frame, int32 style, std::string id = {}) : ZoneViewBase(frame, u"zone", style), id(std::move(id))
	{
		setFocusIDText(this->id);
	}
	TestZone(const TestZone& other) = default;
	CmObject* clone() const override { return new TestZone(*this); }

	Rect getEdgeScrollerRect(int32) const override { return {}; }
	std::string getFocusID() const override { return id; }
	void auxiliaryCommand1() override {}
	void auxiliaryCommand2() override {}
	void selectNextItem() override {}
	void selectPreviousItem() override {}
	void invalidateFocusFrame() override { frameRepaints++; }

	std::string id;
	int32 frameRepaints = 0;
};

// A view whose hilite frames its zone draws.
class FramedView : public UView
{
public:
	explicit FramedView(const Rect& frame) : UView(frame, nullptr) {}
	bool drawsHiliteItself() const override { return false; }
};

class TestFocusTarget : public Core::ReferenceImpl<IFocusTarget>
{
public:
	explicit TestFocusTarget(FController* controller) : controller(controller) {}
	FController* getFocusController() override { return controller.get(); }

	IPtr<FController> controller;
};

// Names a focus target per id; publishes objects by name as every controller does.
class FocusTargetController : public FController, public IFocusTargetProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IFocusTargetProvider::iid)
		{
			FController::addRef();
			*obj = static_cast<IFocusTargetProvider*>(this);
			return ResultOk;
		}
		return FController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	IFocusTarget* lookupFocusTarget(const char8* focusId) override
	{
		auto it = targets.find(focusId ? focusId : "");
		if(it == targets.end())
			return nullptr;
		it->second->retain();
		return it->second.get();
	}

	std::map<std::string, Core::ReferencePtr<TestFocusTarget>> targets;
};

inline Core::ReferencePtr<TestFocusTarget> makeTarget()
{
	return Core::ReferencePtr<TestFocusTarget>::adopt(new TestFocusTarget(owned(new FController).get()));
}

class ZoneWindowTest : public HeadlessTesting::HeadlessTest
{
protected:
	void TearDown() override
	{
		if(zoneWindow && zoneWindow->isWindowLive())
			zoneWindow->closeAndRelease();
		zoneWindow.reset();
		HeadlessTest::TearDown();
	}
	// A document window at (100, 100), 300 x 200, open.
	UWindow* openWindow(uint32 style = 0)
	{
		zoneWindow = owned(new UWindow(Rect(100, 100, 400, 300), style, u"zones"));
		zoneWindow->open();
		platform = platformOf(*zoneWindow);
		return zoneWindow.get();
	}
	template <class Zone>
	Zone* addZone(UView* parent, Zone* zone)
	{
		parent->addView(zone);
		return zone;
	}
	uint32 pixel(int32 x, int32 y)
	{
		controller->flush();
		return platform ? platform->pixelAt(x, y) : 0;
	}

	IPtr<UWindow> zoneWindow;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

// Channel distance of two 0xAARRGGBB colours (largest of the three colour channels).
inline int32 colorDistance(uint32 a, uint32 b)
{
	int32 largest = 0;
	for(int32 shift : {0, 8, 16})
		largest = std::max(largest, std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF)));
	return largest;
}

} // namespace Quillmark::ZoneTesting
