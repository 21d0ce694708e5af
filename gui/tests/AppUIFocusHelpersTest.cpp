// The focus blinker and the focus primer on the headless platform with the test clock: blinks
// that light a control for 100 ms and then let it go, and views that take the focus when their
// window next becomes key.

#include "ControlWindowTestSupport.h"

#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/core/FocusBlinker.h"
#include "gui/appui/core/FocusPrimer.h"
#include "gui/controls/UControl.h"
#include "gui/window/UWindow.h"

#include <gtest/gtest.h>

namespace Quillmark::HeadlessTesting {
namespace {

using AppUI::Helpers::FocusBlinker;
using AppUI::Helpers::FocusPrimer;

constexpr uint32 kLit = AppUI::kStatePressed;

class BlinkControl : public UControl, public AppUI::Controls::ControlProduct
{
public:
	explicit BlinkControl(bool* destroyed = nullptr) : UControl(Rect(0, 0, 40, 20), u"blink", nullptr, 0), destroyed(destroyed)
	{
		createDefaults();
		setStateDirect(AppUI::kStateBuilding, false);
	}
	~BlinkControl() override
	{
		if(destroyed)
			*destroyed = true;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == AppUI::IProduct::iid || iid == AppUI::IConnect::iid)
		{
			addRef();
			*obj = static_cast<AppUI::IProduct*>(this);
			return ResultOk;
		}
		return UControl::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UControl::addRef(); }
	uint32 release() override { return UControl::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }
	FUnknown* unknown() { return static_cast<AppUI::IProduct*>(this); }

	bool* destroyed;
};

class FocusHelpersTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
	}
	void TearDown() override
	{
		drain();
		FocusPrimer::instance().clear();
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		ControlWindowTest::TearDown();
	}
	static void drain()
	{
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	void activate()
	{
		controller->postActivation(platform, false);
		controller->processAll();
		controller->postActivation(platform, true);
		controller->processAll();
		drain();
	}
	// The caller of a removal owns the window's reference.
	void detach(UView* view)
	{
		controlWindow->removeView(view);
		view->release();
	}
	// Back into the window, which takes a reference of its own.
	void attach(UView* view) { controlWindow->addView(IPtr<UView>(view)); }
	FocusBlinker& blinker = FocusBlinker::instance();
};

TEST_F(FocusHelpersTest, ABlinkLightsTheControlForItsDurationAndThenLetsItGo)
{
	bool destroyed = false;
	auto* control = openInWindow(new BlinkControl(&destroyed), 40, 20);
	FocusBlinker::blink(control->unknown(), kLit);
	EXPECT_TRUE(control->hasState(kLit));
	ASSERT_EQ(blinker.getEntries().size(), 1u);
	EXPECT_EQ(control->getRefCount(), 2) << "the entry holds the control";

	// A second blink within the duration keeps one entry and moves its deadline.
	timers.advance(60);
	FocusBlinker::blink(control->unknown(), kLit);
	EXPECT_EQ(blinker.getEntries().size(), 1u);
	timers.advance(60);
	EXPECT_TRUE(control->hasState(kLit)) << "100 ms after the first blink, but not after the second";
	timers.advance(50);
	EXPECT_FALSE(control->hasState(kLit));
	EXPECT_TRUE(blinker.getEntries().empty());
	EXPECT_FALSE(blinker.isTimerRunning());
	EXPECT_EQ(timers.countRunning(), 0u);
	EXPECT_EQ(control->getRefCount(), 1);

	// A lit control whose window closes goes with it.
	FocusBlinker::blink(control->unknown(), kLit);
	closeWindow();
	timers.advance(200);
	EXPECT_TRUE(destroyed);
	EXPECT_TRUE(blinker.getEntries().empty());
	EXPECT_FALSE(blinker.isTimerRunning());
}

TEST_F(FocusHelpersTest, ADetachedViewKeepsItsBitsAndObjectsWithoutAProductAreNotBlinked)
{
	IPtr<UControl> plain = owned(new UControl(Rect(0, 0, 10, 10), u"plain", nullptr, 0));
	FocusBlinker::blink(static_cast<UView*>(plain.get()), kLit);
	FocusBlinker::blink(nullptr, kLit);
	EXPECT_TRUE(blinker.getEntries().empty());
	EXPECT_FALSE(blinker.isTimerRunning());

	auto* control = openInWindow(new BlinkControl, 40, 20);
	IPtr<BlinkControl> keep(control);
	const int32 held = control->getRefCount();
	FocusBlinker::blink(control->unknown(), kLit);
	detach(control);
	EXPECT_TRUE(control->hasState(kLit)) << "the bits stay as they were";
	EXPECT_TRUE(blinker.getEntries().empty());
	EXPECT_FALSE(blinker.isTimerRunning());
	timers.advance(200);
	EXPECT_TRUE(control->hasState(kLit));
	EXPECT_EQ(control->getRefCount(), held - 1) << "only the window's reference went";
}

TEST_F(FocusHelpersTest, APrimedViewTakesTheFocusWhenItsWindowNextBecomesKey)
{
	controlWindow = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"primed"));
	auto* first = new BlinkControl;
	auto* second = new BlinkControl;
	FocusPrimer& primer = FocusPrimer::instance();

	// Primed before the attach: the attach arms it.
	FocusPrimer::prime(first);
	EXPECT_EQ(primer.getWindow(), nullptr);
	controlWindow->addView(first);
	controlWindow->addView(second);
	controlWindow->open();
	platform = platformOf(*controlWindow);
	controller->processAll();
	EXPECT_EQ(primer.getWindow(), controlWindow.get());
	EXPECT_FALSE(first->isFocusView());
	activate();
	EXPECT_TRUE(first->isFocusView());
	EXPECT_EQ(primer.getView(), nullptr) << "priming is one-shot";

	// An attached view waits for a new attach.
	FocusPrimer::prime(second);
	EXPECT_EQ(primer.getWindow(), nullptr);
	activate();
	EXPECT_FALSE(second->isFocusView());
	IPtr<BlinkControl> keep(second);
	detach(second);
	EXPECT_EQ(primer.getView(), nullptr) << "a detached view is forgotten";
	FocusPrimer::prime(second);
	attach(second);
	EXPECT_EQ(primer.getWindow(), controlWindow.get());

	// A second view replaces the first.
	FocusPrimer::prime(first);
	EXPECT_EQ(primer.getView(), first);
	EXPECT_EQ(primer.getWindow(), nullptr);
	activate();
	EXPECT_FALSE(second->isFocusView());
}

TEST_F(FocusHelpersTest, PrimersAndWindowsThatGoFirstLeaveNothingBehind)
{
	auto* control = openInWindow(new BlinkControl, 40, 20);
	IPtr<BlinkControl> keep(control);
	detach(control);

	// The primer goes while its focus call waits in the queue.
	{
		FocusPrimer local;
		local.primeView(control);
		attach(control);
		ASSERT_EQ(local.getWindow(), controlWindow.get());
		UI::WindowEvent event;
		event.window = controlWindow.get();
		local.windowBecomesKey(event);
	}
	drain();
	EXPECT_FALSE(control->isFocusView());

	// The window goes before its view.
	FocusPrimer local;
	detach(control);
	local.primeView(control);
	attach(control);
	ASSERT_EQ(local.getWindow(), controlWindow.get());
	closeWindow();
	EXPECT_EQ(local.getWindow(), nullptr);
	EXPECT_EQ(local.getView(), nullptr);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
