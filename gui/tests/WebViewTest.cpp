// The web view: empty without a module for its component, the colour passed to a component
// registered under the class id, the component handed back at the end, and the skin type
// entered into the creator registry.

#include "ViewTestSupport.h"

#include "components/FComponentRegistry.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/view/UWebView.h"

namespace Quillmark {

namespace {

struct WebComponentLog
{
	uint32 colour = 0;
	int32 alive = 0;
};

// Global because the registry creates components through a plain function, which has no way to
// receive an object of the test.
WebComponentLog gWebLog;

class TestWebComponent : public CmObject, public IWebViewBackground
{
public:
	TestWebComponent() { ++gWebLog.alive; }
	~TestWebComponent() override { --gWebLog.alive; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IWebViewBackground)
		return CmObject::queryInterface(iid, obj);
	}
	// Both bases bring reference counting, so these two send it to the single count of CmObject,
	// whichever face the caller holds.
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	void setBackgroundColor(uint32 argb) override { gWebLog.colour = argb; }
};

FUnknown* makeWebComponent(FUnknown*, FComponentDescription*)
{
	// The cast chooses the base through which the object is handed out. The caller takes over the
	// first reference.
	return static_cast<IWebViewBackground*>(new TestWebComponent);
}

class RedParent : public UView
{
public:
	RedParent() : UView(Rect(0, 0, 100, 100), nullptr) {}
	GTK::Color getBackgroundColor() const override { return GTK::Color(0xFFFF0000u); }
};

class WebViewTest : public ViewTesting::ViewTest
{
};

} // namespace

// Without a registered component the view still works as a plain view of its size, but has nothing
// inside. The second half makes one through the creator registered as "webview" and checks that
// the node's frame reaches it.
TEST_F(WebViewTest, EmptyWithoutAModule)
{
	IPtr<UWebView> view = owned(new UWebView(Rect(0, 0, 40, 30)));
	EXPECT_EQ(view->getComponent(), nullptr);
	EXPECT_EQ(view->getWebView(), nullptr);
	EXPECT_EQ(view->getChildCount(), 0);
	EXPECT_EQ(view->getWidth(), 40);
	EXPECT_EQ(view->clone(), nullptr);
	EXPECT_TRUE(view->isTypeOf("UView"));

	UWebView::registerWithUIWizard();
	AppUI::ViewCreator creator = AppUI::getAppViewCreator("webview");
	ASSERT_TRUE(creator);
	AppUI::AppViewNode node;
	node.setRect(Rect(5, 6, 55, 36));
	IPtr<UView> made = owned(creator(AppUI::CreatorParams(&node, nullptr)));
	ASSERT_TRUE(made);
	EXPECT_STREQ(made->isA(), "UWebView");
	EXPECT_EQ(made->getFrameRect(), Rect(5, 6, 55, 36));
	EXPECT_FALSE(AppUI::findAppCreators("nowebview"));
}

TEST_F(WebViewTest, ComponentGetsTheBackgroundAndGoesBack)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	ASSERT_NE(registry, nullptr);
	// Registered before the view is made, since the view already has its component when it is
	// first asked.
	registry->registerComponent("Web", u"Test Web", makeWebComponent, 1, UWebView::kComponentClassId);
	gWebLog = WebComponentLog();
	{
		auto* parent = new RedParent;
		window->addView(parent);
		auto* view = new UWebView(Rect(0, 0, 40, 30));
		ASSERT_NE(view->getComponent(), nullptr);
		EXPECT_EQ(gWebLog.alive, 1);
		parent->addView(view);
		// The view passes on its parent's colour once it is added: opaque red, with the alpha in
		// the top byte.
		EXPECT_EQ(gWebLog.colour, 0xFFFF0000u);
		// The view answers the component's faces.
		void* face = nullptr;
		ASSERT_EQ(view->queryInterface(IWebViewBackground::iid, &face), ResultOk);
		// The query added a reference. Unless it is given back, the component would outlive the
		// view and the count below would stay at 1.
		static_cast<IWebViewBackground*>(face)->release();
		window->removeView(parent);
		// removeView() leaves the reference to the caller. Releasing it destroys the parent with
		// the web view inside, and that lets the component go.
		parent->release();
	}
	EXPECT_EQ(gWebLog.alive, 0);
	// The registry is shared by all tests, and the one for a missing module needs this class id to
	// be free.
	registry->removeComponent(UWebView::kComponentClassId);
}

} // namespace Quillmark
