/*
 * Checks the window context that getWindowContext makes on demand for a root view, and the
 * listeners attached to it. The root context has to be registered with the application first, or
 * no window context can be made. The static shortcuts in WindowContext and WindowEvents find the
 * context from a view and do nothing where there is none, so the tests call getWindowContext
 * before they add listeners. A recording listener then keeps what it was told, in order, for
 * comparison.
 */
#include "UiTestSupport.h"

#include "ui/context/ViewContext.h"
#include "ui/context/WindowContext.h"

#include <cfloat>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Test;

namespace {

// Notes the window calls with their two state bytes, and scale changes as pairs of old and new.
// windowCanClose notes the question before it answers allowClose, so a refusal is recorded too.
struct RecordingWindowListener : WindowAdapter<>
{
	struct Heard
	{
		std::string what;
		uint8 before, after;
	};
	void record(const char8* what, const WindowEvent& event) { heard.push_back({what, event.stateBefore, event.stateAfter}); }
	void windowOpened(const WindowEvent& event) override { record("opened", event); }
	void windowClosed(const WindowEvent& event) override { record("closed", event); }
	void windowMinimizedChanged(const WindowEvent& event) override { record("minimized", event); }
	void windowMaximizedChanged(const WindowEvent& event) override { record("maximized", event); }
	void windowSizingBegan(const WindowEvent& event) override { record("sizing", event); }
	void windowSizingEnded(const WindowEvent& event) override { record("sized", event); }
	void windowFrameChanging(const WindowEvent& event) override { record("framing", event); }
	void windowFrameChanged(const WindowEvent& event) override { record("framed", event); }
	void windowBecomesKey(const WindowEvent& event) override { record("key", event); }
	void backingScaleChanged(const ScaleEvent& event) override
	{
		// Noted before onScale runs, so that a nested change made from inside the call lands after
		// this one.
		scales.push_back({event.oldScale, event.newScale});
		if(onScale)
			onScale();
	}
	void renderScaleChanged(const ScaleEvent& event) override { renderScales.push_back({event.oldScale, event.newScale}); }
	bool windowCanClose(const WindowEvent& event) override
	{
		record("close?", event);
		return allowClose;
	}

	std::vector<Heard> heard;
	std::vector<std::pair<double, double>> scales;
	std::vector<std::pair<double, double>> renderScales;
	std::function<void()> onScale;
	bool allowClose = true;
};

} // namespace

using WindowContextTest = UiContextTest;

TEST_F(WindowContextTest, MadeOnceAsACategoryOfTheRootViewContext)
{
	View root;
	IWindowContext* context = getWindowContext(root);
	ASSERT_NE(context, nullptr);
	EXPECT_EQ(getWindowContext(root), context);
	EXPECT_EQ(queryCategory<IWindowContext>(root.context), context);
	EXPECT_EQ(context->getBackingScale(), 1.0);
	EXPECT_EQ(context->getSecondScale(), 0.0);
	EXPECT_EQ(context->getWindowState(), 0);
	EXPECT_FALSE(context->hasWindowListeners());

	// A view outside any window has none, and its shortcuts do nothing.
	View loose;
	RecordingWindowListener listener;
	EXPECT_FALSE(WindowContext::addWindowListener(loose, &listener));
	EXPECT_EQ(WindowEvents::opened(loose, nullptr, false), kNotifyNoListeners);
	EXPECT_TRUE(WindowEvents::canClose(loose, nullptr));
}

TEST_F(WindowContextTest, NoWindowContextWithoutRootContext)
{
	unregisterContext(application->registry());
	View root;
	EXPECT_EQ(getWindowContext(root), nullptr);
	// EXPECT lets the test run on after a failure, so the registration is put back either way.
	registerContext(application->registry(), config);
}

TEST_F(WindowContextTest, EventsCarryTheStateBytesOfTheTable)
{
	View root;
	IWindowContext* context = getWindowContext(root);
	RecordingWindowListener listener;
	ASSERT_TRUE(WindowContext::addWindowListener(root, &listener));
	// A second add of the same listener is refused, so an event is heard once, not twice.
	EXPECT_FALSE(WindowContext::addWindowListener(root, &listener));
	EXPECT_TRUE(context->hasWindowListeners());

	WindowEvents::opened(root, nullptr, false);
	WindowEvents::opened(root, nullptr, true);
	// The state set here supplies the event's byte after, while the last argument of the call
	// below is the byte before: state 1 and argument 0 give minimized 0 to 1.
	context->setWindowState(1);
	WindowEvents::minimizedChanged(root, nullptr, 0);
	context->setWindowState(2);
	WindowEvents::maximizedChanged(root, nullptr, 1);
	// Sizing and framing have bytes of their own, 4 and 5. With true the frame changes within a
	// sizing and the bytes go 4, 5, 4; with false they start and end at the window state, 2, 5, 2.
	WindowEvents::sizingBegan(root, nullptr);
	WindowEvents::frameChanging(root, nullptr, true);
	WindowEvents::frameChanged(root, nullptr, true);
	WindowEvents::sizingEnded(root, nullptr);
	WindowEvents::frameChanging(root, nullptr, false);
	WindowEvents::frameChanged(root, nullptr, false);
	context->setWindowState(7); // outside 0 to 2: reported as normal
	WindowEvents::becameKey(root, nullptr);
	EXPECT_TRUE(WindowEvents::canClose(root, nullptr));
	context->setWindowState(0);
	WindowEvents::closed(root, nullptr);

	struct Row
	{
		const char8* what;
		uint8 before, after;
	} expected[] = {
	    {"opened", 3, 0}, {"opened", 6, 0}, {"minimized", 0, 1}, {"maximized", 1, 2}, {"sizing", 2, 4},
	    {"framing", 4, 5}, {"framed", 5, 4}, {"sized", 4, 2},   {"framing", 2, 5},  {"framed", 5, 2},
	    {"key", 0, 0},     {"close?", 0, 7}, {"closed", 0, 6},
	};
	// ASSERT ends the test when the counts differ, since the loop below indexes heard by the rows
	// of expected.
	ASSERT_EQ(listener.heard.size(), std::size(expected));
	for(size_t i = 0; i < std::size(expected); i++)
	{
		EXPECT_EQ(listener.heard[i].what, expected[i].what) << i;
		EXPECT_EQ(listener.heard[i].before, expected[i].before) << i;
		EXPECT_EQ(listener.heard[i].after, expected[i].after) << i;
	}
	EXPECT_FALSE(context->setWindowState(0));
}

TEST_F(WindowContextTest, FirstRefusalKeepsTheWindowOpen)
{
	View root;
	getWindowContext(root);
	RecordingWindowListener refusing, other;
	refusing.allowClose = false;
	WindowContext::addWindowListener(root, &refusing);
	WindowContext::addWindowListener(root, &other);
	// Listeners are asked in the order they were added and the first false ends the round, so
	// other never hears the question.
	EXPECT_FALSE(WindowEvents::canClose(root, nullptr));
	EXPECT_EQ(refusing.heard.size(), 1u);
	EXPECT_TRUE(other.heard.empty());
	// An adapter that overrides nothing lets the window close.
	WindowContext::removeWindowListener(root, &refusing);
	WindowAdapter<> plain;
	WindowContext::addWindowListener(root, &plain);
	EXPECT_TRUE(WindowEvents::canClose(root, nullptr));
}

TEST_F(WindowContextTest, BackingScaleChangesAreTold)
{
	View root;
	IWindowContext* context = getWindowContext(root);
	RecordingWindowListener first, second;
	WindowContext::addWindowListener(root, &first);
	WindowContext::addWindowListener(root, &second);
	// Half of DBL_EPSILON added to 1.0 rounds back to 1.0, so this is the scale already set: no
	// change and no call.
	EXPECT_FALSE(context->setBackingScale(1.0 + DBL_EPSILON / 2));
	EXPECT_TRUE(first.scales.empty());

	// A listener that sets the scale again from inside its call gets its nested pass served.
	first.onScale = [&] {
		first.onScale = nullptr;
		EXPECT_TRUE(context->setBackingScale(3.0));
	};
	EXPECT_TRUE(context->setBackingScale(2.0));
	using Pairs = std::vector<std::pair<double, double>>;
	// The nested change to 3.0 runs a whole pass while first is still inside its call for 2.0. So
	// second hears 2 to 3 first and the outer 1 to 2 afterwards: the last event heard needn't hold
	// the current scale, which getBackingScale gives.
	EXPECT_EQ(first.scales, (Pairs{{1.0, 2.0}, {2.0, 3.0}}));
	EXPECT_EQ(second.scales, (Pairs{{2.0, 3.0}, {1.0, 2.0}}));
	EXPECT_EQ(context->getBackingScale(), 3.0);

	// The second scale tells no one.
	EXPECT_TRUE(context->setSecondScale(1.5));
	EXPECT_FALSE(context->setSecondScale(1.5 + DBL_EPSILON / 2));
	EXPECT_EQ(first.scales.size(), 2u);

	EXPECT_EQ(WindowEvents::renderScaleChanged(root, 1.0, 2.0), kNotifyCompleted);
	EXPECT_EQ(second.renderScales, (Pairs{{1.0, 2.0}}));
}

TEST_F(WindowContextTest, RenderListeners)
{
	View root;
	IWindowContext* context = getWindowContext(root);
	struct Render : WindowRenderListenerAdapter
	{
		void windowPreRender(const PreRenderEvent&) override { calls++; }
		int calls = 0;
	} render;
	EXPECT_FALSE(context->hasRenderListeners());
	EXPECT_TRUE(WindowContext::addRenderListener(root, &render));
	EXPECT_TRUE(context->hasRenderListeners());
	// notifyRenderListeners takes the call to make as a function; with true as its answer the pass
	// ends as kNotifyCompleted.
	auto preRender = [](IWindowRenderListener* listener) {
		listener->windowPreRender(PreRenderEvent{});
		return true;
	};
	EXPECT_EQ(context->notifyRenderListeners(EventCall<IWindowRenderListener>(preRender)), kNotifyCompleted);
	EXPECT_EQ(render.calls, 1);
	EXPECT_TRUE(WindowContext::removeRenderListener(root, &render));
	EXPECT_FALSE(context->hasRenderListeners());
}
