// Sections built from a skin: the section rows of the view-type table registered by the
// fixture, an expandable section's own and named values, the content opened and closed by the
// value, the header's shape following it unless the skin fixed it, the content's shape inside a
// group, a section that keeps its state when it is removed and attached again, and the header's
// heading control expanding and collapsing the section by clicks on the headless platform.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"
#include "ViewTestSupport.h"

#include "base/values/Value.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/builder/CaptionCreators.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/views/SectionViews.h"
#include "gui/controls/UControl.h"
#include "gui/skin/UIWizard.h"

#include <cstring>

namespace Quillmark::AppUI {

namespace {

// Shared by headers and contents, so both read their shape from the same "posture" property of
// their node.
uint16 skinPosture(const CreatorParams& params)
{
	return parsePosture(params.findProperty("posture"));
}

// The section rows of the view-type table, as the skin's view types register them.
void registerSectionRows()
{
	auto node = [] { return static_cast<FTagNode*>(new AppViewNode); };
	registerAppView("section-group", [](const CreatorParams&) -> UView* { return new SectionGroupView; }, node);
	// The section's value has two sources. An unnamed section leaves description.value unset and
	// starts from "initiallyExpanded"; a named one takes the controller's value of that name.
	registerAppView("expand-section", [](const CreatorParams& params) -> UView* {
		ExpandSectionView::Description description;
		description.initiallyExpanded = params.getPropertyBool("initiallyExpanded", false);
		// Tests the first character, so name='' in the skin counts as unnamed and needs no
		// controller.
		if(*params.getValueName())
		{
			if(!params.getController())
				return nullptr;
			description.value = params.getController()->getValue(params.getValueName());
		}
		return new ExpandSectionView(description);
	}, node);
	registerAppView("section-header", [](const CreatorParams& params) -> UView* {
		// Applies to every header, even one whose section has a value of its own, so a skin with
		// headers has to be created with a controller.
		if(!params.getController())
			return nullptr;
		SectionHeaderView::Description description;
		if(params.hasTitle())
			description.title.assign(params.getTitle());
		const FTagNode* parent = params.getNode()->getParent();
		// Looks at the direct parent node only, and by its exact type name. A header under
		// "section-group", or one wrapped in another container, is not expandable.
		description.expandable = parent && std::strcmp(parent->getData(), "expand-section") == 0;
		return new SectionHeaderView(description, skinPosture(params));
	}, node);
	registerAppView("section-content", [](const CreatorParams& params) -> UView* {
		return new SectionView(skinPosture(params));
	}, node);
}

} // namespace

class AppUISectionViewsTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTesting::ViewTest::SetUp();
		registerSectionRows();
		// The tests address the children of "sections" by position: 0 is the unnamed section that
		// starts expanded, 1 the section named "Open", 2 the group, 3 a content frame outside any
		// group, and 4 a section whose second child is a plain view. Insert new nodes at the end,
		// or the indices and the count of 5 below must follow.
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates><template name='sections' size='0,0,300,400'>"
		    "<expand-section name=''><property name='initiallyExpanded' value='true'/>"
		    "<section-header title='Own'/><section-content><view size='0,0,100,50'/></section-content></expand-section>"
		    "<expand-section name='Open'><section-header title='Fixed'><property name='posture' value='left'/>"
		    "</section-header><section-content/></expand-section>"
		    "<section-group><section-header title=''><view size='0,0,10,10'/></section-header><section-content/>"
		    "</section-group>"
		    "<section-content><property name='posture' value='row'/></section-content>"
		    "<expand-section name=''><section-header title='Odd'/><view size='0,0,10,10'/></expand-section>"
		    "</template>"
		    "<template name='orphan' size='0,0,100,100'><expand-section name='Open'/></template>"
		    "</templates></skin>"));
		// Has to be there before createView(), since the factory of the named section asks the
		// controller for it while the view is being made.
		controller->values["Open"] = new Binding::Value;
		root = owned(wizard.createView("sections", controller, nullptr));
		ASSERT_TRUE(root);
		ASSERT_EQ(root->getChildCount(), 5);
		window->addView(root.get());
	}
	void TearDown() override
	{
		// TearDown() also runs when an assertion has ended SetUp() early, so the root may be null
		// or not yet in the window.
		if(root && root->getParent())
			window->removeView(root.get());
		root = nullptr;
		ViewTesting::ViewTest::TearDown();
	}
	template <class T>
	T* child(int32 index)
	{
		// Gives null when the view at that position has another type, so the tests check the
		// result before using it.
		return castTo<T>(root->getChild(index));
	}

	UIWizard wizard;
	IPtr<ViewCreationTesting::RecordingController> controller = owned(new ViewCreationTesting::RecordingController);
	IPtr<UView> root;
};

TEST_F(AppUISectionViewsTest, TheValueOpensTheContentAndShapesTheHeader)
{
	auto* own = child<ExpandSectionView>(0);
	ASSERT_NE(own, nullptr);
	SectionHeaderView* header = own->getHeader();
	SectionView* content = own->getRodarid();
	ASSERT_TRUE(header && content);
	EXPECT_TRUE(own->isExpanded()) << "\"initiallyExpanded\" starts its own value";
	EXPECT_EQ(header->getExpandValue(), own->getExpandValue()) << "bound under its section";
	EXPECT_TRUE(content->isOpen());
	EXPECT_EQ(header->getPosture(), SectionHeaderView::kExpandedPosture);
	EXPECT_EQ(content->getPosture(), SectionView::kInGroupPosture);
	EXPECT_EQ(content->getMargins()[1], 13);

	own->collapse();
	// Content and header follow the value through deferred updates. They are delivered by hand
	// after each change, before the views are checked.
	Testing::deliverDeferred();
	EXPECT_FALSE(own->isExpanded());
	EXPECT_FALSE(content->isOpen());
	EXPECT_EQ(header->getPosture(), 0) << "fully rounded while collapsed";
	own->expand();
	Testing::deliverDeferred();
	EXPECT_TRUE(content->isOpen());
	EXPECT_EQ(header->getPosture(), SectionHeaderView::kExpandedPosture);

	// The controller's value of the node's name; the skin's posture never changes.
	auto* named = child<ExpandSectionView>(1);
	ASSERT_NE(named, nullptr);
	EXPECT_EQ(named->getExpandValue(), controller->values["Open"]);
	// A newly made value leaves its section collapsed, and this section has no "initiallyExpanded"
	// property.
	EXPECT_FALSE(named->getRodarid()->isOpen());
	EXPECT_EQ(named->getHeader()->getPosture(), kPostureLeft);
	named->expand();
	Testing::deliverDeferred();
	EXPECT_TRUE(named->getRodarid()->isOpen());
	// The same posture as while collapsed, whereas the first section's header, which has none in
	// the skin, changed with its value.
	EXPECT_EQ(named->getHeader()->getPosture(), kPostureLeft);
}

TEST_F(AppUISectionViewsTest, GroupsPlainContainersAndOddChildren)
{
	auto* group = child<SectionGroupView>(2);
	ASSERT_NE(group, nullptr);
	EXPECT_TRUE(group->isExpanded());
	SectionHeaderView* header = group->getHeader();
	ASSERT_NE(header, nullptr);
	ASSERT_EQ(header->getChildCount(), 1) << "the skin's child and no heading";
	EXPECT_EQ(header->getExpandValue(), nullptr) << "bound only under an expandable section";
	EXPECT_EQ(header->getPosture(), SectionHeaderView::kExpandedPosture);
	EXPECT_EQ(group->getRodarid()->getPosture(), SectionView::kInGroupPosture);

	auto* lone = child<SectionView>(3);
	ASSERT_NE(lone, nullptr);
	EXPECT_FALSE(lone->isInGroup());
	EXPECT_EQ(lone->getPosture(), kPostureRow) << "outside a group the skin's posture stays";

	auto* odd = child<ExpandSectionView>(4);
	ASSERT_NE(odd, nullptr);
	// The second child is a plain view and not a SectionView, so the section has no content to
	// open or close.
	EXPECT_EQ(odd->getRodarid(), nullptr);
	EXPECT_FALSE(odd->isExpanded());
	EXPECT_TRUE(odd->getChild(1)->isOpen()) << "a second child that is no content frame is left alone";

	// Created without a controller: the section is named "Open", so its factory stops at the
	// controller check and returns null.
	IPtr<UView> orphan = owned(wizard.createView("orphan", nullptr, nullptr));
	ASSERT_TRUE(orphan);
	EXPECT_EQ(castTo<ExpandSectionView>(orphan->getFirstChild()), nullptr)
	    << "a named section without controller makes no section (the wizard's plain view stands in)";
	EXPECT_EQ(group->clone(), nullptr);
}

TEST_F(AppUISectionViewsTest, ASectionRemovedAndAttachedAgainKeepsItsState)
{
	auto* own = child<ExpandSectionView>(0);
	ASSERT_NE(own, nullptr);
	own->collapse();
	Testing::deliverDeferred();
	root->removeView(own);
	// Takes over the reference the root held, so the section stays alive while it is outside the
	// view tree.
	IPtr<UView> keep = owned(static_cast<UView*>(own));
	// The value goes up and down again while the section is detached, with the updates delivered
	// each time. The section must come back collapsed, just as it left, with its content and
	// header in agreement.
	own->expand();
	Testing::deliverDeferred();
	own->collapse();
	Testing::deliverDeferred();
	root->addView(keep);
	EXPECT_FALSE(own->isExpanded());
	EXPECT_FALSE(own->getRodarid()->isOpen());
	EXPECT_EQ(own->getHeader()->getPosture(), 0);
	EXPECT_EQ(own->getHeader()->getExpandValue(), own->getExpandValue());
}

// Uses the control window fixture instead of the one above, because the test needs real mouse
// input and a window it can render.
class AppUISectionHeadingTest : public HeadlessTesting::ControlWindowTest
{
};

TEST_F(AppUISectionHeadingTest, TheHeadingsClickExpandsAndCollapsesTheSection)
{
	registerSectionRows();
	// Registered before the view is created, because the header gets its heading through this
	// entry.
	registerAppControl("expand-heading", &Controls::createExpandHeading,
	                   [] { return static_cast<FTagNode*>(new AppControlNode); });
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='one' size='0,0,300,200'><expand-section name=''>"
	    "<section-header title='Mixer'/><section-content><view size='0,0,100,50'/></section-content>"
	    "</expand-section></template></templates></skin>"));
	// The section is unnamed and needs no value from it, but the header's factory makes nothing
	// without a controller.
	IPtr<ViewCreationTesting::RecordingController> skinController = owned(new ViewCreationTesting::RecordingController);
	UView* root = wizard.createView("one", skinController, nullptr);
	ASSERT_NE(root, nullptr);
	openInWindow(root, 300, 200);
	auto* section = castTo<ExpandSectionView>(root->getFirstChild());
	ASSERT_NE(section, nullptr);
	SectionHeaderView* header = section->getHeader();
	ASSERT_NE(header, nullptr);
	auto* heading = castTo<UControl>(header->getFirstChild());
	ASSERT_NE(heading, nullptr) << "the expand heading made through its description";
	EXPECT_EQ(heading->getValue(), section->getExpandValue()) << "bound to the section's value";
	EXPECT_FALSE(section->isExpanded());
	EXPECT_EQ(header->getPosture(), 0);

	// The header's outline and fill lie over its whole frame.
	Point corner(0, 0);
	header->frameToWindow(corner);
	// Measured at the middle of the top edge, away from the corners, which are rounded while the
	// section is collapsed. The width check below keeps the point clear of them.
	const int32 middle = corner.x + header->getFrameRect().getWidth() / 2;
	ASSERT_GT(header->getFrameRect().getWidth(), 20);
	IPtr<UBitmap> picture = owned(controlWindow->renderToBitmap(false));
	ASSERT_TRUE(picture);
	// The alpha bits are forced on because the rendered window is opaque, whatever alpha the
	// header's colours carry.
	EXPECT_EQ(ViewTesting::pixelOf(*picture, middle, corner.y), header->getStrokeColor() | 0xFF000000u);
	EXPECT_EQ(ViewTesting::pixelOf(*picture, middle, corner.y + 3), header->getFillColor() | 0xFF000000u);

	Point where(8, heading->getHeight() / 2);
	// Converted once and used for both clicks, so the heading has to stay in place when the
	// section opens below it.
	heading->localToWindow(where);
	// The section starts collapsed, so the first click must expand it and the second collapse it.
	// Each round is a press and a release at the same point, followed by the deferred updates.
	for(bool expanded : {true, false})
	{
		press(where.x, where.y);
		mouse(Record::kUp, where.x, where.y, 0);
		Testing::deliverDeferred();
		EXPECT_EQ(section->isExpanded(), expanded);
		EXPECT_EQ(section->getRodarid()->isOpen(), expanded);
		EXPECT_EQ(header->getPosture(), expanded ? SectionHeaderView::kExpandedPosture : 0) << "the shape follows";
	}
}

} // namespace Quillmark::AppUI
