// The exposure and exclusive-group creators from skin nodes: the exposure and the group keep
// an empty rectangle whatever the node says and size to their content in a window; the legacy
// group takes the node's rectangle, title and tooltip and is always attached left and right;
// a node without a value name binds the control base's default value.

#include "AppUICreatorTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/ExposureCreators.h"
#include "gui/appui/views/ExclusiveGroupLegacy.h"
#include "gui/appui/views/Exposures.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

class ExposureCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"exclusive-group", &createExclusiveGroup},
		               {"exclusive-group-legacy", &createExclusiveGroupLegacy},
		               {"exposure", &createExposure}});
		skinController->values["Page"] = owned<Binding::Value>(new Binding::IntValue(0, 3));
	}
};

TEST_F(ExposureCreatorsTest, TheGroupAndTheExposureTakeTheirSizeFromTheirContent)
{
	IPtr<UView> group = build("<exclusive-group name='Page' unit-size='8,4' rect='0,0,200,100'/>");
	IPtr<UView> exposure = build("<exposure name='Page' unit-size='8,4'/>");
	ASSERT_TRUE(castTo<ExclusiveGroup>(group.get()));
	ASSERT_TRUE(castTo<Exposure>(exposure.get()));
	EXPECT_EQ(group->getFrameRect(), Rect());
	EXPECT_EQ(exposure->getFrameRect(), Rect());
	EXPECT_EQ(static_cast<UControl*>(group.get())->getValue(), skinController->values["Page"].get());

	// Three pages, the value choosing one; a change follows.
	UView* pages[3];
	for(UView*& page : pages)
	{
		page = new UView(Rect(0, 0, 60, 20), nullptr);
		page->setLayoutSpecToCurrentSize();
		group->addView(page);
	}
	skinController->values["Page"]->setValue(1);
	openInWindow(static_cast<UControl*>(group.get()), 200, 100);
	EXPECT_EQ(group->getFrameRect(), Rect(0, 0, 60, 20));
	EXPECT_EQ(std::string() + (pages[0]->isOpen() ? "o" : "c") + (pages[1]->isOpen() ? "o" : "c") +
	              (pages[2]->isOpen() ? "o" : "c"),
	          "coc");
	skinController->values["Page"]->setValue(2);
	Testing::deliverDeferred();
	EXPECT_TRUE(pages[2]->isOpen());
	EXPECT_FALSE(pages[1]->isOpen());
}

TEST_F(ExposureCreatorsTest, TheLegacyGroupTakesItsNodeAndFollowsItsParentsWidth)
{
	IPtr<UView> legacy = build("<exclusive-group-legacy name='Page' rect='10,5,110,45' title='Pages' "
	                           "tip='Choose' attach='top'/>");
	ASSERT_TRUE(castTo<ExclusiveGroupLegacy>(legacy.get()));
	EXPECT_EQ(legacy->getFrameRect(), Rect(10, 5, 120, 50));
	EXPECT_EQ(std::string(legacy->getName().text8()), "Pages");
	EXPECT_EQ(std::string(legacy->getTooltipText().text8()), "Choose");
	EXPECT_EQ(legacy->getAttachFlags() & (UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight),
	          UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight);
	EXPECT_EQ(static_cast<UControl*>(legacy.get())->getStyle(), ExclusiveGroupLegacy::kStyle);
}

TEST_F(ExposureCreatorsTest, ANodeWithoutAValueNameBindsTheDefaultValue)
{
	for(const char* element : {"<exposure/>", "<exclusive-group/>", "<exclusive-group-legacy/>"})
	{
		IPtr<UView> view = build(element);
		auto* control = castTo<UControl>(view.get());
		ASSERT_TRUE(control) << element;
		EXPECT_EQ(control->getValue()->getMax(), 100) << element;
	}
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
