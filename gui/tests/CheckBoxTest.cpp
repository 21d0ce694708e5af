// The drawn check boxes and radio buttons: scripted clicks dragged out and back, radio and
// momentary boxes, the keyboard's toggle, the automatic width, the box pixels and the frame a
// bitmap box shows.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/view/UScheme.h"
#include "gui/views/UCheckBoxBase.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace CheckBoxTesting {

// Every value the listener hears, in order.
class CheckBoxEditLog : public CmObject
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32) override
	{
		if(changed && changed->isTypeOf("Binding::Value", true))
			edits.push_back(static_cast<Binding::Value*>(changed)->getValue());
	}
	void attach(Binding::Value* value) { value->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), 1, false); }

	std::vector<int32> edits;
};

int32 labelWidth(const char16* text)
{
	return UScheme::getCurrent(UScheme::getDefault())->getFont(1).getStringWidth(text);
}

} // namespace CheckBoxTesting

class CheckBoxTest : public ControlWindowTest
{
protected:
	using Log = CheckBoxTesting::CheckBoxEditLog;

	// A press at (x, y) in the window, moves through the points with the button held, and the
	// release at the last one.
	void drag(std::vector<Point> path)
	{
		controller->advanceTime(2000);
		mouse(Record::kMove, path.front().x, path.front().y, 0);
		controller->postMouse(platform, Record::kDown, path.front().x, path.front().y, 1, 0);
		for(size_t i = 1; i < path.size(); i++)
			controller->postMouse(platform, Record::kMove, path[i].x, path[i].y, 1, 0);
		controller->postMouse(platform, Record::kUp, path.back().x, path.back().y, 1, 0);
		controller->processAll();
		Testing::deliverDeferred();
	}
};

// Only a release inside counts; dragging back in before the release restores the press. The
// pressed look follows the mouse while the button is held.
TEST_F(CheckBoxTest, AClickCountsOnlyWhenReleasedInside)
{
	struct Case
	{
		const char* name;
		std::vector<Point> path;
		int32 start;
		int32 end;
	};
	const Case cases[] = {
	    {"inside", {{15, 10}, {18, 10}}, 0, 1},
	    {"on turns off", {{15, 10}}, 1, 0},
	    {"dragged out", {{15, 10}, {150, 10}}, 0, 0},
	    {"dragged out and back", {{15, 10}, {150, 10}, {20, 12}}, 0, 1},
	    {"a middle value is on and goes to the minimum", {{15, 10}}, 1, 0},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, c.name[0] == 'a' ? 5 : 1));
		value->setValue(c.name[0] == 'a' ? 3 : c.start);
		auto* box = openInWindow(new UCustomCheckBox(Rect(10, 0, 100, 20), value, u"box"), 200, 40);
		EXPECT_TRUE(box->isOn() == (value->getValue() != 0)) << c.name;
		drag(c.path);
		EXPECT_EQ(value->getValue(), c.end) << c.name;
		EXPECT_FALSE(box->isPressed()) << c.name;
		closeWindow();
	}
}

// A radio button that is on ignores clicks and offers no focus action; a momentary box ends
// every click at the minimum after two edits; a value with equal ends stays off.
TEST_F(CheckBoxTest, RadioMomentaryAndDegenerateValues)
{
	IPtr<Binding::IntValue> radioValue = owned(new Binding::IntValue(0, 1));
	IPtr<Log> radioLog = owned(new Log);
	radioLog->attach(radioValue);
	auto* radio = openInWindow(new UCustomRadioButton(Rect(10, 0, 100, 20), radioValue, u"radio"), 200, 40);
	EXPECT_EQ(radio->getFocusActions().size(), 1u);
	drag({{15, 10}});
	EXPECT_EQ(radioValue->getValue(), 1);
	EXPECT_TRUE(radio->getFocusActions().empty());
	drag({{15, 10}});
	EXPECT_EQ(radioLog->edits, std::vector<int32>{1});
	// The keyboard toggles even a radio button that is on.
	EXPECT_EQ(radio->performFocusAction(3), 0);
	EXPECT_EQ(radioValue->getValue(), 0);
	radioValue->setListener(nullptr, 0, false);
	closeWindow();

	IPtr<Binding::IntValue> pushValue = owned(new Binding::IntValue(0, 4));
	IPtr<Log> pushLog = owned(new Log);
	pushLog->attach(pushValue);
	auto* push = openInWindow(new UCustomCheckBox(Rect(10, 0, 100, 20), pushValue, u"push"), 200, 40);
	push->setFlags(UCheckBoxBase::kMomentary);
	drag({{15, 10}});
	drag({{15, 10}});
	EXPECT_EQ(pushLog->edits, (std::vector<int32>{4, 0, 4, 0}));
	pushValue->setListener(nullptr, 0, false);
	closeWindow();

	IPtr<Binding::IntValue> flat = owned(new Binding::IntValue(3, 3));
	auto* stuck = openInWindow(new UCrossBox(Rect(10, 0, 100, 20), flat, u"flat"), 200, 40);
	EXPECT_FALSE(stuck->isOn());
	drag({{15, 10}});
	EXPECT_EQ(flat->getValue(), 3);
	EXPECT_FALSE(stuck->isOn());
}

// Focus action 3 toggles an enabled value and answers 0; anything else answers 1. A disabled
// value offers no action and ignores clicks, which are still taken.
TEST_F(CheckBoxTest, TheFocusActionAndADisabledValue)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<UCustomCheckBox> box = owned(new UCustomCheckBox(Rect(0, 0, 50, 20), value, u"x"));
	EXPECT_EQ(box->getFocusActions(), Structures::UInt32List{3});
	EXPECT_EQ(box->performFocusAction(2), 1);
	EXPECT_EQ(box->performFocusAction(3), 0);
	EXPECT_EQ(value->getValue(), 1);
	EXPECT_EQ(box->handleFocusAction(3), ResultOk);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_TRUE(box->isFocusEnabled());
	value->setEnabled(false);
	EXPECT_TRUE(box->getFocusActions().empty());
	EXPECT_EQ(box->performFocusAction(3), 1);
	EXPECT_TRUE(box->onMouseDown(Point(5, 5)));
	EXPECT_EQ(value->getValue(), 0);
}

// The width is box + title + 9, or box + 4 without a title; the height never changes.
TEST_F(CheckBoxTest, TheWidthFitsBoxAndTitle)
{
	using CheckBoxTesting::labelWidth;
	IPtr<UCustomCheckBox> check = owned(new UCustomCheckBox(Rect(3, 4, 500, 21), nullptr, u"abc"));
	EXPECT_EQ(check->getFrameRect(), Rect(3, 4, 3 + 13 + labelWidth(u"abc") + 9, 21));
	check->setName(u"");
	EXPECT_EQ(check->getFrameRect(), Rect(3, 4, 3 + 13 + 4, 21));
	IPtr<UCustomRadioButton> radio = owned(new UCustomRadioButton(Rect(0, 0, 1, 1), nullptr, u"radio"));
	EXPECT_EQ(radio->getWidth(), 15 + labelWidth(u"radio") + 9);
	IPtr<UBitmap> strip = owned(UBitmap::create(20, 100, 1.0));
	IPtr<UBitmapCheckBox> bitmapBox = owned(new UBitmapCheckBox(Rect(0, 0, 1, 30), nullptr, u"", strip));
	EXPECT_EQ(bitmapBox->getWidth(), 24);
	IPtr<UBitmapCheckBox> none = owned(new UBitmapCheckBox(Rect(0, 0, 1, 30), nullptr, u"", nullptr));
	EXPECT_EQ(none->getWidth(), 4);
	// An own font measures the title.
	UFont big(GTK::Font(nullptr, 0, 0, 30, 1));
	check->setName(u"abc");
	check->setFont(big);
	EXPECT_EQ(check->getWidth(), 13 + big.getStringWidth(u"abc") + 9);
	EXPECT_EQ(check->getHeight(), 17);
}

// The box sits at the left, centred by truncation: a 13-pixel box in a view 9 high starts at
// -2. The check box is black with a white mark when on; the radio button a black circle with a
// white dot; the cross box the data-field colours.
TEST_F(CheckBoxTest, BoxPixels)
{
	EXPECT_EQ(UCheckBoxBase::centredTop(9, 13), -2);
	IPtr<Binding::IntValue> on = owned(new Binding::IntValue(0, 1));
	on->setValue(1);
	IPtr<Binding::IntValue> off = owned(new Binding::IntValue(0, 1));
	auto* window = new UWindow(Rect(100, 100, 300, 160), 0, u"boxes");
	IPtr<UWindow> held = owned(window);
	auto* checked = new UCustomCheckBox(Rect(0, 0, 10, 20), on, u"");
	auto* unchecked = new UCustomCheckBox(Rect(40, 0, 10, 20), off, u"");
	auto* radio = new UCustomRadioButton(Rect(80, 0, 10, 20), on, u"");
	auto* cross = new UCrossBox(Rect(120, 0, 10, 20), on, u"");
	for(UView* view : {(UView*)checked, (UView*)unchecked, (UView*)radio, (UView*)cross})
		window->addView(view);
	window->open();
	controller->flush();
	HeadlessWindow* shown = platformOf(*window);
	savePicture(shown, "check-boxes.png");
	auto at = [&](int32 x, int32 y) { return shown->pixelAt(x + 0.5, y + 0.5); };
	const uint32 black = 0xFF000000u, white = 0xFFFFFFFFu;
	// The box's top is (20 - 13) / 2 = 3.
	EXPECT_EQ(at(1, 4), black);
	EXPECT_EQ(at(41, 4), black);
	// The mark crosses the middle of the box that is on, not the one that is off.
	EXPECT_EQ(at(46, 9), black);
	int32 whiteInChecked = 0;
	for(int32 x = 3; x < 10; x++)
		whiteInChecked += at(x, 9) == white || at(x, 10) == white || at(x, 11) == white;
	EXPECT_GT(whiteInChecked, 0);
	// Below the box the window shows.
	EXPECT_NE(at(1, 18), black);
	// The radio's dot at its centre, its ring black.
	EXPECT_EQ(at(87, 10), white);
	EXPECT_EQ(at(81, 10), black);
	// The cross box's face is the data-field back.
	EXPECT_EQ(at(125, 5), UScheme::getDefault()->getColor(12).getColor().toARGB());
	window->closeAndRelease();
}

// The frame index combines on/off with pressed and disabled; the drawn frame is the strip's row
// of that index, and the spare rows below the sixth frame never show.
TEST_F(CheckBoxTest, ABitmapBoxDrawsTheFrameOfItsState)
{
	const uint32 colours[6] = {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000, 0xFF500000, 0xFF600000};
	IPtr<UBitmap> strip = owned(UBitmap::create(20, 100, 1.0));
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
		for(int32 i = 0; i < 6; i++)
		{
			device->setBrush(GTK::Brush(GTK::Color(colours[i])));
			device->fillRect(Rect(0, i * 16, 20, i * 16 + 16));
		}
		device->setBrush(GTK::Brush(GTK::Color(0xFF00FF00u)));
		device->fillRect(Rect(0, 96, 20, 100));
	}
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	auto* box = openInWindow(new UBitmapCheckBox(Rect(0, 0, 10, 20), value, u"", strip), 100, 20);
	const struct
	{
		int32 value;
		bool pressed;
		bool enabled;
		int32 index;
	} states[] = {{0, false, true, 0}, {0, true, true, 1}, {0, false, false, 2}, {1, false, true, 3},
	              {1, true, true, 4},  {1, true, false, 5}};
	for(const auto& state : states)
	{
		value->setValue(state.value);
		value->setEnabled(state.enabled);
		box->setFlag(UView::kMarked, state.pressed);
		EXPECT_EQ(box->getFrameIndex(), state.index);
		box->invalid();
		controller->flush();
		// The 16-pixel frame sits at (20 - 16) / 2 = 2.
		EXPECT_EQ(platform->pixelAt(5, 2.5), colours[state.index]) << state.index;
		EXPECT_EQ(platform->pixelAt(5, 17.5), colours[state.index]) << state.index;
		EXPECT_NE(platform->pixelAt(5, 18.5), 0xFF00FF00u) << state.index;
	}
	// The radio form tells itself a bitmap check box, and so does its copy.
	IPtr<UBitmapRadioButton> radio = owned(new UBitmapRadioButton(Rect(0, 0, 10, 20), nullptr, u"", strip));
	EXPECT_EQ(std::string(radio->isA()), "UBitmapCheckBox");
	EXPECT_TRUE(radio->getFlags() & UCheckBoxBase::kRadio);
	IPtr<CmObject> copy = owned(radio->clone());
	EXPECT_EQ(std::string(copy->isA()), "UBitmapCheckBox");
	EXPECT_EQ(static_cast<UBitmapCheckBox*>(copy.get())->getBitmap(), strip.get());
}

// The base scheme makes the drawn box and radio button for kinds 2 and 3.
TEST_F(CheckBoxTest, TheSchemeMakesTheDrawnBoxes)
{
	UScheme scheme;
	IPtr<UView> box = owned(scheme.createControl(2, Rect(0, 0, 10, 20), 0, nullptr, u"a"));
	IPtr<UView> radio = owned(scheme.createControl(3, Rect(0, 0, 10, 20), 0, nullptr, u"b"));
	EXPECT_TRUE(box && box->isTypeOf("UCustomCheckBox", false));
	EXPECT_TRUE(radio && radio->isTypeOf("UCustomRadioButton", false));
	EXPECT_TRUE(radio && radio->isTypeOf("UCheckBoxBase", true));
}

} // namespace Quillmark::HeadlessTesting
