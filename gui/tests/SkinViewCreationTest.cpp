/*
 * Builds views from small skins and compares the result with a text dump of the view tree. The
 * fixture's wizard parses the templates, then createView walks one of them while a
 * RecordingController supplies values, flags, sub-controllers and replacement views and counts
 * what it was asked for. Variables and symbols set by the markup must be gone when a build ends,
 * which several tests check. A root view returned by the wizard belongs to the test and has to be
 * released. Sizes in the markup are x, y, width and height, while the dumps show left, top, right
 * and bottom.
 */
#include "gui/tests/ViewCreationSupport.h"

#include "files/tests/FilesTestSupport.h"
#include "gui/controls/RadioGroup.h"
#include "gui/controls/UContainer.h"
#include "gui/skin/UIDescription.h"
#include "gui/view/URowColumn.h"
#include "gui/views/UCursorView.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/views/UCheckBoxBase.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"

using namespace Quillmark;
using namespace Quillmark::ViewCreationTesting;

namespace {

// Gives each test a wizard with no skin of its own yet and a fresh controller. The controller is
// held by a plain pointer with one reference, so it is released in TearDown and must not be
// released by a test.
class SkinViewCreationTest : public Testing::TemporaryRoot
{
protected:
	void SetUp() override
	{
		// The base sets up first and tears down last, so the controller lives entirely within the
		// time the base's set-up is in force.
		TemporaryRoot::SetUp();
		registerStandIns();
		controller = new RecordingController;
	}
	void TearDown() override
	{
		controller->release();
		TemporaryRoot::TearDown();
	}
	// Parses the templates (wrapped into a skin) into the wizard.
	void load(const std::string& templates, const std::string& resources = "")
	{
		// The resources go into a section before the templates, so callers pass bare elements. The
		// joined string is a temporary that lives until the end of this statement, which covers
		// the parse that reads it.
		ASSERT_TRUE(wizard.parseDescription(("<skin><resources>" + resources + "</resources><templates>" + templates +
		                                     "</templates></skin>")
		                                        .c_str()))
		    << utf8(wizard.getErrorText());
	}
	// The dump of a template's view, built for the recording controller.
	std::string build(const char8* name, bool withController = true)
	{
		UView* view = wizard.createView(name, withController ? static_cast<IController*>(controller) : nullptr, nullptr);
		// The text is taken before the release because the release may destroy the view. Tests
		// that need the view itself call createView directly.
		std::string text = dump(view);
		if(view)
			view->release();
		return text;
	}

	UIWizard wizard;
	RecordingController* controller = nullptr;
};

// ---- templates ----------------------------------------------------------------------------------

TEST_F(SkinViewCreationTest, TemplateRootsFitTheirRodaridAndKeepTheirProperties)
{
	load("<template name='fit'><view size='0,0,200,100'/></template>"
	     "<template name='moved' size='10,20,0,0'><view size='5,5,50,40'/></template>"
	     "<template name='fixed' size='0,0,400,300' title='Fixed' id='main' style='dialogstyle|sizable' "
	     "view-style='focusController allowStripping' sizelimit='100,50,800,600' help='Fix' focus-id='f1' "
	     "background='#FF0000' attach='all'><view size='0,0,10,10'/></template>"
	     "<template name='limitless' sizelimit='0,0,0,0'/>");
	// A template without a size takes the extent of its content. "moved" keeps its own corner
	// 10,20 and grows to the far edges of its child, 5 + 50 = 55 and 5 + 40 = 45, which gives
	// 65,65. A template without an id uses its name as one.
	EXPECT_EQ(build("fit"), "UBaseView '' 0,0,200,100 id=fit\n  UView '' 0,0,200,100\n");
	EXPECT_EQ(build("moved"), "UBaseView '' 10,20,65,65 id=moved\n  UView '' 5,5,55,45\n");

	UView* view = wizard.createView("fixed", controller, nullptr);
	auto* root = castTo<UBaseView>(view);
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(utf8(root->getTitle()), "Fixed");
	EXPECT_STREQ(root->getUIViewName(), "main");
	// The written id becomes the view's name, while the template's name is kept apart from it. In
	// the other templates here the two are the same.
	EXPECT_EQ(root->getTemplateName(), "fixed");
	EXPECT_EQ(root->getHelpText(), "Fix");
	EXPECT_EQ(root->getFocusId(), "f1");
	EXPECT_EQ(root->getWindowStyle(), 0xF1);
	// The first two flags come from the view-style words, with allowStripping setting
	// kCollapsible. The third comes from the background colour.
	EXPECT_EQ(root->getBaseFlags(), UBaseView::kFocusController | UBaseView::kCollapsible | UBaseView::kOwnBackground);
	int32 limits[4];
	root->getSizeLimits(limits);
	EXPECT_EQ(std::vector<int32>(limits, limits + 4), (std::vector<int32>{100, 50, 800, 600}));
	EXPECT_TRUE(root->hasSizeLimits());
	// The colour's channels have 16 bits, and the two hex digits of the markup land in the upper
	// byte, so FF becomes 0xFF00.
	EXPECT_EQ(root->getBackgroundColor(), GTK::Color(0xFF00, 0, 0, 0xFF00));
	EXPECT_EQ(root->getAttachFlags(), UView::kAttachMask);
	EXPECT_EQ(root->getOwnController(), static_cast<IController*>(controller));
	EXPECT_EQ(root->getFrameRect(), Rect(0, 0, 400, 300));
	view->release();

	view = wizard.createView("limitless", nullptr, nullptr);
	EXPECT_FALSE(castTo<UBaseView>(view)->hasSizeLimits()) << "all-zero limits are none";
	view->release();
	// The controller lists the templates built for it, in order. "limitless" is absent because it
	// was built without a controller.
	EXPECT_EQ(controller->created, (std::vector<std::string>{"fit", "moved", "fixed"}));

	// An unknown name, a null name and a wizard without a skin all give null, and the caller has
	// nothing to release.
	EXPECT_EQ(wizard.createView("nothing", controller, nullptr), nullptr);
	EXPECT_EQ(wizard.createView(nullptr, controller, nullptr), nullptr);
	UIWizard empty;
	EXPECT_EQ(empty.createView("fit", controller, nullptr), nullptr);
}

TEST_F(SkinViewCreationTest, BackgroundBitmapsAndWallpapersLieBehindTheRodarid)
{
	load("<template name='plain' size='0,0,50,50' background='back'><view size='1,1,10,10'/></template>"
	     "<template name='scaled' background='back' background-style='scale'><view size='0,0,120,80'/></template>"
	     "<template name='papered' size='0,0,60,40' wallpaper='paper'><view name='content' size='0,0,5,5'/></template>"
	     "<template name='paper'><view name='pattern' size='0,0,8,8'/></template>"
	     "<template name='unknown' size='0,0,60,40' wallpaper='none' background='nothing'/>",
	     "<dbitmap name='back' size='300,200'/>");
	// Without a background style the bitmap decides: its 300 by 200 replaces the 50 by 50 of the
	// template. With "scale" it is the other way round and the image takes the size of the
	// content. In both cases the content lies inside the image view, not beside it.
	EXPECT_EQ(build("plain"), "UBaseView '' 0,0,300,200 id=plain\n"
	                          "  UImage '' 0,0,300,200\n"
	                          "    UView '' 1,1,11,11\n");
	EXPECT_EQ(build("scaled"), "UBaseView '' 0,0,120,80 id=scaled\n"
	                           "  UImage '' 0,0,120,80\n"
	                           "    UView '' 0,0,120,80\n");
	// The wallpaper is a template of its own, built at the size of the view it lies behind. It
	// comes first among the children, with the content following as a sibling. Its own content is
	// not stretched and keeps its 8 by 8.
	EXPECT_EQ(build("papered"), "UBaseView '' 0,0,60,40 id=papered\n"
	                            "  UBaseView '' 0,0,60,40 id=paper\n"
	                            "    UView '' 0,0,8,8\n"
	                            "  UView '' 0,0,5,5\n");
	// Names that lead to no bitmap or template are passed over, and the view is still built.
	EXPECT_EQ(build("unknown"), "UBaseView '' 0,0,60,40 id=unknown\n");
}

TEST_F(SkinViewCreationTest, BuildingIntoAParentReplacesItsChildrenAndKeepsItsController)
{
	load("<template name='panel' title='Panel' id='p1' size='0,0,70,30'><view name='a' size='0,0,5,5'/></template>");
	auto* other = new RecordingController;
	auto* parent = new UBaseView(Rect(0, 0, 10, 10), 0, u"Old");
	parent->setController(other);
	// This child has to disappear, and the title and size given above have to change, for the test
	// to show that the template takes over the parent completely.
	parent->addView(new UView(Rect(0, 0, 3, 3), u"stale"));
	// The parent itself comes back, so there is one reference to release and not two. Its
	// controller stays the one set before, although another was passed for building the content.
	UView* result = wizard.createView("panel", controller, parent);
	EXPECT_EQ(result, parent);
	EXPECT_EQ(dump(parent), "UBaseView 'Panel' 0,0,70,30 id=p1\n  UView '' 0,0,5,5\n");
	EXPECT_EQ(parent->getOwnController(), static_cast<IController*>(other));
	parent->release();
	other->release();
}

// ---- the walk ------------------------------------------------------------------------------------

TEST_F(SkinViewCreationTest, TheWalkBuildsVariantsLoopsScopesAndNestedTemplatesInDocumentOrder)
{
	auto* sub = new RecordingController;
	sub->addValue("level");
	controller->addSub("mixer", sub);
	controller->addValue("pos");
	controller->addValue("choice");
	// The flag is what makes the condition "pro" hold; the wizard has no such symbol. Conditions
	// can thus be answered by the controller as well as by symbols.
	controller->flags = {"pro"};
	// The elements are built in document order, so each expected line can be matched to one of
	// them. The three loop passes shift by 20 each, to 0, 20 and 40. "leaked" asks for a symbol
	// after its set has closed and must not appear, the unknown control class makes nothing, and
	// the unknown element passes its children through to the template.
	load("<template name='main' size='0,0,300,200' help='Main'>"
	     "  <variant condition='pro'><view name='proOnly' size='0,0,10,10'/></variant>"
	     "  <variant condition='NOT pro'><view name='never' size='0,0,10,10'/></variant>"
	     "  <variant><view name='always' size='0,10,10,20'/></variant>"
	     "  <for name='[i]' range='1,3' offset='20,0'><view name='cell[i]' size='0,30,10,40' tip='Cell [i]'/></for>"
	     "  <set name='extra | more'><variant condition='extra AND more'><view name='set' size='0,0,1,1'/></variant></set>"
	     "  <variant condition='extra'><view name='leaked' size='0,0,1,1'/></variant>"
	     "  <controller name='mixer'><rack name='level' size='0,50,100,60'/><rack name='../pos' size='0,60,100,70'/></controller>"
	     "  <view name='inner' size='0,100,0,0'/>"
	     "  <mutable variable='$cls|$id' setting='Meter|m1' impose='wide'><variant condition='wide'><view name='$cls' id='$id' size='0,0,4,4'/></variant></mutable>"
	     "  <view name='Meter' size='0,0,7,7'/>"
	     "  <control class='Fader' size='0,0,8,8'/>"
	     "  <control class='Unknown' size='0,0,8,8'/>"
	     "  <image name='choice' size='0,0,6,6'/>"
	     "  <unknownthing><view name='wrapped' size='0,0,2,2' command='Edit|Copy'/></unknownthing>"
	     "</template>"
	     "<template name='inner' view-style='allowStripping' help='Inner'><container name='holder' size='0,0,30,20'/></template>");
	// Sizes are x, y, width and height; a template inside a template pushes no help prefix of its
	// own, and the collapsed container keeps the tip id it got inside.
	std::string expected = "UBaseView '' 0,0,300,200 id=main\n"
	                       "  UView '' 0,0,10,10 tipexID=Main:proOnly\n"
	                       "  UView '' 0,10,10,30 tipexID=Main:always\n"
	                       "  UView '' 0,30,10,70 tip=Cell 1 tipexID=Main:cell[i]\n"
	                       "  UView '' 20,30,30,70 tip=Cell 2 tipexID=Main:cell[i]\n"
	                       "  UView '' 40,30,50,70 tip=Cell 3 tipexID=Main:cell[i]\n"
	                       "  UView '' 0,0,1,1 tipexID=Main:set\n"
	                       "  URackView '' 0,50,100,110 tipexID=Main:level\n"
	                       "  URackView '' 0,60,100,130 tipexID=Main:../pos\n"
	                       "  UContainer '' 0,100,30,120 id=inner tipexID=Main:holder help=Inner\n"
	                       "  StandInView '' 0,0,4,4 kind=view id=$id tipexID=Main:$cls\n"
	                       "  StandInView '' 0,0,7,7 kind=view tipexID=Main:Meter\n"
	                       "  StandInView '' 0,0,8,8 kind=control\n"
	                       "  UImage '' 0,0,6,6 tipexID=Main:choice\n"
	                       "  UView '' 0,0,2,2 tipexID=Main:wrapped commandCategory=Edit commandName=Copy\n";
	// Variables are replaced in the tip but not in the tip id, which keeps "cell[i]". In the
	// mutable part "$cls" selects the class of Meter, yet id and tip id still show the names of
	// the variables.
	EXPECT_EQ(build("main"), expected);
	EXPECT_FALSE(wizard.isSymbolDefined("extra")) << "a set removes its symbols at its end";
	EXPECT_FALSE(wizard.isSymbolDefined("wide"));
	EXPECT_EQ(wizard.countVariables(), 0);
	// The build puts its controllers on a stack, including the one of the controller scope.
	// Nothing may be left on it afterwards.
	EXPECT_EQ(UIWizard::getTopController(), nullptr);
	EXPECT_EQ(sub->askedFor("level"), 1) << "the scope's sub-controller binds the rack";
	EXPECT_EQ(controller->askedFor("pos"), 1) << "\"../\" reaches the controller outside the scope";
	EXPECT_EQ(controller->askedFor("choice"), 1) << "an image is bound";
	EXPECT_EQ(controller->askedFor("inner"), 0) << "a view is not bound";
	EXPECT_EQ(controller->askedFor("holder"), 0) << "a container is not bound";
}

TEST_F(SkinViewCreationTest, ControllersRefuseMakeAndReplaceViews)
{
	controller->refused = {"refused"};
	controller->made = {{"madeByController", "custom"}};
	controller->replaced = {"swap"};
	load("<template name='t' size='0,0,100,100'>"
	     "<view name='refused' size='0,0,5,5'><view name='child' size='0,0,1,1'/></view>"
	     "<view name='madeByController' size='0,0,6,6'/>"
	     "<container name='swap' size='0,0,7,7'><view name='kept' size='0,0,2,2'/></container>"
	     "</template>");
	// A refused view is missing together with its subtree. A replacement stands in for the
	// container the wizard would have used, and it receives the children built for that container.
	EXPECT_EQ(build("t"), "UBaseView '' 0,0,100,100 id=t\n"
	                      "  StandInView '' 0,0,6,6 kind=custom\n"
	                      "  StandInView '' 0,0,7,7 kind=replacement\n"
	                      "    UView '' 0,0,2,2\n");
	// The child of the refused view was not even asked for, so the walk stops at the refusal
	// instead of building and then discarding.
	EXPECT_EQ(controller->askedFor("child"), 0);
}

// Controls the controller makes for the radio-group test: the group, plain choices and one
// control that can be a dialog's default.
class GroupMakingController : public RecordingController
{
public:
	// A control that says it can be the default. Two of these are made below so that only the
	// style attribute can tell them apart.
	class DefaultCapable : public UControl
	{
	public:
		using UControl::UControl;
		bool canBeDefaultControl() const override { return true; }
	};

	UView* createView(FViewNode* node, UIDescription* description) override
	{
		const std::string name = node->getName();
		if(name == "group")
			return new RadioGroup(node->getRect(), u"group", nullptr, 0);
		if(name == "ok" || name == "plainDefault")
			return new DefaultCapable(node->getRect(), u"ok", nullptr, 0);
		// rfind with position 0 matches at the start of the name only, so this catches choiceA,
		// choiceB and choiceStyled. Only the last gets style 1, which later shows whether the
		// group overwrites a style that was already set.
		if(name.rfind("choice", 0) == 0)
			return new UControl(node->getRect(), u"choice", nullptr, name == "choiceStyled" ? 1 : 0);
		// Other names, such as the template and the plain box, go through the recording controller
		// as in the other tests.
		return RecordingController::createView(node, description);
	}
};

TEST_F(SkinViewCreationTest, RadioGroupsTakeEveryNestedControlAndDefaultControlsTheirMark)
{
	IPtr<GroupMakingController> groupController = owned(new GroupMakingController);
	// One choice is a direct child of the group and two lie inside a plain view. This shows that
	// membership reaches through views that are not controls themselves.
	load("<template name='t' size='0,0,100,100'>"
	     "<control name='group' size='0,0,80,80'>"
	     "<view name='box' size='0,0,40,40'><control name='choiceA' size='0,0,5,5'/>"
	     "<control name='choiceStyled' size='0,10,5,5'/></view>"
	     "<control name='choiceB' size='50,0,5,5'/>"
	     "</control>"
	     "<control name='ok' style='default' size='0,90,10,10'/>"
	     "<control name='plainDefault' size='20,90,10,10'/>"
	     "</template>");
	IPtr<UView> root = owned(wizard.createView("t", groupController, nullptr));
	ASSERT_TRUE(root);
	auto* group = castTo<RadioGroup>(root->getChild(0));
	ASSERT_NE(group, nullptr);
	// Made once each: the walk leaves the group's subtree to the group.
	ASSERT_EQ(group->getChildCount(), 2);
	UView* box = group->getChild(0);
	ASSERT_EQ(box->getChildCount(), 2);
	auto* choiceA = castTo<UControl>(box->getChild(0));
	auto* choiceStyled = castTo<UControl>(box->getChild(1));
	auto* choiceB = castTo<UControl>(group->getChild(1));
	ASSERT_TRUE(choiceA && choiceStyled && choiceB);
	// The direct child joined as it was added; the nested ones after, depth first.
	ASSERT_EQ(group->getMemberCount(), 3);
	// Members are identified by the value object of their control, so these lines check the order
	// as well as the membership.
	EXPECT_EQ(group->getMember(0), choiceB->getValue());
	EXPECT_EQ(group->getMember(1), choiceA->getValue());
	EXPECT_EQ(group->getMember(2), choiceStyled->getValue());
	// The group gives style 2 to members that came with style 0. choiceStyled already had style 1
	// and keeps it.
	EXPECT_EQ(choiceA->getStyle(), 2);
	EXPECT_EQ(choiceB->getStyle(), 2);
	EXPECT_EQ(choiceStyled->getStyle(), 1);

	// Both controls can be a default, but only "ok" asks for it in its style.
	EXPECT_TRUE(castTo<UControl>(root->getChild(1))->isStdDefControl());
	EXPECT_FALSE(castTo<UControl>(root->getChild(2))->isStdDefControl());

	// Built as a tree of its own, the group's controls are still made once.
	IPtr<UView> tree = owned(wizard.createViewTree(nullptr, static_cast<FViewNode*>(wizard.getDescription()->getTemplate("t")->getChildren()[0]),
	                                               groupController, true));
	ASSERT_TRUE(castTo<RadioGroup>(tree.get()));
	// The group is now the root of the tree, and two children means the wizard did not add the
	// subtree a second time.
	EXPECT_EQ(tree->getChildCount(), 2);
}

TEST_F(SkinViewCreationTest, CommonSettingsCommandsTipIdsCursorsAndFocus)
{
	load("<template name='t' size='0,0,100,100' help='Main'>"
	     "<view name='ok' size='0,0,1,1'/>"
	     "<view id='x1' size='0,0,1,1'/>"
	     "<view name='own' tipexID='mine' size='0,0,1,1'/>"
	     "<view size='0,0,1,1'/>"
	     "<view name='c1' command='Edit|Copy' size='0,0,1,1'/>"
	     "<view name='c2' command='Edit' size='0,0,1,1'/>"
	     "<view name='c3' command='Edit|Copy|More' size='0,0,1,1'/>"
	     "<view name='pointer' cursor='pointhand' attach='left right' size='1,2,3,4'/>"
	     "<view name='lost' cursor='nosuchcursor' size='0,0,1,1'/>"
	     "<view name='adaptive' adaptive='yes' size='0,0,1,1'/>"
	     "<view name='props' size='0,0,1,1'><property name='p[k]' value='v[k]' style='embedded'/><property name='q'/></view>"
	     "</template>");
	// The wizard holds its own reference to a pushed variable, so the local one is given back at
	// once. The pop after the build has to match the push, as this variable was not made by the
	// markup.
	auto* variable = new UIWizardVariable("[k]", CmVariant(int64(7)));
	wizard.pushVariable(variable);
	variable->release();
	UView* root = wizard.createView("t", controller, nullptr);
	wizard.popVariable();
	ASSERT_NE(root, nullptr);
	// The tip id is the written one if there is one, else the help prefix with the name, else with
	// the id, and without any of these there is none. A command counts only with exactly two
	// parts, so c2 and c3 have none.
	EXPECT_EQ(dump(root), "UBaseView '' 0,0,100,100 id=t\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:ok\n"
	                      "  UView '' 0,0,1,1 id=x1 tipexID=Main:x1\n"
	                      "  UView '' 0,0,1,1 tipexID=mine\n"
	                      "  UView '' 0,0,1,1\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:c1 commandCategory=Edit commandName=Copy\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:c2\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:c3\n"
	                      "  UCursorView '' 1,2,4,6\n"
	                      "  UView '' 1,2,4,6 tipexID=Main:pointer\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:lost\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:adaptive\n"
	                      "  UView '' 0,0,1,1 tipexID=Main:props\n");
	// The cursor view is a child of its own, placed directly before the view it belongs to and
	// with the same rectangle. That makes 12 children for 11 elements, and pointer sits at index
	// 8. An unknown cursor name adds no such view.
	auto* cursorView = castTo<UCursorView>(root->getChild(7));
	ASSERT_NE(cursorView, nullptr);
	EXPECT_NE(cursorView->getCursor(), nullptr);
	// The attach sides are copied from the view, so both move together when the parent is resized.
	EXPECT_EQ(cursorView->getAttachFlags(), UView::kAttachLeft | UView::kAttachRight);
	EXPECT_TRUE(root->getChild(10)->hasFlag(UView::kLimitsFromAttachedChildren));
	EXPECT_FALSE(root->getChild(9)->hasFlag(UView::kLimitsFromAttachedChildren));
	ASSERT_EQ(root->getChildCount(), 12);
	// The properties hang on the view as an attribute. Their names and values had the variable
	// filled in while it was on the wizard, so p[k] is found as p7.
	FStringIDAttribute* attribute = root->getChild(11)->find("PropertyCollection");
	ASSERT_NE(attribute, nullptr);
	auto* properties = objectCast<UPropertyCollection>(attribute->getUnknown());
	ASSERT_NE(properties, nullptr);
	EXPECT_EQ(properties->countChildren(), 1) << "only embedded properties are copied";
	EXPECT_STREQ(properties->getPropertyValue("p7", 0), "v7");
	root->release();
}

TEST_F(SkinViewCreationTest, SingleChildTemplatesCollapseOnlyWhenTheChildSitsAtTheOrigin)
{
	load("<template name='outer' size='0,0,100,100'>"
	     "<view name='atOrigin' size='0,0,0,0'/><view name='shifted'/><view name='plain'/><view name='limited'/>"
	     "<view name='twice' size='5,5,40,0'/></template>"
	     "<template name='atOrigin' title='Holder' id='holder' help='Help' view-style='allowStripping'>"
	     "<view size='0,0,30,10'/></template>"
	     "<template name='shifted' view-style='allowStripping'><view size='10,0,30,10'/></template>"
	     "<template name='plain'><view size='0,0,30,10'/></template>"
	     "<template name='limited' view-style='allowStripping' sizelimit='1,1,500,500'><view size='0,0,30,10'/></template>"
	     "<template name='twice' view-style='allowStripping' size='0,0,30,10'><view size='0,0,30,10'/><view size='0,0,1,1'/></template>");
	UView* root = wizard.createView("outer", nullptr, nullptr);
	ASSERT_NE(root, nullptr);
	// Only the first holder disappears, and its child takes over title, id and help. The others
	// stay because the child is shifted, collapsing was not allowed, there are size limits to
	// keep, or there are two children. The last one takes its corner 5,5 from the referring view
	// but its 30 by 10 from the template, not the width 40.
	EXPECT_EQ(dump(root), "UBaseView '' 0,0,100,100 id=outer\n"
	                      "  UView 'Holder' 0,0,30,10 id=holder help=Help\n"
	                      "  UBaseView '' 0,0,40,10 id=shifted\n"
	                      "    UView '' 10,0,40,10\n"
	                      "  UBaseView '' 0,0,30,10 id=plain\n"
	                      "    UView '' 0,0,30,10\n"
	                      "  UBaseView '' 0,0,30,10 id=limited\n"
	                      "    UView '' 0,0,30,10\n"
	                      "  UBaseView '' 5,5,35,15 id=twice\n"
	                      "    UView '' 0,0,30,10\n"
	                      "    UView '' 0,0,1,1\n");
	root->release();
}

TEST_F(SkinViewCreationTest, StandardControlsComeFromTheTemplateScheme)
{
	controller->addValue("ok");
	controller->addValue("bar");
	load("<template name='t' size='0,0,300,200' scheme='standin'>"
	     "<button name='ok' title='OK'/>"
	     "<radiobutton name='r' title='Radio' size='0,0,50,0'/>"
	     "<progressbar name='bar' style='border animated'/>"
	     "<listbox name='list' size='0,0,40,40'/>"
	     "<control class='Unknown' size='0,0,8,8'/>"
	     "<rowcol name='rc' title='Row' style='vertical' spacing='1,2,3,4' rowheight='12' size='0,0,50,50'/>"
	     "<word-wrap-container size='0,0,20,20'/>"
	     "</template>"
	     "<template name='base'><button title='OK'/></template>");
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	// Controls are bound where the controller has a value of their name, here "ok" and "bar". A
	// width or height of 0 is filled in by the scheme for the button and the radio button, while
	// the progress bar keeps its empty rectangle. The unknown class makes nothing.
	EXPECT_EQ(dump(root), "UBaseView '' 0,0,300,200 id=t\n"
	                      "  StandInControl 'OK' 0,0,82,28 type=0 bound\n"
	                      "  StandInControl 'Radio' 0,0,50,16 type=3\n"
	                      "  StandInControl '' 0,0,0,0 type=8 bound\n"
	                      "  StandInControl '' 0,0,40,40 type=9\n"
	                      "  URowColumn 'Row' 0,0,50,50\n"
	                      "  UWordWrapContainer '' 0,0,20,20\n");
	EXPECT_EQ(castTo<StandInControl>(root->getChild(2))->style, 5);
	auto* rowColumn = castTo<URowColumn>(root->getChild(4));
	EXPECT_EQ(rowColumn->itemSize, 12);
	// The last of the four spacing numbers is the one that ends up as the vertical spacing.
	EXPECT_EQ(rowColumn->spacingV, 4);
	root->release();
	// The base scheme makes the text button only, a native push button.
	EXPECT_EQ(build("base"), "UBaseView '' 0,0,82,28 id=base\n  UPlatformTextButton 'OK' 0,0,82,28\n");
}

// Check boxes come from the scheme unless the element asks for the cross; their options set
// the radio and momentary flags. Labels take the title (or the value's text) with "just" as
// their alignment, and legacy containers keep their children where they were put.
TEST_F(SkinViewCreationTest, CheckBoxesLabelsAndLegacyContainers)
{
	// The value serves two elements, the first check box and the second label. The label has no
	// title and so shows the text of the value.
	controller->addValue("on");
	load("<template name='t' size='0,0,300,200'>"
	     "<checkbox name='on' title='Plain' size='0,0,10,20'/>"
	     "<checkbox name='c' title='Cross' style='cross radio push' size='0,30,10,50'/>"
	     "<checkbox name='c2' bitmap='missing' size='0,60,0,0'/>"
	     "<label title='Text' just='right' style='autowidth' size='200,0,100,20'/>"
	     "<label name='on' size='0,100,0,0'/>"
	     "<legacy-container size='10,120,110,180'><view size='40,5,60,25'/></legacy-container>"
	     "</template>");
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	auto* plain = castTo<UCustomCheckBox>(root->getChild(0));
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->getFlags(), 0);
	auto* cross = castTo<UCrossBox>(root->getChild(1));
	ASSERT_NE(cross, nullptr);
	EXPECT_EQ(cross->getFlags(), UCheckBoxBase::kRadio | UCheckBoxBase::kMomentary);
	// An unknown bitmap makes the scheme's box; width and height 0 take the check-box metric.
	auto* fallback = castTo<UCustomCheckBox>(root->getChild(2));
	ASSERT_NE(fallback, nullptr);
	EXPECT_EQ(fallback->getHeight(), UScheme::getDefault()->getMetric(9));
	auto* label = castTo<ULabel>(root->getChild(3));
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(utf8(label->getName()), "Text");
	EXPECT_EQ(label->getAlignment(), ULabel::kAlignRight);
	// The label was placed at 200 with width 100. Being aligned right, it keeps the right edge at
	// 300 when autowidth fits it to its text, so the left edge is the one that moves.
	EXPECT_EQ(label->getFrameRect().right, 300);
	EXPECT_EQ(label->getWidth(), label->getFont().getStringSize(u"Text").width);
	auto* valueLabel = castTo<ULabel>(root->getChild(4));
	ASSERT_NE(valueLabel, nullptr);
	// The expected text is asked from the same value, so the check does not depend on how a value
	// is turned into text.
	String expected;
	controller->getValue("on")->toString(expected);
	EXPECT_EQ(utf8(valueLabel->getName()), utf8(expected));
	// A label with height 0 takes its height from metric 3 of the scheme, where the check box
	// above uses metric 9.
	EXPECT_EQ(valueLabel->getHeight(), UScheme::getDefault()->getMetric(3));
	UView* legacy = root->getChild(5);
	ASSERT_TRUE(legacy && legacy->isTypeOf("ULegacyContainer", false));
	EXPECT_EQ(legacy->getChild(0)->getFrameRect(), Rect(40, 5, 100, 30));
	root->release();
}

TEST_F(SkinViewCreationTest, ImagesTakeTheirBitmapsFromTheSkin)
{
	controller->addValue("frames");
	controller->addValue("pick");
	// The two bitmaps differ in size, 3 by 4 and 5 by 6, so a test can tell from the width which
	// of them an image shows.
	load("<template name='t' size='0,0,100,100'>"
	     "<image name='frames' bitmap='a' collection='all' style='scale' title='Strip'/>"
	     "<image name='keep' bitmap='a' collection='empty'/>"
	     "<image name='pick' bitmap='a'><property name='bitmap' value='b'/><property name='bitmap' value='none'/></image>"
	     "<image name='painted' painter='Knob' size='0,0,4,4'/>"
	     "</template>",
	     "<dbitmap name='a' size='3,4'/><dbitmap name='b' size='5,6'/>"
	     "<bitmapcollection name='all'><bitmap bitmap='a'/><bitmap bitmap='b'/></bitmapcollection>"
	     "<bitmapcollection name='empty'/>");
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 3) << "painted images come with the painter views";
	auto* frames = castTo<UImage>(root->getChild(0));
	auto* keep = castTo<UImage>(root->getChild(1));
	auto* pick = castTo<UImage>(root->getChild(2));
	ASSERT_TRUE(frames && keep && pick);
	EXPECT_EQ(utf8(frames->getName()), "Strip");
	EXPECT_EQ(frames->getStyle(), UImage::kScale);
	// The collection takes the place of the bitmap attribute. Were its two bitmaps added to it,
	// the count would be 3.
	EXPECT_EQ(frames->getBitmapCount(), 2);
	EXPECT_EQ(controller->values["frames"]->getRefCount(), 2) << "the image holds the value that selects its bitmap";
	EXPECT_EQ(keep->getBitmapCount(), 1) << "an empty collection keeps the bitmap";
	EXPECT_EQ(pick->getBitmapCount(), 2) << "a property naming no bitmap adds none";
	// The bitmap attribute comes first and the property adds b after it, so the current bitmap is
	// still a with width 3.
	EXPECT_EQ(pick->getBitmap()->getWidth(), 3);
	root->release();
}

// ---- structural elements -------------------------------------------------------------------------

TEST_F(SkinViewCreationTest, LoopsCountRangesStepsConditionsAndOffsets)
{
	struct Case
	{
		const char8* loop;
		const char8* expected;
	};
	// Each result lists the passes as value@left. With pass 2 failing its condition, "failskip"
	// closes the gap, so 3 stands at 10, while "failspace" leaves the room and puts 3 at 20.
	// Without either style the loop ends at the first failure. A range that runs downwards counts
	// down, and a single number makes a single pass.
	const Case cases[] = {
	    {"range='5,1'", "5@0 4@0 3@0 2@0 1@0 "},
	    {"range='3'", "3@0 "},
	    {"range='1,5' step='2'", "1@0 3@0 "},
	    {"range='1,4' offset='10,0'", "1@0 2@10 3@20 4@30 "},
	    {"range='1,4' offset='10,0' condition='NOT skip$v' style='failskip'", "1@0 3@10 4@20 "},
	    {"range='1,4' offset='10,0' condition='NOT skip$v' style='failspace'", "1@0 3@20 4@30 "},
	    {"range='1,4' offset='10,0' condition='NOT skip$v'", "1@0 "},
	    {"range='1,3' data='rows'", "7@0 9@0 "},
	    {"range='1,3' data='unknown'", "1@0 2@0 3@0 "},
	};
	// For the data source "rows" the controller replaces the range, giving 7 and 9 because 11
	// would pass the final 10. For other data it returns without touching the message, and the
	// written range stays in force.
	controller->loopParams = [](FMessage& message) {
		if(std::string(message.getString8("data") ? message.getString8("data") : "") != "rows")
			return;
		message.setInt("first", 7);
		message.setInt("final", 10);
		message.setInt("step", 2);
	};
	for(const Case& entry : cases)
	{
		// Each case has a wizard of its own because they all name their template "t".
		UIWizard caseWizard;
		ASSERT_TRUE(caseWizard.parseDescription(
		    (std::string("<skin><templates><template name='t' size='0,0,10,10'><for name='$v' ") + entry.loop +
		     "><view tip='$v' size='0,0,1,1'/></for></template></templates></skin>")
		        .c_str()))
		    << entry.loop << ": " << utf8(caseWizard.getErrorText());
		// The loop variable is filled into the condition before it is tested, so pass 2 asks for
		// "skip2" and is the one that fails.
		controller->flags = {"skip2"};
		UView* root = caseWizard.createView("t", controller, nullptr);
		ASSERT_NE(root, nullptr);
		std::string names;
		for(int32 i = 0; i < root->getChildCount(); i++)
		{
			const Rect& frame = root->getChild(i)->getFrameRect();
			names += utf8(root->getChild(i)->getTooltipText()) + "@" + std::to_string(frame.left) + " ";
		}
		EXPECT_EQ(names, entry.expected) << entry.loop;
		root->release();
	}
}

TEST_F(SkinViewCreationTest, FramesRowsAndScopesShapeTheWalk)
{
	auto* sub = new RecordingController;
	sub->addValue("inside");
	controller->addSub("sub", sub);
	controller->addValue("outside");
	load("<template name='t' size='0,0,500,500' scheme='standin'>"
	     "<row width='300' margin='0' spacing='0'><view size='0,0,200,10'/></row>"
	     "<row width='300' margin='0' spacing='0' attach='left right'><view size='0,0,400,10'/></row>"
	     "<col title='Column' height='50'><view size='0,0,10,10'/><view size='0,0,10,10'/></col>"
	     "<scrollview size='0,0,50,50'/>"
	     "<controller name='sub'><rack name='inside'/><rack name='../outside'/></controller>"
	     "<controller name='missing'><view size='0,0,1,1'/></controller>"
	     "<set name='defined'><view size='0,0,2,2'/></set>"
	     "</template>");
	// Defined before the build on purpose, to see whether the set restores it or removes it.
	wizard.defineSymbol("defined");
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	// The width of a row is a minimum: 300 holds for content of 200, but content of 400 widens the
	// row. The column has a margin and spacing of 3, so the second view starts at 3 + 10 + 3 = 16,
	// which is also the column's width. The scroll view without a child and the scope with an
	// unknown controller leave nothing behind.
	EXPECT_EQ(dump(root), "UBaseView '' 0,0,500,500 id=t\n"
	                      "  URowColumn '' 0,0,300,10\n"
	                      "    UView '' 0,0,200,10\n"
	                      "  URowColumn '' 0,0,400,10\n"
	                      "    UView '' 0,0,400,10\n"
	                      "  URowColumn 'Column' 0,0,16,50\n"
	                      "    UView '' 3,3,13,13\n"
	                      "    UView '' 3,16,13,26\n"
	                      "  URackView '' 0,0,0,0\n"
	                      "  URackView '' 0,0,0,0\n"
	                      "  UView '' 0,0,2,2\n");
	EXPECT_EQ(root->getChild(1)->getAttachFlags(), UView::kAttachLeft | UView::kAttachRight);
	// The same scope asks two controllers: plain names go to the sub-controller, and a leading
	// "../" goes to the one outside.
	EXPECT_EQ(sub->askedFor("inside"), 1);
	EXPECT_EQ(controller->askedFor("outside"), 1);
	EXPECT_FALSE(wizard.isSymbolDefined("defined")) << "a set removes a symbol defined before it";
	root->release();

	// Without a controller nothing below a controller scope is made.
	EXPECT_EQ(build("t", false).find("URackView"), std::string::npos);
}

TEST_F(SkinViewCreationTest, MutablePartsGroupAChildTemplateWithTheirVariablesAndSymbols)
{
	load("<template name='t' size='0,0,200,100'>"
	     "<mutable variable='$kind|$tip' setting='Meter' impose='compact' child='part'/>"
	     "<mutable condition='never' variable='$kind' setting='Meter' impose='compact' child='part'/>"
	     "<mutable variable='$kind' setting='Meter'><view name='$kind' size='0,0,3,3'/></mutable>"
	     "<mutable child='missing'/>"
	     "</template>"
	     "<template name='part'><view name='$kind' tip='[$tip]' size='2,3,10,10'/>"
	     "<variant condition='compact'><view size='0,20,5,5'/></variant></template>");
	// A failed condition still builds the content, without the variables and symbols.
	EXPECT_EQ(build("t"), "UBaseView '' 0,0,200,100 id=t\n"
	                      "  UView '' 0,0,12,25\n"
	                      "    StandInView '' 2,3,12,13 kind=view tip=[]\n"
	                      "    UView '' 0,20,5,25\n"
	                      "  UView '' 0,0,12,13\n"
	                      "    UView '' 2,3,12,13 tip=[$tip]\n"
	                      "  StandInView '' 0,0,3,3 kind=view\n"
	                      "  UView '' 0,0,0,0\n");
	EXPECT_EQ(wizard.countVariables(), 0);
	EXPECT_FALSE(wizard.isSymbolDefined("compact"));
}

// ---- bounds --------------------------------------------------------------------------------------

TEST_F(SkinViewCreationTest, RunawayTemplatesAndLoopsEndAtOnceWithALogEntry)
{
	// Each template would run without end or far too long if built as written. "emptyNested" makes
	// no views at all, so a limit on views could not stop it and the passes need a limit of their
	// own. "extreme" spans the full 32-bit range, whose count no longer fits into 32 bits.
	load("<template name='self'><view name='self'/></template>"
	     "<template name='ping'><view name='pong'/></template><template name='pong'><view name='ping'/></template>"
	     "<template name='paper' wallpaper='paper' size='0,0,10,10'/>"
	     "<template name='mutableSelf'><mutable child='mutableSelf'/></template>"
	     "<template name='billion' size='0,0,10,10'><for name='i' range='1,1000000000'><view size='0,0,1,1'/></for></template>"
	     "<template name='extreme' size='0,0,10,10'><for name='i' range='-2147483648,2147483647'><view/></for></template>"
	     "<template name='still' size='0,0,10,10'><for name='i' range='1,5' step='0'><view/></for>"
	     "<for name='i' range='1,5' step='-1'><view/></for></template>"
	     "<template name='nested' size='0,0,10,10'><for name='i' range='1,1000'><view size='0,0,1,1'>"
	     "<for name='j' range='1,1000'><view size='0,0,1,1'/></for></view></for></template>"
	     "<template name='emptyNested' size='0,0,10,10'><for name='i' range='1,10000'><for name='j' range='1,10000'>"
	     "</for></for></template>"
	     "<template name='deep0'><view name='deep1'/></template>");
	std::string chain;
	// The chain continues deep0 well beyond the accepted depth. It is parsed in a second call, and
	// the templates loaded before remain available, as deep0 has to find deep1.
	for(int32 i = 1; i < 40; i++)
		chain += "<template name='deep" + std::to_string(i) + "'><view name='deep" + std::to_string(i + 1) + "'/></template>";
	ASSERT_TRUE(wizard.parseDescription(("<skin><templates>" + chain + "</templates></skin>").c_str()));

	struct Case
	{
		const char8* name;
		const char8* log;
	};
	const Case cases[] = {
	    {"self", "Template 'self' includes itself"},
	    {"ping", "Template 'ping' includes itself"},
	    {"paper", "Template 'paper' includes itself"},
	    {"mutableSelf", "Template 'mutableSelf' includes itself"},
	    {"billion", "Loop 'i' of 1000000000 passes"},
	    {"extreme", "Loop 'i' of 4294967296 passes"},
	    {"still", "Loop 'i' has a step below 1"},
	    {"nested", "View creation stopped after 100000 views"},
	    {"emptyNested", "View creation stopped after 1000000 loop passes"},
	    {"deep0", "Templates nest too deep at 'deep32'"},
	};
	for(const Case& entry : cases)
	{
		// The check below reads the first entry, so entries of the previous case have to be
		// removed.
		wizard.clearCreationLog();
		UView* view = wizard.createView(entry.name, controller, nullptr);
		// Reaching a limit does not discard the build. The caller still gets the view with what
		// was made up to then, and has to release it.
		EXPECT_NE(view, nullptr) << entry.name;
		ASSERT_FALSE(wizard.getCreationLog().empty()) << entry.name;
		EXPECT_EQ(wizard.getCreationLog().front(), entry.log);
		if(std::string(entry.name) == "nested")
		{
			// 99 full rows of 1 + 1000 views, then a row that ends the budget.
			ASSERT_EQ(view->getChildCount(), 100);
			EXPECT_EQ(view->getChild(98)->getChildCount(), 1000);
			// The full rows use 99 * 1001 = 99099 views and the last row itself one more. That
			// leaves 900 of the 100000 for its children.
			EXPECT_EQ(view->getChild(99)->getChildCount(), 100000 - 99 * 1001 - 1);
			EXPECT_EQ(wizard.getCreationLog().size(), 1u) << "logged once";
		}
		if(view)
			view->release();
	}
}

TEST_F(SkinViewCreationTest, ViewsOutliveAReloadOfTheirSkin)
{
	load("<template name='t' size='0,0,50,50'><view name='p' size='0,0,5,5' tip='before'>"
	     "<property name='k' value='v' style='embedded'/></view></template>");
	UView* view = wizard.createView("t", controller, nullptr);
	ASSERT_NE(view, nullptr);
	// An empty description pushes out the skin the view came from. The wizard keeps its own
	// reference to it, so the local one is released straight away.
	UIDescription* replacement = new UIDescription;
	wizard.setDescription(replacement);
	replacement->release();
	EXPECT_EQ(wizard.getDescription()->getTemplate("t"), nullptr);
	// The view must still have its tip and its properties although the wizard no longer knows the
	// template. This holds only if building leaves nothing in the view that depends on the old
	// skin's nodes.
	EXPECT_EQ(dump(view), "UBaseView '' 0,0,50,50 id=t\n  UView '' 0,0,5,5 tip=before\n");
	auto* properties = objectCast<UPropertyCollection>(view->getChild(0)->find("PropertyCollection")->getUnknown());
	ASSERT_NE(properties, nullptr);
	EXPECT_STREQ(properties->getPropertyValue("k", 0), "v");
	view->release();
}

} // namespace
