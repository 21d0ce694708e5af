// The ruler model: tab positions and look-ups, the square-root zoom value, announcements and
// edit messages, arithmetic at the int32 limits and copies that outlive their original.

#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "gui/controls/UScale.h"
#include "gui/controls/UZoomValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Quillmark::Testing {

namespace ScaleTestDetail {

// Exercises the scale as a model without a window: tab arithmetic, zoom conversion, and the
// messages that pass between a scale, its zoom value and their dependents. The tab tests share a
// scale with tabs 10, 20 and 30 wide, ending at 10, 30 and 60, and a width of 5 for tabs beyond
// them. Zoom runs both ways: setting it on the scale moves the value's integer, and editing the
// value changes the scale. Dependents are registered by address, so the tests remove them before
// they go out of scope.
IPtr<UScale> makeTabbedScale()
{
	IPtr<UScale> scale = owned(new UScale(1.0, 0.0, 1.0));
	scale->addTab(10);
	scale->addTab(20);
	scale->addTab(30);
	scale->setDefaultWidth(5);
	return scale;
}

} // namespace ScaleTestDetail

// A tab's position is where it ends: tab 2 is at 10 + 20 = 30. Past the third, further tabs add 5
// each, so tab 5 is at 60 + 2 * 5 = 70; numbers below 1 give 0.
TEST(Scale, TabPositionsPastTheTabsUseTheDefaultWidth)
{
	IPtr<UScale> scale = ScaleTestDetail::makeTabbedScale();
	struct Case
	{
		int32 number;
		int32 position;
	};
	for(Case c : {Case{-3, 0}, Case{0, 0}, Case{1, 10}, Case{2, 30}, Case{3, 60}, Case{5, 70}})
	{
		int32 position = -1;
		EXPECT_TRUE(scale->getTabPosition(c.number, position));
		EXPECT_EQ(position, c.position) << "tab " << c.number;
	}

	IPtr<UScale> empty = owned(new UScale);
	int32 position = -1;
	// A scale built without arguments has a default width of 20, so tab 4 is at 80.
	empty->getTabPosition(4, position);
	EXPECT_EQ(position, 80);
}

// Indexes count from 0, and a position on a boundary belongs to the tab that starts there: 9 is in
// tab 0, 10 in tab 1. Past the end the default width goes on: 72 is 12 beyond 60, 12 / 5 = 2, and
// 3 + 2 = 5. The return value tells whether a tab that was added was hit.
TEST(Scale, FindTabInsideAndBeyondTheTabs)
{
	IPtr<UScale> scale = ScaleTestDetail::makeTabbedScale();
	struct Case
	{
		int32 position;
		int32 index;
		bool inside;
	};
	for(Case c : {Case{0, 0, true}, Case{9, 0, true}, Case{10, 1, true}, Case{15, 1, true}, Case{30, 2, true},
	              Case{59, 2, true}, Case{60, 3, false}, Case{72, 5, false}})
	{
		int32 index = -1;
		EXPECT_EQ(scale->findTab(c.position, index), c.inside) << "position " << c.position;
		EXPECT_EQ(index, c.index) << "position " << c.position;
	}

	// Without a positive default width the index is left alone.
	for(int32 width : {0, -5})
	{
		scale->setDefaultWidth(width);
		int32 index = 77;
		// 15 would lie in the second tab, yet a default width of 0 or less refuses the look-up
		// there too.
		EXPECT_FALSE(scale->findTab(15, index));
		EXPECT_FALSE(scale->findTab(100, index));
		EXPECT_EQ(index, 77);
	}
}

TEST(Scale, RemovingTabsRecomputesEndsAndIgnoresNumbersOutside)
{
	IPtr<UScale> scale = ScaleTestDetail::makeTabbedScale();
	// removeTab counts from 1, so 0 and 4 are both outside; getTabWidth below counts from 0.
	scale->removeTab(0);
	scale->removeTab(4);
	EXPECT_EQ(scale->getTabCount(), 3);

	scale->removeTab(1);
	ASSERT_EQ(scale->getTabCount(), 2);
	EXPECT_EQ(scale->getTabWidth(0), 20);
	EXPECT_EQ(scale->getTabWidth(2), 0);
	EXPECT_EQ(scale->getTabWidth(-1), 0);
	int32 position = 0;
	scale->getTabPosition(2, position);
	EXPECT_EQ(position, 50);
	int32 index = -1;
	EXPECT_TRUE(scale->findTab(25, index));
	EXPECT_EQ(index, 1);

	scale->removeAllTabs();
	EXPECT_FALSE(scale->findTab(12, index));
	EXPECT_EQ(index, 2);
}

TEST(Scale, PositionsSaturateAtTheInt32Limits)
{
	IPtr<UScale> scale = owned(new UScale);
	scale->addTab(INT32_MAX);
	scale->addTab(INT32_MAX);
	int32 position = 0;
	scale->getTabPosition(2, position);
	EXPECT_EQ(position, INT32_MAX);

	IPtr<UScale> wide = owned(new UScale);
	wide->setDefaultWidth(INT32_MAX);
	wide->getTabPosition(INT32_MAX, position);
	EXPECT_EQ(position, INT32_MAX);
	wide->setDefaultWidth(1);
	int32 index = 0;
	// Width 1 makes the index equal the position, which takes both ends of int32 through the
	// division; a negative position gives a negative index.
	EXPECT_FALSE(wide->findTab(INT32_MAX, index));
	EXPECT_EQ(index, INT32_MAX);
	EXPECT_FALSE(wide->findTab(INT32_MIN, index));
	EXPECT_EQ(index, INT32_MIN);
}

// The integer is 10000 times the square root of the zoom's place in its range: 0.25 in 0 to 1
// gives 0.5, so 5000. On the way back the value is squared: 2500 is 0.25, and 0.25 * 0.25 =
// 0.0625.
TEST(Scale, ZoomValueFollowsTheSquareRootLaw)
{
	IPtr<UScale> scale = owned(new UScale(1.0, 0.0, 1.0));
	UZoomValue* value = scale->getZoomValue();
	EXPECT_EQ(value->getMin(), 0);
	EXPECT_EQ(value->getMax(), 10000);
	EXPECT_EQ(value->getValue(), 10000);

	scale->setZoom(0.25);
	EXPECT_EQ(value->getValue(), 5000);
	value->setValue(2500);
	EXPECT_DOUBLE_EQ(scale->getZoom(), 0.0625);

	// Clamped into the range; factors that are not finite change nothing.
	scale->setZoom(3.0);
	EXPECT_DOUBLE_EQ(scale->getZoom(), 1.0);
	for(double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
	{
		scale->setZoom(bad);
		EXPECT_DOUBLE_EQ(scale->getZoom(), 1.0);
	}

	// A range of no width, reversed or not finite is ignored.
	scale->setZoomRange(0.5, 0.5);
	scale->setZoomRange(2.0, 1.0);
	scale->setZoomRange(0.0, std::numeric_limits<double>::infinity());
	EXPECT_DOUBLE_EQ(scale->getMinZoom(), 0.0);
	EXPECT_DOUBLE_EQ(scale->getMaxZoom(), 1.0);

	// A new range pulls the zoom in and recomputes the integer.
	scale->setZoomRange(0.0, 0.5);
	EXPECT_DOUBLE_EQ(scale->getZoom(), 0.5);
	EXPECT_EQ(value->getValue(), 10000);

	// The first zoom is clamped into the range; an initial 1.0 is kept as it is.
	IPtr<UScale> zoomed = owned(new UScale(8.0, 1.0, 4.0));
	EXPECT_DOUBLE_EQ(zoomed->getZoom(), 4.0);
	IPtr<UScale> plain = owned(new UScale(1.0, 2.0, 4.0));
	// 1.0 lies below the range of 2 to 4 and is still kept; the integer then stops at 0.
	EXPECT_DOUBLE_EQ(plain->getZoom(), 1.0);
	EXPECT_EQ(plain->getZoomValue()->getValue(), 0);
}

TEST(Scale, ZoomAndUnzoomTruncateAndSaturate)
{
	IPtr<UScale> scale = owned(new UScale(1.0, 0.0, 1000.0));
	scale->setZoom(2.5);
	// 7 * 2.5 = 17.5 and 17 / 2.5 = 6.8 are cut toward zero, so -7 gives -17 and not -18. The
	// double overloads cut the fraction off as well.
	EXPECT_EQ(scale->zoom(int32(7)), 17);
	EXPECT_EQ(scale->zoom(int32(-7)), -17);
	EXPECT_EQ(scale->unzoom(int32(17)), 6);
	EXPECT_DOUBLE_EQ(scale->zoom(7.0), 17.0);
	EXPECT_DOUBLE_EQ(scale->unzoom(17.0), 6.0);

	scale->setZoom(1000.0);
	EXPECT_EQ(scale->zoom(INT32_MAX), INT32_MAX);
	EXPECT_EQ(scale->zoom(INT32_MIN), INT32_MIN);

	scale->setZoom(0.001);
	EXPECT_EQ(scale->unzoom(INT32_MAX), INT32_MAX);
	EXPECT_EQ(scale->unzoom(INT32_MIN), INT32_MIN);

	scale->setZoom(0.0);
	EXPECT_EQ(scale->zoom(int32(500)), 0);
	// At zoom 0 there is nothing to divide by, and the answer is 0.
	EXPECT_EQ(scale->unzoom(int32(500)), 0);
	EXPECT_DOUBLE_EQ(scale->unzoom(500.0), 0.0);
}

TEST(Scale, AnnouncesTabAndZoomChangesWhileNotifying)
{
	// Dependents are kept by the process's update handler; run alone, nothing has made it yet.
	UpdateHandler::instance(true);
	IPtr<UScale> scale = owned(new UScale);
	RecordingDependent dependent;
	scale->addDependent(&dependent);

	scale->addTab(10);
	scale->setDefaultWidth(4);
	scale->removeTab(1);
	scale->removeAllTabs();
	EXPECT_EQ(dependent.count(FObject::kChanged), 3);

	// A zoom change comes back through the zoom value's commit, with the zoom-changed bit set
	// while the dependents hear of it.
	struct BitWatcher : public FObject
	{
		UScale* scale = nullptr;
		std::vector<uint16> bits;
		// Reads the bit during the call, as it is gone again once setZoom returns.
		void update(FUnknown*, int32) override { bits.push_back(scale->getStateBits() & UScale::kZoomChanged); }
	} watcher;
	// Has to be set before the watcher is added, because update goes through this pointer.
	watcher.scale = scale;
	scale->addDependent(&watcher);
	scale->setZoom(0.5);
	ASSERT_EQ(watcher.bits.size(), 1u);
	EXPECT_EQ(watcher.bits[0], UScale::kZoomChanged);
	EXPECT_EQ(scale->getStateBits() & UScale::kZoomChanged, 0);

	// A range change is announced on the value even when the zoom stays, and not committed.
	RecordingDependent valueWatcher;
	scale->getZoomValue()->addDependent(&valueWatcher);
	// Clears out what the earlier zoom change left pending, so the count of 1 below is the range
	// change alone.
	deliverDeferred();
	valueWatcher.messages.clear();
	scale->setZoomRange(0.0, 1.0);
	deliverDeferred();
	EXPECT_EQ(valueWatcher.count(FObject::kChanged), 1);
	EXPECT_EQ(watcher.bits.size(), 1u);

	scale->setNotify(false);
	scale->addTab(3);
	scale->setZoom(0.25);
	EXPECT_EQ(watcher.bits.size(), 1u);

	scale->getZoomValue()->removeDependent(&valueWatcher);
	scale->removeDependent(&watcher);
	scale->removeDependent(&dependent);
}

TEST(Scale, EditMessagesOfTheZoomValueReachTheEditListenerWithTheScale)
{
	IPtr<UScale> scale = owned(new UScale);
	struct EditRecorder : public CmObject
	{
		std::vector<std::string> names;
		std::vector<CmObject*> scales;
		int32 notify(FMessage* message) override
		{
			names.push_back(message->getName());
			scales.push_back(message->getObject("Scale"));
			return 1;
		}
	};
	IPtr<EditRecorder> recorder = owned(new EditRecorder);

	// Without the edit-message flag the value sends nothing.
	scale->setEditListener(recorder);
	scale->getZoomValue()->beginEdit();
	scale->getZoomValue()->endEdit(true);
	EXPECT_TRUE(recorder->names.empty());
	EXPECT_FALSE(scale->getZoomValueFlag());

	scale->setZoomValueFlag(true);
	EXPECT_TRUE(scale->getZoomValueFlag());
	scale->getZoomValue()->beginEdit();
	// 4000 is 0.4 of the range, squared 0.16. The edit itself sends the listener no message; its
	// beginning and end do.
	scale->getZoomValue()->performEdit(4000);
	scale->getZoomValue()->endEdit(true);
	ASSERT_EQ(recorder->names, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	EXPECT_EQ(recorder->scales[0], scale.get());
	EXPECT_EQ(recorder->scales[1], scale.get());
	EXPECT_DOUBLE_EQ(scale->getZoom(), 0.16);

	// Other messages, or none listening, are not taken up.
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(scale->notify(other), 0);
	scale->setEditListener(nullptr);
	IPtr<FMessage> begin = owned(new FMessage("BeginEdit"));
	// This message names the scale's own zoom value, so the 0 comes from the missing listener.
	begin->setObject("Value", scale->getZoomValue(), 0);
	EXPECT_EQ(scale->notify(begin), 0);
}

TEST(Scale, CopyEqualsItsOriginalAndListensToAZoomValueOfItsOwn)
{
	IPtr<UScale> original = ScaleTestDetail::makeTabbedScale();
	original->setZoom(0.5);
	IPtr<UScale> copy = owned(static_cast<UScale*>(original->clone()));
	EXPECT_TRUE(copy->isEqual(original));
	EXPECT_NE(copy->getZoomValue(), original->getZoomValue());
	EXPECT_EQ(copy->getZoomValue()->getValue(), original->getZoomValue()->getValue());

	copy->addTab(1);
	EXPECT_FALSE(copy->isEqual(original));
	// Takes the fourth tab off again, so the next difference comes from the zoom alone.
	copy->removeTab(4);
	copy->setZoom(0.25);
	EXPECT_FALSE(copy->isEqual(original));
	EXPECT_DOUBLE_EQ(original->getZoom(), 0.5);
	IPtr<CmObject> notAScale = owned(new CmObject);
	EXPECT_FALSE(original->isEqual(notAScale));
}

TEST(Scale, CopyAndBoundValueOutliveTheOriginal)
{
	UpdateHandler::instance(true);
	IPtr<UScale> original = ScaleTestDetail::makeTabbedScale();
	IPtr<UScale> copy = owned(static_cast<UScale*>(original->clone()));
	// A slider bound to the original's zoom value keeps it past the scale.
	IPtr<UZoomValue> held(original->getZoomValue());
	RecordingDependent dependent;
	copy->addDependent(&dependent);
	// Drops the last reference to the scale while its zoom value lives on in held. The value must
	// have no listener from here on, or the edits below would reach a destroyed scale.
	original = nullptr;

	held->performEdit(1234);
	held->beginEdit();
	held->endEdit(true);
	EXPECT_EQ(held->getListener(), nullptr);

	copy->getZoomValue()->performEdit(5000);
	EXPECT_DOUBLE_EQ(copy->getZoom(), 0.25);
	EXPECT_EQ(dependent.count(FObject::kChanged), 1);
	int32 position = 0;
	copy->getTabPosition(3, position);
	EXPECT_EQ(position, 60);
	copy->removeDependent(&dependent);
}

} // namespace Quillmark::Testing
