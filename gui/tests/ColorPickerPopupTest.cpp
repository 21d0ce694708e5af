// The colour picker popup on the headless platform over a test skin: the template chosen by
// style and name, the component conditions and controls, placement on two monitors, the keys
// and closes with what the result function hears, the context menu across pickers, the
// controller outliving its window, and the pixels of the hue strip and the field.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/pickers/ColorHueControl.h"
#include "gui/appui/colors/pickers/ColorSatValControl.h"
#include "gui/appui/colors/pickers/Model.h"
#include "gui/appui/colors/pickers/PickerClipboard.h"
#include "gui/appui/colors/pickers/PopupWindow.h"
#include "gui/appui/colors/pickers/ViewController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/GAction.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Colors::Pickers {
namespace PickerPopupTesting {

using HeadlessTesting::HeadlessTest;

// Every view below the root (the root included) of that class.
template <class View>
std::vector<View*> viewsOf(UView* root)
{
	std::vector<View*> found;
	if(!root)
		return found;
	if(auto* view = dynamic_cast<View*>(root))
		found.push_back(view);
	for(int32 i = 0; i < root->getChildCount(); i++)
		for(View* view : viewsOf<View>(root->getChild(i)))
			found.push_back(view);
	return found;
}

// The view of the skin node at that rectangle, or null.
UView* viewAt(UView* root, const Rect& frame)
{
	for(UView* view : viewsOf<UView>(root))
		if(view != root && view->getFrameRect() == frame)
			return view;
	return nullptr;
}

// Two monitors side by side; the second one's work area leaves a 40-pixel dock at its bottom.
class ColorPickerPopupTest : public HeadlessTest
{
protected:
	static constexpr Point kSelectorSize{200, 150};

	void SetUp() override
	{
		HeadlessTest::SetUp();
		UI::Platform::Headless::Monitor main;
		main.frame = {{0, 0}, {1920, 1080}};
		main.workArea = {{0, 25}, {1920, 1055}};
		UI::Platform::Headless::Monitor second;
		second.frame = {{1920, 0}, {1280, 1024}};
		second.workArea = {{1920, 0}, {1280, 984}};
		controller->setMonitors({main, second});
		PickerClipboard::instance().kind = PickerClipboard::kEmpty;
		ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
		    "<skin><templates>"
		    "<template name='ColorSelector' size='0,0,200,150'>"
		    "<variant condition='hasHue'><view name='color-hue' size='10,10,180,20'/></variant>"
		    "<view name='color-sat-val' size='10,40,100,100'/></template>"
		    "<template name='ColorAdjuster' size='0,0,160,40'><view name='adjuster' size='0,0,160,40'/></template>"
		    "<template name='Mine' size='0,0,90,30'><view name='mine' size='0,0,90,30'/></template>"
		    "</templates></skin>"));
		source = owned(new UColorValue);
		source->setColor(kStart, false);
	}
	void TearDown() override
	{
		if(PopupWindow* open = popup(); open && open->isWindowLive())
			open->closeAndRelease();
		controller->processAll();
		UIWizard::deleteInstance();
		HeadlessTest::TearDown();
	}

	Params selector(uint8 components = Params::kAllComponents)
	{
		Params params;
		params.position = Point(100, 100);
		params.style = 1;
		params.components = components;
		params.modelKind = Params::kHsvModel;
		params.setValue(source);
		return params;
	}
	// Opens the picker; the result function records what it hears.
	bool run(const Params& params)
	{
		heard.clear();
		const bool opened = runPopup(params, [this](std::optional<GTK::Color> color) {
			heard.push_back(color ? std::optional<uint32>(color->toARGB()) : std::nullopt);
		});
		controller->processAll();
		return opened;
	}
	PopupWindow* popup() const
	{
		return desktop ? objectCast<PopupWindow>(desktop->findWindowByType(UWindow::kPopupWindow)) : nullptr;
	}
	ViewController* picker() const { return popup() ? popup()->getPickerController() : nullptr; }
	void key(uint8 virtualKey)
	{
		controller->postKeyStroke(UKeyCode(0, virtualKey, 0).getRaw());
		controller->processAll();
	}
	// The pure hue 120, the picker's edit of the start colour.
	void pickGreen()
	{
		Binding::Value* hue = picker()->getValue("hue");
		ASSERT_TRUE(hue);
		hue->performEdit(120);
		ASSERT_EQ(picker()->getCurrentColor().toARGB(), kGreen);
	}

	static constexpr uint32 kStart = 0xFFFF0000u;
	static constexpr uint32 kGreen = 0xFF00FF00u;
	IPtr<UColorValue> source;
	std::vector<std::optional<uint32>> heard;
};

TEST_F(ColorPickerPopupTest, TheStyleOrTheNameChoosesTheTemplate)
{
	struct Case
	{
		uint8 style;
		const char* templateName;
		Point size; // 0, 0: nothing opens
	};
	const Case cases[] = {
	    {1, "", kSelectorSize}, {2, "", {160, 40}}, {0, "", {0, 0}}, {2, "Mine", {90, 30}}, {1, "Missing", {0, 0}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.style) + " " + c.templateName);
		Params params = selector();
		params.style = c.style;
		params.templateName = c.templateName;
		ASSERT_EQ(run(params), c.size.x != 0);
		if(c.size.x == 0)
		{
			EXPECT_EQ(popup(), nullptr);
			EXPECT_TRUE(heard.empty()) << "no window, no result";
			continue;
		}
		PopupWindow* window = popup();
		ASSERT_TRUE(window);
		EXPECT_EQ(window->getFrameSize(), c.size) << "the window fits its template";
		EXPECT_TRUE(window->isTypeOf("PopupWindow") && window->isTypeOf("UPopupWindow") && window->isTypeOf("UWindow"));
		EXPECT_TRUE(window->hasWindowFlag(0x428000) && window->hasWindowFlag(UWindow::kCanBecomeKey));
		EXPECT_EQ(std::u16string(window->getTitle().text16()), u"Color Selector");
		EXPECT_EQ(window->clone(), nullptr) << "a copy would share the controller";
		window->closeAndRelease();
		controller->processAll();
		EXPECT_EQ(heard, (std::vector<std::optional<uint32>>{std::nullopt}));
	}
}

// The component bits decide the conditions (searched as parts of the asked text, "hasHue"
// first) and which skin nodes the controller makes itself.
TEST_F(ColorPickerPopupTest, TheComponentsDecideConditionsAndControls)
{
	struct Case
	{
		uint8 components;
		bool hue, sat, val, hueControl, fieldControl;
	};
	const Case cases[] = {
	    {Params::kHue, true, false, false, true, false},
	    {Params::kSaturation, false, true, false, false, true},
	    {Params::kValue, false, false, true, false, true},
	    {Params::kAllComponents, true, true, true, true, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(int(c.components));
		ASSERT_TRUE(run(selector(c.components)));
		ViewController* own = picker();
		EXPECT_EQ(own->getFlag("hasHue"), c.hue);
		EXPECT_EQ(own->getFlag("hasSat"), c.sat);
		EXPECT_EQ(own->getFlag("NOT hasVal"), c.val);
		EXPECT_EQ(own->getFlag("hasValhasHue"), c.hue) << "the hue is asked first";
		EXPECT_FALSE(own->getFlag("hasAlpha"));
		EXPECT_EQ(viewsOf<ColorHueControl>(popup()).size(), c.hueControl ? 1u : 0u);
		EXPECT_EQ(viewsOf<ColorSatValControl>(popup()).size(), c.fieldControl ? 1u : 0u);
		EXPECT_TRUE(viewAt(popup(), Rect(10, 40, 110, 140))) << "else the skin builder makes the node's view";
		popup()->closeAndRelease();
		controller->processAll();
	}
}

// The wish is the top-left corner, moved into the work area of the monitor that holds it; a
// point outside every monitor leaves the popup where it was asked for.
TEST_F(ColorPickerPopupTest, ThePopupLiesInsideTheWorkAreaOfTheMonitorOfItsPosition)
{
	struct Case
	{
		Point wish, topLeft;
	};
	const Case cases[] = {
	    {{3190, 1020}, {3200 - kSelectorSize.x, 984 - kSelectorSize.y}},
	    {{1900, 10}, {1920 - kSelectorSize.x, 25}},
	    {{5000, 5000}, {5000, 5000}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.wish.x) + "," + std::to_string(c.wish.y));
		Params params = selector();
		params.position = c.wish;
		ASSERT_TRUE(run(params));
		EXPECT_EQ(popup()->getFrameRect(), Rect(c.topLeft.x, c.topLeft.y, c.topLeft.x + kSelectorSize.x,
		                                        c.topLeft.y + kSelectorSize.y));
		EXPECT_TRUE(popup()->hasWindowFlag(UPopupWindow::kAllowOffScreen));
		popup()->closeAndRelease();
		controller->processAll();
	}
	Params unplaced = selector();
	unplaced.position = Point(Params::kNoPosition, 300);
	ASSERT_TRUE(run(unplaced));
	EXPECT_FALSE(popup()->hasWindowFlag(UPopupWindow::kAllowOffScreen)) << "the window class places it";
}

// Return and Enter accept (the source takes the picked colour before the window goes),
// Backspace and Esc cancel (the start colour comes back), a click elsewhere only closes: a
// finished edit gesture has reached the source already, a pick without one never does. Every
// close gives the mouse back.
TEST_F(ColorPickerPopupTest, KeysAndClicksCloseThePopupWithTheirOutcome)
{
	struct Case
	{
		const char* name;
		uint8 virtualKey; // kNoKey: a click on another window
		bool gesture;     // the pick as an edit gesture of the hue value
		std::optional<uint32> heard;
		uint32 sourceAfter;
	};
	const Case cases[] = {
	    {"Return", UKeyCode::kReturn, false, kGreen, kGreen},
	    {"Enter", UKeyCode::kEnter, true, kGreen, kGreen},
	    {"Escape", UKeyCode::kEscape, true, std::nullopt, kStart},
	    {"Backspace", UKeyCode::kBackspace, false, std::nullopt, kStart},
	    {"click elsewhere after a gesture", UKeyCode::kNoKey, true, std::nullopt, kGreen},
	    {"click elsewhere", UKeyCode::kNoKey, false, std::nullopt, kStart},
	};
	window = owned(new UWindow(Rect(400, 400, 600, 600), 0, u"other"));
	window->open();
	controller->processAll();
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		source->setColor(kStart, false);
		ASSERT_TRUE(run(selector()));
		IPtr<PopupWindow> open(popup());
		EXPECT_TRUE(desktop->isIdleView(open.get())) << "the mouse is captured";
		Binding::Value* hue = picker()->getValue("hue");
		if(c.gesture)
			hue->beginEdit();
		pickGreen();
		if(c.gesture)
		{
			EXPECT_TRUE(source->isEditing());
			hue->endEdit(true);
			EXPECT_FALSE(source->isEditing());
		}
		EXPECT_EQ(source->getColor(), c.gesture ? kGreen : kStart);
		if(c.virtualKey == UKeyCode::kNoKey)
		{
			controller->postActivation(platformOf(*window), true);
			controller->postClick(platformOf(*window), 50, 50);
			controller->processAll();
			FMessenger::instance()->deliverMessages();
		}
		else
			key(c.virtualKey);
		EXPECT_FALSE(open->isWindowLive());
		EXPECT_FALSE(desktop->isIdleView(open.get())) << "the mouse is given back";
		EXPECT_EQ(heard, std::vector<std::optional<uint32>>{c.heard});
		EXPECT_EQ(source->getColor(), c.sourceAfter);
	}
}

// The template's "action" and "cancel" values close the popup as Return and Esc do; the
// values of a closed popup close nothing and deliver nothing more.
TEST_F(ColorPickerPopupTest, TheActionAndCancelValuesAcceptAndCancel)
{
	for(const char* name : {"action", "cancel"})
	{
		SCOPED_TRACE(name);
		source->setColor(kStart, false);
		ASSERT_TRUE(run(selector()));
		pickGreen();
		IPtr<Binding::Value> command(picker()->getValue(name));
		ASSERT_TRUE(command);
		EXPECT_EQ(picker()->getValue(name), command.get()) << "made once";
		command->performEdit(1);
		controller->processAll();
		const bool accepts = std::string(name) == "action";
		EXPECT_EQ(heard, std::vector<std::optional<uint32>>{accepts ? std::optional<uint32>(kGreen) : std::nullopt});
		EXPECT_EQ(source->getColor(), accepts ? kGreen : kStart);
		command->performEdit(0);
		controller->processAll();
		EXPECT_EQ(heard.size(), 1u);
	}
}

// Without a source the edit gestures reach no source and no model step; without a result
// function nothing is kept to call: the popup still opens, edits and closes.
TEST_F(ColorPickerPopupTest, APickerWithoutSourceOrResultFunctionStillWorks)
{
	Params params = selector();
	params.setValue(nullptr);
	ASSERT_TRUE(runPopup(params, {}));
	controller->processAll();
	Binding::Value* hue = picker()->getValue("hue");
	hue->beginEdit();
	hue->performEdit(120);
	hue->endEdit(true);
	EXPECT_EQ(picker()->getSourceColorValue(), nullptr);
	key(UKeyCode::kReturn);
	EXPECT_EQ(popup(), nullptr);
}

// "Paste Color" is enabled only with a filled picker clipboard; a copy in one picker fills it
// for every picker. Copy and Reset are always offered.
TEST_F(ColorPickerPopupTest, TheContextMenuFollowsTheSharedClipboard)
{
	IPtr<ViewController> first = owned(new ViewController(Model::create(selector())));
	Params lab = selector();
	lab.modelKind = Params::kLabModel;
	IPtr<ViewController> second = owned(new ViewController(Model::create(lab)));
	auto ask = [](ViewController& picker, const char* name, const char8* command) {
		IPtr<FMessage> message = owned(new FMessage(name));
		message->setObject(GAction::kActionAttribute, new GAction("Edit", command), 1);
		return picker.notify(message);
	};
	auto menuOf = [](ViewController& picker) {
		IPtr<UMenu> menu = owned(new UMenu);
		IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
		message->setObject("Menu", menu, 0);
		EXPECT_EQ(picker.notify(message), 1);
		std::u16string shown;
		for(int32 i = 0; i < menu->countItems(); i++)
		{
			UMenuItem* item = menu->getItem(i);
			shown += (shown.empty() ? u"" : u", ") + std::u16string(item->getTitle().text16()) +
			         (item->isEnabled() ? u"" : u" (off)");
		}
		return shown;
	};
	for(ViewController* picker : {first.get(), second.get()})
	{
		EXPECT_EQ(menuOf(*picker), u"Copy Color, Paste Color (off), Reset Color");
		EXPECT_EQ(ask(*picker, "CanInterpret", "Copy"), 1);
		EXPECT_EQ(ask(*picker, "CanInterpret", "Reset to Default"), 1);
		EXPECT_EQ(ask(*picker, "CanInterpret", "Paste"), 0);
	}
	EXPECT_EQ(ask(*first, "Interpret", "Copy"), 1);
	EXPECT_EQ(PickerClipboard::instance().kind, PickerClipboard::kPackedHsva);
	for(ViewController* picker : {first.get(), second.get()})
	{
		EXPECT_EQ(menuOf(*picker), u"Copy Color, Paste Color, Reset Color");
		EXPECT_EQ(ask(*picker, "CanInterpret", "Paste"), 1);
	}
	EXPECT_EQ(ask(*first, "CanInterpret", "Cut"), 0) << "other commands are not the picker's";
}

// A component adaptor holds the controller after the window has gone: accepting, cancelling
// and value edits then leave the window alone.
TEST_F(ColorPickerPopupTest, TheControllerOutlivesItsWindowThroughAnAdaptor)
{
	ASSERT_TRUE(run(selector()));
	ViewController* own = picker();
	Core::ReferencePtr<ColorComponentControlAdaptor> adaptor = own->createComponentAdaptor("hue");
	ASSERT_TRUE(adaptor);
	EXPECT_FALSE(own->createComponentAdaptor("hue2"));
	key(UKeyCode::kEscape);
	controller->processAll();
	ASSERT_EQ(popup(), nullptr);
	EXPECT_EQ(own->getWindow(), nullptr);
	own->getHueValue()->performEdit(120);
	own->accept();
	own->cancel();
	adaptor->setStripSize(Point(36, 4));
	EXPECT_TRUE(adaptor->getStrip());
	EXPECT_EQ(heard.size(), 1u);
}

// The skin's hue strip runs through the hues from the left; the field shows the source's hue
// with saturation growing to the right and value growing upwards.
TEST_F(ColorPickerPopupTest, TheHueStripAndTheFieldShowTheirColours)
{
	source->setColor(0xFF0000FFu, false);
	Params params = selector();
	params.position = Point(300, 300);
	ASSERT_TRUE(run(params));
	controller->flush();
	HeadlessTesting::HeadlessWindow* native = platformOf(*popup());
	ASSERT_TRUE(native);
	savePicture(native, "color-picker-selector.png");
	auto hsv = [](int32 hue, int32 saturation, int32 value) { return GTK::Color::fromHSV(hue, saturation, value, 100).toARGB(); };
	// Strip (10, 10)..(190, 30): column c of 180 shows hue c * 2.
	EXPECT_EQ(native->pixelAt(10 + 45, 25), hsv(90, 100, 100));
	EXPECT_EQ(native->pixelAt(10 + 135, 25), hsv(270, 100, 100));
	// Field (10, 40)..(110, 140) of the blue source's hue 240.
	EXPECT_EQ(native->pixelAt(10 + 20, 40 + 25), hsv(240, 20, 75));
	EXPECT_EQ(native->pixelAt(10 + 50, 40 + 75), hsv(240, 50, 25));
}

} // namespace PickerPopupTesting
} // namespace Quillmark::AppUI::Colors::Pickers
