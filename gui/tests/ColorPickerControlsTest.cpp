// The colour picker's hue strip and saturation/value field in a headless window: marker
// positions and sizes, presses and drags with their edits and clamping, the field following the
// model's hue, controls without width or height, the model without values or going away, and
// a drag whose window is closed by a key meanwhile.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/gtk/PixelIterator.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/appui/colors/pickers/ColorHueControl.h"
#include "gui/appui/colors/pickers/ColorSatValControl.h"
#include "gui/appui/colors/pickers/Model.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UKeyCode.h"
#include "gui/values/UColorValue.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace ColorPickerControlsTesting {

using AppUI::Colors::Pickers::ColorHueControl;
using AppUI::Colors::Pickers::ColorSatValControl;
using AppUI::Colors::Pickers::IModel;
using AppUI::Colors::Pickers::Model;
using AppUI::Colors::Pickers::Params;

// What the picker's controller does with its model's values: every committed edit updates
// the other values and tells the model's dependents; the edit brackets are recorded.
class PickerOwner : public FController
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32 message) override
	{
		if(!model || message != 1)
			return;
		edits.push_back(static_cast<Binding::Value*>(changed)->getTag());
		model->updateValues();
		model->getObject()->changed(FObject::kChanged);
	}
	int32 notify(FMessage* message) override
	{
		brackets.push_back(message->getName());
		return 1;
	}

	IModel* model = nullptr;
	std::vector<int32> edits;
	std::vector<std::string> brackets;
};

// An HSV model of a colour, read, with edit messages on its component values.
class OpenPicker
{
public:
	explicit OpenPicker(uint32 argb, uint8 modelKind = Params::kHsvModel)
	{
		auto source = owned(new UColorValue);
		source->setColor(argb, false);
		Params params;
		params.modelKind = modelKind;
		params.setValue(source);
		model = Model::create(params);
		owner->model = model.get();
		model->createValues(owner);
		model->readSource();
		for(int32 tag = IModel::kRed; tag <= IModel::kVal; tag++)
			if(Binding::Value* value = model->getValue(tag))
			{
				value->setSendEditMessages(true);
				value->setImmediateUpdate(true);
			}
	}
	~OpenPicker() { static_cast<Model*>(model->getObject())->removeValues(); }
	OpenPicker(const OpenPicker&) = delete;
	OpenPicker& operator=(const OpenPicker&) = delete;

	int32 integer(int32 tag) const { return model->getValue(tag)->getValue(); }

	IPtr<PickerOwner> owner = owned(new PickerOwner);
	IPtr<IModel> model;
};

// Closes itself for good on Escape, as the picker's popup does.
class ClosingWindow : public UWindow
{
public:
	static inline bool closedDuringDrag = false;

	using UWindow::UWindow;
	bool onKeyDown(const UKeyCode& key) override
	{
		if(key.virtualKey != UKeyCode::kEscape)
			return UWindow::onKeyDown(key);
		closedDuringDrag = UController::instance().getMouseButtons() != 0;
		closeAndRelease();
		return true;
	}
};

uint32 hsvColor(int32 hue, int32 saturation, int32 value)
{
	GTK::Color color;
	color.setHSV(hue, saturation, value);
	color.alpha = 0xFFFF;
	return color.toARGB();
}

uint32 pixelOf(UBitmap& bitmap, int32 x, int32 y)
{
	GTK::PixelIterator pixels(bitmap.getRepresentationForScale(1.0).bitmap, Graphics::kLockRead);
	const uint8* pixel = pixels.rowStart(y) + 4 * x;
	return uint32(pixel[pixels.alphaOffset]) << 24 | uint32(pixel[pixels.redOffset]) << 16 |
	       uint32(pixel[pixels.greenOffset]) << 8 | pixel[pixels.blueOffset];
}

} // namespace ColorPickerControlsTesting

using namespace ColorPickerControlsTesting;

class ColorPickerControlsTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UController::instance().setActive(true);
	}
	// A press, moves with the button held and the release, served as they come.
	void drag(std::initializer_list<Point> points)
	{
		controller->advanceTime(2000);
		const Point first = *points.begin();
		mouse(Record::kMove, first.x, first.y, 0);
		controller->postMouse(platform, Record::kDown, first.x, first.y, 1, 0);
		for(const Point& point : points)
			controller->postMouse(platform, Record::kMove, point.x, point.y, 1, 0);
		const Point last = *(points.end() - 1);
		controller->postMouse(platform, Record::kUp, last.x, last.y, 1, 0);
		controller->processAll();
		Testing::deliverDeferred();
	}
};

TEST_F(ColorPickerControlsTest, TheHueMarkerFollowsTheValueAndDragsStickToTheEdges)
{
	struct Case
	{
		int32 maximum;
		int32 asked;
		int32 commits;
	};
	// A drag past the right edge asks for hue 360, which a 0..359 value holds to 359; the held
	// hue puts the marker one pixel in, so the edge asks once more before the release.
	for(const Case& c : {Case{400, 360, 2}, Case{359, 359, 3}})
	{
		IPtr<Binding::IntValue> hue = owned(new Binding::IntValue(0, c.maximum));
		hue->setImmediateUpdate(true);
		hue->setValue(180);
		Testing::RecordingListener listener;
		hue->setListener(&listener, 4, false);
		auto* control = openInWindow(new ColorHueControl(Rect(0, 0, 240, 20), hue), 240, 20);
		EXPECT_EQ(control->getMarker(), 120);
		ASSERT_NE(control->getStrip(), nullptr);
		EXPECT_EQ(control->getStrip()->getWidth(), 240);

		drag({Point(30, 10), Point(30, 15), Point(300, 10)});
		EXPECT_EQ(hue->getValue(), c.asked) << c.maximum;
		EXPECT_EQ(listener.commits, c.commits) << "the press and the edge; none for the same pixel";
		EXPECT_FALSE(hue->isEditing());
		drag({Point(100, 10), Point(-50, 10)});
		EXPECT_EQ(hue->getValue(), 0);
		EXPECT_EQ(control->getMarker(), 0);
		hue->setValue(90);
		EXPECT_EQ(control->getMarker(), 60);
		closeWindow();
	}
}

TEST_F(ColorPickerControlsTest, MarkerAndRingSizesFollowTheWidth)
{
	for(auto [width, size] : {std::pair{100, 6}, {128, 8}, {400, 8}, {15, 0}, {0, 0}})
		EXPECT_EQ(ColorHueControl::markerSize(width), size) << width;
	EXPECT_EQ(ColorSatValControl::ringRect(Point(50, 60), 160), Rect(42, 52, 58, 68));
	EXPECT_EQ(ColorSatValControl::ringRect(Point(50, 60), 32), Rect(50, 60, 50, 60)) << "collapsed to the point";
	EXPECT_EQ(ColorSatValControl::ringRect(Point(50, 60), 100), Rect(46, 56, 54, 64));
}

TEST_F(ColorPickerControlsTest, TheFieldShowsTheModelsHueAndDragsEditSaturationAndValue)
{
	OpenPicker picker(0xFF0000FFu);
	auto* field = openInWindow(new ColorSatValControl(Rect(0, 0, 200, 100), picker.model), 200, 100);
	EXPECT_EQ(field->getMarker(), Point(200, 0));
	EXPECT_EQ(field->getFieldHue(), 240);
	UBitmap* bitmap = field->getField();
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(pixelOf(*bitmap, 20, 10), hsvColor(240, 10, 90));
	// The last row is 1 - 99 / 100 in single precision, just below one per cent: value 0.
	EXPECT_EQ(pixelOf(*bitmap, 199, 99), hsvColor(240, 99, 0));
	EXPECT_EQ(platform->pixelAt(100, 50), hsvColor(240, 50, 50)) << "the field is drawn";

	// Pixels 100 and 101 are both saturation 50: no second edit; the release ends both brackets.
	drag({Point(100, 50), Point(100, 50), Point(101, 50)});
	EXPECT_EQ(picker.integer(IModel::kSat), 50);
	EXPECT_EQ(picker.integer(IModel::kVal), 50);
	EXPECT_EQ(picker.owner->edits, (std::vector<int32>{5, 6}));
	EXPECT_EQ(picker.owner->brackets, (std::vector<std::string>{"BeginEdit", "BeginEdit", "EndEdit", "EndEdit"}));
	EXPECT_EQ(field->getMarker(), Point(101, 50));

	// Outside the field a drag sticks to the nearest edges.
	drag({Point(10, 10), Point(-40, 300)});
	EXPECT_EQ(picker.integer(IModel::kSat), 0);
	EXPECT_EQ(picker.integer(IModel::kVal), 0);
	drag({Point(10, 10), Point(500, -40)});
	EXPECT_EQ(picker.integer(IModel::kSat), 100);
	EXPECT_EQ(picker.integer(IModel::kVal), 100);

	// A new hue refills the field in place; the marker follows the model.
	picker.model->getValue(IModel::kHue)->performEdit(120);
	EXPECT_EQ(field->getFieldHue(), 120);
	EXPECT_EQ(field->getField(), bitmap) << "the field keeps its first bitmap";
	EXPECT_EQ(pixelOf(*bitmap, 20, 10), hsvColor(120, 10, 90));
	picker.model->getValue(IModel::kSat)->performEdit(25);
	EXPECT_EQ(field->getMarker(), Point(50, 0));
}

TEST_F(ColorPickerControlsTest, WithoutSaturationAndValueTheFieldDoesNothing)
{
	OpenPicker picker(0xFF0000FFu, 0);
	auto* field = openInWindow(new ColorSatValControl(Rect(0, 0, 100, 100), picker.model), 100, 100);
	EXPECT_EQ(field->getField(), nullptr);
	EXPECT_EQ(field->getFieldHue(), -1);
	EXPECT_FALSE(field->onMouseDown(Point(50, 50)));
	drag({Point(50, 50), Point(60, 60)});
	EXPECT_EQ(field->getMarker(), Point(0, 0));
}

TEST_F(ColorPickerControlsTest, ControlsWithoutWidthOrHeightMakeNoBitmapAndTakeNoPress)
{
	OpenPicker picker(0xFF0000FFu);
	for(const Rect& rect : {Rect(0, 0, 0, 0), Rect(0, 0, 50, 0), Rect(0, 0, 0, 50)})
	{
		auto* group = openInWindow(new UView(Rect(0, 0, 100, 100), nullptr), 100, 100);
		auto* hue = new ColorHueControl(rect, picker.model->getValue(IModel::kHue));
		auto* field = new ColorSatValControl(rect, picker.model);
		group->addView(hue);
		group->addView(field);
		EXPECT_EQ(hue->getStrip(), nullptr);
		EXPECT_EQ(field->getField(), nullptr);
		EXPECT_FALSE(hue->onMouseDown(Point(0, 0)));
		EXPECT_FALSE(field->onMouseDown(Point(0, 0)));
		picker.model->getValue(IModel::kHue)->performEdit(300);
		picker.model->getValue(IModel::kSat)->performEdit(40);
		EXPECT_EQ(hue->getMarker(), 0);
		EXPECT_EQ(field->getMarker(), Point(0, 0));
		controller->flush();
		closeWindow();
	}
}

TEST_F(ColorPickerControlsTest, TheModelsEndDetachesTheField)
{
	for(int32 message : {FObject::kDestroyed, 3})
	{
		OpenPicker picker(0xFF0000FFu);
		auto* field = openInWindow(new ColorSatValControl(Rect(0, 0, 100, 100), picker.model), 100, 100);
		const int32 held = picker.model->getObject()->getRefCount();
		picker.model->getObject()->changed(message);
		EXPECT_EQ(field->getModel(), nullptr) << message;
		EXPECT_EQ(picker.model->getObject()->getRefCount(), held - 1) << message;
		EXPECT_FALSE(field->onMouseDown(Point(50, 50)));
		picker.model->getValue(IModel::kSat)->performEdit(10);
		EXPECT_EQ(field->getMarker(), Point(100, 0)) << "no longer following";
		closeWindow();
	}
}

TEST_F(ColorPickerControlsTest, EscapeClosingTheWindowDuringADragEndsTheGesture)
{
	OpenPicker picker(0xFF0000FFu);
	for(bool field : {false, true})
	{
		picker.owner->brackets.clear();
		ClosingWindow::closedDuringDrag = false;
		// The window holds the only reference to itself and to the control.
		auto* window = new ClosingWindow(Rect(100, 100, 200, 200), 0, u"picker");
		if(field)
			window->addView(new ColorSatValControl(Rect(0, 0, 100, 100), picker.model));
		else
			window->addView(new ColorHueControl(Rect(0, 0, 100, 100), picker.model->getValue(IModel::kHue)));
		window->open();
		window->release();
		desktop->setActiveWindow(window);
		HeadlessWindow* shown = platformOf(*window);
		controller->flush();
		controller->advanceTime(2000);
		controller->postMouse(shown, Record::kMove, 20, 20, 0, 0);
		controller->postMouse(shown, Record::kDown, 20, 20, 1, 0);
		controller->postMouse(shown, Record::kMove, 30, 30, 1, 0);
		controller->postKeyStroke(UKeyCode(0, UKeyCode::kEscape, 0).getRaw());
		controller->postMouse(shown, Record::kMove, 40, 40, 1, 0);
		controller->postMouse(shown, Record::kUp, 40, 40, 1, 0);
		controller->processAll();
		Testing::deliverDeferred();
		const std::vector<std::string> brackets =
		    field ? std::vector<std::string>{"BeginEdit", "BeginEdit", "EndEdit", "EndEdit"}
		          : std::vector<std::string>{"BeginEdit", "EndEdit"};
		EXPECT_TRUE(ClosingWindow::closedDuringDrag);
		EXPECT_EQ(picker.owner->brackets, brackets) << field;
		// The edits stop at the last move before the key.
		if(field)
			EXPECT_EQ(std::pair(picker.integer(IModel::kSat), picker.integer(IModel::kVal)), std::pair(30, 70));
		else
			EXPECT_EQ(picker.integer(IModel::kHue), 108);
		for(int32 tag : {IModel::kHue, IModel::kSat, IModel::kVal})
			EXPECT_FALSE(picker.model->getValue(tag)->isEditing()) << tag;
	}
}

} // namespace Quillmark::HeadlessTesting
