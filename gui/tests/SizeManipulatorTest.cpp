// The size manipulator over a viewer of rectangle objects, driven by scripted pointer paths:
// which edges move and how far, the "Size" action it sends, the edit-modifier variants (all
// events to the same value, snapping switched off) with and without a pool, the bands of a
// selection sizing, cancel, a window closed during the gesture, and a clone that outlives the
// manipulator it was made from.

#include "ManipulatorTestSupport.h"

#include "base/CmRect.h"
#include "gui/edit/GManipulationHook.h"
#include "gui/edit/GSizeManipulator.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/view/RubberBandCollector.h"
#include "gui/view/URubberBand.h"

#include <map>
#include <optional>

namespace Quillmark::ManipulatorTesting {

namespace SizeManipulatorTestDetail {

constexpr int16 kShift = 1;
constexpr int16 kOption = 2;
constexpr int16 kCommand = 4;

// What a "Size" action carried when it was sent.
struct SentSize
{
	Rect newSize, oldSize;
	std::optional<Rect> maxSize;
	std::map<std::string, int64> flags;
	std::optional<double> seconds;
	int32 additional = -1; // -1: no "Additional Objects"
	std::string object;
};

// Keeps the rectangles of the live bands as the gesture ends.
class BandProbe : public GManipulationHook
{
public:
	explicit BandProbe(std::vector<Rect>& bands) : bands(bands) {}
	void onManipulation(GManipulator* manipulator, const Point&) override
	{
		if(manipulator->getPhase() != GManipulator::kEnd)
			return;
		bands.clear();
		for(URubberBand* band : RubberBandCollector::instance().getBands())
			bands.push_back(band->getRect());
	}
	int32 getHookType() const override { return 99; }
	CmObject* clone() const override { return new BandProbe(bands); }

private:
	std::vector<Rect>& bands;
};

Rect rectOf(GAction* action, const char8* key)
{
	auto* rect = castTo<CmRect>(action->getObject(key));
	return rect ? Rect(*rect) : Rect(-1, -1, -1, -1);
}

} // namespace SizeManipulatorTestDetail

using namespace SizeManipulatorTestDetail;

class SizeManipulatorTest : public ManipulatorTest
{
protected:
	void SetUp() override
	{
		ManipulatorTest::SetUp();
		viewer->crossHair = false;
		viewer->onAction = [this](GAction* action) {
			if(std::string(action->getName().text8()) != "Size")
				return;
			SentSize size;
			size.newSize = rectOf(action, "NewSize");
			size.oldSize = rectOf(action, "OldSize");
			if(action->hasAttribute("MaxSize"))
				size.maxSize = rectOf(action, "MaxSize");
			for(const char* key : {"Alternative", "No Snapping", "All Events Same Value", "SizeSelection", "sizingLimitEnabled"})
				if(action->hasAttribute(key))
					size.flags[key] = action->getInt(key);
			if(action->hasAttribute("gLimitPositionSeconds"))
				size.seconds = action->getFloat("gLimitPositionSeconds");
			if(auto* more = castTo<CmContainer>(action->getObject("Additional Objects")))
				size.additional = more->count();
			if(auto* object = castTo<RectObject>(action->getObject("Object")))
				size.object = object->name;
			sent.push_back(size);
			lastAction = action;
		};
	}
	void TearDown() override
	{
		if(GEditModifierPool* pool = GEditModifierPool::instance())
			if(GEditModifiers* set = pool->find(GSizeManipulator::kModifierSet))
				for(const char* action : {GSizeManipulator::kAllEventsSameValue, GSizeManipulator::kDisableSnapping})
					set->setModifiers(action, 0);
		ManipulatorTest::TearDown();
	}

	// The next gesture makes a size manipulator; `adjust` may set it up further.
	void useSize(int32 options, const Rect& objectRect, const Rect& limit, CmObject* object = nullptr,
	             std::function<void(GSizeManipulator&)> adjust = nullptr)
	{
		viewer->makeManipulator = [=, this](const Point& where) -> GManipulator* {
			auto* manipulator = new GSizeManipulator(viewer, where, options, objectRect, limit, object);
			manipulator->addHook(new BandProbe(bands));
			if(adjust)
				adjust(*manipulator);
			return manipulator;
		};
	}
	static GEditModifiers& sizeSet()
	{
		GEditModifierPool* pool = GEditModifierPool::instance();
		if(!pool->find(GSizeManipulator::kModifierSet))
			pool->add(new GEditModifiers(GSizeManipulator::kModifierSet));
		return *pool->find(GSizeManipulator::kModifierSet);
	}

	std::vector<SentSize> sent;
	IPtr<GAction> lastAction;
	std::vector<Rect> bands;
};

TEST_F(SizeManipulatorTest, TheMovedEdgesFollowThePointerWithinTheLimit)
{
	const Rect object(50, 50, 100, 80);
	const Rect area(0, 0, 200, 150);
	const struct
	{
		const char* what;
		int32 options;
		Rect limit;
		std::vector<Step> path;
		std::optional<Rect> sent; // none: no action
	} cases[] = {
	    {"no move", GSizeManipulator::kRightEdge, area, {{100, 60}, {100, 60}}, std::nullopt},
	    {"left wins over right, y kept", GSizeManipulator::kLeftEdge | GSizeManipulator::kRightEdge, area,
	     {{50, 60}, {40, 90}, {30, 70}}, Rect(30, 50, 100, 80)},
	    {"top wins over bottom, x kept", GSizeManipulator::kTopEdge | GSizeManipulator::kBottomEdge, area,
	     {{60, 50}, {90, 45}, {10, 40}}, Rect(50, 40, 100, 80)},
	    {"right and bottom", GSizeManipulator::kRightEdge | GSizeManipulator::kBottomEdge, area,
	     {{100, 80}, {120, 95}}, Rect(50, 50, 120, 95)},
	    {"an edge stops at its opposite edge", GSizeManipulator::kLeftEdge, area, {{50, 60}, {150, 60}},
	     Rect(100, 50, 100, 80)},
	    {"x held by the limit, y never", GSizeManipulator::kRightEdge | GSizeManipulator::kBottomEdge | GSizeManipulator::kRecordLimitedPoint,
	     Rect(0, 0, 130, 20), {{100, 80}, {180, 140}}, Rect(50, 50, 130, 140)},
	    {"an inverted limit gives its lower edge", GSizeManipulator::kRightEdge | GSizeManipulator::kRecordLimitedPoint,
	     Rect(120, 0, 110, 150), {{100, 60}, {180, 60}}, Rect(50, 50, 120, 80)},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		sent.clear();
		viewer->log.clear();
		useSize(c.options, object, c.limit);
		gesture(c.path);
		ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
		EXPECT_EQ(viewer->answer, 1);
		if(!c.sent)
			continue;
		EXPECT_EQ(sent[0].newSize, *c.sent);
		EXPECT_EQ(sent[0].oldSize, object);
		EXPECT_EQ(sent[0].maxSize, c.limit.isEmpty() ? std::nullopt : std::optional<Rect>(c.limit));
		EXPECT_EQ(sent[0].flags["sizingLimitEnabled"], 0);
		EXPECT_FALSE(sent[0].seconds) << "no limit position unless enabled";
	}

	// Near the area's edge the 20 × 20 square around the pointer asks the view to scroll; after a
	// step that did not scroll it is asked once more, then not while the pointer stands still.
	viewer->log.clear();
	useSize(GSizeManipulator::kRightEdge, object, area);
	gesture({{100, 60}, {195, 60}, {195, 60}, {195, 60}, {195, 60}, {195, 60}});
	EXPECT_EQ(viewer->count("scroll 185,50,205,70"), 2);
}

TEST_F(SizeManipulatorTest, TheActionCarriesItsOptionsTheObjectAndTheLimitPosition)
{
	auto object = owned(new RectObject(Rect(50, 50, 100, 80), "held"));
	auto other = owned(new RectObject(Rect(0, 0, 1, 1), "other"));
	auto* manipulator = new GSizeManipulator(viewer, Point(100, 60), GSizeManipulator::kRightEdge | GSizeManipulator::kAlternative,
	                                         object->rect, Rect(0, 0, 200, 150), object);
	manipulator->setLimitPosition(2.5);
	manipulator->addAdditionalObject(other);
	viewer->makeManipulator = [manipulator](const Point&) -> GManipulator* { return manipulator; };
	// Only the manipulator holds the object and the further one while the gesture runs.
	object.reset();
	other.reset();
	gesture({{100, 60}, {130, 60}});
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].object, "held");
	EXPECT_EQ(sent[0].additional, 1);
	EXPECT_EQ(sent[0].flags["Alternative"], 1);
	EXPECT_EQ(sent[0].flags["sizingLimitEnabled"], 1);
	EXPECT_EQ(sent[0].seconds, 2.5);
	EXPECT_EQ(sent[0].flags.count("SizeSelection"), 0u);
	ASSERT_NE(lastAction, nullptr);
	EXPECT_FALSE(lastAction->hasAttribute("Additional Objects")) << "the array stays the manipulator's";
	EXPECT_TRUE(lastAction->hasAttribute("Object"));
}

TEST_F(SizeManipulatorTest, SnappingFollowsThePoolAndTheDisableSnappingKeys)
{
	const Rect object(50, 50, 100, 80);
	auto run = [&](int32 options, int16 modifiers) {
		sent.clear();
		viewer->log.clear();
		useSize(options, object, Rect(0, 0, 200, 150));
		gesture({{100, 60, modifiers}, {120, 60, modifiers}, {125, 60, modifiers}});
		return sent.size() == 1 && sent[0].flags.count("No Snapping") == 1;
	};
	{
		// Without a pool nothing snaps and every action says so.
		GEditModifierPool::ScopedUninstall none;
		EXPECT_TRUE(run(GSizeManipulator::kRightEdge, 0));
		EXPECT_EQ(viewer->count("snap"), 0);
	}
	// A pool without the set snaps unless the tool says never.
	if(!GEditModifierPool::instance()->find(GSizeManipulator::kModifierSet))
	{
		EXPECT_FALSE(run(GSizeManipulator::kRightEdge, 0));
		EXPECT_GT(viewer->count("snap"), 0);
		EXPECT_TRUE(run(GSizeManipulator::kRightEdge | GSizeManipulator::kNeverSnap, 0));
		EXPECT_EQ(viewer->count("snap"), 0);
	}
	sizeSet().setModifiers(GSizeManipulator::kDisableSnapping, kCommand);
	const struct
	{
		int16 held;
		bool snaps;
	} keys[] = {{0, true}, {kCommand, false}, {kCommand | kShift, true}};
	for(const auto& k : keys)
	{
		SCOPED_TRACE(k.held);
		EXPECT_EQ(run(GSizeManipulator::kRightEdge, k.held), !k.snaps);
		EXPECT_EQ(viewer->count("snap") > 0, k.snaps);
	}
	// The view's snap moves the pointer: the grid of 10 takes 125 to 120.
	viewer->snapGrid = 10;
	run(GSizeManipulator::kRightEdge | GSizeManipulator::kRecordLimitedPoint, 0);
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].newSize.right, 120);
}

TEST_F(SizeManipulatorTest, ASelectionSizingBandsTheObjectsInReachAndAllEventsSameValueJoinsThem)
{
	RectObject* held = viewer->addObject(Rect(50, 50, 100, 80), "held");
	RectObject* wider = viewer->addObject(Rect(60, 90, 140, 110), "wider");     // right edge 40 beyond
	RectObject* touching = viewer->addObject(Rect(200, 10, 240, 20), "touching"); // meets the area's right edge
	RectObject* distant = viewer->addObject(Rect(250, 10, 300, 20), "distant");   // wholly right of it
	GSelection* selection = viewer->getSelection();
	for(RectObject* object : {held, wider, touching, distant})
		selection->add(object);
	const Rect alternative(0, 0, 105, 150);
	auto size = [&](const std::vector<Step>& path) {
		sent.clear();
		viewer->log.clear();
		useSize(GSizeManipulator::kRightEdge | GSizeManipulator::kSizeSelection, held->rect, Rect(0, 0, 200, 150), held,
		        [&](GSizeManipulator& manipulator) { manipulator.setAlternativeLimit(alternative); });
		gesture(path);
		ASSERT_EQ(sent.size(), 1u);
	};

	size({{100, 60}, {110, 60}, {120, 60}});
	ASSERT_EQ(bands.size(), 3u) << "no band for the distant object";
	EXPECT_EQ(bands[0], Rect(50, 50, 120, 80));
	EXPECT_EQ(bands[1], Rect(60, 90, 160, 110)) << "40 beyond, as it started";
	EXPECT_EQ(bands[2], Rect(200, 10, 260, 20));
	EXPECT_EQ(sent[0].flags["SizeSelection"], 1);
	EXPECT_EQ(sent[0].flags.count("All Events Same Value"), 0u);

	// Exactly the assigned keys: every band to one place, held by the alternative limit; pressing
	// the keys without moving is a step of its own.
	sizeSet().setModifiers(GSizeManipulator::kAllEventsSameValue, kOption);
	size({{100, 60}, {110, 60}, {110, 60, kOption}, {110, 60, kOption}, {110, 60, kOption}});
	ASSERT_EQ(bands.size(), 3u);
	EXPECT_EQ(bands[0].right, 105);
	EXPECT_EQ(bands[1].right, 105);
	EXPECT_EQ(bands[2].right, 200) << "it stops at its own left edge";
	EXPECT_EQ(viewer->count("track2"), 2) << "the move and the keys";
	EXPECT_EQ(sent[0].flags["All Events Same Value"], 1);
	EXPECT_EQ(sent[0].maxSize, alternative);
	// One key more is not the assignment.
	size({{100, 60, kOption | kShift}, {110, 60, kOption | kShift}, {110, 60, kOption | kShift}});
	EXPECT_EQ(bands[1].right, 150);
	EXPECT_EQ(sent[0].flags.count("All Events Same Value"), 0u);
}

TEST_F(SizeManipulatorTest, ACancelOrAClosedWindowEndsTheGestureWithNothingSent)
{
	const Rect object(50, 50, 100, 80);
	for(int32 options : {int32(GSizeManipulator::kRightEdge), GSizeManipulator::kRightEdge | GSizeManipulator::kCheckCancel})
	{
		SCOPED_TRACE(options);
		sent.clear();
		viewer->log.clear();
		useSize(options, object, Rect(0, 0, 200, 150));
		gesture({{100, 60}, {120, 60}, {0, 0, 0, [this] { controller->setUserCancel(true); }}, {130, 60}});
		controller->setUserCancel(false);
		const bool checks = options & GSizeManipulator::kCheckCancel;
		EXPECT_EQ(viewer->answer, checks ? 0 : 1);
		EXPECT_EQ(viewer->count("interpret"), checks ? 0 : 1);
		EXPECT_EQ(sent.size(), checks ? 0u : 1u);
	}

	IPtr<RectViewer> keep(viewer);
	useSize(GSizeManipulator::kRightEdge, object, Rect(0, 0, 200, 150));
	sent.clear();
	gesture({{100, 60}, {120, 60}, {0, 0, 0, [this] { host->closeAndRelease(); }}, {130, 60}});
	EXPECT_EQ(keep->answer, 0);
	EXPECT_EQ(keep->count("interpret"), 0);
	EXPECT_TRUE(sent.empty());
	EXPECT_EQ(keep->last("finished"), "finished");
	host.reset();
}

TEST_F(SizeManipulatorTest, ACloneHoldsTheObjectsOfItsOwnAndOutlivesItsOriginal)
{
	// A viewer with cross-hair lines gives the manipulator its cross-hair hook, and the clone one
	// of its own.
	viewer->crossHair = true;
	auto object = owned(new RectObject(Rect(50, 50, 100, 80), "held"));
	auto other = owned(new RectObject(Rect(0, 0, 1, 1), "other"));
	auto original = owned(new GSizeManipulator(viewer, Point(100, 60), GSizeManipulator::kRightEdge, object->rect,
	                                           Rect(0, 0, 200, 150), object));
	original->addAdditionalObject(other);
	object.reset();
	other.reset();
	IPtr<GSizeManipulator> copy = owned(static_cast<GSizeManipulator*>(original->clone()));
	EXPECT_TRUE(original->hasHook(0));
	EXPECT_TRUE(copy->hasHook(0));
	EXPECT_NE(copy->getHook(0), original->getHook(0));
	original.reset();
	viewer->makeManipulator = [&](const Point&) -> GManipulator* {
		copy->addRef();
		return copy.get();
	};
	gesture({{100, 60}, {120, 60}});
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].object, "held");
	EXPECT_EQ(sent[0].additional, 1);
	EXPECT_EQ(copy->getHorizontalDelta(), 20);
	EXPECT_EQ(copy->getVerticalDelta(), 0);
}

} // namespace Quillmark::ManipulatorTesting
