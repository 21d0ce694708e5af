// Drag components on a headless window with scripted drags: which drops the tags and the
// touching rule let through, the copy answer, the press-and-release sequence after a drop (also
// when a press closes the window or removes the source), the highlight colours of each drag
// state at pixels, the faces' tooltips, hits and clones, and the "drag-pad" view type.

#include "ControlWindowTestSupport.h"
#include "SkinTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewTestSupport.h"

#include "base/CmString.h"
#include "base/values/IntValue.h"
#include "graphics/UCursor.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/app/UDragPack.h"
#include "gui/appui/controls/DragBehaviourBase.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/views/DragComponent.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/XmlAttributeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::DragComponentsTesting {
namespace {

using Record = UI::Platform::MouseEventRecord;

// Hears the edits of the values it listens to, as "tag:value"; a hook may run on an edit.
class EditLog : public CmObject
{
public:
	// Runs inside the value's own notification, so a hook acts in the middle of whatever made the
	// edit. That is how the tests close a window or remove a pad between two presses of one drop.
	void update(CmObject* changed, int32 message) override
	{
		// Other senders and other messages are dropped, so the entries hold real value changes and
		// nothing else.
		auto* value = dynamic_cast<Binding::Value*>(changed);
		if(!value || message != kChanged)
			return;
		// Kept as a local copy: a hook may clear the entries while this call is still running.
		const std::string entry = names[value->getTag()] + ":" + std::to_string(value->getValue());
		entries.push_back(entry);
		// The entry is recorded before its hook runs, so edits that the hook causes would follow
		// it in the list. A hook must not clear the hooks, since that would destroy the function
		// being run.
		if(auto hook = hooks.find(entry); hook != hooks.end())
			hook->second();
	}
	std::string text() const
	{
		// Joins with single spaces and gives an empty text for no entries, so comparing with ""
		// proves that nothing was edited.
		std::string out;
		for(const std::string& entry : entries)
			out += (out.empty() ? "" : " ") + entry;
		return out;
	}

	// Listener tag to name. The size is also the next free tag, so tests clear the entries and the
	// hooks between drags but leave this map alone.
	std::map<int32, std::string> names;
	std::vector<std::string> entries;
	// Keyed by the whole entry, such as "target:1", so a hook can tell the press from the release.
	std::map<std::string, std::function<void()>> hooks;
};

// A window of 400 × 200 at (100, 100) with the drag tracking installed.
class AppUIDragComponentsTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		// The base fixture comes first, and the tracking is in place before any window opens.
		// TearDown undoes the three steps in reverse.
		ControlWindowTest::SetUp();
		UDragPack::installTracking(true);
		openWindow();
	}
	void TearDown() override
	{
		closeWindow();
		UDragPack::installTracking(false);
		ControlWindowTest::TearDown();
	}
	// Apart from SetUp because a test opens a second window after a hook has closed the first. The
	// platform is fetched again each time, as the posted mouse events must go to the window now
	// open.
	void openWindow()
	{
		controlWindow = owned(new UWindow(Rect(100, 100, 500, 300), 0, u"drag"));
		controlWindow->open();
		platform = platformOf(*controlWindow);
	}
	// A component in the parent (the window when null) over a value 0..1 that the log hears by
	// the name.
	template <class Face = DragPad>
	Face* add(const char* name, const Rect& rect, const char* source, const char* target,
	          int32 mode = DragComponent::kFilled, UView* parent = nullptr)
	{
		DragComponentDesc desc;
		desc.rect = rect;
		// The value is adopted by the description with its first reference. With the range 0..1 a
		// press reads as 1 and a release as 0 in the log.
		desc.value = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		// Tags run 0, 1, 2 and so on. A name used twice, as for "target" in the loops, still gets
		// a tag of its own for each value.
		const int32 tag = int32(log->names.size());
		desc.value->setListener(static_cast<CmObject*>(log.get()), tag, false);
		log->names[tag] = name;
		desc.source = source;
		desc.target = target;
		desc.mode = mode;
		auto* component = new Face(desc);
		(parent ? parent : controlWindow.get())->addView(component);
		return component;
	}
	// A press at the window point, a move out of the press area and on to the other point, and a
	// release there with the modifiers; the job given runs while the pointer rests there. The
	// drop's answer is kept (-1 when the drag did not end over the window).
	void dragTo(const Point& from, const Point& to, std::function<void()> whileOver = {}, int16 modifiers = 0)
	{
		// Reset for each drag, so an answer left by an earlier drag in the same test cannot pass
		// for this one.
		dropAnswer = -1;
		// Called back when the drag is over, while the pack can still be asked. Without a current
		// pack the answer stays -1.
		IPtr<Controls::Behaviors::ResetterImpl> watcher = owned(new Controls::Behaviors::ResetterImpl([this] {
			if(UDragPack* pack = UDragPack::getCurrentDragPack())
				dropAnswer = pack->getDropResult();
		}));
		watcher->registerObserver();
		// Moves the clock on, so that this press stands well apart in time from the events of an
		// earlier drag in the same test.
		controller->advanceTime(2000);
		controller->postMouse(platform, Record::kMove, from.x, from.y, 0);
		controller->postMouse(platform, Record::kDown, from.x, from.y, 1);
		// The pointer leaves the press area with a first step of 25 pixels, which starts the drag,
		// and goes to its goal with a second one. From x 30 the first step ends at 55, still
		// inside a source that spans 10 to 60.
		controller->postMouse(platform, Record::kMove, from.x + 25, from.y, 1, modifiers);
		controller->postMouse(platform, Record::kMove, to.x, to.y, 1, modifiers);
		// Queued between the last move and the release, which is what places the job in the middle
		// of the drag.
		if(whileOver)
			controller->postJob(whileOver);
		controller->postMouse(platform, Record::kUp, to.x, to.y, 0, modifiers);
		// Up to here everything is only queued. The whole drag, with the job and the presses after
		// the drop, runs in this call, so references captured by the job are still alive.
		controller->processAll();
		// The callback captures the fixture, so the watcher is taken off before the function
		// returns.
		watcher->drop();
	}
	IPtr<UBitmap> render()
	{
		// Deferred messages and pending work are finished first. Otherwise the picture could show
		// the state before the last edits.
		Testing::deliverDeferred();
		controller->flush();
		return controlWindow->renderToBitmap(Rect());
	}

	IPtr<EditLog> log = owned(new EditLog);
	int32 dropAnswer = -1;
};

// Pixels are compared with full alpha, whatever alpha the colour carries: 0x00123456 becomes
// 0xFF123456.
uint32 opaque(uint32 color) { return color | 0xFF000000u; }

TEST_F(AppUIDragComponentsTest, EverySourceTagMustBeAmongTheTargetTags)
{
	// Tags are compared whole and with their case: "ab" is neither "a" nor "b", and "A" is not
	// "a". An empty source text has no tags, so nothing can be lacking and it is accepted. A
	// trailing bar does make an empty tag, so "a|" is refused by "a" but taken by "|a".
	const struct
	{
		const char* source;
		const char* target;
		bool accepted;
	} cases[] = {
	    {"a", "a|b", true},     {"a|b", "b|a", true},  {"a|b", "a", false},   {"a", "", false},
	    {"", "", true},         {"a|", "a", false},    {"a|", "|a", true},    {"A", "a", false},
	    {"ab", "a|b", false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.source) + " on " + c.target);
		DragPad* dragged = add("dragged", Rect(0, 0, 40, 40), c.source, "");
		DragPad* target = add("target", Rect(100, 0, 140, 40), "", c.target);
		// The pack is built by hand with the pad as both the dragged object and the source view,
		// so the answers are tested without any mouse events.
		UDragPack pack(dragged, dragged, 0);
		// The three questions must agree, or a pad could light up as a candidate and then refuse
		// the drop.
		EXPECT_EQ(target->canAccept(&pack), c.accepted);
		EXPECT_EQ(target->canAcceptDrop(&pack), c.accepted);
		EXPECT_EQ(target->onDrop(&pack) != 0, c.accepted);
		// Taking a view out hands its reference back to the test, so both pads are released below.
		// Without that each case would leak two of them.
		controlWindow->removeView(dragged);
		controlWindow->removeView(target);
		dragged->release();
		target->release();
	}
	DragPad* target = add("target", Rect(100, 0, 140, 40), "", "a");
	// The text equals the target's tag on purpose: what decides is the type of the dragged object,
	// not its content.
	IPtr<CmString> other = owned(new CmString("a"));
	UDragPack foreign(other, target, 0);
	EXPECT_FALSE(target->canAccept(&foreign)) << "only drag components are taken";
	EXPECT_FALSE(target->onDragEnter(&foreign));
}

TEST_F(AppUIDragComponentsTest, IgnoreTouchingRefusesComponentsWhoseGrownRectanglesTouch)
{
	// A gap of 20 pixels still counts as touching and 21 does not. The mode on either side is
	// enough to refuse, and without it even a gap of 0 is accepted.
	const struct
	{
		int32 gap;
		int32 sourceMode, targetMode;
		bool accepted;
	} cases[] = {
	    {20, DragComponent::kIgnoreTouching, 0, false},
	    {21, DragComponent::kIgnoreTouching, 0, true},
	    {20, 0, DragComponent::kIgnoreTouching, false},
	    {0, 0, 0, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.gap);
		// Side by side in different parents: the window positions count, not the frames.
		auto* holder = new UView(Rect(50, 50, 300, 150), nullptr);
		controlWindow->addView(holder);
		// The dragged pad ends at window x 50, the target starts gap pixels further.
		DragPad* dragged = add("dragged", Rect(10, 60, 50, 100), "a", "", c.sourceMode);
		// With a gap of 21 the frame spans x 21 to 61 and overlaps the dragged pad's 10 to 50. The
		// holder's offset of 50 puts it at window x 71 and y 60, level with the dragged pad and 21
		// pixels to its right.
		DragPad* target = add("target", Rect(c.gap, 10, c.gap + 40, 50), "", "a", c.targetMode, holder);
		UDragPack pack(dragged, dragged, 0);
		EXPECT_EQ(target->canAccept(&pack), c.accepted);
		controlWindow->removeView(dragged);
		// The target belongs to the holder and goes with it, so only the dragged pad and the
		// holder are released.
		controlWindow->removeView(holder);
		dragged->release();
		holder->release();
	}
}

TEST_F(AppUIDragComponentsTest, ADropPressesAndReleasesTheSourceThenTheTargetAndShowsTheDragStates)
{
	DragPad* source = add("source", Rect(10, 10, 60, 60), "a", "");
	DragPad* target = add("target", Rect(200, 10, 250, 60), "", "a");
	// Takes the dragged tag but is not under the pointer, so it shows the candidate state alone.
	// The refuser lacks "a" and should show none.
	DragPad* seeker = add("seeker", Rect(300, 10, 350, 60), "", "a|b");
	DragPad* refuser = add("refuser", Rect(200, 100, 250, 150), "", "b");
	DragPad* neutral = add("neutral", Rect(300, 100, 350, 150), "", "b", DragComponent::kFilled | DragComponent::kNeutral);
	IPtr<UBitmap> during;
	std::string states;
	dragTo(Point(30, 30), Point(225, 35), [&] {
		// The picture and the states are taken inside the drag, because the flags are gone once it
		// has ended.
		during = render();
		for(DragPad* pad : {source, target, seeker, refuser})
			states += std::to_string(pad->getValue()->getValue()) + (pad->isDragSource() ? "S" : "") +
			          (pad->isDropCandidate() ? "C" : "") + (pad->isDropTarget() ? "T" : "") + " ";
	});
	EXPECT_EQ(states, "1S 1CT 0C 0 ") << "the source and the hovered target at their maximum";
	ASSERT_TRUE(during);
	// Each pad is sampled 20 pixels in from its corner, well inside a body of 50 × 50. The neutral
	// pad refuses the drag as the refuser does, yet still draws in its resting colour.
	const struct
	{
		DragPad* pad;
		uint32 color;
	} shown[] = {
	    {source, DropFeedbackColors::sourceColor(GTK::Color(GTK::kOrangeColor)).toARGB()},
	    {target, DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor)).toARGB()},
	    {seeker, DropFeedbackColors::seekerColor(GTK::Color(GTK::kDarkGreenColor)).toARGB()},
	    {neutral, Colors::getAppColor(18)},
	};
	for(const auto& each : shown)
	{
		const Rect& frame = each.pad->getFrameRect();
		EXPECT_EQ(ViewTesting::pixelOf(*during, frame.left + 20, frame.top + 20), opaque(each.color)) << frame.left;
	}
	// No pad covers (150, 150), so this is the bare background.
	const uint32 clear = ViewTesting::pixelOf(*during, 150, 150);
	EXPECT_EQ(ViewTesting::pixelOf(*during, 220, 120), clear) << "a refusing pad off its maximum draws nothing";

	// Source and target already read 1 during the drag, yet the log holds just the four edits of
	// the drop: the values shown while dragging are not reported as changes. The source's press
	// encloses the target's.
	EXPECT_EQ(log->text(), "source:1 target:1 target:0 source:0");
	EXPECT_EQ(dropAnswer, 1);
	EXPECT_FALSE(controller->isDragging());
	for(DragPad* pad : {source, target, seeker})
		EXPECT_FALSE(pad->isDragSource() || pad->isDropCandidate() || pad->isDropTarget());
}

TEST_F(AppUIDragComponentsTest, NoDragWithoutSourceTagsAndNoPressesAfterADropOnItself)
{
	DragPad* plain = add("plain", Rect(10, 10, 60, 60), "", "a");
	// Empty source tags would be accepted here, so if the plain pad did start a drag, its presses
	// would show up in the log.
	add("target", Rect(200, 10, 250, 60), "", "");
	dragTo(Point(30, 30), Point(225, 35));
	EXPECT_EQ(log->text(), "") << "the press went to the plain handling";
	EXPECT_EQ(plain->getValue()->getValue(), 0);

	// Wide enough that the press at x 20, the step to 45 and the release at 120 all stay on the
	// pad itself.
	DragPad* self = add("self", Rect(10, 100, 160, 150), "a", "a");
	bool onDuringTheDrag = false;
	dragTo(Point(20, 120), Point(120, 125), [&] { onDuringTheDrag = self->isCurrent() && self->isDragSource(); });
	EXPECT_TRUE(onDuringTheDrag);
	EXPECT_EQ(dropAnswer, 1);
	EXPECT_EQ(log->text(), "") << "accepted, but nothing pressed";
	EXPECT_EQ(self->getValue()->getValue(), 0) << "back at the remembered value";
	EXPECT_FALSE(controller->isDragging());
}

TEST_F(AppUIDragComponentsTest, ACopyAnswerNeedsAllowCopyOnTheTargetAndTheCopyModifier)
{
	// The answer is 2 for a copy when three things meet: the pack allows copying, the target has
	// the mode, and modifier 0x2 is held. With one of them missing the drop still succeeds as a
	// move, with 1.
	const struct
	{
		int32 sourceMode, targetMode;
		uint32 modifiers;
		uint8 answer;
	} cases[] = {
	    {DragComponent::kAllowCopy, DragComponent::kAllowCopy, 0x2, 2},
	    {DragComponent::kAllowCopy, DragComponent::kAllowCopy, 0x0, 1},
	    {DragComponent::kAllowCopy, 0, 0x2, 1},
	    {DragComponent::kAllowCopy, DragComponent::kAllowCopy, 0x1, 1},
	    {0, DragComponent::kAllowCopy, 0x2, 1},
	};
	DragPad* source = add("source", Rect(10, 10, 60, 60), "a", "", DragComponent::kFilled | DragComponent::kAllowCopy);
	for(const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.sourceMode) + "/" + std::to_string(c.targetMode) + "/" + std::to_string(c.modifiers));
		auto* target = add("target", Rect(200, 10, 250, 60), "", "a", c.targetMode);
		// The source mode of a case only chooses the pack's flag. The source pad itself keeps its
		// copy mode throughout, for the real drag at the end.
		UDragPack pack(source, source, (c.sourceMode & DragComponent::kAllowCopy) ? UDragPack::kCopyAllowed : 0);
		// onDrop is given no modifiers, so they are set on the controller beforehand.
		UController::instance().setModifiers(c.modifiers);
		EXPECT_EQ(target->onDrop(&pack), c.answer);
		// The drop notes its target in the pack.
		EXPECT_EQ(pack.getTargetView(), target);
		controlWindow->removeView(target);
		target->release();
	}
	// The whole way: Shift held at the drop.
	add("taker", Rect(200, 100, 250, 150), "", "a", DragComponent::kAllowCopy);
	dragTo(Point(30, 30), Point(225, 125), {}, 0x2);
	EXPECT_EQ(dropAnswer, 2);
	// The log was not cleared after the loop, so this also shows that calling onDrop by itself
	// presses nothing.
	EXPECT_EQ(log->text(), "source:1 taker:1 taker:0 source:0") << "the copy presses as a move does";
}

// The presses after the drop run commands that close the window or take a component out; so
// may a job during the drag.
TEST_F(AppUIDragComponentsTest, ThePressesGoOnWhenAPressClosesTheWindowOrTakesAComponentOut)
{
	add("source", Rect(10, 10, 60, 60), "a", "");
	add("target", Rect(200, 10, 250, 60), "", "a");
	// Fires between the second and the third edit. Both releases must still arrive, although the
	// window that held the pads is closed by then.
	log->hooks["target:1"] = [&] { closeWindow(); };
	dragTo(Point(30, 30), Point(225, 35));
	EXPECT_EQ(log->text(), "source:1 target:1 target:0 source:0");
	// Shows that the hook really ran during the drop.
	EXPECT_FALSE(controlWindow);

	openWindow();
	log->entries.clear();
	log->hooks.clear();
	DragPad* removed = add("removed", Rect(10, 10, 60, 60), "a", "");
	DragPad* taker = add("taker", Rect(200, 10, 250, 60), "", "a");
	log->hooks["removed:1"] = [&] {
		// The window's reference comes here and goes at once.
		IPtr<UView> gone = owned<UView>(removed);
		// The reference is taken over before the call that gives it up and is let go at the end of
		// the hook, in the middle of the pad's own press. The release that follows needs the pad
		// kept alive by something else.
		controlWindow->removeView(removed);
	};
	dragTo(Point(30, 30), Point(225, 35));
	EXPECT_EQ(log->text(), "removed:1 taker:1 taker:0 removed:0");
	// The taker alone is left.
	EXPECT_EQ(controlWindow->findViewsOfClass("DragPad", true).size(), 1u);

	// Taken out during its drag, over the target: the drop still presses both.
	log->entries.clear();
	// The old hook points to a pad that is gone.
	log->hooks.clear();
	DragPad* leaving = add("leaving", Rect(10, 100, 60, 150), "a", "");
	dragTo(Point(30, 120), Point(225, 35), [&] {
		IPtr<UView> gone = owned<UView>(leaving);
		controlWindow->removeView(leaving);
	});
	EXPECT_EQ(log->text(), "leaving:1 taker:1 taker:0 leaving:0");

	// The source's press takes the target out.
	log->entries.clear();
	// Takes the place that the leaving pad has freed. Its hook runs on the source's press, before
	// the target's, so the taker is pressed and released after it has left the window.
	add("remover", Rect(10, 100, 60, 150), "a", "");
	log->hooks["remover:1"] = [&] {
		IPtr<UView> gone = owned<UView>(taker);
		controlWindow->removeView(taker);
	};
	dragTo(Point(30, 120), Point(225, 35));
	EXPECT_EQ(log->text(), "remover:1 taker:1 taker:0 remover:0");
	EXPECT_EQ(controlWindow->findViewsOfClass("DragPad", true).size(), 1u);
}

TEST_F(AppUIDragComponentsTest, APadDrawsItsBodyInsideTheMarginsOnlyWhenItHasSomethingToShow)
{
	DragPad* pad = add("pad", Rect(10, 10, 60, 60), "a", "");
	// Built by hand, since add() has no parameter for margins.
	DragComponentDesc desc;
	desc.rect = Rect(100, 10, 150, 60);
	desc.source = "a";
	desc.mode = DragComponent::kFilled;
	desc.margins = Rect(5, 6, 7, 8);
	auto* inset = new DragPad(desc);
	controlWindow->addView(inset);
	DragPad* neutral = add("neutral", Rect(200, 10, 250, 60), "a", "", DragComponent::kFilled | DragComponent::kNeutral);
	DragPad* framed = add("framed", Rect(300, 10, 350, 60), "a", "", DragComponent::kFramed | DragComponent::kNeutral);
	// Taken where no pad lies.
	const uint32 clear = ViewTesting::pixelOf(*render(), 380, 150);
	auto at = [](UBitmap& bitmap, DragPad* which, int32 x, int32 y) {
		return ViewTesting::pixelOf(bitmap, which->getFrameRect().left + x, which->getFrameRect().top + y);
	};

	IPtr<UBitmap> picture = render();
	EXPECT_EQ(at(*picture, pad, 25, 25), clear) << "off its maximum, without drag state and not neutral";
	EXPECT_EQ(at(*picture, neutral, 25, 25), opaque(Colors::getAppColor(18)));
	EXPECT_NE(at(*picture, framed, 0, 25), clear) << "two pixels wide, one pixel in";
	EXPECT_EQ(at(*picture, framed, 25, 25), clear) << "a frame is not filled";

	pad->getValue()->setValue(1);
	// This pad was given no value and binds one of its own, which ends at 100 and not at 1.
	inset->getValue()->setValue(100);
	neutral->setMouseInside(true);
	picture = render();
	// The corner pixel is filled too, so a pad has neither margins nor rounding unless asked.
	EXPECT_EQ(at(*picture, pad, 0, 0), opaque(Colors::getAppColor(18)));
	// Margins 5, 6, 7 and 8 of a pad 50 × 50.
	EXPECT_EQ(at(*picture, inset, 5, 6), opaque(Colors::getAppColor(18)));
	EXPECT_EQ(at(*picture, inset, 42, 41), opaque(Colors::getAppColor(18)));
	// The body covers x 5 to 42 and y 6 to 41, as 50 - 7 = 43 and 50 - 8 = 42 are the first
	// positions past it. The four points lie one pixel outside each edge.
	for(const Point& outside : {Point(4, 25), Point(25, 5), Point(43, 25), Point(25, 42)})
		EXPECT_EQ(at(*picture, inset, outside.x, outside.y), clear) << outside.x << "," << outside.y;
	EXPECT_EQ(at(*picture, neutral, 25, 25), opaque(Colors::getAppColor(19))) << "the mouse is inside";
}

TEST_F(AppUIDragComponentsTest, TheFacesAnswerTooltipsHitsCursorsAndClonesAsTheirOwn)
{
	auto* marker = add<DragMarker>("marker", Rect(10, 10, 40, 40), "a|b", "c", DragComponent::kCurrent);
	auto* widget = add<DragWidget>("widget", Rect(50, 10, 80, 40), "a", "", 0);
	DragPad* pad = add("pad", Rect(100, 10, 140, 40), "a", "", 0);
	EXPECT_FALSE(marker->hasTooltip()) << "only while current";
	marker->getValue()->setValue(1);
	EXPECT_TRUE(marker->hasTooltip());
	EXPECT_TRUE(widget->hasTooltip());
	EXPECT_TRUE(pad->hasTooltip());
	// The point is in the view's own coordinates and inside both rectangles. The widget lets the
	// mouse through all the same.
	EXPECT_FALSE(widget->hitTest(Point(5, 5)));
	EXPECT_TRUE(pad->hitTest(Point(5, 5)));
	EXPECT_EQ(pad->getCursor(), UCursor::getNamedCursor("movehand"));

	// The casts give the list one element type, which the loop needs to deduce it.
	for(DragComponent* each : {static_cast<DragComponent*>(marker), static_cast<DragComponent*>(widget)})
	{
		IPtr<CmObject> copy = owned(each->clone());
		auto* clone = dynamic_cast<DragComponent*>(copy.get());
		ASSERT_TRUE(clone);
		EXPECT_STREQ(clone->isA(), each->isA());
		EXPECT_TRUE(clone->isTypeOf("DragComponent", true));
		// Compares pointers: a clone shares the value of its original, so both show the same
		// state.
		EXPECT_EQ(clone->getValue(), each->getValue());
		EXPECT_EQ(clone->getSourceTags(), each->getSourceTags());
		EXPECT_EQ(clone->getTargetTags(), each->getTargetTags());
		EXPECT_EQ(clone->getMode(), each->getMode());
		EXPECT_EQ(clone->getCursor(), each->getCursor());
	}
	// Covers the fields that add() leaves at their defaults, on a pad that is in no window.
	DragComponentDesc desc;
	desc.cursor = "pointhand";
	desc.margins = Rect(1, 2, 3, 4);
	desc.radius = 6;
	IPtr<DragPad> framed = owned(new DragPad(desc));
	IPtr<CmObject> copy = owned(framed->clone());
	auto* clone = dynamic_cast<DragPad*>(copy.get());
	ASSERT_TRUE(clone);
	EXPECT_EQ(clone->getMargins(), Rect(1, 2, 3, 4));
	EXPECT_EQ(clone->getRadius(), 6);
	EXPECT_EQ(clone->getCursor(), UCursor::getNamedCursor("pointhand"));
	EXPECT_TRUE(framed->getSourceTags().empty()) << "an empty text has no tags";
}

class DragPadTypeTest : public AppUIDragComponentsTest
{
protected:
	void SetUp() override
	{
		AppUIDragComponentsTest::SetUp();
		// Without the registered type the skin elements below would give no drag-pad node.
		ASSERT_TRUE(initDragComponent());
		controllerObject->values["Pad"] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 3)));
	}
	// The pad a skin element makes, with the controller given.
	IPtr<UView> build(const std::string& element, IController* with)
	{
		std::string error;
		// Replacing the skin frees the previous tree, and the node points into that tree. It is
		// therefore good until the next build.
		skin.reset(SkinTesting::parseSkin("<skin>" + element + "</skin>", &error));
		EXPECT_TRUE(skin) << error;
		node = skin ? dynamic_cast<FDragPadNode*>(skin->getRoot()->getChild(0)) : nullptr;
		EXPECT_TRUE(node);
		return node ? owned(createAppView(node, with)) : IPtr<UView>();
	}

	struct Controller : FController
	{
		Binding::Value* getValue(const char8* name) override
		{
			// A null name is looked up as an empty one, because a std::string must not be made
			// from null.
			auto found = values.find(name ? name : "");
			return found == values.end() ? nullptr : found->second.get();
		}
		std::map<std::string, IPtr<Binding::Value>> values;
	};
	struct DescriptionRelease
	{
		// The description is reference counted, so the unique pointer gives its reference back
		// instead of deleting.
		void operator()(UIDescription* description) const { description->release(); }
	};
	IPtr<Controller> controllerObject = owned(new Controller);
	// The wizard that makes the values the controller does not have, as while a skin builds.
	UIWizard wizard;
	// Makes the wizard the current one for as long as this member lives. Declared after the
	// wizard, so it is destroyed first.
	std::optional<UIWizard::AlternateWizard> current{std::in_place, &wizard};
	std::unique_ptr<UIDescription, DescriptionRelease> skin;
	FDragPadNode* node = nullptr;
};

TEST_F(DragPadTypeTest, TheNodeMakesAPadOfItsAttributesAndWritesThemBack)
{
	IPtr<UView> made = build("<drag-pad name='Pad' size='5,6,40,30' style='filled|allow-copy framedx' source='a|b' "
	                         "target='c' radius='4' margins='1,2,3,4'/>",
	                         controllerObject);
	auto* pad = dynamic_cast<DragPad*>(made.get());
	ASSERT_TRUE(pad);
	// The size is left, top, width and height: 5 + 40 = 45 and 6 + 30 = 36.
	EXPECT_EQ(pad->getFrameRect(), Rect(5, 6, 45, 36));
	EXPECT_EQ(pad->getValue(), controllerObject->values["Pad"].get());
	// Both the bar and the space separate words, and the unknown "framedx" is ignored, not taken
	// for "framed".
	EXPECT_EQ(pad->getMode(), DragComponent::kFilled | DragComponent::kAllowCopy);
	EXPECT_EQ(pad->getSourceTags(), (std::vector<std::string>{"a", "b"}));
	EXPECT_EQ(pad->getTargetTags(), (std::vector<std::string>{"c"}));
	EXPECT_EQ(pad->getMargins(), Rect(1, 2, 3, 4));
	EXPECT_EQ(pad->getRadius(), 4);
	EXPECT_EQ(pad->getTooltipText().length(), 0);

	// The fields are changed directly, so the text written below must come from them and not from
	// the attributes parsed earlier.
	node->mode = DragComponent::kNeutral | DragComponent::kCurrent;
	node->margins = Rect(0, 0, 9, 9);
	IPtr<XmlAttributeList> written = owned(new XmlAttributeList);
	ASSERT_TRUE(node->writeAttributes(*written));
	EXPECT_STREQ(XmlAttributeList::getValue(*written, "style"), "neutral|current");
	EXPECT_STREQ(XmlAttributeList::getValue(*written, "source"), "a|b");
	EXPECT_STREQ(XmlAttributeList::getValue(*written, "radius"), "4");
	EXPECT_STREQ(XmlAttributeList::getValue(*written, "margins"), "0,0,9,9");
}

TEST_F(DragPadTypeTest, NoPadWithoutAControllerOrWithoutTags)
{
	EXPECT_FALSE(build("<drag-pad name='Pad' size='0,0,10,10' source='a'/>", nullptr));
	EXPECT_FALSE(build("<drag-pad name='Pad' size='0,0,10,10' style='filled'/>", controllerObject));
	// Asks the node of the last build, the one with a style but no tags.
	EXPECT_FALSE(node->isValid());
	// One of the two tag lists is enough for a valid pad.
	IPtr<UView> unnamed = build("<drag-pad size='0,0,10,10' target='a'/>", controllerObject);
	auto* pad = dynamic_cast<DragPad*>(unnamed.get());
	ASSERT_TRUE(pad) << "a pad without a value binds one of its own";
	EXPECT_EQ(pad->getValue()->getMax(), 100);
}

} // namespace
} // namespace Quillmark::AppUI::DragComponentsTesting
