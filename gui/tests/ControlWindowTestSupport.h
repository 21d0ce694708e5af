#pragma once
// A headless window that holds one control, with scripted mouse input and the controls'
// timers and process clock on a test clock.

#include "ManualTimers.h"

#include "core/ComponentContext.h"
#include "gui/app/UController.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark::HeadlessTesting {

class ControlWindowTest : public HeadlessTest
{
protected:
	using Record = UI::Platform::MouseEventRecord;

	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&timers));
		UController::instance().setModifiers(0);
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		if(controlWindow && controlWindow->isWindowLive())
			controlWindow->closeAndRelease();
		controlWindow.reset();
		timers.onRead = nullptr;
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	// The control in a window of the size at (100, 100), open and drawn; the window holds it.
	template <class Control>
	Control* openInWindow(Control* control, int32 width, int32 height)
	{
		controlWindow = owned(new UWindow(Rect(100, 100, 100 + width, 100 + height), 0, u"control"));
		controlWindow->addView(control);
		controlWindow->open();
		platform = platformOf(*controlWindow);
		controller->flush();
		return control;
	}
	void closeWindow()
	{
		if(controlWindow && controlWindow->isWindowLive())
			controlWindow->closeAndRelease();
		controlWindow.reset();
	}
	void mouse(int32 kind, double x, double y, uint16 buttons, int16 modifiers = 0)
	{
		controller->postMouse(platform, kind, x, y, buttons, modifiers);
		controller->processAll();
	}
	// Far enough in time from the last press not to count as a double click.
	void press(double x, double y, uint16 buttons = 1, int16 modifiers = 0)
	{
		controller->advanceTime(2000);
		mouse(Record::kMove, x, y, 0, modifiers);
		mouse(Record::kDown, x, y, buttons, modifiers);
	}

	Testing::ManualTimers timers;
	IPtr<UWindow> controlWindow;
	HeadlessWindow* platform = nullptr;
};

} // namespace Quillmark::HeadlessTesting
