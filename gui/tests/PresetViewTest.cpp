// The preset view: its wide and compact sizes from the scheme's metrics, the places of its
// parts, a copy that starts without the original's menu, and the buttons that store and
// remove, drawn on the headless platform.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/CmString.h"
#include "gui/controls/UPresetController.h"
#include "gui/controls/UPresetView.h"
#include "gui/view/UScheme.h"
#include "gui/views/UFrame.h"

namespace Quillmark::HeadlessTesting {

class PresetViewTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		scheme.setMetric(0, 4);
		scheme.setMetric(1, 20);
		scheme.setMetric(3, 18);
		list = owned(new FPresetList(u"L"));
		list->addPreset(new CmString(u"1"), u"a", true, -1);
	}
	void TearDown() override
	{
		closeWindow();
		list.reset();
		ControlWindowTest::TearDown();
	}

	UScheme scheme;
	IPtr<FPresetList> list;
};

TEST_F(PresetViewTest, SizesComeFromTheSchemesMetrics)
{
	EXPECT_EQ(UPresetView::sizeFor(false, scheme), Point(100, 96));
	EXPECT_EQ(UPresetView::sizeFor(true, scheme), Point(264, 44));
	UScheme::ScopedCurrent current(&scheme);
	auto* value = new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0);
	IPtr<UPresetView> wide = owned(new UPresetView(Point(5, 6), value, true));
	value->release();
	EXPECT_EQ(wide->getFrameRect(), Rect(5, 6, 269, 50));
	ASSERT_NE(wide->getPresetMenu(), nullptr);
	EXPECT_EQ(wide->getPresetMenu()->getFrameRect(), Rect(4, 0, 92, 20));
	EXPECT_EQ(wide->getPresetMenu()->getValue(), value);
	ASSERT_EQ(wide->getChildCount(), 1);
	EXPECT_NE(castTo<UFrame>(wide->getChild(0)), nullptr);
	EXPECT_EQ(wide->getChild(0)->getChildCount(), 3) << "the menu and two buttons";
	IPtr<UPresetView> copy = owned(static_cast<UPresetView*>(wide->clone()));
	EXPECT_EQ(copy->getPresetMenu(), nullptr);
}

TEST_F(PresetViewTest, TheCompactViewStacksItsPartsAndItsButtonsCommand)
{
	UScheme::ScopedCurrent current(&scheme);
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	auto* view = openInWindow(new UPresetView(Point(0, 0), value, false), 120, 110);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 100, 96));
	const Rect menu = view->getPresetMenu()->getFrameRect();
	EXPECT_EQ(menu.getHeight(), 18);
	EXPECT_EQ(menu.left, 4);
	UView* box = view->getChild(0);
	ASSERT_EQ(box->getChildCount(), 3);
	UView* store = box->getChild(1);
	UView* remove = box->getChild(2);
	// Inside the frame's client area: "Store" above "Remove" at the bottom, each one button high.
	EXPECT_EQ(remove->getFrameRect().getHeight(), 20);
	EXPECT_EQ(store->getFrameRect().bottom + 4, remove->getFrameRect().top);
	EXPECT_LT(menu.bottom, store->getFrameRect().top);
	controller->flush();
	savePicture(platform, "preset-view.png");
	// The menu's ground differs from the window's outside the view.
	Point inMenu(menu.left + 4, menu.top + menu.getHeight() / 2);
	view->getPresetMenu()->getParent()->localToWindow(inMenu);
	EXPECT_NE(platform->pixelAt(inMenu.x, inMenu.y), platform->pixelAt(110, 100));

	// A click on "Remove" removes the current preset.
	value->setValue(0);
	auto clickOn = [&](UView* button) {
		Point centre(button->getWidth() / 2, button->getHeight() / 2);
		button->localToWindow(centre);
		controller->advanceTime(2000);
		controller->postClick(platform, centre.x, centre.y);
		controller->processAll();
		Testing::deliverDeferred();
	};
	clickOn(remove);
	EXPECT_EQ(list->countPresets(false), 0);
	EXPECT_EQ(value->getValue(), -1);
}

} // namespace Quillmark::HeadlessTesting
