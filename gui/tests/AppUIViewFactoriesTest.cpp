// The AppUI view types of a skin: one skin holding every registered name and alias, built by the
// wizard on a headless window, with the class, rectangle and key settings of each view in one
// table; then the creators on their own, where the wizard would hide what they answer: the
// controller view's rectangle handed over and put back, a template view naming its own template,
// the names that make nothing, and every creator without a wizard or controller.

#include "AppUICreatorTestSupport.h"
#include "ViewCreationSupport.h"
#include "ViewTestSupport.h"

#include "base/values/StringValue.h"
#include "base/values/Value.h"
#include "gui/appui/colors/SceneColorValueGroup.h"
#include "gui/appui/colors/SceneCustomColorArea.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/views/FillDecor.h"
#include "gui/appui/views/FrameViews.h"
#include "gui/appui/views/SectionViews.h"
#include "gui/appui/views/VariantHandle.h"
#include "gui/appui/views/ViewFactories.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URowColumn.h"
#include "gui/views/UAlternateView.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Views {

namespace {

using ViewCreationTesting::StandInView;
using ViewCreationTesting::utf8;

// Makes a view for "Made" only once the node has a rectangle, and notes every rectangle it was
// handed; the wizard asks it before the creators do.
class SizingController : public ViewCreationTesting::RecordingController
{
public:
	// The rectangle is noted before the decision, so refused calls show up in `handed` too. A node
	// named "Made" with an empty rectangle is refused like one with another name, which makes the
	// view's existence proof that a rectangle was supplied.
	UView* createView(FViewNode* node, UIDescription*) override
	{
		handed.push_back(node->getRect());
		if(std::string(node->getName()) != "Made" || node->getRect().isEmpty())
			return nullptr;
		return new StandInView(node->getRect(), "controller");
	}
	// Grows with each call and is not reset here; a test that compares it clears it before the
	// call it is interested in.
	std::vector<Rect> handed;
};

// Every registered name and alias once or more, between tags no one registered.
constexpr const char8* kWholeSkin =
    "<skin><templates>"
    "<template name='inner' size='0,0,40,30'><spacer size='0,0,40,30'/></template>"
    "<template name='whole' size='0,0,800,900'>"
    "<caption title='Head' size='0,0,100,20'/><sub-caption title='Sub' size='0,0,100,20'/>"
    "<text-label size='0,0,100,20'/><text-label-block size='0,0,100,20'/><sub-text-label size='0,0,100,20'/>"
    "<text-title size='0,0,100,20'/><text-title-block size='0,0,100,20'/>"
    "<text-title-bold size='0,0,100,20'/><text-title-bold-block size='0,0,100,20'/>"
    "<text-banner title='Banner' symbol='play' size='0,0,100,20'/>"
    "<rendered-decor name='value-display' size='0,0,40,20'/><rendered-decor name='Value-display' size='0,0,40,20'/>"
    "<symbol name='play' size='0,0,20,20'/><symbol-tile symbol='play' size='0,0,30,30'/>"
    "<popup-frame size='0,0,120,80'/><popup-titled-frame title='Pop [k]' size='0,0,120,80'/>"
    "<popup-palette-frame size='0,0,120,80'/>"
    "<spacer size='5,6,30,20' title='Gap'/>"
    "<sub-spacer size='5,5,50,50' title='T' tooltip='Tip'/>"
    "<subspacer/><gap-spacer size='1,1,99,99'/><empty-spacer/>"
    "<no-such-view size='0,0,10,10'/>"
    "<adaptive-spacer size='0,0,8,8'/><fixed-height-spacer size='0,0,8,8'/><fixed-width-spacer size='0,0,8,8'/>"
    "<scene-color-area unit-size='2,1'/>"
    "<scene-custom-color-area name='nowhere' unit-size='1,1'/>"
    "<scene-color-value-group name='Level' unit-size='4,2'/>"
    "<verti-divider/><verti-background-divider size='0,0,3,40'/>"
    "<horiz-divider size='0,50,100,3'/><divider size='0,50,100,3'/>"
    "<horiz-sub-divider size='10,20,80,3'/><horiz-background-divider size='0,60,100,4'/>"
    "<rodarid-frame unit-size='4,4'/>"
    "<locale unit-size='4,1'><controller-view name='Made'/></locale>"
    "<controller-view name='Made' size='7,8,60,20'/>"
    "<template-view name='inner'/>"
    "<template-view name='whole'/>"
    "<background-decor name='toolbar' size='0,0,50,10'/><background-decor name='Toolbar' size='0,0,50,10'/>"
    "<background-decor name='popupwindow' size='0,0,50,10'/><background-decor name='dialog-legacy' size='0,0,50,10'/>"
    "<outline-frame unit-size='4,2' posture='left'/><group-frame unit-size='4,2'><property name='posture' value='top'/></group-frame>"
    "<sub-group-frame unit-size='4,2' posture='left'/>"
    "<variant-group name='Pick'><item name='a' data='inner'/><item name='b' data='inner'/>"
    "<item name='c' data='inner'/></variant-group>"
    "<zone-decor-legacy title='Zone [k]' unit-size='8,4'><property name='bgcolor' value='#336699'/></zone-decor-legacy>"
    "<expand-section name='Open'><section-header title='Head' posture='left'/><section-content/></expand-section>"
    "<section-group><section-header title='Plain'/><section-content/></section-group>"
    "<section-content posture='left'/>"
    "<unknown-tag/>"
    "</template>"
    "<template name='dialog' buttons='ok' size='0,0,200,200'><rodarid-frame unit-size='4,4'/></template>"
    "</templates></skin>";

// What is expected of one child of the built template. Rows are matched to children by position,
// so their order has to follow the skin's.
struct ViewRow
{
	const char* label;
	const char* className;
	// Left empty where the size is not part of the expectation. Skin sizes are x, y, width,
	// height, while Rect holds edges: size='5,6,30,20' is expected as Rect(5, 6, 35, 26).
	std::optional<Rect> frame;
	// May be empty, given as nullptr in the rows; the loop tests it before calling.
	std::function<void(UView&)> check;
};

// Inset of the client rectangle on the bottom beyond the one on top: 0 with every edge, -4
// without the bottom edge's extra inset.
int32 bottomMinusTop(const UView& view)
{
	// Height minus the client's bottom edge is the bottom inset, from which the top inset is
	// taken. With a height of 100, a client from 10 to 90 gives (100 - 90) - 10 = 0, and one from
	// 10 to 94 gives (100 - 94) - 10 = -4.
	return (view.getFrameRect().getHeight() - view.getClientRect().bottom) - view.getClientRect().top;
}

} // namespace

// Parses the one skin afresh for each test. The tests then either let the wizard build from it or
// hand its nodes straight to the creators.
class AppUIViewFactoriesTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTesting::ViewTest::SetUp();
		// Registered before parsing, since the parser attaches node classes of its own for some of
		// these types.
		registerViewFactories();
		// A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
		// parsed description.
		ASSERT_TRUE(wizard.parseDescription(kWholeSkin)) << utf8(wizard.getErrorText());
		// "Level" serves the colour value group and "Open" the expand section. "Pick" is left out
		// on purpose: the variant group has to define that value itself.
		controller->addValue("Level");
		controller->addValue("Open");
	}

	UIWizard wizard;
	IPtr<SizingController> controller = owned(new SizingController);
};

TEST_F(AppUIViewFactoriesTest, TheWizardBuildsEveryRegisteredNameAndSkipsUnknownTags)
{
	// Makes the fixture's wizard the current one for this scope, which creators such as the
	// template view's depend on. Being declared first it is destroyed last, after the root and
	// dialog views below.
	UIWizard::AlternateWizard current(&wizard);
	// The variable exists just while the template is built. The titles "Pop [k]" and "Zone [k]"
	// are compared after it is popped, so "Pop 7" and "Zone 7" prove that the text was replaced at
	// creation and not when the name is read.
	wizard.pushVariable(owned(new UIWizardVariable("[k]", CmVariant(int64(7)))));
	IPtr<UView> root = owned(wizard.createView("whole", controller, nullptr));
	wizard.popVariable();
	ASSERT_TRUE(root);
	// Put into the window before the checks and removed again below, while `root` still holds it.
	window->addView(root.get());

	const auto noName = [](UView& view) { EXPECT_FALSE(view.hasName()); };
	// The composed views' parts in the creator tests' one-line form.
	const auto composed = [](const char* parts) {
		// The returned check keeps the pointer itself, which is fine for the string literals
		// passed here. It looks for a fragment of the dump rather than the whole, so a row names
		// just the parts that set its type apart; the full dump appears in the message when the
		// fragment is not found.
		return [parts](UView& view) { EXPECT_NE(CreatorTesting::dump(&view).find(parts), std::string::npos) << CreatorTesting::dump(&view); };
	};
	const Rect line(0, 0, 100, 20);
	// One row per child that gets built, in skin order. Tags that make nothing have no row, and
	// the view inside the locale takes the locale's place. A unit is 25 pixels here: unit-size
	// '2,1' becomes 50 by 25, '4,2' becomes 100 by 50 and '8,4' becomes 200 by 100.
	const ViewRow rows[] = {
	    {"caption", "UniView", line, composed("TitleDivider none +0x8: CaptionGadget#5 Title#3{1/1 j0x1 30/31}")},
	    {"sub-caption", "UniView", line, composed("CaptionGadget#5 Title#3{1/1 j0x1 30/31 85%}")},
	    {"text-label: italic", "UniView", line, composed("Title#3{2/2 j0x1 141/31}")},
	    {"text-label-block: plain, wrapped", "UniView", std::nullopt, composed("TitleLines#3{0/0 j0x41 141/31}")},
	    {"sub-text-label as text-label-block", "UniView", std::nullopt, composed("TitleLines#3{0/0 j0x41 141/31}")},
	    {"text-title", "UniView", line, composed("Title none +0x8008: Title#3{0/0 j0x1 30/31}")},
	    {"text-title-block", "UniView", std::nullopt, composed("TitleLines#3{0/0 j0x41 30/31}")},
	    {"text-title-bold", "UniView", line, composed("Title none +0x8008: Title#3{1/1 j0x1 30/31}")},
	    {"text-title-bold-block", "UniView", std::nullopt, composed("TitleLines#3{1/1 j0x41 30/31}")},
	    {"text-banner with symbol", "UniView", line, composed("GadgetSymbolAndTitle none +0x8: TextBannerGadget#5")},
	    {"rendered-decor value-display", "UniView", Rect(0, 0, 40, 20), composed("ValueGadget#5")},
	    {"rendered-decor, a near miss", "UniView", Rect(0, 0, 40, 20), composed("LayoutNull none:")},
	    {"symbol", "UniView", Rect(0, 0, 20, 20), composed("Symbol#8{137/138/139}")},
	    {"symbol-tile", "UniView", Rect(0, 0, 30, 30), composed("SymbolTileGadget#5(Symbol#8")},
	    {"popup-frame: no title", "PopupFrame", Rect(0, 0, 120, 80), noName},
	    {"popup-titled-frame", "PopupTitledFrame", Rect(0, 0, 120, 80),
	     [](UView& view) { EXPECT_EQ(utf8(view.getName()), "Pop 7"); }},
	    {"popup-palette-frame: default margins", "PopupPaletteFrame", Rect(0, 0, 120, 80),
	     [](UView& view) { EXPECT_EQ(view.getClientRect(), Rect(4 + 6 + 15, 4 + 6, 120 - 4 - 6 - 15, 80 - 4 - 6)); }},
	    {"spacer", "Spacer", Rect(5, 6, 35, 26), [](UView& view) { EXPECT_EQ(utf8(view.getName()), "Gap"); }},
	    {"sub-spacer ignores rect and title", "Spacer", Rect(0, 0, 10, 10),
	     [](UView& view) {
		     // The skin gives this spacer a title, a tooltip and a 50 by 50 size; none of the
		     // three may reach the view, which stays at 10 by 10.
		     EXPECT_FALSE(view.hasName());
		     EXPECT_TRUE(view.getTooltipText().isEmpty());
	     }},
	    {"subspacer", "Spacer", Rect(0, 0, 10, 10), noName},
	    {"gap-spacer", "Spacer", Rect(0, 0, 5, 5), noName},
	    {"empty-spacer", "Spacer", Rect(0, 0, 0, 0), noName},
	    {"adaptive-spacer", "Spacer", Rect(0, 0, 8, 8), nullptr},
	    {"fixed-height-spacer", "Spacer", Rect(0, 0, 8, 8), nullptr},
	    {"fixed-width-spacer", "Spacer", Rect(0, 0, 8, 8), nullptr},
	    {"scene-color-area in units", "SceneColorArea", Rect(0, 0, 50, 25), nullptr},
	    {"scene-custom-color-area, no such scheme colour", "SceneCustomColorArea", Rect(0, 0, 25, 25),
	     [](UView& view) { EXPECT_EQ(castTo<Colors::SceneCustomColorArea>(&view)->getColor().toARGB(), 0xFF000000u); }},
	    {"scene-color-value-group", "SceneColorValueGroup", Rect(0, 0, 100, 50),
	     [&](UView& view) { EXPECT_NE(castTo<Colors::SceneColorValueGroup>(&view)->getValue(), nullptr); }},
	    {"verti-divider", "VerticalDivider", Rect(0, 0, 1, 25), nullptr},
	    {"verti-background-divider", "VerticalBackgroundDivider", Rect(0, 0, 3, 40), nullptr},
	    {"horiz-divider", "HorizontalDivider", Rect(0, 50, 100, 53), nullptr},
	    {"divider as horiz-divider", "HorizontalDivider", Rect(0, 50, 100, 53), nullptr},
	    {"horiz-sub-divider", "HorizontalDivider", Rect(0, 0, 80, 10), nullptr},
	    {"horiz-background-divider", "HorizontalBackgroundDivider", Rect(0, 60, 100, 64), nullptr},
	    {"rodarid-frame outside a dialog: mask 15", "RodaridFrame", Rect(0, 0, 100, 100),
	     [](UView& view) { EXPECT_EQ(bottomMinusTop(view), 0); }},
	    {"controller-view in a locale: its node's unit rectangle", "StandInView", Rect(0, 0, 100, 25), nullptr},
	    {"controller-view with rectangle", "StandInView", Rect(7, 8, 67, 28), nullptr},
	    {"template-view; a sized root is not collapsed", "UBaseView", Rect(0, 0, 40, 30),
	     [](UView& view) {
		     // The inner template has a size of its own, so its view remains as a parent around
		     // the single spacer instead of being replaced by it.
		     ASSERT_EQ(view.getChildCount(), 1);
		     EXPECT_STREQ(view.getChild(0)->isA(), "Spacer");
	     }},
	    // The template view naming its own template comes next in the skin and makes nothing.
	    {"background-decor toolbar", "FillDecor", Rect(0, 0, 50, 10),
	     [](UView& view) { EXPECT_EQ(view.getClientRect(), Rect(0, 0, 50, 10)) << "no frame colour"; }},
	    {"background-decor Toolbar: the wizard's plain view", "UView", Rect(0, 0, 50, 10), nullptr},
	    {"background-decor popupwindow", "FillDecor", Rect(0, 0, 50, 10),
	     [](UView& view) { EXPECT_NE(view.getClientRect(), Rect(0, 0, 50, 10)) << "framed"; }},
	    {"background-decor dialog-legacy", "SceneCustomColorArea", Rect(0, 0, 50, 10),
	     [](UView& view) {
		     // Compared with the scheme's entry looked up at run time, so a different default
		     // scheme does not break the row.
		     EXPECT_EQ(castTo<Colors::SceneCustomColorArea>(&view)->getColor().toARGB(),
		               UScheme::getCurrent(UScheme::getDefault())->getColor(UScheme::findColorIndex("dialogback")).getColor().toARGB());
	     }},
	    {"outline-frame", "OutlineFrame", Rect(0, 0, 100, 50),
	     [](UView& view) { EXPECT_EQ(castTo<FrameViewBase>(&view)->getPosture(), parsePosture("left")); }},
	    {"group-frame", "GroupFrame", Rect(0, 0, 100, 50),
	     [](UView& view) { EXPECT_EQ(castTo<FrameViewBase>(&view)->getPosture(), parsePosture("top")) << "a property"; }},
	    {"sub-group-frame", "SubGroupFrame", Rect(0, 0, 100, 50),
	     [](UView& view) { EXPECT_EQ(castTo<FrameViewBase>(&view)->getPosture(), parsePosture("left")); }},
	    {"variant-group over three items", "URowColumn", std::nullopt,
	     [&](UView& view) {
		     // Two children in a fixed order: the exchangeable view that shows the chosen item,
		     // then the handle that switches it. The index of the cast below depends on this.
		     ASSERT_EQ(view.getChildCount(), 2);
		     EXPECT_STREQ(view.getChild(0)->isA(), "UExchangeableView");
		     auto* handle = castTo<VariantHandle>(view.getChild(1));
		     ASSERT_NE(handle, nullptr);
		     // Looked up after the build and through the same controller. SetUp added no such
		     // value, so finding it shows that the group created it, and the handle must hold that
		     // very object.
		     Binding::Value* value = GuiValues::getInstance()->lookup("Pick", controller.get());
		     ASSERT_NE(value, nullptr) << "defined as it was missing";
		     EXPECT_EQ(handle->getValue(), value);
		     EXPECT_EQ(value->getMin(), 0);
		     // The value counts items from zero: a, b and c give a range of 0 to 2.
		     EXPECT_EQ(value->getMax(), 2);
	     }},
	    {"zone-decor-legacy", "ZoneDecorLegacy", Rect(0, 0, 200, 100),
	     [](UView& view) { EXPECT_EQ(utf8(view.getName()), "Zone 7") << "the wizard's variables replaced"; }},
	    {"expand-section", "ExpandSectionView", std::nullopt,
	     [&](UView& view) {
		     auto* section = castTo<ExpandSectionView>(&view);
		     // Compared by identity with the controller's own value, so a newly made value of the
		     // same name would fail.
		     EXPECT_EQ(section->getExpandValue(), controller->values["Open"]);
		     // Asserted first because the next line goes through the header pointer.
		     ASSERT_TRUE(section->getHeader() && section->getRodarid());
		     EXPECT_EQ(section->getHeader()->getPosture(), parsePosture("left"));
	     }},
	    {"section-group", "SectionGroupView", std::nullopt,
	     [](UView& view) {
		     auto* group = castTo<SectionGroupView>(&view);
		     ASSERT_TRUE(group->getHeader() && group->getRodarid());
		     // The section-content tag in this group has no posture attribute, so this is the
		     // posture the group itself gives its content. The free-standing section-content in
		     // the next row keeps the one it wrote.
		     EXPECT_EQ(group->getRodarid()->getPosture(), SectionView::kInGroupPosture);
	     }},
	    {"section-content", "SectionView", std::nullopt,
	     [](UView& view) { EXPECT_EQ(castTo<SectionView>(&view)->getPosture(), parsePosture("left")); }},
	};
	// Fatal on purpose: one child too many or too few would shift the pairing by index and make
	// the rows after it report misleading differences.
	ASSERT_EQ(root->getChildCount(), int32(std::size(rows))) << "unknown tags and the self-naming template view make nothing";
	for(size_t i = 0; i < std::size(rows); i++)
	{
		const ViewRow& row = rows[i];
		UView* view = root->getChild(int32(i));
		EXPECT_STREQ(view->isA(), row.className) << row.label;
		if(row.frame)
			EXPECT_EQ(view->getFrameRect(), *row.frame) << row.label;
		// A fatal assertion inside a row's check leaves just that lambda, so the following rows
		// are still examined.
		if(row.check)
		{
			// The checks do not name their row themselves; the trace adds the label to whatever
			// they report.
			SCOPED_TRACE(row.label);
			row.check(*view);
		}
	}
	// Detached while `root` still owns the view, before either goes out of scope.
	window->removeView(root.get());

	// A second template with the same rodarid-frame tag and unit size as in the large one. It
	// differs in the template around it, which has buttons='ok', so a different inset must come
	// from there.
	IPtr<UView> dialog = owned(wizard.createView("dialog", controller, nullptr));
	ASSERT_TRUE(dialog);
	// Accepts both shapes the wizard may return: a dialog view around the frame, or the frame
	// itself as the root.
	UView* frame = dialog->getChildCount() == 1 ? dialog->getChild(0) : dialog.get();
	ASSERT_STREQ(frame->isA(), "RodaridFrame");
	// The same measure gave 0 for the frame outside a dialog, so -4 shows that the bottom edge
	// alone lost its extra inset.
	EXPECT_EQ(bottomMinusTop(*frame), -4) << "mask 7 in a dialog template with buttons: no bottom edge";
}

// Calls the creator directly. It lends the locale's rectangle to a node without one while it asks
// the controller, and the node must be unchanged afterwards, whether or not a view was made.
TEST_F(AppUIViewFactoriesTest, TheControllerViewIsHandedTheLocaleRectangleAndTheNodeGetsItsOwnBack)
{
	// A plain node in a locale, as code builds it: the parser's node would have taken the
	// locale's rectangle already.
	FLocaleNode locale;
	// Four units by one, which is the 100 by 25 rectangle expected below.
	locale.setAttribute("unit-size", "4,1");
	auto* node = new AppViewNode;
	node->setData("controller-view");
	locale.addChild(node);
	auto* sized = new AppViewNode;
	// Sits in the same locale but has a rectangle already, 10 by 10 at (3, 4), which the locale's
	// size must not replace.
	sized->setRect(Rect(3, 4, 13, 14));
	locale.addChild(sized);

	// One name the controller accepts and one it refuses, so the rectangle's return is tested on
	// the successful path and on the one that ends with null.
	for(const char8* name : {"Made", "Nothing"})
	{
		node->setName(name);
		controller->handed.clear();
		IPtr<UView> view = owned(createControllerView(CreatorParams(node, controller)));
		EXPECT_EQ(view != nullptr, std::string(name) == "Made") << name;
		// Comparing the whole vector also checks the number of calls: the controller is asked
		// exactly once, and already with the lent rectangle.
		EXPECT_EQ(controller->handed, std::vector<Rect>{Rect(0, 0, 100, 25)}) << name;
		EXPECT_TRUE(node->getRect().isEmpty()) << name << ": its empty rectangle back";
		// The controller builds its view from the node's rectangle at the time of the call, so the
		// view keeps the lent size after the node has lost it.
		if(view)
			EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 100, 25)) << "initView is not applied";
	}
	// "Made" is accepted here because the node's own rectangle is not empty.
	sized->setName("Made");
	controller->handed.clear();
	IPtr<UView> view = owned(createControllerView(CreatorParams(sized, controller)));
	EXPECT_EQ(controller->handed, std::vector<Rect>{Rect(3, 4, 13, 14)}) << "a rectangle of its own is handed as it is";
	// A missing controller and a missing node each have to end in null. No view is created, so
	// there is nothing to own.
	EXPECT_EQ(createControllerView(CreatorParams(node, nullptr)), nullptr);
	EXPECT_EQ(createControllerView(CreatorParams(nullptr, controller)), nullptr);
}

// The creator is run on the parsed node itself, with a controller that has a value under the key
// "title". That text must win over the title='Pop [k]' written in the skin.
TEST_F(AppUIViewFactoriesTest, ATitledPopupFrameTakesItsControllersTitleValue)
{
	FTagNode* node = nullptr;
	// The node is searched by tag, not by position, so adding views to the skin does not disturb
	// this test. The skin has one such tag.
	for(FTagNode* child : wizard.getDescription()->getTemplate("whole")->getChildren())
		if(std::string(child->getData()) == "popup-titled-frame")
			node = child;
	ASSERT_NE(node, nullptr);
	controller->values["title"] = new Binding::StringValue(u"Mixer");
	// The creator comes from the registry under the same name a skin would use, which checks the
	// registration along with the creator.
	IPtr<UView> frame = owned(getAppViewCreator("popup-titled-frame")(CreatorParams(node, controller)));
	ASSERT_TRUE(frame);
	EXPECT_EQ(utf8(frame->getName()), "Mixer");
}

// Without a current wizard and without a controller every creator answers as its row says: the
// names that need either make nothing, the others their view; none reaches for what is absent.
TEST_F(AppUIViewFactoriesTest, WithoutWizardOrControllerTheCreatorsAnswerAsTheirRowsSay)
{
	// A wizard that is already current would hide what this test is after, so it is removed first.
	// The fixture's own wizard serves merely as the holder of the parsed nodes.
	if(UIWizard::getCurrentWizard())
		UIWizard::deleteInstance();
	ASSERT_EQ(UIWizard::getCurrentWizard(), nullptr);
	// Type names expected to give null, with the reason shown if one of them does build a view.
	// Whether "background-decor" gives null depends on the node's name, so it is handled in the
	// loop.
	const std::map<std::string, const char*> makesNothing = {
	    {"controller-view", "no controller"}, {"template-view", "no wizard"}, {"section-header", "no controller"},
	    {"expand-section", "a value name without controller"}};
	FTemplateNode* whole = wizard.getDescription()->getTemplate("whole");
	std::vector<FTagNode*> nodes(whole->getChildren().begin(), whole->getChildren().end());
	// The list holds the template's direct children, and a locale has no creator. Its controller
	// view is one level down and has to be added by hand.
	nodes.push_back(whole->findChildOfKind(kSkinLocale)->getChild(0));
	int32 built = 0;
	for(FTagNode* node : nodes)
	{
		const std::string type = node->getData();
		ViewCreator create = getAppViewCreator(type.c_str());
		// Tags without a registered creator, such as no-such-view, unknown-tag and the locale, are
		// passed over and not counted.
		if(!create)
			continue;
		built++;
		IPtr<UView> view = owned(create(CreatorParams(node, nullptr)));
		const bool background = type == "background-decor";
		// Of the four background names "Toolbar" alone makes nothing, as it differs in case from
		// "toolbar". In the wizard's build the same node ends up as a plain view, which is why the
		// creator is asked directly here.
		if(makesNothing.count(type) || (background && std::string(node->getName()) == "Toolbar"))
			EXPECT_EQ(view, nullptr) << type << ": " << (background ? "not a background" : makesNothing.at(type));
		else
			EXPECT_NE(view, nullptr) << type;
		// Variables are replaced through the current wizard. With none, the view is still made and
		// its name keeps the literal "[k]".
		if((type == "zone-decor-legacy" || type == "popup-titled-frame") && view)
			EXPECT_NE(utf8(view->getName()).find("[k]"), std::string::npos) << type << ": left unsubstituted";
		// Without a controller there is nowhere to look up "Level"; the group is built all the
		// same and holds no value.
		if(type == "scene-color-value-group" && view)
			EXPECT_EQ(castTo<Colors::SceneColorValueGroup>(view.get())->getValue(), nullptr);
		// Should a creator have brought a current wizard into being, it is removed, so that the
		// next node again starts without one.
		if(UIWizard::getCurrentWizard())
			UIWizard::deleteInstance();
	}
	// Guards against nodes skipped unnoticed: 50 of the template's direct children have a creator,
	// and the locale's controller view makes 51. A registered tag added to the skin at that level
	// raises the number.
	EXPECT_EQ(built, 51) << "every view row of the skin was asked";
}

} // namespace Quillmark::AppUI::Views
