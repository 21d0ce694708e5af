// The range slider on the headless platform: its bands at pixels for a range and a crossed
// range, range drags with the mouse (along and across the track, with Shift), jumps, handles
// pushing each other with "no-reverse", the wheel with and without Shift, disabled values,
// a travel too short to divide by, and the skin element.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/FMessage.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/URangeSliderView.h"
#include "gui/values/FloatValue.h"

#include <cmath>

namespace Quillmark::HeadlessTesting {

namespace RangeSliderDetail {

constexpr uint32 kBandColors[5] = {0xFF101010u, 0xFF200000u, 0xFF00C000u, 0xFF0000E0u, 0xFF303030u};

// Five bands of 20 pixels over a width, each in its own colour.
IPtr<UBitmap> bandedTrack(int32 width)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, 100, 1.0));
	GTK::Offscreen device(bitmap);
	for(int32 band = 0; band < 5; band++)
	{
		device.setBrush(GTK::Brush(GTK::Color(kBandColors[band])));
		device.fillRect(Rect(0, band * 20, width, (band + 1) * 20));
	}
	return bitmap;
}

IPtr<Binding::FloatValue> unitValue(float at)
{
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	value->setFloat(at);
	return value;
}

} // namespace RangeSliderDetail

class RangeSliderTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		low.reset();
		high.reset();
		ControlWindowTest::TearDown();
	}
	// A slider of 200 × 20 at the window's origin with an invisible handle of 10 pixels.
	URangeSliderView* open(float lowAt, float highAt, int32 style, UBitmap* track = nullptr, int32 width = 200)
	{
		low = RangeSliderDetail::unitValue(lowAt);
		high = RangeSliderDetail::unitValue(highAt);
		handle = owned(UBitmap::create(10, 20, 1.0));
		return openInWindow(new URangeSliderView(Rect(0, 0, width, 20), style, low, handle, track, high, nullptr, Point(0, 0)),
		                    width, 20);
	}
	// Posts the whole gesture first: the drag runs inside the press.
	void gesture(const std::vector<std::pair<double, double>>& path, int16 modifiers = 0)
	{
		controller->advanceTime(2000);
		controller->postMouse(platform, Record::kMove, path.front().first, path.front().second, 0, modifiers);
		controller->postMouse(platform, Record::kDown, path.front().first, path.front().second, 1, modifiers);
		for(size_t i = 1; i < path.size(); i++)
			controller->postMouse(platform, Record::kMove, path[i].first, path[i].second, 1, modifiers);
		// The release names the button it lets go.
		controller->postMouse(platform, Record::kUp, path.back().first, path.back().second, 1, modifiers);
		controller->processAll();
	}
	uint32 pixel(double x) { return platform->pixelAt(x, 10); }
	void redraw(UView* view)
	{
		view->invalid();
		controller->flush();
	}

	IPtr<Binding::FloatValue> low;
	IPtr<Binding::FloatValue> high;
	IPtr<UBitmap> handle;
};

TEST_F(RangeSliderTest, TheBandsShowTheRangeAndACrossedRange)
{
	IPtr<UBitmap> track = RangeSliderDetail::bandedTrack(200);
	URangeSliderView* slider = open(0.2f, 0.6f, URangeSliderView::kHorizontal, track);
	using RangeSliderDetail::kBandColors;
	const struct
	{
		double x;
		uint32 color;
	} row[] = {{0, kBandColors[1]},   {39, kBandColors[1]}, {40, kBandColors[2]},
	           {119, kBandColors[2]}, {120, kBandColors[4]}, {199, kBandColors[4]}};
	for(const auto& at : row)
		EXPECT_EQ(pixel(at.x), at.color) << at.x;
	savePicture(platform, "range-slider.png");

	// The low value beyond the high one shows the crossed band between them.
	low->setFloat(0.6f);
	high->setFloat(0.2f);
	Testing::deliverDeferred();
	redraw(slider);
	EXPECT_EQ(pixel(80), kBandColors[3]);
	EXPECT_EQ(pixel(20), kBandColors[1]);

	// Both values disabled: dimmed, and a press changes nothing.
	low->setEnabled(false);
	high->setEnabled(false);
	Testing::deliverDeferred();
	redraw(slider);
	EXPECT_NE(pixel(80), kBandColors[3]);
	gesture({{80, 10}, {120, 10}});
	EXPECT_FLOAT_EQ(low->getFloat(), 0.6f);
	EXPECT_FLOAT_EQ(high->getFloat(), 0.2f);
	EXPECT_EQ(slider->getFlags() & URangeSliderView::kPressing, 0);
}

TEST_F(RangeSliderTest, ARangeDragMovesBothValues)
{
	open(0.2f, 0.6f, URangeSliderView::kHorizontal);
	// Between the handles (38..48 and 114..124): 20 pixels along a travel of 190.
	gesture({{80, 10}, {90, 10}, {100, 10}});
	EXPECT_NEAR(low->getFloat(), 0.2 + 20.0 / 190, 1e-5);
	EXPECT_NEAR(high->getFloat(), 0.6 + 20.0 / 190, 1e-5);
	EXPECT_FALSE(low->isEditing());
	EXPECT_FALSE(high->isEditing());

	// Down by 8 pixels widens the range by 2 × 0.25 × 8 / 190.
	const double before = high->getFloat() - low->getFloat();
	gesture({{100, 5}, {100, 13}});
	EXPECT_NEAR(high->getFloat() - low->getFloat(), before + 4.0 / 190, 1e-5);

	// With Shift alone the range moves a tenth of the way: 50 pixels move it by 5 / 190, and
	// holding Shift without moving moves nothing.
	const double start = low->getFloat();
	const double startHigh = high->getFloat();
	gesture({{100, 10}, {100, 10}}, 1);
	EXPECT_FLOAT_EQ(low->getFloat(), float(start));
	EXPECT_FLOAT_EQ(high->getFloat(), float(startHigh));
	gesture({{100, 10}, {150, 10}}, 1);
	EXPECT_NEAR(low->getFloat(), start + 5.0 / 190, 1e-5);
	EXPECT_NEAR(high->getFloat(), startHigh + 5.0 / 190, 1e-5);
}

// A press whose release never comes: the range drag ends when the window closes.
TEST_F(RangeSliderTest, ARangeDragEndsWhenTheWindowCloses)
{
	open(0.2f, 0.6f, URangeSliderView::kHorizontal);
	controller->advanceTime(2000);
	controller->postMouse(platform, Record::kMove, 80, 10, 0);
	controller->postMouse(platform, Record::kDown, 80, 10, 1);
	controller->postMouse(platform, Record::kMove, 100, 10, 1);
	controller->postJob([this] { closeWindow(); });
	controller->processAll();
	EXPECT_FALSE(low->isEditing());
	EXPECT_FALSE(high->isEditing());
}

TEST_F(RangeSliderTest, BesideTheRangeTheNearerHandleJumps)
{
	open(0.4f, 0.6f, URangeSliderView::kHorizontal | URangeSliderView::kJump);
	gesture({{20, 10}});
	EXPECT_NEAR(low->getFloat(), 15.0 / 190, 1e-5);
	EXPECT_FLOAT_EQ(high->getFloat(), 0.6f);
	gesture({{180, 10}});
	EXPECT_NEAR(high->getFloat(), 175.0 / 190, 1e-5);
}

// While a press is handled, a handle that passes the other pushes it along with "no-reverse";
// without it the handles cross. The handle's move comes from a job that runs inside the press.
TEST_F(RangeSliderTest, HandlesCrossOnlyWithoutNoReverse)
{
	for(const bool noReverse : {true, false})
	{
		open(0.2f, 0.35f, URangeSliderView::kHorizontal | (noReverse ? URangeSliderView::kNoReverse : 0));
		controller->advanceTime(2000);
		controller->postMouse(platform, Record::kMove, 50, 10, 0);
		controller->postMouse(platform, Record::kDown, 50, 10, 1);
		controller->postJob([this] { low->setFloat(0.5f); });
		controller->postMouse(platform, Record::kUp, 50, 10, 1);
		controller->processAll();
		EXPECT_FLOAT_EQ(low->getFloat(), 0.5f);
		EXPECT_FLOAT_EQ(high->getFloat(), noReverse ? 0.5f : 0.35f) << noReverse;
		// Outside a press nothing is pushed.
		low->setFloat(0.9f);
		Testing::deliverDeferred();
		EXPECT_FLOAT_EQ(high->getFloat(), noReverse ? 0.5f : 0.35f);
		closeWindow();
	}
}

TEST_F(RangeSliderTest, TheWheelMovesTheNearerHandle)
{
	URangeSliderView* slider = open(0.2f, 0.6f, URangeSliderView::kHorizontal);
	auto wheel = [&](double distance, bool inverted) {
		IPtr<FMessage> message = owned(new FMessage("Wheel"));
		message->setFloat("Distance", distance);
		message->setInt("Inverted", inverted ? 1 : 0);
		return slider->getOverlay()->notify(message);
	};
	mouse(Record::kMove, 30, 10, 0);
	EXPECT_EQ(wheel(1, false), 1);
	EXPECT_NEAR(low->getFloat(), 0.19, 1e-5);
	EXPECT_EQ(wheel(1, true), 1);
	EXPECT_NEAR(low->getFloat(), 0.20, 1e-5);
	mouse(Record::kMove, 170, 10, 0);
	UController::instance().setModifiers(1);
	wheel(1, false);
	EXPECT_NEAR(high->getFloat(), 0.598, 1e-5);
	UController::instance().setModifiers(0);
	// Other messages are the view's.
	IPtr<FMessage> other = owned(new FMessage("Something"));
	EXPECT_EQ(slider->getOverlay()->notify(other), 0);
	low->setEnabled(false);
	EXPECT_EQ(wheel(5, false), 1);
	EXPECT_NEAR(high->getFloat(), 0.598, 1e-5);
}

// A slider no wider than its handle has no travel: presses beside the handles change nothing.
TEST_F(RangeSliderTest, NoTravelMeansNoMove)
{
	URangeSliderView* slider = open(0.0f, 1.0f, URangeSliderView::kHorizontal, nullptr, 10);
	EXPECT_TRUE(slider->onMouseDown(Point(5, 10)));
	EXPECT_FLOAT_EQ(low->getFloat(), 0.0f);
	EXPECT_FLOAT_EQ(high->getFloat(), 1.0f);
	EXPECT_EQ(slider->getFlags() & URangeSliderView::kPressing, 0);
}

// "respectheight" stretches each band to the view's height; a bitmap too small for end caps
// (height / 10 - 1 below 0) stretches without them.
TEST_F(RangeSliderTest, BandsAreStretchedToTheHeightEvenWithoutRoomForCaps)
{
	for(const int32 sourceHeight : {100, 5})
	{
		IPtr<UBitmap> track = owned(UBitmap::create(200, sourceHeight, 1.0));
		IPtr<URangeSliderView> slider = owned(new URangeSliderView(Rect(0, 0, 200, 30), URangeSliderView::kRespectHeight,
		                                                           nullptr, nullptr, track, nullptr, nullptr, Point(0, 0)));
		ASSERT_NE(slider->getBackground(), nullptr);
		EXPECT_EQ(slider->getBackground()->getHeight(), 150) << sourceHeight;
		EXPECT_EQ(slider->getBackground()->getWidth(), 200);
	}
}

TEST_F(RangeSliderTest, HandlesTakeTheConvertedStyleAndCopiesBuildTheirOwn)
{
	EXPECT_EQ(URangeSliderView::handleStyle(URangeSliderView::kVertical | URangeSliderView::kNoReverse |
	                                        URangeSliderView::kJump | URangeSliderView::kRelative),
	          USlider::kVertical | USlider::kNoReverse | USlider::kJump | USlider::kRelative |
	              USlider::kMouseTransparent | USlider::kMessageLoop);
	IPtr<URangeSliderView> slider = owned(new URangeSliderView(Rect(0, 0, 100, 20), URangeSliderView::kHorizontal,
	                                                           nullptr, nullptr, nullptr, nullptr, nullptr, Point(0, 0)));
	ASSERT_NE(slider->getLowValue(), nullptr) << "the handle sliders' own values";
	EXPECT_EQ(slider->getLowValue(), slider->getLowSlider()->getValue());
	ASSERT_NE(slider->getBackground(), nullptr);
	EXPECT_EQ(slider->getBackground()->getHeight(), 100) << "five bands of the height";
	EXPECT_EQ(slider->getChildCount(), 3);
	IPtr<URangeSliderView> copy = owned(static_cast<URangeSliderView*>(slider->clone()));
	EXPECT_EQ(copy->getChildCount(), 3);
	EXPECT_NE(copy->getLowSlider(), slider->getLowSlider());
	EXPECT_EQ(copy->getLowSlider()->getParent(), copy.get());
	EXPECT_EQ(copy->getOverlay()->getRangeView(), copy.get());
	EXPECT_EQ(copy->getLowValue(), slider->getLowValue());
	IPtr<Binding::FloatValue> a = RangeSliderDetail::unitValue(0.1f);
	IPtr<Binding::FloatValue> b = RangeSliderDetail::unitValue(0.9f);
	EXPECT_TRUE(copy->setValues(a, b));
	EXPECT_EQ(copy->getHighSlider()->getValue(), b.get());
	EXPECT_FALSE(copy->setValues(a, nullptr));
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark::ViewCreationTesting {

using RangeSliderSkinTest = WizardFixture;

TEST_F(RangeSliderSkinTest, TheElementReadsTheSecondValueAndItsKeywords)
{
	controller->addValue("from");
	controller->addValue("to");
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,200'>"
	                                    "<rangeslider name='from' name2='to' size='0,0,200,20'"
	                                    " style='horizontal no-reverse respectheight' offset='4,0'/>"
	                                    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	auto* slider = castTo<URangeSliderView>(root->getChild(0));
	ASSERT_NE(slider, nullptr);
	EXPECT_EQ(slider->getStyle(), URangeSliderView::kHorizontal | URangeSliderView::kNoReverse |
	                                  URangeSliderView::kRespectHeight);
	EXPECT_EQ(slider->getLowValue(), controller->values["from"]);
	EXPECT_EQ(slider->getHighValue(), controller->values["to"]);
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
