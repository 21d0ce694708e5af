// The value under the mouse that the desktop hands to other modules, the guard that follows
// it, and snapshots of the screen.

#include "ValueTestSupport.h"
#include "base/values/IntValue.h"
#include "graphics/UBitmap.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UValueGuard.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace DesktopPointerServicesTesting {

// A view that edits one value; "shy" ones take no part in hit-tested look-ups.
class ValueView : public ViewTesting::PaintView
{
public:
	ValueView(const Rect& frame, const char* label, Binding::Value* value, bool shy)
	: PaintView(frame, label), value(value), shy(shy)
	{
	}
	bool getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** found, String& name) override
	{
		asked.push_back(where);
		if(candidatesOnly && shy)
			return false;
		*found = value;
		name = String(label.c_str());
		return true;
	}
	Binding::Value* value;
	bool shy;
	std::vector<Point> asked;
};

class DesktopPointerServicesTest : public HeadlessTesting::HeadlessTest
{
protected:
	void pointAt(const Point& where)
	{
		window->setLastMouse(where, 0);
		desktop->setMouseWindow(window);
	}
};

} // namespace DesktopPointerServicesTesting

using namespace DesktopPointerServicesTesting;

TEST_F(DesktopPointerServicesTest, InnermostAnsweringViewWinsAndHitTestingPassesOverShyViews)
{
	Binding::IntValue gain(0, 10);
	Binding::IntValue pan(0, 10);
	auto* outer = new ValueView(Rect(10, 10, 110, 110), "Gain", &gain, false);
	window->addView(outer);
	auto* inner = new ValueView(Rect(20, 30, 60, 70), "Pan", &pan, true);
	outer->addView(inner);

	// No mouse window yet: nothing to ask.
	Binding::Value* value = nullptr;
	String name;
	EXPECT_FALSE(desktop->findValueUnderMouse(value, name, false));
	EXPECT_EQ(desktop->getValueUnderMouse(), nullptr);
	EXPECT_EQ(desktop->getValueUnderMouseWithName(&value, &name), 1);

	pointAt(Point(35, 45));
	const struct
	{
		bool hitTest;
		Binding::Value* expected;
		const char* name;
	} cases[] = {{false, &pan, "Pan"}, {true, &gain, "Gain"}};
	for(const auto& step : cases)
	{
		SCOPED_TRACE(step.name);
		inner->asked.clear();
		outer->asked.clear();
		value = nullptr;
		ASSERT_TRUE(desktop->findValueUnderMouse(value, name, step.hitTest));
		EXPECT_EQ(value, step.expected);
		EXPECT_EQ(name.compare(ConstString(step.name)), 0);
		// Each view is asked in its own coordinates, the inner one first.
		ASSERT_EQ(inner->asked.size(), 1u);
		EXPECT_EQ(inner->asked[0], Point(5, 5));
		EXPECT_EQ(outer->asked.size(), step.hitTest ? 1u : 0u);
		if(step.hitTest)
			EXPECT_EQ(outer->asked[0], Point(25, 35));
	}

	// The interface forms: a guard on the value, its name; 1 coming in searches every view.
	IPtr<Binding::Value> guard = owned(desktop->getValueUnderMouse());
	ASSERT_NE(guard, nullptr);
	EXPECT_TRUE(guard->isTypeOf("UValueGuard", false));
	EXPECT_EQ(static_cast<UValueGuard*>(guard.get())->getTarget(), &gain);

	Binding::Value* inOut = reinterpret_cast<Binding::Value*>(uintptr_t(1));
	String receiver;
	EXPECT_EQ(desktop->getValueUnderMouseWithName(&inOut, &receiver), 0);
	IPtr<Binding::Value> named = owned(inOut);
	ASSERT_NE(named, nullptr);
	EXPECT_EQ(static_cast<UValueGuard*>(named.get())->getTarget(), &pan);
	EXPECT_EQ(receiver.compare(ConstString(u"Pan")), 0);
	inOut = nullptr;
	EXPECT_EQ(desktop->getValueUnderMouseWithName(&inOut, nullptr), 0);
	IPtr<Binding::Value> hitTested = owned(inOut);
	EXPECT_EQ(static_cast<UValueGuard*>(hitTested.get())->getTarget(), &gain);

	// Outside every answering view (the window itself answers nothing).
	pointAt(Point(200, 200));
	inOut = nullptr;
	EXPECT_EQ(desktop->getValueUnderMouseWithName(&inOut, &receiver), 1);
	EXPECT_EQ(inOut, nullptr);
	guard = nullptr;
	named = nullptr;
	hitTested = nullptr;
}

TEST_F(DesktopPointerServicesTest, GuardFollowsItsValueThroughReplacementAndDestruction)
{
	Testing::RecordingListener controller;
	Testing::RecordingDependent watcher;
	auto gain = std::make_unique<Binding::IntValue>(0, 10);
	gain->setListener(&controller, 7, false);
	auto* view = new ValueView(Rect(0, 0, 50, 50), "Gain", gain.get(), false);
	window->addView(view);
	pointAt(Point(5, 5));

	IPtr<UValueGuard> guard = owned(static_cast<UValueGuard*>(desktop->getValueUnderMouse()));
	ASSERT_NE(guard, nullptr);
	EXPECT_EQ(guard->getListener(), gain->getListener());
	EXPECT_EQ(guard->getTag(), 7);
	guard->addDependent(&watcher);
	guard->performEdit(4);
	EXPECT_EQ(gain->getValue(), 4);
	EXPECT_EQ(controller.commits, 1);

	// Replaced: the old value no longer reaches the guard, the new one's listener and tag show.
	Binding::IntValue pan(0, 10);
	Testing::RecordingListener other;
	pan.setListener(&other, 3, false);
	guard->setTarget(&pan);
	EXPECT_EQ(guard->getTag(), 3);
	EXPECT_EQ(guard->getListener(), pan.getListener());
	watcher.messages.clear();
	gain->setImmediateUpdate(true);
	gain->setValue(9);
	EXPECT_TRUE(watcher.messages.empty());
	guard->setTarget(gain.get());

	// The value goes (its control with it): the guard stands for nothing and says so.
	window->removeView(view);
	view->release();
	watcher.messages.clear();
	gain.reset();
	EXPECT_EQ(guard->getTarget(), nullptr);
	EXPECT_EQ(guard->getListener(), nullptr);
	Testing::deliverDeferred();
	EXPECT_EQ(watcher.count(1), 1);
	guard->performEdit(2);
	EXPECT_EQ(guard->getValue(), 0);
	guard->removeDependent(&watcher);
}

TEST_F(DesktopPointerServicesTest, SnapshotComposesTheWindowsAtTheirPlaces)
{
	// Two windows away from the fixture's own, the front one over the back one's corner.
	IPtr<UWindow> back = owned(new UWindow(Rect(500, 400, 700, 500), 0, u"back"));
	add(back, Rect(0, 0, 200, 100), "red", 0xFFFF0000);
	IPtr<UWindow> front = owned(new UWindow(Rect(650, 450, 750, 550), 0, u"front"));
	add(front, Rect(0, 0, 100, 100), "blue", 0xFF0000FF);
	back->open();
	front->open();
	ASSERT_NE(platformOf(*back), nullptr);
	ASSERT_NE(platformOf(*front), nullptr);

	IPtr<UBitmap> snapshot = owned(desktop->takeSnapshot(Rect(490, 390, 770, 560)));
	ASSERT_NE(snapshot, nullptr);
	EXPECT_EQ(snapshot->getScaleFactor(), 1.0);
	Graphics::IPlatformBitmap* pixels = snapshot->getDefaultRepresentation().bitmap;
	double width = 0;
	double height = 0;
	pixels->getPixelSize(width, height);
	EXPECT_EQ(width, 280);
	EXPECT_EQ(height, 170);
	const struct
	{
		int32 x;
		int32 y;
		uint32 argb;
		const char* what;
	} cases[] = {
	    {10, 10, 0xFFFF0000u, "the back window's top-left corner"},
	    {159, 59, 0xFFFF0000u, "just before the front window"},
	    {160, 60, 0xFF0000FFu, "the front window covers the back one"},
	    {259, 159, 0xFF0000FFu, "the front window's bottom-right corner"},
	    {5, 5, 0u, "no window"},
	    {270, 40, 0u, "right of the back window, above the front one"},
	};
	for(const auto& each : cases)
	{
		SCOPED_TRACE(each.what);
		EXPECT_EQ(GTK::Testing::pixelAt(pixels, each.x, each.y), each.argb);
	}

	// A window that closed shows nothing; an empty area gives no snapshot.
	front->closeAndRelease();
	snapshot = owned(desktop->takeSnapshot(Rect(490, 390, 770, 560)));
	ASSERT_NE(snapshot, nullptr);
	EXPECT_EQ(GTK::Testing::pixelAt(snapshot->getDefaultRepresentation().bitmap, 160, 60), 0xFFFF0000u);
	EXPECT_EQ(GTK::Testing::pixelAt(snapshot->getDefaultRepresentation().bitmap, 259, 159), 0u);
	EXPECT_EQ(desktop->takeSnapshot(Rect(10, 10, 10, 40)), nullptr);
	snapshot = nullptr;
	back->closeAndRelease();
}

} // namespace Quillmark
