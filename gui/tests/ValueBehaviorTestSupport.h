#pragma once
// A unified control with its part rectangles set by the test, in a headless window on the test
// clock with a double-click time of 500 ms, and a listener that records the edit brackets and commits of its value; mouse events
// go straight to the behaviour in the control's coordinates.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/renderers/RendererBase.h"
#include "ui/context/UIEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls::ControlTesting {

// "BeginEdit", "EndEdit" and "changed" for every change the value reports.
class ValueRecorder : public CmObject
{
public:
	SW_OBJECT_CLASS(ValueRecorder, CmObject)
	CmObject* clone() const override { return nullptr; }
	void update(FUnknown*, int32) override { log.push_back("changed"); }
	int32 notify(FMessage* message) override
	{
		if(message && (message->nameEquals("BeginEdit") || message->nameEquals("EndEdit")))
			log.push_back(message->getName());
		return 0;
	}
	int32 count(const std::string& entry) const
	{
		int32 n = 0;
		for(const std::string& logged : log)
			n += logged == entry ? 1 : 0;
		return n;
	}
	std::vector<std::string> log;
};

class ValueBehaviorTest : public HeadlessTesting::ControlWindowTest
{
protected:
	// The timings follow a double-click time of 500 ms.
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options made = HeadlessTesting::testOptions();
		made.doubleClickTime = 500;
		return made;
	}
	void TearDown() override
	{
		for(const IPtr<Binding::Value>& listened : listenedValues)
			listened->setListener(nullptr, 0, false);
		listenedValues.clear();
		ControlWindowTest::TearDown();
	}

	// The value's listener records its edits.
	void listenTo(Binding::Value* value)
	{
		value->setListener(recorder, 0, false);
		value->setSendEditMessages(true);
		listenedValues.emplace_back(value);
	}

	// A control of the size at (10, 10) of a 300 × 200 window; the gadget is the whole control
	// unless the parts say otherwise. The window holds it.
	UniControl* openControl(Binding::Value* value, Behaviors::BehaviorCommon* behavior, Rect bounds = Rect(0, 0, 200, 40),
	                        const std::map<uint8, Rect>& parts = {})
	{
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 10 + bounds.getWidth(), 10 + bounds.getHeight()), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		std::map<uint8, Rect> all = parts;
		all.emplace(Renderers::kGadgetPart, bounds);
		for(const auto& [part, rect] : all)
		{
			control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(part)));
			control->setPartRect(part, rect);
		}
		if(behavior)
			control->setBehavior(behavior);
		control->setStateDirect(kStateBuilding, false);
		return openInWindow(control, 300, 200);
	}

	static UI::MouseEvent at(double x, double y, uint8 buttons = 1)
	{
		UI::MouseEvent event;
		event.viewId = 1;
		event.position = {x, y};
		event.buttons = buttons;
		return event;
	}
	static void down(Behaviors::BehaviorCommon& behavior, double x, double y)
	{
		UI::MouseEvent event = at(x, y);
		behavior.mouseDown(event);
	}
	static void drag(Behaviors::BehaviorCommon& behavior, double x, double y)
	{
		UI::MouseEvent event = at(x, y);
		behavior.mouseDragged(event);
	}
	static void up(Behaviors::BehaviorCommon& behavior, double x, double y)
	{
		UI::MouseEvent event = at(x, y, 0);
		behavior.mouseUp(event);
	}

	IPtr<ValueRecorder> recorder = owned(new ValueRecorder);
	std::vector<IPtr<Binding::Value>> listenedValues;
};

} // namespace Quillmark::AppUI::Controls::ControlTesting
