#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessServices.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// The hosting view's side: records the resize requests the wrapper passes on.
class HostFrame : public IFramePlugView
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	// The frame is a plain member of the fixture, so its lifetime does not hang on a reference
	// count. Both calls answer a constant and nothing is ever deleted here.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult resizeView(IPlugView*, PlugViewRect* requested) override
	{
		// The rectangle is copied, so the record stays valid after the caller's own rectangle is
		// gone.
		requests.push_back(*requested);
		return ResultOk;
	}
	tresult reserved() override { return ResultOk; }
	tresult requestFocus() override { return ResultOk; }
	tresult reportException(const char8*, int32) override { return ResultOk; }

	std::vector<PlugViewRect> requests;
};

// A plug view that counts the sizes it is told and the render scales it is given.
class CountingPlugView : public CountedPlatformObject<IPlugView, IPlugViewRenderScaleSupport>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// FUnknown is answered with the IPlugView face, so both ids give the same pointer.
		if(iid == IPlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IPlugView*>(this), object);
		if(iid == IPlugViewRenderScaleSupport::iid)
			return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
		return refuse(object);
	}
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8*) override
	{
		attachedTo = parent;
		return ResultOk;
	}
	tresult detachFromParent() override
	{
		attachedTo = nullptr;
		return ResultOk;
	}
	tresult handleWheel(float) override { return ResultFalse; }
	tresult handleKeyDown(char16, int16, int16) override { return ResultFalse; }
	tresult handleKeyUp(char16, int16, int16) override { return ResultFalse; }
	// Answers the size applied last, or a default rectangle while none has been applied.
	tresult querySize(PlugViewRect* size) override
	{
		*size = sizes.empty() ? PlugViewRect{} : sizes.back();
		return ResultOk;
	}
	tresult applySize(PlugViewRect* size) override
	{
		// Every call is appended, even with an unchanged size. A repeat the wrapper fails to hold
		// back therefore shows as a longer list.
		sizes.push_back(*size);
		return ResultOk;
	}
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame* frame) override
	{
		this->frame = frame;
		return ResultOk;
	}
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }
	tresult applyRenderScale(double factor) override
	{
		// The whole history is kept, so a test can check both the scales sent and that no others
		// were.
		scales.push_back(factor);
		return ResultOk;
	}

	std::vector<PlugViewRect> sizes;
	std::vector<double> scales;
	void* attachedTo = nullptr;
	IPlugFrame* frame = nullptr;
};

// Turns a rectangle into a tuple, which compares edge by edge and lets a failed check print the
// four values.
std::tuple<int32, int32, int32, int32> edgesOf(const PlugViewRect& rect)
{
	return {rect.left, rect.top, rect.right, rect.bottom};
}

class PlugViewWrapperTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		toolkitWindow = owned(new UWindow(Rect(50, 60, 350, 260), 0, u"host"));
		toolkitWindow->open();
		// The platform window is fetched only after open(), and each test that wraps a view relies
		// on it.
		platform = platformOf(*toolkitWindow);
	}
	void TearDown() override
	{
		// The window goes before the base fixture is torn down, the reverse of the order in SetUp.
		toolkitWindow->closeAndRelease();
		toolkitWindow.reset();
		HeadlessTest::TearDown();
	}
	// Builds a wrapper on the fixture's window and frame, with the rectangle in toolkit units. The
	// caller owns the result and has to check it, as the factory can answer null.
	IPtr<IPlugViewWrapperView> wrap(IPlugView* view, const Geometry::Rect& rect)
	{
		PlugViewHostDescription description;
		description.frame = &host;
		description.plugView = view;
		description.window = platform;
		description.rect = rect;
		return owned(getFactory()->createPlugViewWrapper(description));
	}

	IPtr<UWindow> toolkitWindow;
	HeadlessWindow* platform = nullptr;
	// Wrappers get this object's address. They are locals of the test bodies, so they are gone
	// before the fixture and this member are destroyed.
	HostFrame host;
};

TEST_F(PlugViewWrapperTest, FramesScaleAndRepeatsAreToldOnce)
{
	ASSERT_NE(platform, nullptr);
	IPtr<CountingPlugView> view = owned(new CountingPlugView);
	IPtr<IPlugViewWrapperView> wrapper = wrap(view, {{10, 20}, {100, 50}});
	ASSERT_TRUE(wrapper);
	ASSERT_EQ(wrapper->attach(1.0), ResultOk);
	EXPECT_EQ(view->attachedTo, wrapper->getNativeView());
	EXPECT_NE(view->frame, nullptr);
	ASSERT_EQ(view->sizes.size(), 1u);
	// The plug view is told its place inside the container, so the offset 10, 20 does not appear
	// and the rectangle starts at 0, 0.
	EXPECT_EQ(edgesOf(view->sizes.back()), edgesOf({0, 0, 100, 50}));

	// Render scale 2: a rectangle of 100 x 50 units is a 200 x 100 container and plug rectangle.
	wrapper->onRenderScaleChanged(2.0);
	// The list holds 2.0 alone, so attaching at 1.0 sent no render scale to the plug view.
	EXPECT_EQ(view->scales, (std::vector<double>{2.0}));
	const Geometry::Rect rect{{10, 20}, {100, 50}};
	// Counted after the scale change, so the checks below measure setFrame alone, whatever the
	// change itself sent.
	const size_t told = view->sizes.size();
	wrapper->setFrame(rect, rect);
	ASSERT_EQ(view->sizes.size(), told + 1);
	EXPECT_EQ(edgesOf(view->sizes.back()), edgesOf({0, 0, 200, 100}));
	auto& headless = *static_cast<HeadlessPlugViewWrapper*>(wrapper.get());
	// The container carries the scaled offset: 10, 20 becomes 20, 40, while the plug view's own
	// rectangle still starts at 0, 0.
	EXPECT_EQ(headless.getContainer().getFrame(), (Geometry::Rect{{20, 40}, {200, 100}}));
	// The same frame a second time must not reach the plug view again.
	wrapper->setFrame(rect, rect);
	EXPECT_EQ(view->sizes.size(), told + 1);

	// A resize request of the plug view reaches the host in toolkit units.
	PlugViewRect request{0, 0, 300, 120};
	EXPECT_EQ(wrapper->resizeView(&request), ResultOk);
	ASSERT_EQ(host.requests.size(), 1u);
	// At scale 2 the requested 300 x 120 is halved to 150 x 60.
	EXPECT_EQ(edgesOf(host.requests.back()), edgesOf({0, 0, 150, 60}));
	EXPECT_EQ(wrapper->resizeView(nullptr), ResultInvalidArgument);

	// Detaching leaves the plug view at render scale 1.
	EXPECT_EQ(wrapper->detach(), ResultOk);
	EXPECT_EQ(view->scales.back(), 1.0);
	EXPECT_EQ(view->attachedTo, nullptr);
}

TEST_F(PlugViewWrapperTest, OnlyHeadlessWindowsAndTheirContainersAreUsed)
{
	IPtr<CountingPlugView> view = owned(new CountingPlugView);
	// Filled by hand because wrap() always sets a window, and the window is what has to be absent
	// here.
	PlugViewHostDescription description;
	description.frame = &host;
	description.plugView = view;
	EXPECT_EQ(getFactory()->createPlugViewWrapper(description), nullptr); // no window

	// A stand-in attaches only to a container this platform handed out.
	IPtr<ICheckBox> box = owned(getFactory()->getControlFactory()->createCheckBox());
	// The cast relies on the headless factory making its check boxes as StandInButton.
	auto* standIn = static_cast<StandInButton*>(box.get());
	// The address of a local is a valid pointer but no container, so the refusal cannot come from
	// a null check.
	int unrelated = 0;
	EXPECT_EQ(standIn->attachToParent(&unrelated, kPlatformTypeNSView), ResultInvalidArgument);
	IPtr<IPlugViewWrapperView> wrapper = wrap(standIn, {{0, 0}, {80, 20}});
	ASSERT_TRUE(wrapper);
	// The container is the wrapper's own, but the platform type is not accepted. Asked before
	// attach(), so an existing attachment cannot be the reason.
	EXPECT_EQ(standIn->attachToParent(wrapper->getNativeView(), "HWND"), ResultInvalidArgument);
	ASSERT_EQ(wrapper->attach(1.0), ResultOk);
	EXPECT_EQ(standIn->attachToParent(wrapper->getNativeView(), kPlatformTypeNSView), ResultInternalError);
	ASSERT_EQ(platform->getStandIns().size(), 1u);
	EXPECT_EQ(wrapper->detach(), ResultOk);
	EXPECT_TRUE(platform->getStandIns().empty());
	EXPECT_EQ(standIn->detachFromParent(), ResultInternalError);
}

// The focus actions of the stand-ins: the buttons and the text field offer the press.
TEST_F(PlugViewWrapperTest, FocusActionsOfTheStandIns)
{
	IControlFactory* controls = getFactory()->getControlFactory();
	struct Row
	{
		// Held as FUnknown so that one table can own controls of different interfaces.
		IPtr<FUnknown> control;
		uint32 actions;
	} rows[] = {
	    {owned<FUnknown>(controls->createTextButton()), 1},
	    {owned<FUnknown>(controls->createCheckBox()), 1},
	    {owned<FUnknown>(controls->createRadioButton()), 1},
	    {owned<FUnknown>(controls->createProgressBar()), 0},
	    {owned<FUnknown>(controls->createScrollBar(kVertical)), 0},
	    {owned<FUnknown>(controls->createListBox()), 0},
	    {owned<FUnknown>(controls->createTextEditField(kPlain)), 1},
	    {owned<FUnknown>(controls->createTextEditor(0)), 0},
	};
	for(Row& row : rows)
	{
		ASSERT_TRUE(row.control);
		void* object = nullptr;
		ASSERT_EQ(row.control->queryInterface(IFocusSupport::iid, &object), ResultOk);
		// queryInterface hands out a reference, which owned() takes over without adding another.
		IPtr<IFocusSupport> focus = owned(static_cast<IFocusSupport*>(object));
		// No row expects 99, so a count that was never written fails the check.
		uint32 count = 99;
		EXPECT_EQ(focus->getFocusActions(nullptr, count), ResultOk);
		EXPECT_EQ(count, row.actions);
		uint32 actions[2] = {};
		// The count goes in as the room in the array and comes back as the number of actions. With
		// a null array only the number is asked for.
		count = 2;
		focus->getFocusActions(actions, count);
		EXPECT_EQ(count, row.actions);
		// Index 7 is beyond the actions of every row, including those that offer one.
		EXPECT_EQ(focus->performFocusAction(7), ResultInvalidArgument);
	}
	EXPECT_EQ(controls->reserved(), ResultNotImplemented);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
