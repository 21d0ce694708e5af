/*
 * Checks how one zone per window becomes the active one, and what follows for focus flags, the
 * window's focus controller and the change listeners. The tests open a real window, put zones with
 * focus targets into it and activate them directly, through the focus path or through a delegator
 * view. The handler that keeps the window-to-zone entries is shared by all the tests, so its entry
 * count also shows whether a removed zone, a destroyed zone or a closed window has left something
 * behind.
 */
#include "ZoneViewTestSupport.h"

#include "OverlayTestSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/zones/FocusDelegatorView.h"

namespace Quillmark::ZoneTesting {
namespace {

namespace Activation = ZoneViews::ZoneViewFocusActivation;

// Keeps each event, repeats included, so the length of the list tells how many passes an
// activation took.
class RecordingChangeListener : public Activation::IChangeListener
{
public:
	void onChange(const Activation::ChangeEvent& event) override { events.push_back(event.zone); }
	std::vector<ZoneViews::ZoneViewBase*> events;
};

class ZoneFocusActivationTest : public ZoneWindowTest
{
protected:
	void SetUp() override
	{
		// The window support is set up first and taken down last. The listener is a member
		// registered by address with shared state, so it has to be removed before the fixture
		// ends.
		ZoneWindowTest::SetUp();
		Activation::addListener(&listener);
	}
	void TearDown() override
	{
		Activation::removeListener(&listener);
		ZoneWindowTest::TearDown();
	}
	// The raw pointer returned stays valid while the parent holds the zone; a test that needs it
	// longer takes a reference of its own.
	TestZone* zoneWithTarget(UView* parent, const Rect& frame, Core::ReferencePtr<TestFocusTarget> target,
	                         int32 style = 0, std::string id = {})
	{
		auto* zone = new TestZone(frame, style, std::move(id));
		zone->setFocusTarget(target.get());
		parent->addView(zone);
		return zone;
	}
	static IController* controllerOf(const Core::ReferencePtr<TestFocusTarget>& target)
	{
		return target->getFocusController();
	}

	RecordingChangeListener listener;
	Activation::Handler& handler = Activation::getHandler();
};

TEST_F(ZoneFocusActivationTest, ActivatingAnotherZoneSwitchesStatesAndTheFocusController)
{
	UWindow* window = openWindow();
	auto targetA = makeTarget();
	auto targetB = makeTarget();
	TestZone* a = zoneWithTarget(window, Rect(0, 0, 100, 100), targetA);
	TestZone* b = zoneWithTarget(window, Rect(100, 0, 200, 100), targetB);

	Activation::activate(window, a);
	EXPECT_TRUE(a->isFocusPath());
	EXPECT_EQ(window->getFocusController(), controllerOf(targetA));
	// An activation by the handler runs the zone's hook, which activates once more.
	EXPECT_EQ(listener.events, (std::vector<ZoneViews::ZoneViewBase*>{a, a}));

	listener.events.clear();
	Activation::activate(window, b);
	EXPECT_FALSE(a->isFocusPath());
	EXPECT_TRUE(b->isFocusPath());
	EXPECT_EQ(window->getFocusController(), controllerOf(targetB));
	// Switching from a to b replaced the window's entry, so there is one and not two.
	EXPECT_EQ(handler.countEntries(), 1u);
	EXPECT_TRUE(Activation::isActive(window, b));
	EXPECT_FALSE(Activation::isActive(window, a));

	// Again: no state switch elsewhere, but the controller is set and the listeners hear it.
	listener.events.clear();
	// Cleared by hand, so that finding it set again proves the repeated activation did it and not
	// the first one.
	window->setFocusController(nullptr);
	Activation::activateZone(b, window);
	EXPECT_EQ(window->getFocusController(), controllerOf(targetB));
	EXPECT_EQ(listener.events, (std::vector<ZoneViews::ZoneViewBase*>{b}));
	EXPECT_FALSE(a->isFocusPath());

	// A zone's own hook guards its activation by the flag.
	b->setActivationInProgress(true);
	listener.events.clear();
	// With the flag up the call returns before any listener hears of it, which is what keeps a
	// zone's hook from activating itself without end.
	Activation::activateZone(b, window);
	EXPECT_TRUE(listener.events.empty());
	b->setActivationInProgress(false);
}

TEST_F(ZoneFocusActivationTest, RemovingTheActiveZoneReleasesItsControllerAndChasesTheFocusLater)
{
	// Holds posted jobs until runAll(), which lets the test look at the state between the removal
	// and the delayed focus change.
	AppUI::Overlays::Testing::HeldEventQueue queue;
	application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue));
	UWindow* window = openWindow();
	auto target = makeTarget();
	TestZone* active = zoneWithTarget(window, Rect(0, 0, 100, 100), target, ZoneViews::kNoDefaultFocus);
	TestZone* fallback = zoneWithTarget(window, Rect(100, 0, 200, 100), makeTarget());
	Activation::activate(window, active);
	ASSERT_EQ(window->getFocusController(), controllerOf(target));

	// Keeps the zone alive for the checks after its removal. removeView() hands the tree's
	// reference back to the caller, so two have to be given up later: that one by release() and
	// this one by reset().
	IPtr<UView> keep(active);
	window->removeView(active);
	// Entry, controller and flag are gone as soon as removeView() returns; moving the focus to
	// another zone is all that waits in the queue.
	EXPECT_EQ(handler.countEntries(), 0u);
	EXPECT_EQ(window->getFocusController(), nullptr);
	EXPECT_FALSE(active->isFocusPath());
	EXPECT_NE(UDesktop::getInstance()->getDesktopFocusView(), fallback) << "not during the removal";
	ASSERT_EQ(queue.jobs.size(), 1u);
	queue.runAll();
	EXPECT_EQ(UDesktop::getInstance()->getDesktopFocusView(), fallback);
	EXPECT_TRUE(Activation::isActive(window, fallback)) << "the focus path made it active";
	keep->release();
	keep.reset();

	// A chase for a window that died meanwhile does nothing.
	Activation::activate(window, fallback);
	window->removeView(fallback);
	fallback->release();
	zoneWindow->closeAndRelease();
	zoneWindow.reset();
	queue.runAll();
	// The record merely borrows the queue, a local of this test, and must be gone before the queue
	// is.
	application->registry().remove(Model::IEventQueue::interfaceName);
}

TEST_F(ZoneFocusActivationTest, ClosingAWindowDropsItsEntry)
{
	UWindow* window = openWindow();
	auto target = makeTarget();
	// Holds the zone beyond the window's end, since it is used once more below.
	IPtr<TestZone> zone(zoneWithTarget(window, Rect(0, 0, 100, 100), target));
	Activation::activate(window, zone.get());
	ASSERT_EQ(handler.countEntries(), 1u);
	zoneWindow->closeAndRelease();
	zoneWindow.reset();
	EXPECT_EQ(handler.countEntries(), 0u);
	// Without a window there is nothing to file the zone under, so no entry appears.
	Activation::activate(nullptr, zone.get());
	EXPECT_EQ(handler.countEntries(), 0u);
}

TEST_F(ZoneFocusActivationTest, AZoneDestroyedWhileActiveLeavesNoEntry)
{
	UWindow* window = openWindow();
	// Never added to the window, so the single release() below destroys it while its entry still
	// exists. The zone has to take the entry along.
	auto* loose = new TestZone(Rect(0, 0, 100, 100), 0);
	Activation::activate(window, loose);
	ASSERT_EQ(handler.getActiveZone(window), loose);
	loose->release();
	EXPECT_EQ(handler.countEntries(), 0u);
	// The window's end must not reach the freed zone.
	zoneWindow->closeAndRelease();
	zoneWindow.reset();
}

TEST_F(ZoneFocusActivationTest, ADelegatorActivatesTheZoneOfItsIdAndStopsAtItself)
{
	UWindow* window = openWindow();
	auto target = makeTarget();
	TestZone* zone = zoneWithTarget(window, Rect(0, 0, 100, 100), target, 0, "editor");
	auto* other = new TestZone(Rect(100, 0, 200, 100), 0, "other");
	window->addView(other);
	auto* delegator = new ZoneViews::FocusDelegatorView(Rect(0, 0, 20, 20), "editor");
	other->addView(delegator);
	// The search goes by id across the window: the delegator sits in "other" and finds "editor"
	// beside it.
	EXPECT_EQ(delegator->findTargetZone(), zone);

	// Receiving the focus path is what triggers the delegation; the delegator is not called in any
	// other way.
	delegator->setFocusPath(true);
	EXPECT_TRUE(Activation::isActive(window, zone));
	EXPECT_EQ(window->getFocusController(), controllerOf(target));
	delegator->setFocusPath(false);

	// No zone of that id: nothing.
	auto* stray = new ZoneViews::FocusDelegatorView(Rect(0, 0, 20, 20), "nowhere");
	other->addView(stray);
	listener.events.clear();
	stray->setFocusPath(true);
	EXPECT_TRUE(listener.events.empty());

	// One naming its own zone: the zone's flag stops the activation at one pass.
	auto* self = new ZoneViews::FocusDelegatorView(Rect(30, 30, 50, 50), "other");
	other->addView(self);
	listener.events.clear();
	self->setFocusPath(true);
	EXPECT_TRUE(Activation::isActive(window, other));
	EXPECT_EQ(listener.events, (std::vector<ZoneViews::ZoneViewBase*>{other}));
	EXPECT_FALSE(other->isActivationInProgress());

	// The copy takes over the id but stands in no window, so there is nothing to search.
	IPtr<UView> copy = owned(static_cast<UView*>(self->clone()));
	EXPECT_EQ(static_cast<ZoneViews::FocusDelegatorView*>(copy.get())->getFocusID(), "other");
	EXPECT_EQ(static_cast<ZoneViews::FocusDelegatorView*>(copy.get())->findTargetZone(), nullptr) << "no window";
}

} // namespace
} // namespace Quillmark::ZoneTesting
