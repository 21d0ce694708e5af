// Drags over the application's windows on the headless platform: an own drag started from a
// view and carried across two windows by the scripted pointer, the target search, holding to one
// axis, move and copy, dragging out, the feedback's calls, auto-scrolling, the observer view's
// messages, and packs copied or destroyed in the middle of a drag.
#include "WindowTestSupport.h"

#include "base/CmString.h"
#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UDragPack.h"
#include "gui/app/UGlobalDragObserverView.h"
#include "gui/app/UStandardDragFeedback.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/view/UScrollView.h"
#include "platform/headless/HeadlessClipboard.h"

namespace Quillmark::WindowTesting {
namespace {

// What a feedback was asked, shared so that it outlives the feedback the pack deletes.
struct FeedbackCounts
{
	int32 shows = 0, hides = 0, moves = 0, deleted = 0;
};

class CountingFeedback : public IDragFeedback
{
public:
	explicit CountingFeedback(FeedbackCounts& counts) : counts(counts) {}
	~CountingFeedback() override { counts.deleted++; }
	void show(UDragPack*, UView*) override { counts.shows++; }
	void hide(UDragPack*, UView*) override { counts.hides++; }
	void move(UDragPack*, UView*, const Point&) override { counts.moves++; }

	FeedbackCounts& counts;
};

// A view that logs the drag calls it gets and answers as told.
class TargetView : public UView
{
public:
	TargetView(const Rect& frame, std::string label) : UView(frame, nullptr), label(std::move(label)) {}

	bool onDragEnter(UI::IDragInfo* info) override
	{
		log.push_back("enter");
		if(enters && feedback)
			if(UDragPack* pack = UDragPack::getCurrentDragPack())
				pack->setFeedback(new CountingFeedback(*feedback));
		return enters;
	}
	bool onDragMove(UI::IDragInfo* info) override
	{
		UI::DragDetails details;
		info->getDragInfo(details);
		log.push_back("move " + std::to_string(int(details.position.x)) + "," + std::to_string(int(details.position.y)));
		if(removeOnMove && getParent())
		{
			IPtr<UView> keep(this);
			IPtr<UView> given = owned<UView>(this);
			getParent()->removeView(this);
			removedSelf = given;
		}
		return accepts;
	}
	bool onDragLeave(UI::IDragInfo*) override
	{
		log.push_back("leave");
		return true;
	}
	uint8 onDrop(UI::IDragInfo*) override
	{
		log.push_back("drop");
		return dropAnswer;
	}
	bool canAcceptDrop(UI::IDragInfo*) override { return accepts; }
	int32 notify(FMessage* message) override
	{
		if(message && std::string(message->getName()) == "AllowDragConstrain")
			return constrainAnswer;
		return UView::notify(message);
	}
	int32 count(const std::string& entry) const { return int32(std::count(log.begin(), log.end(), entry)); }

	std::string label;
	std::vector<std::string> log;
	bool enters = true;
	bool accepts = true;
	uint8 dropAnswer = 1;
	int32 constrainAnswer = 1;
	FeedbackCounts* feedback = nullptr;
	bool removeOnMove = false;
	IPtr<UView> removedSelf; // the window's reference, once the view took itself out
};

class DragTrackingTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
		left = makeWindow(Rect(100, 100, 300, 250));
		right = makeWindow(Rect(400, 100, 600, 250));
		ASSERT_TRUE(left->open() && right->open());
		source = new TargetView(Rect(10, 10, 60, 60), "source");
		leftTarget = new TargetView(Rect(100, 10, 190, 140), "left");
		rightTarget = new TargetView(Rect(10, 10, 190, 140), "right");
		left->addView(source);
		left->addView(leftTarget);
		right->addView(rightTarget);
		// The drag starts with the mouse on the source.
		controller->setMousePosition({120, 120});
	}
	void TearDown() override
	{
		left->closeAndRelease();
		right->closeAndRelease();
		left.reset();
		right.reset();
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
	// The window bridge's drag entry, as the platform calls it (window coordinates).
	int32 bridge(UWindow& window, int32 kind, double x, double y, int32 modifiers = 0, IDataSource* data = nullptr)
	{
		return window.dispatchDragEvent(kind, data, modifiers, nullptr, {x, y});
	}
	IPtr<CmString> item = owned(new CmString("dragged"));
	IPtr<CountedWindow> left, right;
	TargetView* source = nullptr;
	TargetView* leftTarget = nullptr;
	TargetView* rightTarget = nullptr;
};

TEST_F(DragTrackingTest, AnOwnDragCrossesTwoWindowsAndDropsOnTheTarget)
{
	IPtr<RecordingController> observer = owned(new RecordingController);
	auto* observerView = new UGlobalDragObserverView(Rect(0, 140, 10, 150), nullptr, observer);
	right->addView(observerView);

	UDragPack pack(item, source, 0);
	EXPECT_EQ(UDragPack::getCurrentDragPack(), &pack);
	// Over the left target, then across to the right window, then a release there.
	controller->postMouse(platformOf(*left), 3, 150, 50, 1);
	controller->postMouse(platformOf(*left), 3, 160, 55, 1);
	controller->postMouse(platformOf(*right), 3, 50, 50, 1);
	controller->postMouse(platformOf(*right), 2, 50, 50, 1);
	EXPECT_EQ(pack.startDrag(), 1);

	EXPECT_EQ(leftTarget->log, (std::vector<std::string>{"enter", "move 50,40", "move 60,45", "leave"}));
	EXPECT_EQ(rightTarget->log, (std::vector<std::string>{"enter", "move 40,40", "drop", "leave"}));
	// The target's data is the dragged object, seen through the converters.
	EXPECT_EQ(pack.getObject(0, "CmString"), static_cast<CmObject*>(item.get()));
	EXPECT_EQ(pack.getObject(0, "FPath"), nullptr);
	EXPECT_EQ(pack.getDropResult(), 1);
	// The observer heard one visit per window.
	EXPECT_EQ(observer->count("GDOVDragStarted"), 2);
	EXPECT_EQ(observer->count("GDOVDragFinished"), 2);
	EXPECT_EQ(pack.getWindow(), nullptr);
	EXPECT_EQ(pack.getTargetView(), nullptr);

	// Without data, or with the source out of every window, nothing reaches the platform.
	UDragPack empty(nullptr, source, 0);
	EXPECT_EQ(empty.startDrag(), 0);
	// Taken out, the window's reference comes to the test.
	IPtr<UView> keep = owned<UView>(source);
	left->removeView(source);
	UDragPack orphan(item, source, 0);
	EXPECT_EQ(orphan.startDrag(), 0);
	EXPECT_FALSE(controller->isDragging());
}

TEST_F(DragTrackingTest, AHighlightedDragMarksTheCandidatesOnlyWhileItRuns)
{
	leftTarget->accepts = false;
	bool sourceMarked = false, candidateMarked = false, refuserMarked = true;
	controller->postJob([&] {
		sourceMarked = source->isDragSource();
		candidateMarked = rightTarget->isDropCandidate();
		refuserMarked = leftTarget->isDropCandidate();
		// The source leaves its window during the drag: the pass after it still ends well.
		left->removeView(source);
	});
	controller->postDragEnd(0);
	UDragPack pack(item, source, 0);
	EXPECT_EQ(pack.startDragHighlighted(), 0);
	EXPECT_TRUE(sourceMarked);
	EXPECT_TRUE(candidateMarked);
	EXPECT_FALSE(refuserMarked);
	for(UView* view : {static_cast<UView*>(source), static_cast<UView*>(leftTarget), static_cast<UView*>(rightTarget)})
		EXPECT_FALSE(view->isDragSource() || view->isDropCandidate() || view->isDropTarget());
	source->release();
}

TEST_F(DragTrackingTest, ADragEndsWhenTheSourceWindowLosesItsPlatformWindow)
{
	controller->postMouse(platformOf(*left), 3, 150, 50, 1);
	controller->postJob([this] { left->destroyPlatformWindow(); });
	// Never reached: the drag has ended before.
	controller->postMouse(platformOf(*right), 3, 50, 50, 1);
	UDragPack pack(item, source, 0);
	EXPECT_EQ(pack.startDrag(), 0);
	EXPECT_EQ(rightTarget->count("drop"), 0);
	EXPECT_FALSE(controller->isDragging());
	controller->processAll();
}

TEST_F(DragTrackingTest, ARefusingViewIsSkippedForTheViewAroundIt)
{
	auto* outer = new TargetView(Rect(10, 10, 190, 140), "outer");
	auto* inner = new TargetView(Rect(10, 10, 100, 100), "inner");
	right->removeView(rightTarget);
	rightTarget->release();
	right->addView(outer);
	outer->addView(inner);
	inner->enters = false;
	UDragPack pack(item, source, 0);
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 30, 30);
	UDragPack::dragOver(right, 0, false, 30, 30);
	EXPECT_EQ(inner->log, (std::vector<std::string>{"enter"}));
	EXPECT_EQ(pack.getTargetView(), outer);
	EXPECT_TRUE(pack.isAccepted());
	// A drop answered 0 counts as nothing.
	outer->dropAnswer = 0;
	EXPECT_EQ(UDragPack::dragDropped(right, 0, 30, 30), 0);
	EXPECT_EQ(outer->count("drop"), 1);
}

TEST_F(DragTrackingTest, ATargetThatTakesItselfOutIsForgottenBeforeTheNextStep)
{
	UDragPack pack(item, source, 0);
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 50, 50);
	UDragPack::dragOver(right, 0, false, 50, 50);
	ASSERT_EQ(pack.getTargetView(), rightTarget);
	IPtr<UView> held(rightTarget);
	rightTarget->removeOnMove = true;
	UDragPack::dragOver(right, 0, false, 51, 50);
	EXPECT_NE(pack.getTargetView(), rightTarget);
	EXPECT_FALSE(pack.isAccepted());
	rightTarget->log.clear();
	UDragPack::dragOver(right, 0, false, 52, 50);
	EXPECT_EQ(rightTarget->count("move 42,40"), 0);
	EXPECT_EQ(UDragPack::dragDropped(right, 0, 52, 50), 0);
	EXPECT_EQ(rightTarget->count("drop"), 0);
	rightTarget->removedSelf.reset();
}

TEST_F(DragTrackingTest, HoldingToOneAxisFollowsTheFlagsTheModifierAndTheTarget)
{
	struct Case
	{
		int16 flags;
		int32 modifiers;
		Point moved; // of the source's mouse from the start
		int32 hold;  // kHoldX, kHoldY or 0
	};
	const int16 both = UDragPack::kConstrainToVertical | UDragPack::kConstrainToHorizontal;
	const Case cases[] = {
	    {int16(both | UDragPack::kConstrainAlways), 0, Point(10, 3), UDragPack::kHoldY},
	    {int16(both | UDragPack::kConstrainAlways), 0, Point(3, 3), UDragPack::kHoldX},
	    {int16(UDragPack::kConstrainToVertical | UDragPack::kConstrainAlways), 0, Point(10, 3), UDragPack::kHoldX},
	    {int16(UDragPack::kConstrainToHorizontal | UDragPack::kConstrainAlways), 0, Point(3, 10), UDragPack::kHoldY},
	    {both, 0, Point(10, 3), 0},
	    {both, 0x4, Point(10, 3), UDragPack::kHoldY},
	    {0, 0x4, Point(10, 3), 0},
	};
	for(const Case& c : cases)
	{
		UDragPack pack(item, source, c.flags);
		const Point start = pack.getStartPosition();
		left->setLastMouse(Point(10 + start.x + c.moved.x, 10 + start.y + c.moved.y), 1);
		UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 50, 50);
		UDragPack::dragOver(right, c.modifiers, false, 50, 50);
		UDragPack::dragOver(right, c.modifiers, false, 60, 70);
		EXPECT_EQ(pack.getFlags() & (UDragPack::kHoldX | UDragPack::kHoldY), c.hold) << c.flags << "/" << c.modifiers;
		// The held axis keeps the start position, in the source's window.
		const std::string& last = rightTarget->log.back();
		if(c.hold == UDragPack::kHoldY)
			EXPECT_EQ(last, "move 50," + std::to_string(start.y)) << c.flags;
		UDragPack::dragExited(right, 60, 70);
		rightTarget->log.clear();
	}

	// A target that does not allow it leaves the direction as it was.
	UDragPack pack(item, source, int16(both | UDragPack::kConstrainAlways));
	const Point start = pack.getStartPosition();
	left->setLastMouse(Point(10 + start.x + 10, 10 + start.y + 3), 1);
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 50, 50);
	UDragPack::dragOver(right, 0, false, 50, 50);
	UDragPack::dragOver(right, 0, false, 51, 50);
	EXPECT_EQ(pack.getFlags() & (UDragPack::kHoldX | UDragPack::kHoldY), UDragPack::kHoldY);
	rightTarget->constrainAnswer = 0;
	left->setLastMouse(Point(10 + start.x + 3, 10 + start.y + 10), 1);
	UDragPack::dragOver(right, 0, false, 52, 50);
	EXPECT_EQ(pack.getFlags() & (UDragPack::kHoldX | UDragPack::kHoldY), UDragPack::kHoldY);
	UDragPack::dragExited(right, 52, 50);
}

TEST_F(DragTrackingTest, CopyAndDragOutReachThePlatformAsTheFlagsAllow)
{
	struct Case
	{
		int16 flags;
		int32 modifiers;
		int32 operation; // the bridge's answer while over the target: 1 move, 2 copy
	};
	const Case cases[] = {
	    {UDragPack::kCopyAllowed, 0x2, 2},
	    {UDragPack::kCopyAllowed, 0, 1},
	    {0, 0x2, 1}, // never a copy without kCopyAllowed
	};
	for(const Case& c : cases)
	{
		UDragPack pack(item, source, c.flags);
		bridge(*right, 1, 50, 50, c.modifiers, pack.getData());
		EXPECT_EQ(bridge(*right, 2, 51, 50, c.modifiers), c.operation) << c.flags << "/" << c.modifiers;
		EXPECT_EQ(pack.isCopyModifier(c.modifiers), c.operation == 2);
		bridge(*right, 0, 51, 50);
	}

	// Another program's drag accepted by a target is always a copy; it ends when it leaves.
	IPtr<UI::Platform::Headless::SimpleDataSource> outside = owned(new UI::Platform::Headless::SimpleDataSource);
	outside->setString(u"words");
	bridge(*right, 1, 50, 50, 0, outside);
	UDragPack* incoming = UDragPack::getCurrentDragPack();
	ASSERT_TRUE(incoming && incoming->isExternal());
	EXPECT_EQ(bridge(*right, 2, 51, 50, 0), 2);
	UI::DragDetails details;
	incoming->getDragInfo(details);
	EXPECT_TRUE(details.external);
	EXPECT_EQ(details.source, nullptr);
	EXPECT_EQ(bridge(*right, 3, 51, 50, 0), 1); // the drop is what the target answered
	EXPECT_EQ(UDragPack::getCurrentDragPack(), nullptr);

	// Dropping where nothing accepts: a removal only with kDragOutAllowed.
	rightTarget->accepts = false;
	rightTarget->log.clear();
	for(const int16 flags : {int16(UDragPack::kDragOutAllowed), int16(0)})
	{
		UDragPack pack(item, source, flags);
		bridge(*right, 1, 50, 50, 0, pack.getData());
		bridge(*right, 2, 51, 50, 0);
		EXPECT_EQ(UDragPack::dragDropped(right, 0, 51, 50), flags ? 3 : 0);
		EXPECT_EQ(rightTarget->count("drop"), 0);
	}
	// The platform's trash: 3 only with the flag.
	for(const int16 flags : {int16(UDragPack::kDragOutAllowed), int16(0)})
	{
		UDragPack pack(item, source, flags);
		controller->postDragEnd(3);
		EXPECT_EQ(pack.startDrag(), flags ? 3 : 0);
	}
}

TEST_F(DragTrackingTest, TheFeedbackIsShownMovedOnlyWhenThePositionChangesAndDeletedOnLeaving)
{
	FeedbackCounts counts;
	rightTarget->feedback = &counts;
	UDragPack pack(item, source, 0);
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 50, 50);
	UDragPack::dragOver(right, 0, false, 50, 50);
	EXPECT_EQ(counts.shows, 1);
	UDragPack::dragOver(right, 0, false, 50, 50);
	EXPECT_EQ(counts.moves, 0);
	UDragPack::dragOver(right, 0, false, 55, 50);
	EXPECT_EQ(counts.moves, 1);
	rightTarget->accepts = false;
	UDragPack::dragOver(right, 0, false, 55, 51);
	EXPECT_EQ(counts.hides, 1);
	rightTarget->accepts = true;
	UDragPack::dragOver(right, 0, false, 55, 52);
	EXPECT_EQ(counts.shows, 2);
	UDragPack::dragExited(right, 55, 52);
	EXPECT_EQ(counts.hides, 2);
	EXPECT_EQ(counts.deleted, 1);
	EXPECT_EQ(pack.getFeedback(), nullptr);
}

TEST_F(DragTrackingTest, ACopyOrAnEndInTheMiddleOfADragLeavesNothingBehind)
{
	FeedbackCounts counts;
	rightTarget->feedback = &counts;
	{
		auto* pack = new UDragPack(item, source, 0);
		UDragPack::dragEntered(new UDataConverter(pack->getData(), UDataConverter::kIncoming), right, 50, 50);
		UDragPack::dragOver(right, 0, false, 50, 50);
		ASSERT_NE(pack->getFeedback(), nullptr);
		// The copy has its own data reference, no feedback, and never becomes current.
		auto* copy = static_cast<UDragPack*>(pack->clone());
		EXPECT_EQ(copy->getFeedback(), nullptr);
		EXPECT_EQ(copy->getData(), pack->getData());
		EXPECT_EQ(UDragPack::getCurrentDragPack(), pack);
		copy->release();
		EXPECT_EQ(UDragPack::getCurrentDragPack(), pack);
		// The pack ends while over the window: its shown feedback is hidden and deleted.
		UDragPack::dragExited(nullptr, 0, 0); // gives back the visit's reference
		EXPECT_EQ(counts.deleted, 1);
		UDragPack::dragEntered(new UDataConverter(pack->getData(), UDataConverter::kIncoming), right, 50, 50);
		UDragPack::dragOver(right, 0, false, 50, 50);
		pack->release();
		pack->release();
	}
	EXPECT_EQ(counts.deleted, 2);
	EXPECT_EQ(counts.hides, 2);
	EXPECT_EQ(UDragPack::getCurrentDragPack(), nullptr);
}

TEST_F(DragTrackingTest, AWindowClosingUnderTheDragEndsItsVisitAndALateLeaveOfAnotherWindowEndsNothing)
{
	FeedbackCounts counts;
	rightTarget->feedback = &counts;
	auto* pack = new UDragPack(item, source, 0);
	UWindow* inAfterLeftLeave = nullptr;
	controller->postMouse(platformOf(*right), 3, 50, 50, 1);
	controller->postJob([&] {
		UDragPack::dragExited(left, 0, 0);
		inAfterLeftLeave = pack->getWindow();
		right->closeAndRelease();
	});
	controller->postDragEnd(0);
	EXPECT_EQ(pack->startDrag(), 0);
	EXPECT_EQ(inAfterLeftLeave, right.get());
	EXPECT_EQ(rightTarget->log, (std::vector<std::string>{"enter", "move 40,40", "leave"}));
	EXPECT_EQ(counts.deleted, 1);
	EXPECT_EQ(pack->getWindow(), nullptr);
	// The visit gave its reference back: the last one ends the pack.
	pack->release();
	EXPECT_EQ(UDragPack::getCurrentDragPack(), nullptr);
}

TEST_F(DragTrackingTest, AutoScrollingStopsAtTheEndOfTheRangeWhileThePointerRests)
{
	auto* client = new TargetView(Rect(0, 0, 85, 300), "client");
	auto* scroller = new UScrollView(Rect(0, 0, 100, 50), client, UScrollView::kVScroll, 0);
	right->removeView(rightTarget);
	rightTarget->release();
	right->addView(scroller);
	UDragPack pack(item, source, 0);
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 40, 48);
	// The pointer rests on the lower edge with the button held.
	right->setLastMouse(Point(40, 48), 1);
	Point screen(40, 48);
	right->convertToScreen(screen);
	controller->setMousePosition({double(screen.x), double(screen.y)});
	controller->setMouseButtons(1);
	UDragPack::dragOver(right, 0, false, 40, 48);
	ASSERT_EQ(pack.getTargetView(), client);
	UDragPack::dragOver(right, 0, true, 40, 48);
	ASSERT_TRUE(scroller->getVScrollValue());
	EXPECT_EQ(scroller->getVScrollValue()->getValue(), scroller->getVScrollValue()->getMax());
	controller->setMouseButtons(0);
	UDragPack::dragExited(right, 40, 48);
}

TEST_F(DragTrackingTest, TheObserverViewTurnsDragsIntoMessages)
{
	IPtr<RecordingController> observer = owned(new RecordingController);
	observer->answers["GDOVOnDragEnter"] = 1;
	observer->answers["GDOVOnDragInside"] = 1;
	observer->answers["GDOVOnDrop"] = 1;
	right->removeView(rightTarget);
	rightTarget->release();
	auto* view = new UGlobalDragObserverView(Rect(10, 10, 190, 140), nullptr, observer);
	right->addView(view);
	// A view never attached hears nothing of other windows' drags.
	IPtr<RecordingController> loose = owned(new RecordingController);
	IPtr<UGlobalDragObserverView> detached = owned(new UGlobalDragObserverView(Rect(0, 0, 5, 5), nullptr, loose));

	UDragPack pack(item, source, 0);
	// Entering the left window: the right window's observer hears the start.
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), left, 150, 50);
	EXPECT_EQ(observer->log, (std::vector<std::string>{"GDOVDragStarted"}));
	UDragPack::dragExited(left, 150, 50);
	observer->log.clear();
	UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), right, 50, 50);
	UDragPack::dragOver(right, 0, false, 50, 50);
	EXPECT_TRUE(pack.isAccepted());
	EXPECT_EQ(UDragPack::dragDropped(right, 0, 50, 50), 2);
	EXPECT_EQ(observer->log, (std::vector<std::string>{"GDOVDragStarted", "GDOVOnDragEnter", "GDOVOnDragInside",
	                                                   "GDOVOnDrop", "GDOVDragFinished", "GDOVOnDragLeave"}));
	EXPECT_TRUE(loose->log.empty());
}

} // namespace
} // namespace Quillmark::WindowTesting

namespace Quillmark::WindowTesting {
namespace {

class DragFeedbackTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		host = makeWindow(Rect(0, 0, 300, 200));
		target = new ViewTesting::PaintView(Rect(0, 0, 300, 200), "target", kContent);
		host->addView(target);
		ASSERT_TRUE(host->open());
	}
	void TearDown() override
	{
		host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}
	static constexpr uint32 kContent = 0xFF20A040u;
	IPtr<CountedWindow> host;
	UView* target = nullptr;
};

TEST_F(DragFeedbackTest, ATwoLineLabelNearTheTopLeftCornerStartsAtTheTop)
{
	UDragPack pack(nullptr, nullptr, 0);
	// The mouse near the corner: the block would start above the view, and is held at 0.
	host->setLastMouse(Point(5, 5), 1);
	UStandardDragFeedback feedback(String(u"Two libraries\nto the trash"));
	feedback.show(&pack, target);
	feedback.move(&pack, target, Point(5, 5));
	const Rect drawn = feedback.getDrawnRect();
	EXPECT_EQ(drawn.top, 0);
	EXPECT_EQ(drawn.left, 7);
	EXPECT_GT(drawn.getHeight(), 10);
	HeadlessTesting::HeadlessWindow* platform = platformOf(*host);
	controller->flush();
	savePicture(platform, "drag-feedback.png");
	// The label covers the content from the first row down; beside it the content shows.
	EXPECT_NE(platform->pixelAt(drawn.left + 2, 0), kContent);
	EXPECT_NE(platform->pixelAt(drawn.left + 2, drawn.bottom - 2), kContent);
	EXPECT_EQ(platform->pixelAt(drawn.right + 20, 5), kContent);
	EXPECT_EQ(platform->pixelAt(drawn.left + 2, drawn.bottom + 10), kContent);
	feedback.hide(&pack, target);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(drawn.left + 2, 0), kContent);
	EXPECT_TRUE(feedback.getDrawnRect().isEmpty());

	// An empty label draws nothing at all.
	UStandardDragFeedback empty((String()));
	empty.move(&pack, target, Point(5, 5));
	EXPECT_TRUE(empty.getDrawnRect().isEmpty());
	controller->flush();
	EXPECT_EQ(platform->pixelAt(10, 2), kContent);
}

} // namespace
} // namespace Quillmark::WindowTesting
