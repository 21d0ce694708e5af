// The skin nodes of the spacer, divider and controller-view types as the parser attaches them:
// the limits, growth direction and adaptive mark they add after the skin's own attributes, and
// what a skin that wrote its own settings keeps.

#include "base/ToUtf8String.h"
#include "gui/appui/views/AppViewNodes.h"
#include "gui/appui/views/ViewFactories.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace Quillmark::AppUI::Views {

namespace {

// Gives the two-element array of the node's getters a type with names and equality, which lets
// EXPECT_EQ compare optional sizes directly.
struct NodeSize
{
	int32 width;
	int32 height;
	bool operator==(const NodeSize&) const = default;
};

// The getter's result tells whether a minimum is set, and the array is read only then. An absent
// limit thus stays distinct from a minimum of {0, 0}, which the adaptive spacer really has.
std::optional<NodeSize> nodeMinSize(const FViewNode& node)
{
	int32 size[2];
	return node.getMinSize(size) ? std::optional<NodeSize>(NodeSize{size[0], size[1]}) : std::nullopt;
}

std::optional<NodeSize> nodeMaxSize(const FViewNode& node)
{
	int32 size[2];
	return node.getMaxSize(size) ? std::optional<NodeSize>(NodeSize{size[0], size[1]}) : std::nullopt;
}

// Turns a missing attribute into "(none)", so a null pointer is never made into a string and a
// table can state its absence.
std::string nodeText(const char8* text) { return text ? text : "(none)"; }

} // namespace

// Tests nodes straight after parsing; no view is created.
class AppUIViewNodesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Must come before parsing, or the parser would not know which node classes belong to
		// these tags.
		registerViewFactories();
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates><template name='nodes' size='0,0,300,200'>"
		    "<verti-divider/>"
		    "<verti-divider size='4,5,3,40' min-size='2,2'/>"
		    "<fixed-height-spacer min-size='20,8'/>"
		    "<fixed-width-spacer min-size='20,8'/>"
		    "<adaptive-spacer min-size='20,8'/>"
		    "<container><controller-view name='Inside'/><controller-view name='Own' resizable='vertical'/>"
		    "<controller-view name='Adaptive' adaptive='true'/></container>"
		    "<controller-view name='Outside'/>"
		    "<locale unit-size='2,1'><controller-view name='Units'/></locale>"
		    "</template></templates></skin>"))
		    << toUtf8String(wizard.getErrorText());
		// Points into the wizard's description, so it is valid as long as the wizard member lives.
		templateNode = wizard.getDescription()->getTemplate("nodes");
		ASSERT_NE(templateNode, nullptr);
	}
	// Indices count direct children in skin order: 0 and 1 are the dividers, 2 to 4 the spacers, 5
	// the container, 6 the controller view outside it and 7 the locale. Nested nodes need their
	// parent passed in.
	FViewNode& child(int32 index, FTagNode* parent = nullptr)
	{
		FTagNode* node = (parent ? parent : templateNode)->getChild(index);
		EXPECT_NE(dynamic_cast<FViewNode*>(node), nullptr) << index;
		return *dynamic_cast<FViewNode*>(node);
	}

	UIWizard wizard;
	FTemplateNode* templateNode = nullptr;
};

TEST_F(AppUIViewNodesTest, AVertiDividerWithoutSizeIsOnePixelWideAndGrowsDownwards)
{
	FViewNode& divider = child(0);
	EXPECT_NE(dynamic_cast<VertiDividerNode*>(&divider), nullptr);
	EXPECT_EQ(divider.getRect(), Rect(0, 0, 1, 25));
	EXPECT_EQ(nodeMinSize(divider), (NodeSize{1, 1}));
	// Width is held at 1 by equal minimum and maximum, while INT32_MAX leaves the height open.
	EXPECT_EQ(nodeMaxSize(divider), (NodeSize{1, INT32_MAX})) << "never wider than 1 pixel";
	EXPECT_EQ(nodeText(divider.getResizable()), "vertical");
	EXPECT_EQ(nodeText(divider.getAdaptive()), "true");
	EXPECT_EQ(divider.getParent(), templateNode);

	// This divider wrote a size and a minimum. Both stay, and the node adds no maximum, growth
	// direction or adaptive mark of its own.
	FViewNode& sized = child(1);
	EXPECT_EQ(sized.getRect(), Rect(4, 5, 7, 45)) << "the skin's size stays";
	EXPECT_EQ(nodeMinSize(sized), (NodeSize{2, 2}));
	EXPECT_EQ(nodeMaxSize(sized), std::nullopt);
	// Compared with null directly, so an attribute set to empty text would fail as well.
	EXPECT_EQ(sized.getResizable(), nullptr);
	EXPECT_EQ(sized.getAdaptive(), nullptr);
	EXPECT_EQ(sized.getParent(), templateNode) << "the parent is still stored";
}

TEST_F(AppUIViewNodesTest, SpacersClearTheirMinimumAlongTheDirectionTheyGrow)
{
	struct Case
	{
		int32 index;
		NodeSize minimum;
		const char* resizable;
		const char* adaptive;
	};
	// All three start from min-size='20,8'. The fixed-height spacer keeps the width of 20, gets
	// height 0 and is marked horizontal; the fixed-width one keeps the height of 8, gets width 0
	// and is marked vertical. The adaptive spacer loses both and carries the adaptive mark instead
	// of a direction.
	for(const Case& c : {Case{2, {20, 0}, "horizontal", "(none)"}, Case{3, {0, 8}, "vertical", "(none)"},
	                     Case{4, {0, 0}, "(none)", "true"}})
	{
		FViewNode& spacer = child(c.index);
		EXPECT_EQ(nodeMinSize(spacer), c.minimum) << spacer.getData();
		EXPECT_EQ(nodeText(spacer.getResizable()), c.resizable) << spacer.getData();
		EXPECT_EQ(nodeText(spacer.getAdaptive()), c.adaptive) << spacer.getData();
	}
}

TEST_F(AppUIViewNodesTest, AControllerViewInsideAContainerGrowsSidewaysUnlessItSaysOtherwise)
{
	FTagNode* container = templateNode->getChild(5);
	ASSERT_NE(container, nullptr);
	struct Case
	{
		FViewNode& node;
		const char* resizable;
	};
	// The default "horizontal" needs a container as parent and a node that set neither resizable
	// nor adaptive. 'Own' keeps its "vertical", 'Adaptive' gets no direction, and the last one
	// stands directly in the template.
	for(const Case& c : {Case{child(0, container), "horizontal"}, Case{child(1, container), "vertical"},
	                     Case{child(2, container), "(none)"}, Case{child(6), "(none)"}})
	{
		EXPECT_NE(dynamic_cast<ControllerViewNode*>(&c.node), nullptr);
		EXPECT_EQ(nodeText(c.node.getResizable()), c.resizable) << c.node.getName();
	}
	// The locale is child 7. Its unit-size '2,1' is already in the node's rectangle after parsing,
	// at 25 pixels per unit.
	FViewNode& units = child(0, templateNode->getChild(7));
	EXPECT_EQ(units.getRect(), Rect(0, 0, 50, 25)) << "the locale's unit size in pixels";
}

} // namespace Quillmark::AppUI::Views
