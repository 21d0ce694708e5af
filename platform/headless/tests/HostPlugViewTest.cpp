#include "HeadlessTestSupport.h"

#include "gui/app/UApplication.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/controls/UControl.h"
#include "base/values/Value.h"
#include "gui/window/UChildWindow.h"
#include "gui/plugview/UChildWindowFwdResizeView.h"
#include "gui/plugview/UHostPlugView.h"
#include "gui/plugview/UPlugView.h"
#include "gui/plugview/UPluginController.h"

#include <stdexcept>

namespace Quillmark::HeadlessTesting {

namespace HostPlugViewTesting {

// The embedder's frame: records the sizes asked for and answers with the test's choice.
class RecordingPlugFrame final : public IPlugFrame
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IPlugFrame::iid || iid == FUnknown::iid)
		{
			addRef();
			*obj = static_cast<IPlugFrame*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++references; }
	uint32 release() override { return --references; }
	tresult requestViewResize(IPlugView*, PlugViewRect* proposed) override
	{
		requests.push_back(*proposed);
		if(throws)
			throw std::runtime_error("embedder failed");
		return answer;
	}
	int32 references = 1;
	tresult answer = ResultOk;
	bool throws = false;
	std::vector<PlugViewRect> requests;
};

// The window's content: takes every key and notes its virtual key and modifiers.
class KeyTakingView final : public UBaseView
{
public:
	KeyTakingView() : UBaseView(Rect(0, 0, 100, 80)) {}
	bool onKeyDown(const UKeyCode& key) override
	{
		keys.push_back({key.virtualKey, key.modifiers});
		return true;
	}
	bool onKeyUp(const UKeyCode& key) override { return onKeyDown(key); }
	std::vector<std::pair<int32, int32>> keys;
};

// Some native parent view: the host only hands it on to its child window.
int gFakeParentView = 0;

} // namespace HostPlugViewTesting

using namespace HostPlugViewTesting;

class HostPlugViewTest : public HeadlessTest
{
protected:
	// A 100 x 80 view whose last reference the host plug view takes over; the test keeps one.
	UView* makeView()
	{
		auto* view = new UView(Rect(0, 0, 100, 80), nullptr);
		view->addRef();
		return view;
	}
};

TEST_F(HostPlugViewTest, AttachDetachAndReleaseCostTheViewExactlyOneReference)
{
	UView* view = makeView();
	auto* host = static_cast<UHostPlugView*>(UHostPlugView::create(view, false, false));
	EXPECT_EQ(view->getRefCount(), 2);
	EXPECT_EQ(host->supportsPlatformType("anything"), ResultOk);
	// A parent of another platform type is never taken for a view of ours.
	EXPECT_EQ(host->attachToParent(&gFakeParentView, "HWND"), ResultInvalidArgument);
	EXPECT_FALSE(host->isAttached());

	ASSERT_EQ(host->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	ASSERT_NE(host->getWindow(), nullptr);
	EXPECT_STREQ(host->getWindow()->isA(), "UChildWindow");
	EXPECT_EQ(view->getParent(), host->getWindow());
	EXPECT_EQ(view->getAttachFlags(), UView::kAttachMask);
	// A second attach leaves the first embedding as it is.
	UWindow* first = host->getWindow();
	EXPECT_EQ(host->attachToParent(&gFakeParentView, kPlatformTypeNSView), 4);
	EXPECT_EQ(host->getWindow(), first);

	EXPECT_EQ(host->detachFromParent(), ResultOk);
	EXPECT_EQ(host->detachFromParent(), 4);
	EXPECT_EQ(host->applySize(nullptr), 4);
	EXPECT_EQ(host->focusChanged(true), 4);
	EXPECT_EQ(host->clone(), nullptr);
	host->release();
	EXPECT_EQ(view->getRefCount(), 1);
	view->release();
}

TEST_F(HostPlugViewTest, TheLastReleaseWhileAttachedDetachesFirst)
{
	UView* view = makeView();
	RecordingPlugFrame frame;
	IPlugView* plug = UHostPlugView::create(view, true, false);
	auto* host = static_cast<UHostPlugView*>(plug);
	EXPECT_EQ(plug->allowsResize(), ResultFalse);
	plug->assignFrame(&frame);
	EXPECT_EQ(frame.references, 2);
	ASSERT_EQ(plug->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	IPtr<UWindow> window(host->getWindow());
	plug->release();
	// The window no longer holds the view, and nothing refers to the dead host.
	EXPECT_EQ(view->getParent(), nullptr);
	EXPECT_EQ(view->getRefCount(), 1);
	EXPECT_EQ(frame.references, 1);
	window = nullptr;
	view->release();
}

TEST_F(HostPlugViewTest, QuerySizeCachesUntilAnEmptySizeAndSizesAreChecked)
{
	UView* view = makeView();
	IPtr<UHostPlugView> host = owned(static_cast<UHostPlugView*>(UHostPlugView::create(view, false, false)));
	PlugViewRect size;
	EXPECT_EQ(host->querySize(nullptr), ResultInvalidArgument);
	ASSERT_EQ(host->querySize(&size), ResultOk);
	EXPECT_EQ(size.right, 100);
	EXPECT_EQ(size.bottom, 80);
	// Cached: the view's own changes are not seen.
	view->setRect(Rect(0, 0, 50, 50), false);
	host->querySize(&size);
	EXPECT_EQ(size.right, 100);

	ASSERT_EQ(host->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	PlugViewRect applied{0, 0, 300, 200};
	EXPECT_EQ(host->applySize(&applied), ResultOk);
	EXPECT_EQ(host->getWindow()->getFrameRect().getWidth(), 300);
	// The window's platform window takes the size too: what it shows is that large.
	HeadlessWindow* platform = platformOf(*host->getWindow());
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->getClientSize().width, 300);
	EXPECT_EQ(platform->getClientSize().height, 200);
	host->querySize(&size);
	EXPECT_EQ(size.right, 300);
	// Rectangles from the embedder: inverted or beyond the integer range are refused unchanged.
	const PlugViewRect hostile[] = {{10, 0, 0, 10}, {INT32_MIN, 0, INT32_MAX, 10}, {0, 5, 10, 0}};
	for(PlugViewRect rect : hostile)
	{
		EXPECT_EQ(host->applySize(&rect), ResultInvalidArgument);
		EXPECT_EQ(host->requestHostResize(&rect), ResultInvalidArgument);
	}
	EXPECT_EQ(host->getWindow()->getFrameRect().getWidth(), 300);
	// An empty size is cached too, after which the window is measured again.
	PlugViewRect empty{0, 0, 0, 10};
	host->applySize(&empty);
	host->querySize(&size);
	EXPECT_EQ(size.getWidth(), host->getWindow()->getFrameRect().getWidth());
	host->detachFromParent();
	view->release();
}

TEST_F(HostPlugViewTest, RenderScaleWhileDetachedIsAppliedAtAttachAndForgottenAtDetach)
{
	UView* view = makeView();
	IPlugView* plug = UHostPlugView::create(view, false, true);
	auto* host = static_cast<UHostPlugViewWithRenderScaleSupport*>(static_cast<UHostPlugView*>(plug));
	void* face = nullptr;
	ASSERT_EQ(plug->queryInterface(IPlugViewRenderScaleSupport::iid, &face), ResultOk);
	IPtr<IPlugViewRenderScaleSupport> scaling = owned(static_cast<IPlugViewRenderScaleSupport*>(face));
	scaling->applyRenderScale(2.0);
	EXPECT_TRUE(host->isRenderScalePending());
	ASSERT_EQ(plug->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	EXPECT_EQ(host->getWindow()->getRenderScaleFactor(), 2.0);
	EXPECT_FALSE(host->isRenderScalePending());

	// At scale 2 the point (5, 5) is halved and rounded half away from zero to (3, 3).
	IPtr<Binding::Value> tagged = owned(new Binding::Value);
	tagged->setTag(7);
	auto* control = new UControl(Rect(3, 3, 4, 4), nullptr, tagged, 0);
	view->addView(owned(static_cast<UView*>(control)));
	int32 tag = 0;
	EXPECT_EQ(host->findParameterAt(5, 5, &tag), ResultOk);
	EXPECT_EQ(tag, 7);
	EXPECT_EQ(host->findParameterAt(9, 9, &tag), ResultFalse);

	plug->detachFromParent();
	EXPECT_EQ(host->getRenderScale(), 1.0);
	ASSERT_EQ(plug->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	EXPECT_EQ(host->getWindow()->getRenderScaleFactor(), 1.0);
	EXPECT_EQ(host->findParameterAt(3, 3, &tag), ResultOk);
	plug->release();
	view->release();
}

TEST_F(HostPlugViewTest, AnEmbeddingViewGivesThePluginControllerItsFallback)
{
	FController* fallback = new FController;
	auto* pluginController = new UPluginController(nullptr);
	auto* base = new UBaseView(Rect(0, 0, 100, 80));
	base->setController(pluginController);
	// A host plug view that follows the render scale is embedded, not unpacked.
	IPtr<IPlugView> plug = owned(UHostPlugView::create(base, false, true));
	IPtr<UView> embedding = owned(UPlugView::createForPlatformView(plug, 1.0));
	auto* plugView = castTo<UPlugView>(embedding.get());
	ASSERT_NE(plugView, nullptr);
	EXPECT_TRUE(plugView->setFallbackController(fallback));
	EXPECT_EQ(pluginController->getFallbackController(), fallback);

	// One without render-scale support hands its tree over instead.
	auto* plain = new UView(Rect(0, 0, 10, 10), nullptr);
	plain->addRef();
	IPtr<IPlugView> plainPlug = owned(UHostPlugView::create(plain, false, false));
	IPtr<UView> inserted = owned(UPlugView::createForPlatformView(plainPlug, 1.0));
	EXPECT_EQ(inserted.get(), plain);
	EXPECT_EQ(static_cast<UHostPlugView*>(plainPlug.get())->getView(), nullptr);
	plain->release();

	embedding = nullptr;
	plug = nullptr;
	pluginController->release();
	fallback->release();
}

TEST_F(HostPlugViewTest, KeysGoToTheChildWindowOrInApplicationKindTwoToTheController)
{
	auto* view = new KeyTakingView;
	view->addRef();
	IPtr<UHostPlugView> host = owned(static_cast<UHostPlugView*>(UHostPlugView::create(view, false, false)));
	EXPECT_EQ(host->handleKeyDown('a', 0, 0), ResultFalse) << "not attached";
	ASSERT_EQ(host->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	UController& controller = UController::instance();
	controller.setModifiers(UKeyCode::kOption);

	// Kind 0: the window takes the key as it came; the controller's modifiers stay.
	EXPECT_EQ(host->handleKeyUp(0, 56, 0), ResultOk);
	EXPECT_EQ(controller.getModifiers(), uint32(UKeyCode::kOption));
	ASSERT_EQ(view->keys.size(), 1u);
	EXPECT_EQ(view->keys[0], std::make_pair(56, 0));

	// Kind 2: a key down adds its modifiers to the controller's; the key up of virtual key 56
	// clears the Option bit, of another key nothing.
	controller.setModifiers(0);
	ApplicationDescription description;
	description.kind = 2;
	{
		UApplication application(description);
		host->handleKeyDown('a', 0x100 | 12, UKeyCode::kOption | 0x100);
		EXPECT_EQ(controller.getModifiers(), uint32(UKeyCode::kOption));
		host->handleKeyUp('a', 12, 0);
		EXPECT_EQ(controller.getModifiers(), uint32(UKeyCode::kOption));
		host->handleKeyUp(0, 56, 0);
		EXPECT_EQ(controller.getModifiers(), 0u);
	}
	controller.setModifiers(0);
	host->detachFromParent();
	view->release();
}

TEST_F(HostPlugViewTest, WithAFrameTheChildWindowForwardsItsSizeAndAThrowingFrameIsAFailure)
{
	UView* view = makeView();
	RecordingPlugFrame frame;
	IPtr<UHostPlugView> host = owned(static_cast<UHostPlugView*>(UHostPlugView::create(view, false, false)));
	host->assignFrame(&frame);
	ASSERT_EQ(host->attachToParent(&gFakeParentView, kPlatformTypeNSView), ResultOk);
	auto* forwarding = castTo<UChildWindowFwdResizeView>(host->getWindow());
	ASSERT_NE(forwarding, nullptr);
	EXPECT_TRUE(forwarding->isTypeOf("UChildWindow"));
	EXPECT_EQ(forwarding->getWindowType(), UWindow::kChildWindow);
	EXPECT_EQ(forwarding->clone(), nullptr);

	// Fitting to a grown view asks the embedder for the new size, not the window directly.
	view->setRect(Rect(0, 0, 140, 90), false);
	forwarding->sizeToFit(0, 0);
	ASSERT_EQ(frame.requests.size(), 1u);
	EXPECT_EQ(frame.requests[0].right, 140);
	EXPECT_EQ(frame.requests[0].bottom, 90);

	frame.throws = true;
	PlugViewRect asked{0, 0, 50, 50};
	EXPECT_EQ(host->requestHostResize(&asked), ResultFalse);
	host->detachFromParent();
	host->assignFrame(nullptr);
	EXPECT_EQ(frame.references, 1);
	view->release();
}

} // namespace Quillmark::HeadlessTesting
