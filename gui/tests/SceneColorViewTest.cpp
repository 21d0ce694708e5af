// Scene colour views drawn into bitmaps: an area in the scene's colour, a value group in its
// value's colour (and after its value dies), a fixed-colour area, removal from the scene, and
// the colour of an id as a view sees it.

#include "ViewTestSupport.h"

#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/GroupSceneViewBase.h"
#include "gui/appui/colors/SceneColorArea.h"
#include "gui/appui/colors/SceneColorValueGroup.h"
#include "gui/appui/colors/SceneCustomColorArea.h"
#include "platform/headless/PngWriter.h"

#include <cstdlib>
#include <optional>

namespace Quillmark::AppUI::Colors {

namespace {

class TintedGroup final : public GroupSceneViewBase
{
public:
	explicit TintedGroup(const Rect& frame) : GroupSceneViewBase(frame, nullptr) {}
	void updateColors() override {}
};

// Where the pictures of a run go: SHELFWRIGHT_PICTURES names a folder; without it nothing is
// written.
void keepPicture(GTK::Bitmap& bitmap, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_PICTURES");
	if(!folder)
		return;
	GTK::BitmapRepresentation shown = bitmap.getRepresentationForScale(1.0);
	UI::Platform::Headless::PngWriter::write(shown.bitmap, std::string(folder) + "/" + name + ".png");
}

} // namespace

class SceneColorViewsTest : public ViewTesting::ViewTest
{
protected:
	void TearDown() override
	{
		setAppSceneColor(saved);
		ViewTesting::ViewTest::TearDown();
	}

	// Through the deferred scene update, as a user's change goes.
	static void setAppSceneColor(uint32 color)
	{
		AppScene::instance()->setSceneColor(color);
		for(int32 round = 0; round < 3; ++round)
			FMessenger::instance()->deliverMessages();
	}

	uint32 pixelAt(int32 x, int32 y, const char* picture = nullptr)
	{
		IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
		if(!bitmap)
			return 0xDEADBEEFu;
		if(picture)
			keepPicture(*bitmap, picture);
		return ViewTesting::pixelOf(*bitmap, x, y);
	}

	const uint32 saved = AppScene::instance()->getSceneColor();
};

TEST_F(SceneColorViewsTest, AreasInTheSceneColourAValueColourAndAFixedColour)
{
	auto* area = new SceneColorArea(Rect(10, 10, 90, 90));
	window->addView(area);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(INT32_MIN, INT32_MAX));
	value->setImmediateUpdate(true);
	auto* group = new SceneColorValueGroup(Rect(110, 10, 190, 90), value);
	window->addView(group);
	auto* custom = new SceneCustomColorArea(Rect(210, 10, 290, 90), 0x00336699u);
	window->addView(custom);

	const uint32 application = AppScene::instance()->getSceneColor();
	EXPECT_EQ(pixelAt(50, 50), application);
	EXPECT_EQ(pixelAt(150, 50), application) << "the scene told the group its colour when it joined";
	EXPECT_EQ(pixelAt(250, 50), 0xFF336699u) << "alpha forced to opaque";
	EXPECT_EQ(custom->getAlgorithm()->getSceneColor(), 0x00336699u) << "its algorithm takes the colour as given";

	value->setValue(int32(0xFF20A040u));
	EXPECT_EQ(pixelAt(150, 50), 0xFF20A040u);
	value->setValue(int32(0xFFA02040u));
	EXPECT_EQ(pixelAt(150, 50, "scene-color-views"), 0xFFA02040u);

	setAppSceneColor(0xFF6040C0u);
	EXPECT_EQ(pixelAt(50, 50), 0xFF6040C0u);
	EXPECT_EQ(pixelAt(150, 50), 0xFF6040C0u) << "the scene's update came last";
	EXPECT_EQ(pixelAt(250, 50, "scene-color-views-updated"), 0xFF336699u);

	// Only the actor face: views inside follow the scene above.
	auto* inside = add(area, Rect(5, 5, 20, 20));
	EXPECT_EQ(findSceneForView(inside), AppScene::instance()->asScene());
	auto* insideCustom = add(custom, Rect(5, 5, 20, 20));
	EXPECT_EQ(getViewAlgorithm(insideCustom), AppScene::instance()->getAlgorithm());
	EXPECT_EQ(area->clone(), nullptr);
	EXPECT_EQ(group->clone(), nullptr);
	EXPECT_TRUE(group->isTypeOf("UView") && group->isTypeOf("FObject") && !group->isTypeOf("SceneColorArea"));
}

TEST_F(SceneColorViewsTest, AValueGroupWhoseValueDies)
{
	// The value lives in its controller, which goes while the group still watches it.
	struct Controller
	{
		Binding::IntValue value{INT32_MIN, INT32_MAX};
	};
	std::optional<Controller> controller(std::in_place);
	controller->value.setImmediateUpdate(true);
	auto* group = new SceneColorValueGroup(Rect(10, 10, 90, 90), &controller->value);
	window->addView(group);
	controller->value.setValue(int32(0xFF3070B0u));
	controller.reset();

	Binding::Value* placeholder = group->getValue();
	ASSERT_NE(placeholder, nullptr);
	EXPECT_EQ(placeholder->getValue(), 0);
	EXPECT_EQ(uint32(placeholder->getMax()), SceneColorValueGroup::kPlaceholderMaximum);
	EXPECT_EQ(pixelAt(50, 50), 0xFF3070B0u) << "the last colour stays";
	// The group watches its placeholder.
	placeholder->setImmediateUpdate(true);
	placeholder->setValue(1);
	EXPECT_EQ(group->getColor(), uint32(placeholder->getValue()));

	// Without a value: transparent until a scene tells it a colour.
	IPtr<SceneColorValueGroup> loose = owned(new SceneColorValueGroup(Rect(0, 0, 20, 20), nullptr));
	IPtr<UBitmap> bitmap = owned(loose->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 10, 10), 0u);

	// A value whose last reference the group holds dies with the group and is not told back.
	IPtr<Binding::IntValue> last = owned(new Binding::IntValue(0, 10));
	loose = owned(new SceneColorValueGroup(Rect(0, 0, 20, 20), last));
	last = nullptr;
	loose = nullptr;
}

TEST_F(SceneColorViewsTest, ARemovedAreaIsNoLongerTold)
{
	auto* area = new SceneColorArea(Rect(10, 10, 90, 90));
	window->addView(area);
	ASSERT_TRUE(AppScene::instance()->asScene()->hasActor(area));
	window->removeView(area);
	IPtr<SceneColorArea> removed = owned(area);
	EXPECT_FALSE(AppScene::instance()->asScene()->hasActor(area));
	const uint32 before = area->getColor();
	setAppSceneColor(0xFF40C060u);
	EXPECT_EQ(area->getColor(), before);
}

TEST_F(SceneColorViewsTest, TheColourOfAnIdFromAViewsPlace)
{
	auto* group = new TintedGroup(Rect(0, 0, 100, 100));
	window->addView(group);
	group->setGroupSceneColor(0xFF802020u);
	auto* inside = add(group, Rect(10, 10, 50, 50));
	auto* outside = add(window.get(), Rect(150, 10, 190, 50));
	const uint32 tinted = group->getAlgorithm()->getColor(147);
	ASSERT_NE(tinted, getAppColor(147));
	EXPECT_EQ(getViewColor(inside, 147), tinted);
	EXPECT_EQ(getViewColor(outside, 147), getAppColor(147));
	EXPECT_EQ(getViewColor(nullptr, 25), getAppColor(25));
}

} // namespace Quillmark::AppUI::Colors
