#include "HeadlessTestSupport.h"

#include "gui/values/StringListValue.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/view/UScrollValue.h"
#include "gui/view/USystemScheme.h"
#include "platform/headless/HeadlessServices.h"

#include <cmath>

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// The stand-in behind a native-control view.
template <class StandIn, class Face>
StandIn* standInOf(UPlatformControl& control)
{
	// Null when the view has no native control; callers assert on the result before using it.
	FUnknown* native = control.getPlatformControl();
	if(!native)
		return nullptr;
	void* object = nullptr;
	if(native->queryInterface(Face::iid, &object) != ResultOk)
		return nullptr;
	// The query's reference is dropped at once. The returned pointer stays valid as long as
	// something else, normally the view, holds the control.
	static_cast<Face*>(object)->release();
	return static_cast<StandIn*>(static_cast<Face*>(object));
}

// Keeps the window that a test opened, so that TearDown can close it however the test ended.
class PlatformControlTest : public HeadlessTest
{
protected:
	// An open document window at (50, 60) of 300 x 200 holding the control.
	HeadlessWindow* openWith(UView* control)
	{
		toolkitWindow = owned(new UWindow(Rect(50, 60, 350, 260), 0, u"controls"));
		// The window takes over the creation reference, which is why the tests do not release the
		// controls they pass in.
		toolkitWindow->addView(control);
		toolkitWindow->open();
		// Draws the opened window, so a test may read pixels right after this call.
		controller->flush();
		return platformOf(*toolkitWindow);
	}
	void TearDown() override
	{
		// Stays null in tests that never call openWith, such as those for sizes and schemes.
		if(toolkitWindow)
			toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
		HeadlessTest::TearDown();
	}

	IPtr<UWindow> toolkitWindow;
};

TEST_F(PlatformControlTest, AClickedCheckBoxEditsItsValueAndTheValueTurnsItBack)
{
	// The range 0 to 1 stands for off and on.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setImmediateUpdate(true);
	auto* box = new UPlatformCheckBox(Rect(20, 30, 120, 50), value, u"Keep");
	HeadlessWindow* platform = openWith(box);
	ASSERT_NE(platform, nullptr);
	StandInButton* native = standInOf<StandInButton, IButton>(*box);
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(native->getTitle(), u"Keep");
	ASSERT_TRUE(native->isAttached());
	const Geometry::Rect frame = native->getStandInFrame();
	// The edges (20, 30, 120, 50) become the origin (20, 30) and the size 100 x 20.
	EXPECT_EQ(frame, (Geometry::Rect{{20, 30}, {100, 20}}));
	// The box sits at the left edge: white while off.
	EXPECT_EQ(platform->pixelAt(28, 40), 0xFFFFFFFFu);

	// The click at x 70 is well to the right of the box, over the rest of the control, and must
	// switch it all the same.
	controller->postClick(platform, 70, 40);
	controller->processAll();
	EXPECT_EQ(value->getValue(), 1);
	ButtonState state = kOff;
	native->getState(state);
	EXPECT_EQ(state, kOn);
	EXPECT_TRUE(native->isFocused());
	controller->flush();
	EXPECT_EQ(platform->pixelAt(28, 40), 0xFF1060D0u);

	value->setValue(0);
	native->getState(state);
	EXPECT_EQ(state, kOff);
}

TEST_F(PlatformControlTest, ATextButtonAlwaysReportsOnAndHidingDisablesItNatively)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setImmediateUpdate(true);
	auto* button = new UPlatformTextButton(Rect(20, 30, 120, 52), value, u"OK");
	HeadlessWindow* platform = openWith(button);
	StandInButton* native = standInOf<StandInButton, IButton>(*button);
	ASSERT_NE(native, nullptr);
	// Two rounds tell a push button from a toggle: a toggle would report off at the second click
	// and leave the value at 0.
	for(int32 click = 0; click < 2; ++click)
	{
		value->setValue(0);
		controller->postClick(platform, 50, 40);
		controller->processAll();
		EXPECT_EQ(value->getValue(), 1) << click;
	}
	button->setVisible(false);
	EXPECT_FALSE(native->isEnabled());
	button->setVisible(true);
	EXPECT_TRUE(native->isEnabled());
	// The button is visible again at this point, so the value alone is what disables it.
	value->setEnabled(false);
	EXPECT_FALSE(native->isEnabled());

	EXPECT_TRUE(button->canBeDefaultControl());
	button->setDefaultControl(true);
	EXPECT_TRUE(button->isDefaultControl());
	UKeyCode key;
	// Without a shortcut the getter answers false; after the setter succeeds it returns the same
	// key.
	EXPECT_FALSE(button->getShortcutKey(key));
	EXPECT_TRUE(button->setShortcutKey(UKeyCode(u'k', 0, UKeyCode::kCommand)));
	EXPECT_TRUE(button->getShortcutKey(key));
	EXPECT_EQ(key, UKeyCode(u'k', 0, UKeyCode::kCommand));
}

TEST_F(PlatformControlTest, ListBoxesShowTheirEntriesAndSelectWithoutReloading)
{
	// The null pointer ends the list and does not count as an entry, hence three rows.
	const char16* texts[] = {u"alpha", u"beta", u"gamma", nullptr};
	IPtr<Binding::StringListValue> value = owned(new Binding::StringListValue(texts));
	value->setImmediateUpdate(true);
	auto* list = new UPlatformListBox(Rect(10, 10, 210, 110), value);
	HeadlessWindow* platform = openWith(list);
	StandInListBox* native = standInOf<StandInListBox, IListBox>(*list);
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(native->getRowCount(), 3u);
	EXPECT_EQ(native->getRowText(2), u"gamma");
	// Taken as a base line, as opening may already have loaded the rows. What counts below is the
	// difference.
	const int32 reloads = native->getReloadCount();

	// Row 2 (18 points a row) chosen by the user: the value follows without a reload.
	controller->postClick(platform, 50, 10 + 2 * StandInListBox::kRowHeight + 5);
	// The click lies at y = 10 + 36 + 5 = 51, and row 2 covers 46 up to 64.
	controller->processAll();
	EXPECT_EQ(value->getValue(), 2);
	// The view must not answer the change it made itself by loading the list again.
	EXPECT_EQ(native->getReloadCount(), reloads);

	// A change from elsewhere does load the list once and moves the native selection.
	value->setValue(1);
	EXPECT_EQ(native->getReloadCount(), reloads + 1);
	EXPECT_EQ(native->getSelectedRow(), 1);

	// A row beyond the value's range is refused; the next change from elsewhere still reloads.
	native->getListener()->onSelectionChanged(native, 7);
	EXPECT_EQ(value->getValue(), 1);
	value->setValue(0);
	// One more reload than before: the refused row must not leave the view still ignoring changes
	// of the value.
	EXPECT_EQ(native->getReloadCount(), reloads + 2);
	EXPECT_EQ(native->getSelectedRow(), 0);

	// Starts at -1 so that a handler call for row 0 can be told from no call.
	int32 doubleClicked = -1;
	list->setDoubleClickHandler([&](int32 row) { doubleClicked = row; });
	controller->postClick(platform, 50, 15);
	// The two clicks are 100 apart on the test's clock, close enough to count as one double click.
	controller->advanceTime(100);
	controller->postClick(platform, 50, 15);
	controller->processAll();
	EXPECT_EQ(doubleClicked, 0);
}

TEST_F(PlatformControlTest, AnEmptyStringListShowsOneEmptyRow)
{
	// Built without any texts, unlike the list above, and still expected to give the list box a
	// row to show.
	IPtr<Binding::StringListValue> value = owned(new Binding::StringListValue);
	auto* list = new UPlatformListBox(Rect(10, 10, 210, 110), value);
	openWith(list);
	StandInListBox* native = standInOf<StandInListBox, IListBox>(*list);
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(native->getRowCount(), 1u);
	EXPECT_EQ(native->getRowText(0), u"");
}

TEST_F(PlatformControlTest, ScrollGesturesMoveTheValueByItsSteps)
{
	IPtr<UScrollValue> value = owned(new UScrollValue);
	value->setMax(100);
	value->setLineStep(3);
	value->setPageStep(20);
	value->setValue(50);
	value->setImmediateUpdate(true);
	auto* bar = new UPlatformScrollBar(Rect(10, 10, 26, 210), 1, value);
	openWith(bar);
	StandInScrollBar* native = standInOf<StandInScrollBar, IScrollBar>(*bar);
	ASSERT_NE(native, nullptr);
	// The constructor's 1 makes the bar vertical.
	EXPECT_FALSE(bar->isHorizontal());
	// The visible range was never set.
	EXPECT_EQ(native->getVisible(), -1);

	// The rows run in order on one value, each starting where the last one ended: 50 + 3 = 53, 53
	// - 3 = 50, 50 + 20 = 70, and so on. The position matters for kThumbTrack; the other gestures
	// pass 0. A thumb position of 1000 is held at the maximum of 100, and a page down from there
	// stays at 100.
	struct Row
	{
		ScrollBarGesture gesture;
		int32 position;
		int32 expected;
	} rows[] = {
	    {kLineDown, 0, 53}, {kLineUp, 0, 50},  {kPageDown, 0, 70},   {kPageUp, 0, 50},
	    {kToEnd, 0, 100},   {kToStart, 0, 0},  {kThumbTrack, 42, 42}, {kThumbTrack, 1000, 100},
	    {kPageDown, 0, 100},
	};
	for(const Row& row : rows)
	{
		native->performGesture(row.gesture, row.position);
		EXPECT_EQ(value->getValue(), row.expected) << int(row.gesture);
		EXPECT_EQ(native->getPosition(), row.expected) << int(row.gesture);
	}
	// At the end already: nothing changes and the scroller hears nothing.
	const int32 calls = native->getRangeCalls();
	native->performGesture(kLineDown);
	EXPECT_EQ(native->getRangeCalls(), calls);
}

TEST_F(PlatformControlTest, ScrollStepsNearTheEndsOfTheRangeDoNotWrap)
{
	IPtr<UScrollValue> value = owned(new UScrollValue);
	// The smallest 32-bit integer is written as a difference because 2147483648 does not fit an
	// int before the minus sign applies.
	value->setMin(-2147483647 - 1);
	value->setMax(2147483647);
	value->setPageStep(1000);
	// Ten below the maximum with a page of 1000: a plain 32-bit sum would overflow, while the
	// expected result stops at the maximum. The page up below checks the same one step above the
	// minimum.
	value->setValue(2147483647 - 10);
	auto* bar = new UPlatformScrollBar(Rect(10, 10, 210, 26), 0, value);
	openWith(bar);
	StandInScrollBar* native = standInOf<StandInScrollBar, IScrollBar>(*bar);
	ASSERT_NE(native, nullptr);
	native->performGesture(kPageDown);
	EXPECT_EQ(value->getValue(), 2147483647);
	value->setValue(-2147483647);
	native->performGesture(kPageUp);
	EXPECT_EQ(value->getValue(), -2147483647 - 1);
}

TEST_F(PlatformControlTest, SizeToFitKeepsTheAttachedEdge)
{
	// Right only keeps the right edge, left only the left edge, both or neither centre.
	const uint32 attachments[] = {UView::kAttachRight, UView::kAttachLeft, UView::kAttachLeft | UView::kAttachRight, 0};
	// Each pass builds a new button, since sizeToFit changes the frame it starts from.
	for(const uint32 attach : attachments)
	{
		auto* button = new UPlatformTextButton(Rect(20, 20, 60, 40), nullptr, u"A title of some length");
		// The holder adds its own reference and the creation reference is dropped, so the button
		// ends with each pass. No window is involved.
		IPtr<UView> holder(button);
		button->release();
		button->setAttachFlags(attach);
		StandInButton* native = standInOf<StandInButton, IButton>(*button);
		ASSERT_NE(native, nullptr);
		PlugViewRect optimal;
		native->getOptimalSize(optimal);
		// The expected width is the native control's wish, with the scheme's metric 2 as its lower
		// limit.
		const int32 width = std::max(optimal.getWidth(), button->getScheme()->getMetric(2));
		button->sizeToFit(0, 0);
		const Rect& frame = button->getFrameRect();
		EXPECT_EQ(frame.getWidth(), width) << attach;
		// The frame starts with the edges 20 and 60. For a width of 100, keeping the right edge
		// gives -40 to 60, keeping the left gives 20 to 120, and centring gives (20 + 60 - 100) /
		// 2 = -10 to 90.
		if(attach == UView::kAttachRight)
			EXPECT_EQ(frame.right, 60);
		else if(attach == UView::kAttachLeft)
			EXPECT_EQ(frame.left, 20);
		else
			EXPECT_EQ(frame.left, (20 + 60 - width) / 2) << attach;
	}
}

// A value whose normalised form is not a number.
class UnnormalisedValue : public Binding::IntValue
{
public:
	// The range itself is an ordinary 0 to 10; what is unusual is the override below.
	UnnormalisedValue() : Binding::IntValue(0, 10) {}
	float getNormalized() override { return std::nanf(""); }
};

TEST_F(PlatformControlTest, AProgressBarShowsNoFractionForAValueWithoutRange)
{
	IPtr<Binding::IntValue> value = owned<Binding::IntValue>(new UnnormalisedValue);
	auto* bar = new UPlatformProgressBar(Rect(10, 10, 110, 22), value, UPlatformProgressBar::kIndeterminateStyle);
	openWith(bar);
	StandInProgressBar* native = standInOf<StandInProgressBar, IProgressBar>(*bar);
	ASSERT_NE(native, nullptr);
	int32 mode = -1;
	native->getMode(mode);
	EXPECT_EQ(mode, kIndeterminate);
	bar->setStyle(0);
	native->getMode(mode);
	EXPECT_EQ(mode, kDeterminate);
	// Starts outside the valid fractions, so the 0.0 expected below must have been written by
	// getValue.
	double fraction = -1;
	native->getValue(fraction);
	EXPECT_TRUE(std::isfinite(fraction));
	EXPECT_EQ(fraction, 0.0);
}

TEST_F(PlatformControlTest, AFocusedStandInThatCallsBackWhileItsViewGoesIsHarmless)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	auto* box = new UPlatformCheckBox(Rect(20, 30, 120, 50), value, u"Focus");
	HeadlessWindow* platform = openWith(box);
	StandInButton* native = standInOf<StandInButton, IButton>(*box);
	ASSERT_NE(native, nullptr);
	controller->postMouse(platform, 1, 70, 40);
	controller->processAll();
	ASSERT_TRUE(native->isFocused());
	// Removing the view detaches the focused stand-in, which reports the lost focus to the
	// view; destroying the view then clears the stand-in's listener before the record goes, so
	// that later calls of the stand-in reach nothing (ASan watches).
	IPtr<StandInButton> keep(native);
	toolkitWindow->removeView(box);
	EXPECT_FALSE(native->isAttached());
	EXPECT_FALSE(native->isFocused());
	EXPECT_TRUE(platform->getStandIns().empty());
	// Takes over the returned reference without adding one, so the reset destroys the view.
	owned<UView>(box).reset();
	EXPECT_EQ(native->getListener(), nullptr);
	native->focusChanged(true);
	EXPECT_EQ(native->performFocusAction(kFocusActionPress), ResultOk);
	EXPECT_EQ(value->getValue(), 0);
}

TEST_F(PlatformControlTest, AViewClosedInPlaceKeepsItsNativeControlOutOfSightUntilItOpens)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setImmediateUpdate(true);
	auto* line = new UView(Rect(0, 0, 300, 100), nullptr);
	auto* button = new UPlatformTextButton(Rect(20, 30, 120, 52), value, u"Move");
	line->addView(button);
	// Closing such a view hides it in place and leaves its children attached.
	line->setStaysAttachedWhenClosed(true);
	HeadlessWindow* platform = openWith(line);
	StandInButton* native = standInOf<StandInButton, IButton>(*button);
	ASSERT_NE(native, nullptr);
	const uint32 shown = platform->pixelAt(30, 40);
	const uint32 ground = platform->pixelAt(200, 80);
	// One point lies on the button and one beside it. Unless they differ, the later pixel checks
	// could not tell shown from hidden.
	ASSERT_NE(shown, ground);

	line->close();
	controller->flush();
	EXPECT_TRUE(button->isAttached());
	EXPECT_TRUE(native->isAttached());
	EXPECT_FALSE(native->isStandInVisible());
	EXPECT_EQ(platform->pixelAt(30, 40), ground);
	// A click where the button was drawn must not reach the hidden control.
	controller->postClick(platform, 50, 40);
	controller->processAll();
	EXPECT_EQ(value->getValue(), 0);

	line->open();
	controller->flush();
	EXPECT_TRUE(native->isStandInVisible());
	// The frame is the same as before closing: 100 x 22 at (20, 30).
	EXPECT_EQ(native->getStandInFrame(), (Geometry::Rect{{20, 30}, {100, 22}}));
	EXPECT_EQ(platform->pixelAt(30, 40), shown);
	controller->postClick(platform, 50, 40);
	controller->processAll();
	EXPECT_EQ(value->getValue(), 1);
	// The closing below depends on this focus; without it the view would stay attached as it did
	// the first time.
	ASSERT_TRUE(native->isFocused());

	// Holding the focus (and the pointer), it leaves on closing as any view does.
	line->close();
	EXPECT_FALSE(button->isAttached());
	EXPECT_FALSE(native->isAttached());
	EXPECT_FALSE(native->isFocused());
	// Opening attaches the native control again, although closing had really detached it this
	// time.
	line->open();
	EXPECT_TRUE(native->isAttached());
	EXPECT_TRUE(native->isStandInVisible());
}

TEST_F(PlatformControlTest, SchemesMakeTheNativeControls)
{
	IPtr<UScheme> plain = owned(new UScheme);
	IPtr<UView> textButton = owned(plain->createControl(0, Rect(0, 0, 80, 20), 0, nullptr, u"OK"));
	ASSERT_TRUE(textButton);
	EXPECT_STREQ(textButton->isA(), "UPlatformTextButton");
	// The base scheme draws its own check box; the system scheme's native one overrides it.
	IPtr<UView> drawnBox = owned(plain->createControl(2, Rect(0, 0, 80, 20), 0, nullptr, u""));
	ASSERT_TRUE(drawnBox);
	EXPECT_STREQ(drawnBox->isA(), "UCustomCheckBox");
	// The base scheme has no control for this kind and answers null.
	EXPECT_EQ(plain->createControl(6, Rect(0, 0, 80, 20), 0, nullptr, u"x"), nullptr);

	IPtr<UScheme> system = owned<UScheme>(new USystemScheme);
	// Pairs each kind with the class name that the system scheme's control must report.
	struct Row
	{
		int32 kind;
		const char8* className;
	} rows[] = {{0, "UPlatformTextButton"}, {2, "UPlatformCheckBox"},   {3, "UPlatformRadioButton"},
	            {4, "UPlatformScrollBar"},  {8, "UPlatformProgressBar"}, {9, "UPlatformListBox"}};
	for(const Row& row : rows)
	{
		IPtr<UView> made = owned(system->createControl(row.kind, Rect(0, 0, 80, 20), 0, nullptr, u"x"));
		ASSERT_TRUE(made) << row.kind;
		EXPECT_STREQ(made->isA(), row.className);
		EXPECT_TRUE(made->isTypeOf("UPlatformControl", true));
		// The button kinds do not answer to this name either, so code that tests types should ask
		// for UPlatformControl or the exact class.
		EXPECT_FALSE(made->isTypeOf("UPlatformButton", true));
		// The host view exists although the control was never placed in a window.
		EXPECT_TRUE(static_cast<UPlatformControl*>(made.get())->getHostView()) << row.kind;
	}
}

} // namespace
} // namespace Quillmark::HeadlessTesting
