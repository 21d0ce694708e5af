// The skin's side of the layout engine: the node gateway over parsed skins, the environment the
// engine finds installed, and a skin whose layout element places the views the wizard made.

#include "ViewTestSupport.h"

#include "gui/skin/FLayoutEnvironment.h"
#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/FLayoutNodeGateway.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/SkinTestSupport.h"
#include "gui/tests/ViewCreationSupport.h"
#include "gui/view/ULayoutGateway.h"
#include "ui/layout/IManager.h"

#include <memory>
#include <vector>

namespace Quillmark {

namespace {

using DescriptionPtr = std::unique_ptr<UIDescription, void (*)(UIDescription*)>;

// The template "t" of a skin holding the given template body.
DescriptionPtr parseTemplate(const std::string& body)
{
	std::string error;
	// The description is reference counted, so the pointer's deleter calls release instead of
	// delete. Elements of the body become the children of template "t" in the order written, which
	// is how the tests find them by position.
	DescriptionPtr description(
	    SkinTesting::parseSkin("<skin><templates><template name='t'>" + body + "</template></templates></skin>", &error),
	    [](UIDescription* d) {
		    if(d)
			    d->release();
	    });
	// A function that returns a value can't use ASSERT, so the callers check the pointer
	// themselves before using it.
	EXPECT_TRUE(description) << error;
	return description;
}

// Wraps a node the way the engine passes it: a type name beside the object. The cast is unchecked,
// so the node has to be a view node.
UI::TypedHandle viewNodeHandle(FTagNode* node)
{
	return {UI::Layout::kViewNodeType, static_cast<FViewNode*>(node)};
}

// Keeps the visited children with their indexes, so that a test can compare both with the tree.
struct RecordingVisitor : UI::Layout::INodeVisitor
{
	void visit(const UI::TypedHandle& child, uint32 index) override { visits.push_back({child, index}); }
	std::vector<std::pair<UI::TypedHandle, uint32>> visits;
};

// The largest int32, which stands for no maximum in an axis.
constexpr double kUnbounded = 2147483647.0;

} // namespace

// Each limits record reads size, minimum, maximum. The maximum wins over the minimum: min 80 with
// max 60 gives a minimum of 60. The last two numbers of a size attribute are width and height, so
// '5,5,30,0' is 30 wide and not 25.
TEST(LayoutNodeGateway, SizeSettingsOfViewNodesAreBroughtIntoOrder)
{
	struct Case
	{
		const char* view;
		// The record goes in and out: what the skin doesn't give is kept from here and then put in
		// order. With {0, 900}, {50, -3} and {20, 600}, the minimum 50 drops to the maximum 20,
		// the -3 rises to 0, and the size ends at {20, 600}.
		UI::SizeLimits given; // what the engine passes in
		UI::SizeLimits expected;
		bool limitsGiven;
	};
	const UI::SizeLimits fresh;
	const Case cases[] = {
	    // A size of 0 becomes the minimum; no maximum means none.
	    {"<view min-size='50,20'/>", fresh, {{50, 20}, {50, 20}, {kUnbounded, kUnbounded}}, true},
	    {"<view size='0,0,300,40' max-size='200,100'/>", fresh, {{200, 40}, {0, 0}, {200, 100}}, true},
	    {"<view min-size='80,10' max-size='60,100'/>", fresh, {{60, 10}, {60, 10}, {60, 100}}, true},
	    // One axis of the rectangle is enough; the other takes its minimum.
	    {"<view size='5,5,30,0'/>", fresh, {{30, 0}, {0, 0}, {kUnbounded, kUnbounded}}, true},
	    // Without any size the engine's record stays, only brought into order.
	    {"<view/>", {{7, 8}, {1, 2}, {0, 500}}, {{7, 8}, {1, 2}, {kUnbounded, 500}}, false},
	    {"<view/>", {{0, 900}, {50, -3}, {20, 600}}, {{20, 600}, {20, 0}, {20, 600}}, false},
	    {"<view/>", {{-1, -0.5}, {0, 4}, {10, 10}}, {{0, 4}, {0, 4}, {10, 10}}, false},
	    // A limit given in part counts as not given.
	    {"<view min-size='50'/>", {{7, 8}, {0, 0}, {100, 100}}, {{7, 8}, {0, 0}, {100, 100}}, false},
	};
	FLayoutNodeGateway gateway;
	for(const Case& c : cases)
	{
		DescriptionPtr description = parseTemplate(c.view);
		ASSERT_TRUE(description);
		UI::Layout::ItemAttributes attributes;
		attributes.limits = c.given;
		gateway.readItemAttributes(viewNodeHandle(description->getTemplate("t")->getChild(0)), attributes);
		EXPECT_EQ(attributes.limits.size, c.expected.size) << c.view;
		EXPECT_EQ(attributes.limits.minSize, c.expected.minSize) << c.view;
		EXPECT_EQ(attributes.limits.maxSize, c.expected.maxSize) << c.view;
		// The flags tell what is absent, so limits that are given read as 0.
		EXPECT_EQ(attributes.limitsAbsent, c.limitsGiven ? 0 : 1) << c.view;
		EXPECT_EQ(attributes.spacingsAbsent, 1) << c.view;
		EXPECT_EQ(attributes.fixedDimensionsAbsent, 1) << c.view;
	}

	// A handle of another type is no view node: its record is only brought into order.
	UI::Layout::ItemAttributes foreign;
	// A maximum of 0 means none, so it has to come back unbounded even though the node itself is
	// not read.
	foreign.limits.maxSize = {0, 0};
	DescriptionPtr description = parseTemplate("<view size='0,0,10,10'/>");
	// The node does have a size of 10 by 10. That limitsAbsent stays 1 shows that the handle's
	// type decides, not the object behind it.
	gateway.readItemAttributes({UI::Layout::kViewType, description->getTemplate("t")->getChild(0)}, foreign);
	EXPECT_EQ(foreign.limits.maxSize, (Geometry::Size{kUnbounded, kUnbounded}));
	EXPECT_EQ(foreign.limitsAbsent, 1);
}

TEST(LayoutNodeGateway, PaddingAndResizeModeAreTakenWhenGiven)
{
	DescriptionPtr description = parseTemplate("<view pad='1,2,3,4' resizable='horizontal'/>"
	                                           "<view pad='1,2' resizable='none'/>"
	                                           "<view resizable='sideways'/>");
	ASSERT_TRUE(description);
	FTagNode* tree = description->getTemplate("t");
	FLayoutNodeGateway gateway;

	UI::Layout::ItemAttributes both;
	gateway.readItemAttributes(viewNodeHandle(tree->getChild(0)), both);
	EXPECT_EQ(both.spacingsAbsent, 0);
	// The four numbers are taken in pairs, the first two and then the last two.
	EXPECT_EQ(both.spacings, (UI::Spacings{{1, 2}, {3, 4}}));
	EXPECT_EQ(both.fixedDimensionsAbsent, 0);
	EXPECT_EQ(both.fixedDimensions, UI::kDimensionHorizontal);

	UI::Layout::ItemAttributes partial;
	gateway.readItemAttributes(viewNodeHandle(tree->getChild(1)), partial);
	// Two of four numbers don't count as padding: the flag stays set and the record keeps its
	// default spacings. The resize mode of the same node is read all the same.
	EXPECT_EQ(partial.spacingsAbsent, 1);
	EXPECT_EQ(partial.spacings, UI::Spacings{});
	EXPECT_EQ(partial.fixedDimensionsAbsent, 0);
	EXPECT_EQ(partial.fixedDimensions, UI::kDimensionNone);

	// A text the enumeration does not know is still a given mode; the value stays.
	UI::Layout::ItemAttributes unknown;
	gateway.readItemAttributes(viewNodeHandle(tree->getChild(2)), unknown);
	EXPECT_EQ(unknown.fixedDimensionsAbsent, 0);
	EXPECT_EQ(unknown.fixedDimensions, UI::kDimensionBoth);
}

// The four views cover a layout one level too deep, a layout among other children, a layout with
// children of its own, and a layout without any.
TEST(LayoutNodeGateway, OnlyOwnLayoutChildrenAndItemChildrenAreFound)
{
	DescriptionPtr description = parseTemplate("<view><view><layout/></view></view>"
	                                           "<view><layout-item/><view/><flow-layout gap='5'/><layout/></view>"
	                                           "<view><layout><layout-item/><grid-layout/><north view='top'/></layout></view>"
	                                           "<view><box-layout/></view>");
	ASSERT_TRUE(description);
	FTagNode* tree = description->getTemplate("t");
	FLayoutNodeGateway gateway;

	UI::TypedHandle grandchild = gateway.resolveLayoutNode(viewNodeHandle(tree->getChild(0)));
	// Not finding a layout still gives a handle with the layout node type; the null object is what
	// callers have to test.
	EXPECT_EQ(grandchild.object, nullptr);
	EXPECT_STREQ(grandchild.type, UI::Layout::kLayoutNodeType);

	UI::TypedHandle flow = gateway.resolveLayoutNode(viewNodeHandle(tree->getChild(1)));
	EXPECT_STREQ(flow.type, UI::Layout::kLayoutNodeType);
	// Child 2 is the first layout element: the layout-item and the view before it are passed over,
	// and the plain layout after it is not used.
	EXPECT_EQ(flow.object, static_cast<FLayoutItemNode*>(tree->getChild(1)->getChild(2)));
	EXPECT_EQ(gateway.resolveLayoutNode({UI::Layout::kLayoutNodeType, tree->getChild(1)}).object, nullptr)
	    << "not a view node handle";

	Core::String text = "kept";
	EXPECT_TRUE(gateway.getAttribute(flow, "gap", text));
	EXPECT_EQ(text, "5");
	// No type attribute is written in the skin; the answer is the element's own name.
	EXPECT_TRUE(gateway.getAttribute(flow, "type", text));
	EXPECT_EQ(text, "flow-layout");
	text = "kept";
	// A failed read leaves the caller's text alone, which is why it is reset to "kept" before
	// these calls.
	EXPECT_FALSE(gateway.getAttribute(flow, "margin", text));
	// The name is five characters long with a zero in the middle. It must not be cut at the zero
	// and taken for "gap", which the node does have.
	EXPECT_FALSE(gateway.getAttribute(flow, Core::StringView("gap\0x", 5), text));
	EXPECT_FALSE(gateway.getAttribute(viewNodeHandle(tree->getChild(1)), "gap", text));
	EXPECT_EQ(text, "kept");

	FTagNode* layout = tree->getChild(2)->getChild(0);
	RecordingVisitor visitor;
	// The return value counts all three children, but the nested grid-layout is not visited, so
	// the visitor sees two.
	EXPECT_EQ(gateway.visitChildren(gateway.resolveLayoutNode(viewNodeHandle(tree->getChild(2))), visitor), 3u);
	ASSERT_EQ(visitor.visits.size(), 2u);
	EXPECT_EQ(visitor.visits[0].first.object, static_cast<FLayoutItemNode*>(layout->getChild(0)));
	EXPECT_EQ(visitor.visits[0].second, 0u);
	EXPECT_EQ(visitor.visits[1].first.object, static_cast<FLayoutItemNode*>(layout->getChild(2)));
	EXPECT_STREQ(visitor.visits[1].first.type, UI::Layout::kLayoutNodeType);
	// The index counts the visits and not the places in the tree: the north element is child 2 but
	// gets index 1.
	EXPECT_EQ(visitor.visits[1].second, 1u);
	// As with type, the position is not written as an attribute; it comes from the element's name.
	EXPECT_TRUE(gateway.getAttribute(visitor.visits[1].first, "pos", text));
	EXPECT_EQ(text, "north");

	RecordingVisitor none;
	EXPECT_EQ(gateway.visitChildren(gateway.resolveLayoutNode(viewNodeHandle(tree->getChild(3))), none), 0u);
	// A handle without an object is accepted and has no children. The result of resolveLayoutNode
	// can therefore be passed on without a check.
	EXPECT_EQ(gateway.visitChildren({UI::Layout::kLayoutNodeType, nullptr}, none), 0u);
	EXPECT_TRUE(none.visits.empty());
}

TEST(LayoutEnvironment, InstalledAtStartWithTheSkinsNodeGatewayAndTheCurrentViewGateway)
{
	// Nothing in this test installs the environment before this line, so it has to be in place
	// from the program's start.
	ASSERT_TRUE(FLayoutEnvironment::isInstalled());
	ASSERT_EQ(Core::currentProvider<UI::Layout::IEnvironment>, &FLayoutEnvironment::Provider::shared());
	UI::Layout::IEnvironment* environment = UI::Layout::getEnvironment();
	ASSERT_NE(dynamic_cast<FLayoutEnvironment*>(environment), nullptr);
	UI::Layout::INodeGateway* nodes = environment->getNodeGateway();
	EXPECT_NE(dynamic_cast<FLayoutNodeGateway*>(nodes), nullptr);
	// Even a second environment, made just for this line, returns the same node gateway.
	EXPECT_EQ(FLayoutEnvironment().getNodeGateway(), nodes) << "one node gateway for the process";

	// The view gateway is whatever provider is current, the classic views' one when none is.
	auto* previous = Core::currentProvider<UI::Layout::IViewGateway>;
	// This provider lives on the stack, so the global pointer has to be moved off it before the
	// test ends; the saved one is put back below.
	Core::DefaultProvider<UI::Layout::IViewGateway, ULayoutGateway> other;
	Core::currentProvider<UI::Layout::IViewGateway> = &other;
	// The environment asks the current provider at each call and keeps no gateway of its own, so
	// the change shows at once.
	EXPECT_EQ(environment->getViewGateway(), other.get());
	Core::currentProvider<UI::Layout::IViewGateway> = nullptr;
	EXPECT_NE(dynamic_cast<ULayoutGateway*>(environment->getViewGateway()), nullptr);
	// Asking while no provider was set has also made one current.
	EXPECT_NE(Core::currentProvider<UI::Layout::IViewGateway>, nullptr);
	Core::currentProvider<UI::Layout::IViewGateway> = previous;

	// Installing again starts from a fresh environment in the same provider.
	FLayoutEnvironment::install();
	// Installing leaves the provider empty; the environment is made by the next getEnvironment
	// call. The pointer taken at the start of the test is not used after this.
	EXPECT_EQ(FLayoutEnvironment::Provider::shared().instance(), nullptr);
	EXPECT_EQ(Core::currentProvider<UI::Layout::IEnvironment>, &FLayoutEnvironment::Provider::shared());
	EXPECT_NE(dynamic_cast<FLayoutEnvironment*>(UI::Layout::getEnvironment()), nullptr);
}

namespace {

// Needed for the window that ViewTest sets up, in which the created views are placed.
class SkinLayoutTest : public ViewTesting::ViewTest
{
};

} // namespace

// Runs the whole way from skin text to frames. The layout element names the views by their ids and
// may stand before them in the container.
TEST_F(SkinLayoutTest, TheWizardsViewsArePlacedByTheSkinsLayoutElement)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='panel' size='0,0,300,100'>"
	                                    "<container id='box' size='0,0,300,100' pad='4,0,0,0'>"
	                                    "<border-layout><north view='top'/><west view='side'/><center view='middle'/>"
	                                    "</border-layout>"
	                                    "<view id='top' size='0,0,10,20'/>"
	                                    "<view id='side' size='0,0,50,10' max-size='40,0'/>"
	                                    "<view id='middle' size='0,0,10,10'/>"
	                                    "</container></template></templates></skin>"))
	    << ViewCreationTesting::utf8(wizard.getErrorText());
	UView* panel = wizard.createView("panel", nullptr, nullptr);
	ASSERT_NE(panel, nullptr);
	window->addView(panel);
	UView* box = panel->getFirstChild();
	ASSERT_NE(box, nullptr);
	// A layout element among its children is what makes the container place its views by the
	// engine.
	EXPECT_TRUE(box->isLayoutContainer());

	// Gives a child's frame as "left,top,right,bottom". A name that isn't found yields "missing",
	// so a lost view shows up as a plain difference in the text.
	auto frameOf = [&](const char* name) {
		for(UView* child = box->getFirstChild(); child; child = box->getNextChild(child))
			if(std::string(child->getUIViewName()) == name)
			{
				Rect r = child->getFrameRect();
				return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
				       std::to_string(r.bottom);
			}
		return std::string("missing");
	};
	// The padding moves the client area, in which the frames lie.
	EXPECT_EQ(box->getPreciseClientRect(), (Geometry::Rect{{4, 0}, {296, 100}}));
	// The client area is 300 - 4 = 296 wide. The north view takes all of it and keeps its own
	// height of 20.
	EXPECT_EQ(frameOf("top"), "0,0,296,20");
	// The view asks for 50 but its maximum is 40. The 0 in max-size sets no limit on the height,
	// so it stretches from 20 down to 100.
	EXPECT_EQ(frameOf("side"), "0,20,40,100");
	// The centre gets what is left: from 40, where the side view ends, to 296, and below the north
	// view.
	EXPECT_EQ(frameOf("middle"), "40,20,296,100");
}

} // namespace Quillmark
