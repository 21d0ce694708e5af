// The unified view and its builder: the class and its faces, the pending updates that the view
// tree's events become (a name given through the product adds none, hiding under the mouse
// ends the mouse-inside state), the node's words the builder applies when it ends, also after
// a creator gave up, and the value title that a title of the node replaces.

#include "AppUICreatorTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/layouts/TextLayouts.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/views/UniView.h"
#include "gui/appui/views/ViewBuilder.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using Views::UniView;
using Views::ViewBuilder;

// What the probe's creator leaves in the product before the builder ends.
constexpr uint16 kProbePosture = kPostureBottom;

// A title over the whole view with the value title, as the text views are composed.
UView* createProbe(const CreatorParams& params)
{
	ViewBuilder builder(params);
	builder.setState(kStateEnabled, true);
	builder.setLayout(Controls::makePart<Layouts::Title>().get());
	builder.addRenderer(Controls::makeRenderer<Strings::Title>(Controls::makeTextStyle(1, 1, 30, 31)).get());
	builder.getProduct()->setPosture(kProbePosture);
	builder.applyValueTitle();
	return builder.getView();
}

// Gives up after the builder has made its view, which it keeps here instead of handing it on.
IPtr<UView> gGivenUp;
UView* createGivingUp(const CreatorParams& params)
{
	ViewBuilder builder(params);
	gGivenUp = owned(builder.getView());
	return nullptr;
}

class UniViewTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		for(auto [name, creator] : {std::pair<const char8*, ViewCreator>{"uniview-probe", &createProbe},
		                            {"uniview-giving-up", &createGivingUp}})
			if(!isAppNodeRegistered(name))
				registerAppView(name, creator, [] { return static_cast<FTagNode*>(new AppViewNode); });
		skinController->values["Level"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"-6 dB")));
		skinController->values["Blank"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"")));
	}
	void TearDown() override
	{
		gGivenUp.reset();
		CreatorTest::TearDown();
	}
	static UniView* uniViewOf(const IPtr<UView>& view) { return dynamic_cast<UniView*>(view.get()); }
};

TEST_F(UniViewTest, TheClassAndItsFaces)
{
	IPtr<UView> built = buildView("<uniview-probe title='Probe'/>");
	UniView* view = uniViewOf(built);
	ASSERT_TRUE(view);
	EXPECT_STREQ(view->isA(), "UniView");
	const struct
	{
		const char* name;
		bool askBase;
		bool answer;
	} classes[] = {{"UniView", false, true}, {"UView", true, true},    {"UView", false, false},
	               {"CmObject", true, true}, {"FObject", true, true},  {"FObject", false, false},
	               {"UControl", true, false}};
	for(const auto& c : classes)
		EXPECT_EQ(view->isTypeOf(c.name, c.askBase), c.answer) << c.name << " " << c.askBase;
	EXPECT_EQ(view->clone(), nullptr);

	auto face = [&](const FUID& iid) {
		void* obj = nullptr;
		if(view->queryInterface(iid, &obj) != ResultOk || !obj)
			return static_cast<void*>(nullptr);
		view->release();
		return obj;
	};
	EXPECT_EQ(face(IProduct::iid), static_cast<IProduct*>(view));
	EXPECT_EQ(face(IConnect::iid), static_cast<IProduct*>(view));
	EXPECT_EQ(face(Colors::IActor::iid), static_cast<Colors::IActor*>(view));
	EXPECT_EQ(face(DevAzuva::Expose::ITeaExposed::iid), static_cast<DevAzuva::Expose::ITeaExposed*>(view));
	EXPECT_EQ(built->getRefCount(), 1) << "each face counted on the view's one count";

	// No value, behaviour or toast.
	EXPECT_EQ(view->getValue(), nullptr);
	EXPECT_EQ(view->getBehavior(), nullptr);
	EXPECT_EQ(view->getToastPosition(), 0);

	const DevAzuva::Expose::PropList& exposed = view->getExposedProperties();
	ASSERT_EQ(exposed.size(), 1u);
	EXPECT_EQ(exposed[0].name, "type");
	EXPECT_EQ(std::get<Core::String>(exposed[0].getter(*view)), Core::String("uniview-probe"));
	EXPECT_EQ(&exposed, &uniViewOf(buildView("<uniview-probe/>"))->getExposedProperties()) << "one list for the class";
}

// A name set through the product is the view's plain name; set on the view, it is a pending
// change that the title renderers take up.
TEST_F(UniViewTest, ANameThroughTheProductAddsNoPendingName)
{
	IPtr<UView> built = buildView("<uniview-probe rect='0,0,100,20'/>");
	UniView* view = uniViewOf(built);
	ASSERT_TRUE(view);
	view->bringUpToDate();
	ASSERT_EQ(view->getDirty(), 0);
	view->setTitle(u"Product");
	EXPECT_EQ(std::u16string(view->getName().text16()), u"Product");
	EXPECT_EQ(view->getDirty(), 0);
	view->setName(u"View");
	EXPECT_EQ(std::u16string(view->getName().text16()), u"View");
	EXPECT_TRUE(view->isDirty(UniView::kPendingName));
}

TEST_F(UniViewTest, ViewEventsBecomePendingUpdates)
{
	IPtr<UView> built = buildView("<uniview-probe rect='0,0,100,20'/>");
	UniView* view = uniViewOf(built);
	ASSERT_TRUE(view);
	view->addRef();
	openInWindow(view, 200, 50);
	const struct
	{
		const char* event;
		std::function<void()> run;
		uint16 pending;
	} cases[] = {
	    {"marked", [&] { view->setMarked(true); }, UniView::kPendingMarked},
	    {"mouse inside", [&] { view->setMouseInside(true); }, UniView::kPendingMouseInside},
	    {"shown", [&] { view->setVisible(true); }, kDirtyVisibility},
	    {"moved", [&] { view->setRect(Rect(5, 0, 105, 20), true); }, kDirtyMoved},
	    {"sized", [&] { view->setRect(Rect(5, 0, 125, 30), true); }, kDirtySize},
	    {"scene", [&] { view->sceneChanged(0); }, kDirtyColors},
	    {"select hilite", [&] { view->setSelectHilite(true); }, UniView::kPendingSelected},
	};
	for(const auto& c : cases)
	{
		view->bringUpToDate();
		ASSERT_EQ(view->getDirty(), 0) << c.event;
		c.run();
		EXPECT_TRUE(view->isDirty(c.pending)) << c.event;
	}
	view->bringUpToDate();
	EXPECT_TRUE(view->hasState(UniView::kStateSelected)) << "the select hilite outlives an update";
	view->onSelectHiliteChanged(true);
	EXPECT_EQ(view->getDirty(), 0) << "no change, no update";
}

TEST_F(UniViewTest, HidingOrRemovingUnderTheMouseEndsTheMouseInside)
{
	IPtr<UView> built = buildView("<uniview-probe rect='0,0,100,20'/>");
	UniView* view = uniViewOf(built);
	ASSERT_TRUE(view);
	view->addRef();
	openInWindow(view, 200, 50);
	view->setMouseInside(true);
	view->bringUpToDate();
	ASSERT_TRUE(view->hasState(kStateMouseInside));
	view->setVisible(false);
	EXPECT_FALSE(view->hasFlag(UView::kMouseInside));
	const uint16 both = uint16(kDirtyVisibility) | uint16(UniView::kPendingMouseInside);
	EXPECT_EQ(view->getDirty() & both, both);
	view->bringUpToDate();
	EXPECT_FALSE(view->hasState(kStateMouseInside));

	view->setVisible(true);
	view->setMouseInside(true);
	controlWindow->removeView(view);
	EXPECT_FALSE(view->hasFlag(UView::kMouseInside)) << "removed under the mouse";
	view->release();
}

// The words of the node the builder gives the product when it ends: both "auto-size" words,
// "posture" only when given, and the toast words, which a view does not take.
TEST_F(UniViewTest, TheBuilderAppliesTheNodesWords)
{
	const struct
	{
		const char* element;
		uint32 autoSize;
		uint16 posture;
	} cases[] = {
	    {"<uniview-probe/>", 0, kProbePosture},
	    {"<uniview-probe auto-size='vertical horizontal'/>", kStateAutoWidth | kStateAutoHeight, kProbePosture},
	    {"<uniview-probe auto-size='horizontal,vertical'/>", kStateAutoWidth | kStateAutoHeight, kProbePosture},
	    {"<uniview-probe auto-size='vertical'/>", kStateAutoHeight, kProbePosture},
	    {"<uniview-probe auto-size='sideways'/>", 0, kProbePosture},
	    {"<uniview-probe posture=''/>", 0, kProbePosture},
	    {"<uniview-probe posture='row left'/>", 0, kPostureRow | kPostureLeft},
	    {"<uniview-probe toast-position='north' toast-unit-size='2,1'/>", 0, kProbePosture},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> built = buildView(c.element);
		UniView* view = uniViewOf(built);
		ASSERT_TRUE(view) << c.element;
		EXPECT_EQ(view->getState() & (kStateAutoWidth | kStateAutoHeight), c.autoSize) << c.element;
		EXPECT_EQ(view->getPosture(), c.posture) << c.element;
		EXPECT_FALSE(view->hasState(kStateBuilding)) << c.element;
		double width = -1, height = -1;
		view->getToastUnitSize(width, height);
		EXPECT_EQ(view->getToastPosition(), 0) << c.element;
		EXPECT_EQ(width + height, 0) << c.element;
	}
}

TEST_F(UniViewTest, TheBuilderFinishesTheViewOfACreatorThatGaveUp)
{
	EXPECT_FALSE(buildView("<uniview-giving-up title='Kept' rect='3,4,60,24'/>"));
	ASSERT_TRUE(gGivenUp);
	auto* view = dynamic_cast<UniView*>(gGivenUp.get());
	ASSERT_TRUE(view);
	EXPECT_EQ(std::u16string(view->getName().text16()), u"Kept");
	EXPECT_EQ(view->getFrameRect(), Rect(3, 4, 63, 28));
	EXPECT_STREQ(view->getTypeName(), "uniview-giving-up");
	EXPECT_FALSE(view->hasState(kStateBuilding));
}

// The text of the value named like the node, unless the node has a title; an empty text, an
// unknown value or no controller leave the name alone.
TEST_F(UniViewTest, TheValueTitleGivesWayToTheNodesTitle)
{
	const struct
	{
		const char* element;
		bool withController;
		const char16* name;
	} cases[] = {
	    {"<uniview-probe name='Level'/>", true, u"-6 dB"},
	    {"<uniview-probe name='Level' title='Gain'/>", true, u"Gain"},
	    {"<uniview-probe name='Blank'/>", true, u""},
	    {"<uniview-probe name='Blank' title='Gain'/>", true, u"Gain"},
	    {"<uniview-probe name='Unknown'/>", true, u""},
	    {"<uniview-probe name='Level'/>", false, u""},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = buildView(c.element, c.withController ? skinController.get() : nullptr);
		ASSERT_TRUE(view) << c.element;
		EXPECT_EQ(std::u16string(view->getName().text16()), c.name) << c.element << " " << c.withController;
	}
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
