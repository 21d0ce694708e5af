// The view factories of custom-settings views: the toolbar's groups around the first left and
// right dividers with their spacers and sizing priorities, the limits and user sizes that the
// row records, the kinds without a factory, and the window that fits a moved child once.

#include "CustomSettingsControllerSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/views/Spacer.h"
#include "gui/controls/UContainer.h"
#include "ui/layout/Mapping.h"

namespace Quillmark::CustomSettings {
namespace {

constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kGreen = 0xFF00FF00;
constexpr uint32 kBlue = 0xFF0000FF;

// The landed spacer under the AppUI name the toolbar asks for.
void registerEmptySpacer()
{
	AppUI::registerAppView(
	    "empty-spacer", [](const AppUI::CreatorParams&) -> UView* { return new AppUI::Spacer(Rect(0, 0, 0, 0)); },
	    [] { return static_cast<FTagNode*>(new AppUI::AppViewNode); });
}

ItemPtr item(const char* name, int32 type = kItemTemplate, int32 style = 0)
{
	return Testing::templateItem(name, type, style);
}

// Counts the fits a custom-settings view asks of it.
class CountingWindow : public UWindow
{
public:
	CountingWindow() : UWindow(Rect(40, 30, 440, 130), 0, u"fit") {}
	void sizeToFit(int32 extraWidth, int32 extraHeight) override
	{
		fits++;
		UWindow::sizeToFit(extraWidth, extraHeight);
	}
	int32 fits = 0;
};

class CustomSettingsViewFactoryTest : public Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		registerEmptySpacer();
		owner->colors = {{"red", kRed}, {"green", kGreen}, {"blue", kBlue}, {"L", kGreen}, {"R", kBlue}};
	}
	const int32 spacing[4] = {0, 0, 0, 0};
	// A toolbar of the items, laid out 180 wide.
	void buildToolbar(std::vector<ItemPtr> items, uint16 style = 0)
	{
		ViewFactoryPtr factory = createViewFactory(3, spacing);
		bind(makeModel(std::move(items), style), factory.get());
		view->setRect(Rect(0, 0, 180, 20), true);
		view->layoutNow();
	}
	// "cell" or "spacer" per child, with the sizing priority of a flow mapping after a colon.
	std::string children()
	{
		std::string text;
		for(int32 index = 0; index < view->getChildCount(); index++)
		{
			UView* child = view->getChild(index);
			text += text.empty() ? "" : " ";
			text += castTo<AppUI::Spacer>(child) ? "spacer" : castTo<UContainer>(child) ? "cell" : "view";
			UI::View* core = child->getUIView();
			if(auto* flow = UI::Layout::mappingAs<UI::Layout::FlowMapping>(core ? core->layoutInfo.mapping.get() : nullptr))
				text += ":" + std::to_string(flow->sizingPriority);
		}
		return text;
	}
	// The back buffer's colour at the middle of each cell's item view (between its spacers),
	// left to right.
	std::vector<uint32> cellColors()
	{
		for(int32 index = 0; index < view->getChildCount(); index++)
			view->getChild(index)->layoutNow();
		window->invalid();
		controller->flush();
		std::vector<uint32> colors;
		int32 lastX = -1;
		for(int32 index = 0; index < view->getChildCount(); index++)
		{
			UView* cell = view->getChild(index);
			if(!castTo<UContainer>(cell))
				continue;
			EXPECT_EQ(cell->getChildCount(), 3);
			UView* child = cell->getChild(1);
			Point middle(child->getWidth() / 2, child->getHeight() / 2);
			child->localToWindow(middle);
			EXPECT_GT(middle.x, lastX) << "cells left to right in child order";
			lastX = middle.x;
			colors.push_back(platformOf(*window)->pixelAt(middle.x, middle.y));
		}
		return colors;
	}
};

TEST_F(CustomSettingsViewFactoryTest, AToolbarWithoutDividersPutsEveryItemInTheMiddleAndASpacerLast)
{
	buildToolbar({item("red"), item("green"), item("blue")});
	EXPECT_EQ(children(), "cell cell cell spacer");
	EXPECT_EQ(cellColors(), (std::vector<uint32>{kRed, kGreen, kBlue}));

	buildToolbar({item("red"), item("green")}, kModelSizeWindow);
	EXPECT_EQ(children(), "cell cell") << "no spacer when the window sizes itself";
}

TEST_F(CustomSettingsViewFactoryTest, TheFirstDividersPartTheGroupsAndSwapWhenOutOfOrder)
{
	// A, right divider R, B, left divider L, C: left group A L, middle B, right group R C.
	buildToolbar({item("red"), item("R", kItemDivider | kItemRight), item("green"), item("L", kItemDivider | kItemLeft),
	              item("blue")});
	EXPECT_EQ(children(), "cell:2 spacer:1 cell spacer:1 cell:2")
	    << "dividers become spacers without \"sizewindow\", grouped cells get priority 2";

	buildToolbar({item("red"), item("L", kItemDivider | kItemLeft), item("blue")}, kModelSizeWindow);
	EXPECT_EQ(children(), "cell:2 cell:2 cell") << "with \"sizewindow\" a divider shows its own view";
	const std::vector<uint32> colors = cellColors();
	ASSERT_EQ(colors.size(), 3u);
	EXPECT_EQ(colors[1], kGreen) << "the divider's own view";
}

TEST_F(CustomSettingsViewFactoryTest, ARowRecordsTheLimitsOfSizableItemsAndFixesTheUserSize)
{
	ViewFactoryPtr factory = createViewFactory(1, spacing);
	ItemPtr sized = item("r", kItemTemplate, kItemSizable);
	auto* plain = new UView(Rect(0, 0, 40, 20), nullptr);
	UI::SizeLimits limits = plain->getLayoutSpec();
	limits.minSize.width = 30;
	limits.maxSize.width = 90;
	plain->setLayoutSpec(limits);
	IPtr<UView> keep = owned(factory->prepareItemView(nullptr, sized.get(), plain));
	EXPECT_EQ(sized->getMinSize(), 30);
	EXPECT_EQ(sized->getMaxSize(), 90);
	EXPECT_EQ(sized->getDefaultSize(), 40);
	EXPECT_EQ(keep->getLayoutSpec().minSize.width, 30) << "no user size: the view keeps its limits";

	sized->setUserSize(120);
	factory->prepareItemView(nullptr, sized.get(), keep);
	EXPECT_EQ(keep->getLayoutSpec().minSize.width, 120);
	EXPECT_EQ(keep->getLayoutSpec().maxSize.width, 120);

	ItemPtr fixed = item("g");
	factory->prepareItemView(nullptr, fixed.get(), keep);
	EXPECT_EQ(fixed->getMaxSize(), 0) << "only sizable items are recorded";
	EXPECT_EQ(factory->prepareItemView(nullptr, sized.get(), nullptr), nullptr);

	EXPECT_FALSE(createViewFactory(5, spacing)) << "kind 5 gets no factory";
	EXPECT_FALSE(createViewFactory(0, spacing));
}

TEST_F(CustomSettingsViewFactoryTest, AMovedChildFitsTheWindowOnce)
{
	IPtr<CountingWindow> host = owned(new CountingWindow);
	host->open();
	ViewFactoryPtr factory = createViewFactory(1, spacing);
	bind(makeModel({item("red"), item("green")}, kModelSizeWindow), factory.get(), host.get());
	ASSERT_EQ(view->getChildCount(), 2);
	host->fits = 0;
	UView* child = view->getChild(1);
	view->setChildViewRect(child, Rect(50, 0, 100, 20), true);
	EXPECT_EQ(host->fits, 1);

	settings->getModelImpl()->style = 0;
	host->fits = 0;
	view->setChildViewRect(child, Rect(40, 0, 80, 20), true);
	EXPECT_EQ(host->fits, 0) << "without \"sizewindow\"";
	host->removeView(view.get());
	host->close();
}

} // namespace
} // namespace Quillmark::CustomSettings
