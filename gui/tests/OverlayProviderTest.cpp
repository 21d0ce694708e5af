// The overlay provider and its overlays on a headless window: placement over the target view,
// the step script on the test clock, hiding by id, window and Escape, the tool tips while
// overlays are open, and the overlay's end through the event queue.

#include "OverlayTestSupport.h"

#include "gui/app/UEventHandlerRegistry.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceManager.h"

namespace Quillmark::AppUI::Overlays::Testing {

class OverlayProviderTest : public OverlayTest
{
protected:
	void TearDown() override
	{
		application->registry().remove(Model::IEventQueue::interfaceName);
		queue.jobs.clear();
		OverlayTest::TearDown();
	}
	void holdJobs() { application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue)); }

	HeldEventQueue queue;
};

TEST_F(OverlayProviderTest, ShowPlacesTheOverlayOverTheTargetWithItsMarginsAndRefusesWhatCannotShow)
{
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	UView* loose = new UView(Rect(0, 0, 10, 10), u"loose");
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	ProviderImpl& provider = getProvider();

	EXPECT_EQ(provider.show(paramsFor(nullptr, Rect(0, 0, 50, 25), toast.get())), -1);
	EXPECT_EQ(provider.show(paramsFor(target, Rect(0, 0, 50, 25), nullptr)), -1);
	EXPECT_EQ(provider.show(paramsFor(target, Rect(5, 5, 5, 30), toast.get())), -1);
	EXPECT_EQ(provider.show(paramsFor(loose, Rect(0, 0, 50, 25), toast.get())), -1);
	loose->release();
	EXPECT_EQ(provider.countOverlays(), 0);
	EXPECT_EQ(toast->setups, 0);

	// Half a unit of margin is 12 pixels; the toast lies at the margins inside the overlay.
	const int64 id = provider.show(paramsFor(target, Rect(10, -20, 60, 5), toast.get(), 0.5));
	ASSERT_GT(id, 0);
	Overlay* overlay = provider.findOverlay(id);
	ASSERT_NE(overlay, nullptr);
	EXPECT_EQ(overlay->getFrameRect(), Rect(38, -2, 112, 47));
	EXPECT_EQ(overlay->getToastRect(), Rect(12, 12, 62, 37));
	EXPECT_EQ(overlay->getBounds(), Rect(0, 0, 74, 49));
	EXPECT_EQ(overlay->getParent(), controlWindow.get());
	EXPECT_EQ(overlay->getView(), target);
	EXPECT_EQ(overlay->getWindowLevel(), 4);
	EXPECT_FLOAT_EQ(overlay->getOpacity(), 0.0f);
	EXPECT_EQ(overlay->getStepKind(), Overlay::kWait);
	EXPECT_EQ(toast->setups, 1);
	EXPECT_TRUE(overlay->hasDrawFunc());
	EXPECT_TRUE(provider.isTracking());
}

// With a double-click time of 500 ms: Wait until the seventh tick, Show for 5000 ms plus 1000
// for each tick that saw the mouse move, Hide fading over 500 ms, then Post; the overlay is
// released by the event queue, after the event in which it left its window.
TEST_F(OverlayProviderTest, TheScriptRunsItsStepsOnTheDoubleClickTime)
{
	holdJobs();
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	mouse(Record::kMove, 300, 250, 0);
	const int64 id = getProvider().show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
	Overlay* overlay = getProvider().findOverlay(id);
	ASSERT_NE(overlay, nullptr);

	step(300);
	EXPECT_EQ(stepOf(id), Overlay::kWait);
	step(50);
	EXPECT_EQ(stepOf(id), Overlay::kShow);
	EXPECT_FLOAT_EQ(overlay->getOpacity(), 1.0f);
	EXPECT_FLOAT_EQ(overlay->getOpacityAnimationDuration(), 0.25f);
	EXPECT_EQ(overlay->getStep()->remaining, 5000);

	// The first Show tick sees a new mouse position (the shared one starts at (-1, -1)).
	step(50);
	EXPECT_EQ(overlay->getStep()->remaining, 5950);
	step(50);
	EXPECT_EQ(overlay->getStep()->remaining, 5900);
	// One more move in one tick: 1000 more.
	mouse(Record::kMove, 301, 250, 0);
	step(50);
	EXPECT_EQ(overlay->getStep()->remaining, 6850);
	// A mouse that never rests cannot run the count over.
	overlay->getStep()->remaining = INT32_MAX - 10;
	mouse(Record::kMove, 302, 250, 0);
	step(50);
	EXPECT_EQ(overlay->getStep()->remaining, INT32_MAX);
	overlay->getStep()->remaining = 100;

	step(100);
	EXPECT_EQ(stepOf(id), Overlay::kShow);
	step(50);
	ASSERT_EQ(stepOf(id), Overlay::kHide);
	EXPECT_FLOAT_EQ(overlay->getOpacity(), 0.0f);
	EXPECT_FLOAT_EQ(overlay->getOpacityAnimationDuration(), 0.5f);
	EXPECT_EQ(overlay->getStep()->remaining, 550);

	step(550);
	EXPECT_EQ(stepOf(id), Overlay::kHide);
	step(50);
	EXPECT_EQ(getProvider().countOverlays(), 0);
	EXPECT_FALSE(getProvider().isTracking());
	EXPECT_EQ(overlay->getParent(), nullptr) << "the overlay left its window";
	EXPECT_EQ(toast->detaches, 0);
	ASSERT_EQ(queue.jobs.size(), 1u);
	queue.runAll();
	EXPECT_EQ(toast->detaches, 1);
}

TEST_F(OverlayProviderTest, OneOverlayPerTargetAndASecondShowBringsAHidingOneBack)
{
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	ProviderImpl& provider = getProvider();
	const int64 id = provider.show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
	EXPECT_EQ(provider.show(paramsFor(target, Rect(0, 0, 80, 25), toast.get())), id);
	EXPECT_EQ(provider.countOverlays(), 1);
	EXPECT_EQ(stepOf(id), Overlay::kWait) << "a retrigger changes nothing while waiting";

	provider.hide(id);
	EXPECT_EQ(stepOf(id), Overlay::kHide) << "hide starts from Wait too";
	provider.show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
	EXPECT_EQ(stepOf(id), Overlay::kShow);
	EXPECT_EQ(toast->setups, 1);
}

TEST_F(OverlayProviderTest, HideFindsOverlaysByTheirOwnIdTheirTargetsIdOrTheirWindow)
{
	openTargetWindow();
	UView* first = addTarget(Rect(10, 10, 60, 40));
	UView* second = addTarget(Rect(100, 10, 160, 40));
	UView* third = addTarget(Rect(200, 10, 260, 40));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	ProviderImpl& provider = getProvider();
	const int64 a = provider.show(paramsFor(first, Rect(0, 0, 50, 25), toast.get()));
	const int64 b = provider.show(paramsFor(second, Rect(0, 0, 50, 25), toast.get()));
	const int64 c = provider.show(paramsFor(third, Rect(0, 0, 50, 25), toast.get()));
	EXPECT_EQ(provider.countOverlays(), 3);

	provider.hide(Overlay::idOf(first));
	provider.hide(b);
	provider.hide(12345); // nobody's
	EXPECT_EQ(stepOf(a), Overlay::kHide);
	EXPECT_EQ(stepOf(b), Overlay::kHide);
	EXPECT_EQ(stepOf(c), Overlay::kWait);

	provider.hideWindowOverlays(nullptr);
	EXPECT_EQ(stepOf(c), Overlay::kWait);
	provider.hideWindowOverlays(controlWindow.get());
	EXPECT_EQ(stepOf(c), Overlay::kHide);
}

TEST_F(OverlayProviderTest, EscapeIsTakenOnlyWhileOverlaysAreOpenAndHidesThemAll)
{
	const UKeyCode escape(0, UKeyCode::kEscape, 0);
	ProviderImpl& provider = getProvider();
	EXPECT_FALSE(provider.onKeyDown(escape));

	openTargetWindow();
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	const int64 a = provider.show(paramsFor(addTarget(Rect(10, 10, 60, 40)), Rect(0, 0, 50, 25), toast.get()));
	const int64 b = provider.show(paramsFor(addTarget(Rect(100, 10, 160, 40)), Rect(0, 0, 50, 25), toast.get()));
	ASSERT_NE(gEventHandler, nullptr);
	EXPECT_FALSE(gEventHandler->onKeyDown(UKeyCode(u'a', 0, 0)));
	EXPECT_TRUE(gEventHandler->onKeyDown(escape)) << "the registry hands Escape to the provider";
	EXPECT_EQ(stepOf(a), Overlay::kHide);
	EXPECT_EQ(stepOf(b), Overlay::kHide);

	// Once the last one is gone the provider is no handler any more.
	step(600);
	EXPECT_EQ(provider.countOverlays(), 0);
	UEventHandlerRegistry* registry = UEventHandler::getRegistry();
	EXPECT_TRUE(!registry || registry->remove(&provider) == false);
}

// Tips go off with the first Show and come back as they were when the last overlay is gone.
TEST_F(OverlayProviderTest, ToolTipsAreOffWhileOverlaysShowAndRestoredAfterwards)
{
	auto* manager = new Preferences::Manager;
	Preferences::setManager(manager);
	UToolTipHandler::registerPreference();
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	auto tips = [&manager] { return *manager->getValue(UToolTipHandler::showTipsPath())->getIf<bool>(); };

	for(const bool before : {true, false})
	{
		SCOPED_TRACE(before);
		UToolTipHandler::setShowTooltips(before);
		const int64 id = getProvider().show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
		step(300);
		EXPECT_EQ(tips(), before) << "untouched while waiting";
		step(50);
		EXPECT_FALSE(tips());
		getProvider().hide(id);
		step(600);
		EXPECT_EQ(getProvider().countOverlays(), 0);
		EXPECT_EQ(tips(), before);
	}
	manager->release();
	Preferences::setManager(nullptr);
}

TEST_F(OverlayProviderTest, ARemovedTargetTakesItsOverlayAlongAtOnce)
{
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast);
	const int64 id = getProvider().show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
	step(400);
	ASSERT_EQ(stepOf(id), Overlay::kShow);

	ASSERT_TRUE(controlWindow->removeView(target));
	target->release();
	EXPECT_EQ(getProvider().countOverlays(), 0);
	EXPECT_FALSE(getProvider().isTracking());
	// No event queue: the dropped job released the overlay (the leak checker sees it).
	EXPECT_EQ(toast->detaches, 1);
	ASSERT_TRUE(toast->invalidate);
	EXPECT_FALSE(toast->invalidate()) << "the dead overlay's invalidation does nothing";
	step(1000);
}

TEST_F(OverlayProviderTest, AToastThatDeclinesRunsTheScriptDrawingNothing)
{
	openTargetWindow();
	UView* target = addTarget(Rect(40, 30, 140, 60));
	auto toast = Core::ReferencePtr<CountingToast>::adopt(new CountingToast(false));
	const int64 id = getProvider().show(paramsFor(target, Rect(0, 0, 50, 25), toast.get()));
	Overlay* overlay = getProvider().findOverlay(id);
	ASSERT_NE(overlay, nullptr);
	EXPECT_FALSE(overlay->hasDrawFunc());
	step(400);
	EXPECT_EQ(stepOf(id), Overlay::kShow);
	controller->flush();
	EXPECT_EQ(toast->draws, 0);
}

} // namespace Quillmark::AppUI::Overlays::Testing
