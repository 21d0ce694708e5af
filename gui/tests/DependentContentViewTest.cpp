// The dependent content view builds a template's views again when its value changes: at once
// while open, once on the next attach otherwise; the new content keeps the old one's place, the
// modes size the view or its window, and a lost controller or a template that holds the view
// again leave it empty.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/skin/UIWizard.h"
#include "gui/views/UDependentRodaridView.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

namespace DependentContentTesting {

// Big and small content by the controller's flag "big".
constexpr const char8* kSkin = "<skin><templates>"
                               "<template name='c'><variant condition='big'><view name='large' size='0,0,100,80'/></variant>"
                               "<variant condition='small'><view name='little' size='0,0,40,30'/></variant></template>"
                               "<template name='host' size='0,0,200,200'>"
                               "<dependentcontentview name='v' template='again' size='0,0,10,10'/></template>"
                               "<template name='again'><dependentcontentview name='v' template='again' size='0,0,10,10'/>"
                               "</template>"
                               "</templates></skin>";

} // namespace DependentContentTesting

using namespace DependentContentTesting;

class DependentContentViewTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription(kSkin));
		controller = owned(new ViewCreationTesting::RecordingController);
		controller->addValue("v");
		controller->flags.insert("small");
		value = controller->values["v"];
	}
	void TearDown() override
	{
		controller.reset();
		HeadlessTest::TearDown();
	}
	void setBig(bool big)
	{
		controller->flags.erase(big ? "small" : "big");
		controller->flags.insert(big ? "big" : "small");
		value->changed(1);
		Testing::deliverDeferred();
	}
	UDependentRodaridView* make(int32 mode, const Rect& rect = Rect(0, 0, 10, 10))
	{
		return new UDependentRodaridView(rect, value, "c", controller, nullptr, &wizard, mode);
	}

	UIWizard wizard;
	IPtr<ViewCreationTesting::RecordingController> controller;
	Binding::Value* value = nullptr;
};

TEST_F(DependentContentViewTest, AClosedViewRebuildsOnceWhenAttachedAndKeepsThePlace)
{
	IPtr<UDependentRodaridView> view = owned(make(UDependentRodaridView::kFitToContent));
	ASSERT_NE(view->getContent(), nullptr);
	EXPECT_EQ(view->getContent()->getFrameRect().getWidth(), 40);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 40, 30)) << "the view fits itself to the content";
	view->getContent()->setRect(Rect(5, 6, 45, 36), false);

	// Held, so that a rebuilt content cannot be given the old one's address.
	IPtr<UView> before(view->getContent());
	setBig(true);
	setBig(true);
	EXPECT_TRUE(view->isRebuildPending());
	EXPECT_EQ(view->getContent(), before.get()) << "not open: nothing is built yet";

	view->addRef();
	window->addView(view);
	EXPECT_FALSE(view->isRebuildPending());
	ASSERT_NE(view->getContent(), before.get());
	EXPECT_EQ(view->getContent()->getFrameRect(), Rect(5, 6, 105, 86)) << "at the old content's place";
	EXPECT_EQ(view->getChildCount(), 1);

	// Open now, each change rebuilds at once.
	IPtr<UView> second(view->getContent());
	setBig(false);
	EXPECT_NE(view->getContent(), second.get());
	EXPECT_EQ(view->getContent()->getFrameRect(), Rect(5, 6, 45, 36));
}

TEST_F(DependentContentViewTest, SizeWindowGrowsAndShrinksTheWindow)
{
	IPtr<UWindow> host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"host"));
	ASSERT_TRUE(host->open());
	auto* view = make(UDependentRodaridView::kSizeWindow, Rect(0, 0, 10, 10));
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 50, 40)) << "the first build grows by the whole content";
	host->addView(view);
	const Point start = host->getSize();
	setBig(true);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 110, 90));
	EXPECT_EQ(host->getSize(), Point(start.x + 60, start.y + 50));
	setBig(false);
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 50, 40));
	EXPECT_EQ(host->getSize(), start);
	host->closeAndRelease();
}

TEST_F(DependentContentViewTest, ChildModesGiveTheContentTheViewsSize)
{
	const struct
	{
		int32 mode;
		Rect content;
	} cases[] = {
	    {UDependentRodaridView::kSizeChild, Rect(0, 0, 70, 50)},
	    {UDependentRodaridView::kSizeChildWidth, Rect(0, 0, 70, 30)},
	    {UDependentRodaridView::kSizeChildHeight, Rect(0, 0, 40, 50)},
	};
	for(const auto& entry : cases)
	{
		IPtr<UDependentRodaridView> view = owned(make(entry.mode, Rect(0, 0, 70, 50)));
		ASSERT_NE(view->getContent(), nullptr);
		EXPECT_EQ(view->getContent()->getFrameRect(), entry.content) << entry.mode;
		EXPECT_EQ(view->getContent()->getAttachFlags(), uint32(UView::kAttachMask));
	}
}

TEST_F(DependentContentViewTest, ALostControllerOrValueEmptiesTheView)
{
	auto* view = make(UDependentRodaridView::kFitToContent, Rect(3, 4, 10, 10));
	window->addView(view);
	ASSERT_NE(view->getContent(), nullptr);
	// The controller announces its end (its content may keep it alive a little longer).
	controller->changed(FObject::kDestroyed);
	Testing::deliverDeferred();
	EXPECT_EQ(view->getContent(), nullptr);
	EXPECT_EQ(view->getChildCount(), 0);
	EXPECT_EQ(view->getFrameRect(), Rect(3, 4, 3, 4)) << "no content, no size";
	EXPECT_EQ(view->getWatchedValue(), nullptr);
}

TEST_F(DependentContentViewTest, ATemplateHoldingTheViewAgainIsRefusedAtTheNestingLimit)
{
	IPtr<UView> host = owned(wizard.createView("host", controller, nullptr));
	ASSERT_NE(host, nullptr);
	EXPECT_EQ(UIWizard::ContentBuildScope::getDepth(), 0);
	// Each level holds the next until a limit stops the chain: the wizard's own for templates
	// inside themselves, the nesting limit of content builds for rebuilds.
	int32 levels = 0;
	UView* level = host->getChildCount() ? host->getChild(0) : nullptr;
	while(auto* nested = castTo<UDependentRodaridView>(level))
	{
		levels++;
		level = nested->getContent();
	}
	EXPECT_GE(levels, 1);
	EXPECT_LE(levels, 33);
	auto* first = castTo<UDependentRodaridView>(host->getChild(0));
	ASSERT_NE(first, nullptr);
	first->rebuild();
	EXPECT_EQ(UIWizard::ContentBuildScope::getDepth(), 0);

	// Without a value the element makes nothing.
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,50,50'>"
	                                    "<dependentcontentview name='none' template='c'/></template></templates></skin>"));
	IPtr<UView> empty = owned(wizard.createView("t", controller, nullptr));
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getChildCount(), 0);
}

TEST_F(DependentContentViewTest, ACopyBuildsItsOwnContentWhenAttached)
{
	IPtr<UDependentRodaridView> original = owned(make(UDependentRodaridView::kFitToContent));
	IPtr<UDependentRodaridView> copy = owned(static_cast<UDependentRodaridView*>(original->clone()));
	EXPECT_EQ(copy->getContent(), nullptr);
	EXPECT_EQ(copy->getChildCount(), 0);
	EXPECT_TRUE(copy->isRebuildPending());
	original.reset();
	copy->addRef();
	window->addView(copy);
	ASSERT_NE(copy->getContent(), nullptr);
	EXPECT_EQ(copy->getContent()->getFrameRect().getWidth(), 40);
}

} // namespace Quillmark::ViewTesting

namespace Quillmark::ViewTesting {

namespace DependentContentTesting {

// A controller that is no object: nothing announces its end, so the view keeps it alive.
struct PlainController : IController
{
	tresult queryInterface(const FUID& iid, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++references; }
	uint32 release() override { return --references; }
	int32 notify(FMessage*) override { return 0; }
	Binding::Value* getValue(const char8*) override { return nullptr; }
	FUnknown* getObject(const char8*) override { return nullptr; }
	bool setObject(FUnknown*, const char8*, bool) override { return false; }
	uint32 references = 1;
};

} // namespace DependentContentTesting

TEST_F(DependentContentViewTest, AControllerWithoutObjectIsHeldUntilTheViewGoes)
{
	PlainController plain;
	{
		IPtr<UDependentRodaridView> view =
		    owned(new UDependentRodaridView(Rect(0, 0, 10, 10), value, "c", &plain, nullptr, &wizard, 0));
		EXPECT_GE(plain.references, 2u) << "held by the view (and by the content built for it)";
		ASSERT_NE(view->getContent(), nullptr);
	}
	EXPECT_EQ(plain.references, 1u);
}

} // namespace Quillmark::ViewTesting

namespace Quillmark::ViewTesting {

namespace DependentContentTesting {

// Changes the watched value once while the content is being made, as a controller reacting to
// its new views may; records how deeply nested each build ran.
class ReactingController : public ViewCreationTesting::RecordingController
{
public:
	void viewCreated(UView* view, FViewNode* node) override
	{
		RecordingController::viewCreated(view, node);
		depths.push_back(UIWizard::ContentBuildScope::getDepth());
		if(reactions-- > 0 && watched)
			watched->changed(1);
	}
	Binding::Value* watched = nullptr;
	int32 reactions = 0;
	std::vector<int32> depths;
};

} // namespace DependentContentTesting

TEST_F(DependentContentViewTest, AChangeDuringARebuildIsBuiltAfterIt)
{
	IPtr<ReactingController> reacting = owned(new ReactingController);
	reacting->addValue("v");
	reacting->flags.insert("small");
	Binding::Value* watched = reacting->values["v"];
	watched->setImmediateUpdate(true);
	auto* view = new UDependentRodaridView(Rect(0, 0, 10, 10), watched, "c", reacting, nullptr, &wizard, 0);
	window->addView(view);
	reacting->watched = watched;
	reacting->reactions = 1;
	reacting->depths.clear();
	watched->changed(1);
	Testing::deliverDeferred();
	ASSERT_EQ(reacting->depths.size(), 2u) << "the change inside the build made one more build";
	EXPECT_EQ(reacting->depths[0], 1);
	EXPECT_EQ(reacting->depths[1], 1) << "after the first build, not nested in it";
	ASSERT_NE(view->getContent(), nullptr);
	EXPECT_EQ(view->getChildCount(), 1);
	window->removeAllViews();
}

} // namespace Quillmark::ViewTesting
