// Manipulators over a viewer of rectangle objects, driven by scripted pointer paths: the direct
// manipulator's clamping, axis lock, modifier steps and cancel, the select manipulator's band
// and its toggling, the line manipulator's action, the driving sequence, the feedback hook and
// its text box, a window closed while each loop runs, and clones.

#include "ManipulatorTestSupport.h"

#include "base/String.h"
#include "gui/edit/GCrossHairCursorManipHook.h"
#include "gui/edit/GDirectManipulator.h"
#include "gui/edit/GDrawFeedbackManipHook.h"
#include "gui/edit/GLineManipulator.h"
#include "gui/edit/GNullManipulator.h"
#include "gui/edit/GSelectManipulator.h"
#include "gui/edit/StringFeedbackBase.h"
#include "gui/views/UCrossHairCursor.h"

namespace Quillmark::ManipulatorTesting {

namespace ManipulatorTestDetail {

constexpr int16 kShift = 1;
constexpr int16 kCommand = 4;

// The label is fixed, so the text box does not depend on the view or the pointer position.
class LabelFeedback : public StringFeedbackBase
{
public:
	using StringFeedbackBase::StringFeedbackBase;
	// True means that there is a text to show. The rectangle is left as the caller passed it.
	bool getText(UView*, const Point&, String& text, Rect&) override
	{
		text = u"W 42";
		return true;
	}
};

} // namespace ManipulatorTestDetail

using namespace ManipulatorTestDetail;

class ManipulatorsTest : public ManipulatorTest
{
protected:
	// The viewer calls this factory on the mouse press, so it has to be set before gesture(). It
	// replaces the factory of an earlier case.
	void useDirect(int32 options)
	{
		viewer->makeManipulator = [this, options](const Point& where) -> GManipulator* {
			return new GDirectManipulator(viewer, where, options, 0);
		};
	}
};

TEST_F(ManipulatorsTest, ADirectGestureClampsIntoTheAreaAndRunsTheDrivingSequence)
{
	useDirect(0);
	gesture({{50, 50}, {120, 80}, {250, -20}, {300, 200}});
	// The viewer is 200 by 150, so 250,-20 becomes 200,0 and 300,200 becomes 200,150. The digit
	// after "direct" is the phase: 1 at the press, 2 for moves, 3 at the release. The whole log is
	// compared, so an extra or repeated step fails as well.
	const std::vector<std::string> expected = {
	    "down 50,50",        "announce on",    "direct on",     "direct1 50,50", "direct2 120,80",
	    "direct2 200,0",     "direct2 200,150", "direct3 200,150", "direct off", "announce off",
	    "interpret",         "finished"};
	EXPECT_EQ(viewer->log, expected);
	EXPECT_EQ(viewer->answer, 1);
}

TEST_F(ManipulatorsTest, SnappingAndReportedStepsGoToTheViewer)
{
	// Without the clamp in x, 277 may pass the right edge at 200. The viewer then snaps it to 270
	// and 64 to 60.
	useDirect(GDirectManipulator::kSnap | GDirectManipulator::kReportSteps | GDirectManipulator::kNoClampX);
	viewer->snapGrid = 10;
	gesture({{53, 57}, {277, 64}});
	EXPECT_EQ(viewer->last("direct1"), "direct1 50,50");
	EXPECT_EQ(viewer->last("direct2"), "direct2 270,60");
	// kReportSteps sends each of these steps to trackManipulator too, with the same snapped point.
	EXPECT_EQ(viewer->last("track2"), "track2 270,60");
	EXPECT_EQ(viewer->last("track3"), "track3 270,60");
	// The log shows the point before it is snapped, so the viewer is asked with the raw pointer
	// position.
	EXPECT_EQ(viewer->count("snap 53,57"), 2);
	EXPECT_GE(viewer->count("snap 277,64"), 1);
}

TEST_F(ManipulatorsTest, AFailedScrollIsNotRetriedWhileThePointerStandsStill)
{
	useDirect(GDirectManipulator::kScroll);
	gesture({{50, 50}, {250, 50}, {260, 50}, {260, 50}});
	// The viewer refuses every scroll. The moves to 250 and to 260 each try once, though both
	// clamp to 200, so the raw pointer position decides. The repeated 260 and the release there
	// try nothing.
	EXPECT_EQ(viewer->count("scroll"), 2);
	EXPECT_EQ(viewer->last("direct3"), "direct3 200,50");
}

// The longer way from the start picks the axis and the other coordinate stays at its start: 30
// right and 10 down give 80,50. A tie goes to the vertical.
TEST_F(ManipulatorsTest, TheCommandKeyLocksTheDirectMovementToOneAxis)
{
	struct AxisCase
	{
		const char* name;
		std::vector<Step> path;
		std::vector<std::string> steps;
	};
	// In the third case 60,90 lies further down than across, yet stays at 60,50 because the axis
	// was chosen when Command went down. Held from the press on, the same point gives 50,90.
	const AxisCase cases[] = {
	    {"30 right and 10 down", {{50, 50}, {80, 60, kCommand}}, {"direct2 80,50"}},
	    {"a tie moves vertically", {{50, 50}, {60, 60, kCommand}}, {"direct2 50,60"}},
	    {"the axis is kept while Command is held", {{50, 50}, {80, 60, kCommand}, {60, 90, kCommand}},
	     {"direct2 80,50", "direct2 60,50"}},
	    {"releasing Command frees the movement", {{50, 50}, {80, 60, kCommand}, {90, 100}},
	     {"direct2 80,50", "direct2 90,100"}},
	    {"held from the start, the axis is chosen at every step",
	     {{50, 50, kCommand}, {80, 60, kCommand}, {60, 90, kCommand}}, {"direct2 80,50", "direct2 50,90"}},
	};
	for(const AxisCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The viewer is shared by all cases, so lines of the previous one have to go first.
		viewer->log.clear();
		useDirect(GDirectManipulator::kAxisLock);
		gesture(c.path);
		std::vector<std::string> steps;
		// Only the moves are compared. The press and the release log as direct1 and direct3.
		for(const std::string& line : viewer->log)
			if(line.rfind("direct2", 0) == 0)
				steps.push_back(line);
		EXPECT_EQ(steps, c.steps);
	}
}

TEST_F(ManipulatorsTest, AModifierChangeAloneIsAStepOnlyWhenAsked)
{
	for(int32 options : {0, int32(GDirectManipulator::kModifierSteps)})
	{
		SCOPED_TRACE(options);
		viewer->log.clear();
		useDirect(options);
		// The pointer never leaves 50,50: Shift goes down and comes up again, which makes two
		// steps with the option and none without it.
		gesture({{50, 50}, {50, 50, kShift}, {50, 50}});
		EXPECT_EQ(viewer->count("direct2 50,50"), options ? 2 : 0);
	}
}

TEST_F(ManipulatorsTest, ACancelMarksTheDirectGestureUnlessSwitchedOff)
{
	for(int32 options : {0, int32(GDirectManipulator::kNoCancel)})
	{
		SCOPED_TRACE(options);
		viewer->log.clear();
		// The test keeps a reference, to read the cancelled mark after the gesture.
		GDirectManipulator* direct = nullptr;
		viewer->makeManipulator = [this, options, &direct](const Point& where) -> GManipulator* {
			auto* manipulator = new GDirectManipulator(viewer, where, options, 0);
			manipulator->addRef();
			direct = manipulator;
			return manipulator;
		};
		// The job turns the cancel on between two moves, so 60,60 is the last point handled before
		// it.
		gesture({{50, 50}, {60, 60}, Step([this] { controller->setUserCancel(true); }), {90, 90}});
		// Switched off before the assertion below, which may leave the test early, and so that the
		// next case does not start cancelled.
		controller->setUserCancel(false);
		ASSERT_TRUE(direct);
		// Takes over the reference added in the factory, so it is dropped at the end of this pass.
		IPtr<GDirectManipulator> kept = owned(direct);
		EXPECT_EQ(kept->isCancelled(), options == 0);
		EXPECT_EQ(viewer->answer, 1);
		// A cancelled gesture still runs phase 3, at its last point of 60,60, and the press is
		// still answered with 1. With kNoCancel it goes on to 90,90.
		EXPECT_EQ(viewer->last("direct3"), options ? "direct3 90,90" : "direct3 60,60");
	}
}

TEST_F(ManipulatorsTest, ABandSelectsWhatItCatchesAndTogglesWithCommand)
{
	viewer->addObject(Rect(10, 10, 40, 40), "a");
	viewer->addObject(Rect(60, 60, 90, 90), "b");
	viewer->addObject(Rect(20, 60, 40, 80), "c");
	viewer->addObject(Rect(150, 100, 180, 130), "far");
	// The selection is fetched at the press, after the loop below has filled it for the case.
	viewer->makeManipulator = [this](const Point& where) -> GManipulator* {
		return new GSelectManipulator(viewer, where, viewer->getSelection());
	};
	struct BandCase
	{
		const char* name;
		const char* selectedBefore;
		std::vector<Step> path;
		const char* selectedAfter;
		std::vector<std::string> notices;
	};
	// Command flips each object caught: with a and b selected, a band over a, b and c leaves c.
	// Without Command the catch is added, so "far" stays and keeps its place before b. Among these
	// cases a click is reported only where the band caught a single object.
	const BandCase cases[] = {
	    {"right to left and bottom to top", "", {{100, 100}, {50, 50}, {5, 5}}, "a b c", {"changed1", "did"}},
	    {"Command toggles", "a b", {{5, 5, kCommand}, {100, 100, kCommand}}, "c", {"will", "changed1", "did"}},
	    {"adding keeps what was selected", "far", {{55, 55}, {95, 95}}, "far b", {"changed1", "did", "clicked b"}},
	    {"a cancel selects nothing", "",
	     {{5, 5}, {100, 100}, Step([this] { controller->setUserCancel(true); }), {110, 110}}, "", {}},
	};
	for(const BandCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		GSelection* selection = viewer->getSelection();
		selection->removeAll();
		// Both sides are padded with blanks so that only whole names match: "a" must not be found
		// inside "far".
		for(const std::string name : {"a", "b", "c", "far"})
			if(std::string(" ") .append(c.selectedBefore).append(" ").find(" " + name + " ") != std::string::npos)
				selection->add(viewer->object(name.c_str()));
		// Setting up the selection leaves notices waiting. They are delivered now, before the log
		// is cleared, or they would count as the gesture's own.
		UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr);
		viewer->log.clear();
		gesture(c.path);
		controller->setUserCancel(false);
		// Delivers what the gesture left waiting before the notices are read.
		UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr);
		EXPECT_EQ(viewer->selectedNames(), c.selectedAfter);
		std::vector<std::string> notices;
		for(const std::string& line : viewer->log)
			if(line == "will" || line == "did" || line.rfind("changed", 0) == 0 || line.rfind("clicked", 0) == 0)
				notices.push_back(line);
		EXPECT_EQ(notices, c.notices);
		// The view hears every pass of the band, also those that did not move it.
		if(!c.notices.empty())
			EXPECT_GT(viewer->count("track2"), int32(c.path.size()));
	}
}

TEST_F(ManipulatorsTest, ASelectManipulatorsCloneHasNoBandAndGoesFirst)
{
	viewer->addObject(Rect(10, 10, 40, 40), "a");
	// No selection is given here, yet the band at the end selects "a" in the viewer's own
	// selection.
	auto* original = new GSelectManipulator(viewer, Point(5, 5), nullptr);
	original->addHook(new GDrawFeedbackManipHook(new LabelFeedback(true), true));
	IPtr<GManipulator> copy = owned(static_cast<GManipulator*>(original->clone()));
	// The copy's hooks are its own.
	ASSERT_EQ(copy->countHooks(), 1);
	EXPECT_NE(copy->getHook(0), original->getHook(0));
	// Starts out filled, so an empty result shows that getSelectRect wrote to it.
	Rect rect(1, 1, 2, 2);
	static_cast<GSelectManipulator*>(copy.get())->getSelectRect(rect);
	EXPECT_TRUE(rect.isEmpty());
	// Driven without a band, the copy gives up and reports false.
	EXPECT_FALSE(copy->manipulate());
	// The copy goes while the original is still in use. The gesture below then shows that the
	// original kept all it needs.
	copy.reset();
	// The factory hands out the one original, so it serves a single press. The viewer's drive
	// takes it over and the test does not release it.
	viewer->makeManipulator = [original](const Point&) -> GManipulator* { return original; };
	gesture({{5, 5}, {50, 50}});
	EXPECT_EQ(viewer->selectedNames(), "a");
}

// The points are ordered from left to right, whatever way the line was drawn: from 150,100 to
// 40,60 the action starts at 40,60. The end is held in the viewer first, so 260,-30 becomes 200,0.
TEST_F(ManipulatorsTest, ALineIsSentFromItsLeftPointAndAClickSendsNothing)
{
	struct LineCase
	{
		const char* name;
		std::vector<Step> path;
		Rect limit;
		std::vector<std::string> actions;
	};
	// An empty Rect() sets no limit. The inverted one has its left edge at 120 and its right at
	// 100, and the end then lands on 120.
	const LineCase cases[] = {
	    {"right to left", {{150, 100}, {100, 80}, {40, 60}}, Rect(), {"Edit/LineManipulation Start=40,60 End=150,100"}},
	    {"clamped into the area", {{50, 50}, {260, -30}}, Rect(), {"Edit/LineManipulation Start=50,50 End=200,0"}},
	    {"kept inside the limit", {{50, 50}, {180, 70}}, Rect(0, 0, 120, 150),
	     {"Edit/LineManipulation Start=50,50 End=120,70"}},
	    {"an inverted limit gives its left edge", {{50, 50}, {180, 70}}, Rect(120, 0, 100, 150),
	     {"Edit/LineManipulation Start=50,50 End=120,70"}},
	    {"a plain click", {{100, 100}}, Rect(), {}},
	};
	for(const LineCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		viewer->actions.clear();
		viewer->makeManipulator = [this, limit = c.limit](const Point& where) -> GManipulator* {
			auto* line = new GLineManipulator(viewer, where);
			line->setLimit(limit);
			return line;
		};
		// The action leaves with its points: they are taken out again after sending.
		GAction* sent = nullptr;
		// Called while the points are still attached. The extra reference keeps the action
		// readable after the gesture, and the callback is set anew in each pass because it writes
		// to that pass's variable.
		viewer->onAction = [&sent](GAction* action) {
			sent = action;
			action->addRef();
		};
		gesture(c.path);
		EXPECT_EQ(viewer->actions, c.actions);
		EXPECT_EQ(viewer->answer, 1);
		// Stays null for the plain click, which sends no action.
		if(sent)
		{
			EXPECT_FALSE(sent->hasAttribute("Start"));
			EXPECT_FALSE(sent->hasAttribute("End"));
			sent->release();
		}
	}
}

TEST_F(ManipulatorsTest, TheNullManipulatorInterpretsItselfWhenHandled)
{
	for(bool handled : {true, false})
	{
		SCOPED_TRACE(handled);
		// This one is only asked and never driven, so it can live on the stack. The one that is
		// driven below comes from the heap, since the viewer takes it over.
		GNullManipulator null(handled);
		EXPECT_EQ(null.isHandled(), handled);
		EXPECT_EQ(null.interpret(), handled);
		EXPECT_FALSE(null.isModifying());

		viewer->log.clear();
		auto* driven = new GNullManipulator(handled);
		// The drive succeeds even when the manipulator is not handled. The viewer's own
		// performManipulator is asked in neither case, so "interpret" is missing from both lists.
		EXPECT_TRUE(viewer->driveManipulator(driven));
		// It interprets itself; having no view, the driving viewer hears that it finished.
		const std::vector<std::string> expected = handled
		                                              ? std::vector<std::string>{"announce on", "announce off", "finished"}
		                                              : std::vector<std::string>{"finished"};
		EXPECT_EQ(viewer->log, expected);
	}
}

TEST_F(ManipulatorsTest, AWindowClosedDuringTheGestureEndsEveryLoopWithNothingInterpreted)
{
	struct LoopCase
	{
		const char* name;
		std::function<GManipulator*(RectViewer*, const Point&)> make;
	};
	const LoopCase cases[] = {
	    {"direct", [](RectViewer* v, const Point& p) { return new GDirectManipulator(v, p, 0, 0); }},
	    {"select", [](RectViewer* v, const Point& p) { return new GSelectManipulator(v, p, v->getSelection()); }},
	    {"line", [](RectViewer* v, const Point& p) { return new GLineManipulator(v, p); }},
	};
	for(const LoopCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The first case uses the window from SetUp. Each case closes its window, so the next one
		// has to open another.
		if(!host)
			openHost();
		// The viewer is gone by the time the answer is read, so it goes to a variable outside it.
		// A -1 left here would mean that the press never returned an answer.
		int32 answer = -1;
		viewer->answerOut = &answer;
		viewer->addObject(Rect(10, 10, 40, 40), "a");
		viewer->makeManipulator = [this, &c](const Point& where) { return c.make(viewer, where); };
		// The weak reference outlives the viewer and can still be asked about it, which the plain
		// pointer cannot.
		Core::ReferencePtr<Core::WeakAddressRef> viewerAlive =
		    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(viewer->UView::address()));
		// The job drops the last references to the window and so to the viewer: only the
		// gesture holds them until it ends.
		gesture({{5, 5}, {50, 50}, Step([this] {
			         host->closeAndRelease();
			         host.reset();
		         }),
		         {60, 60}});
		// A 0 means that driveManipulator returned false, unlike the user's cancel, which still
		// answers 1.
		EXPECT_EQ(answer, 0);
		EXPECT_FALSE(viewerAlive->isAlive());
		// The pointer now refers to a destroyed view. openHost sets it again for the next case.
		viewer = nullptr;
	}
}

TEST_F(ManipulatorsTest, TheFeedbackHookDrawsItsTextBoxAndErasesItAtTheEnd)
{
	IPtr<GDrawFeedbackManipHook> hook = owned(new GDrawFeedbackManipHook(new LabelFeedback(false), true));
	viewer->makeManipulator = [&hook, this](const Point& where) -> GManipulator* {
		auto* manipulator = new GDirectManipulator(viewer, where, 0, 0);
		// The manipulator drops one reference when it goes. This extra one keeps the hook alive
		// for the checks after the gesture.
		hook->addRef();
		manipulator->addHook(hook);
		return manipulator;
	};
	Rect drawn;
	uint32 fill = 0, frame = 0, darkest = 0xFFFFFFFFu;
	Point pointer(60, 40);
	viewer->localToWindow(pointer);
	// The same pixel as the fill sample below: 5 and 2 across, 13 and 4 down. It is read first, to
	// be compared once the box is gone.
	const uint32 before = platform->pixelAt(pointer.x + 7, pointer.y + 17);
	gesture({{50, 50},
	         {60, 40},
	         Step([&] {
		          // The box has to be painted before pixels are read. The job runs while the
		          // gesture is still on, since the box goes away at its end.
		          controller->flush();
		          savePicture(platform, "manipulator-text-feedback.png");
		          drawn = hook->getDrawnArea();
		          // Text box: 5 right of the pointer and 13 below it, grown by 5 and 2 around the text.
		          const Point box(pointer.x + 5, pointer.y + 13);
		          frame = platform->pixelAt(box.x, box.y + 4);
		          fill = platform->pixelAt(box.x + 2, box.y + 4);
		          // Looks for the text inside the box. The drawn area reaches 8 pixels past the
		          // box on each side, so 13 and 10 take off that margin and the padding of 5 and
		          // 2.
		          for(int32 x = box.x + 5; x < drawn.right - 13; ++x)
			          for(int32 y = box.y + 2; y < drawn.bottom - 10; ++y)
				          darkest = std::min(darkest, platform->pixelAt(x, y) & 0xFFu);
	          }),
	         {60, 40}});
	// Compares only left and top. The pointer is at 80,70 in the window, so both texts begin with
	// "77,75,", which is six characters. The right and bottom edges depend on the width of the
	// text.
	EXPECT_EQ(text(drawn).substr(0, 6), text(Rect(pointer.x - 3, pointer.y + 5, 0, 0)).substr(0, 6));
	// The overlay composes over the window: the box's colours come back within a few steps.
	for(int32 shift : {0, 8, 16})
		EXPECT_NEAR(int32((fill >> shift) & 0xFF), int32((StringFeedbackBase::kFillColor >> shift) & 0xFF), 8);
	EXPECT_LT(frame & 0xFFu, 0x80u);
	// Something much darker than the fill must have been found, which shows that the text itself
	// was drawn.
	EXPECT_LT(darkest, 0x40u);
	EXPECT_TRUE(hook->getDrawnArea().isEmpty());
	// Painted once more, so that the pixel shows the window without the box.
	controller->flush();
	EXPECT_EQ(platform->pixelAt(pointer.x + 7, pointer.y + 17), before);
}

TEST_F(ManipulatorsTest, TheCrossHairHookFollowsTheGestureAndHidesOnlyWhatItShowed)
{
	struct HookCase
	{
		const char* name;
		bool shownBefore;
		// The manipulator works in a plain view inside the viewer: the hook finds the viewer.
		bool inChild;
	};
	const HookCase cases[] = {
	    {"shown by the hook", false, false},
	    {"shown before the gesture", true, false},
	    {"a view inside the viewer", false, true},
	};
	for(const HookCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		UView* child = nullptr;
		if(c.inChild)
		{
			child = new UView(Rect(10, 10, 110, 110), nullptr);
			viewer->addView(child);
		}
		// Here the cursor is on before the gesture, and the hook must leave it on afterwards.
		if(c.shownBefore)
			viewer->showCrossHair(nullptr, Point(5, 5), nullptr, false, true, false, true);
		viewer->makeManipulator = [this, child](const Point& where) -> GManipulator* {
			// The child stands at 10,10 in the viewer, so the press is moved into its coordinates
			// before the manipulator starts there.
			const Point start = child ? Point(where.x - 10, where.y - 10) : where;
			auto* manipulator = new GDirectManipulator(child ? child : static_cast<UView*>(viewer), start, 0, 0);
			manipulator->addHook(new GCrossHairCursorManipHook(true, true));
			return manipulator;
		};
		bool shownDuring = false;
		Point during;
		gesture({{50, 50}, {60, 40}, Step([&] {
			         // Read in the middle of the gesture, since the hook may have hidden the
			         // cursor by the end. Without a cursor the position stays at the origin and
			         // the comparison below fails.
			         UCrossHairCursor* crossHair = viewer->getCrossHair();
			         shownDuring = crossHair && crossHair->isShown();
			         during = crossHair ? crossHair->getPosition() : Point();
		         }),
		         {60, 40}});
		EXPECT_TRUE(shownDuring);
		// Window coordinates: the viewer stands at (20, 30).
		EXPECT_EQ(text(during), "80,70");
		EXPECT_EQ(viewer->hasCrossHair(), c.shownBefore);
		// Clears the cursor that the second case leaves on, so that the next case starts without
		// one.
		viewer->hideCrossHair(nullptr, true);
		// The parent hands its reference back.
		if(child && viewer->removeView(child))
			child->release();
	}
}

} // namespace Quillmark::ManipulatorTesting
