/*
 * Runs the GTK plug view wrapper in a real window between a plug view with a check box and a host
 * that records what it is told. wrap() puts plug, host and window into one description for the
 * factory. What the wrapper then calls on the plug shows up in sizes, frame and platformType, and
 * what it tells the host in resized, reports and focusRequests. openWindow() has to come before
 * wrap(), because the description takes the window, and the check box exists only between attach()
 * and detach().
 */
#include "platform/gtk3/Gtk3ChildWindow.h"
#include "platform/gtk3/Gtk3PlugViewWrapper.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3PlugViewWrapperTesting {

using std::chrono::milliseconds;

// A plug view that shows a GTK check box in the container it is given, records the sizes it
// is told, and throws from the calls a test names.
class CheckBoxPlugView : public CountedPlatformObject<IPlugView>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// The cast to the interface matters because the pointer travels as void*: the caller reads
		// it back as an IPlugView, so it must be the address of that base.
		if(iid == IPlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IPlugView*>(this), object);
		return refuse(object);
	}
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8* type) override
	{
		// A std::string cannot be built from a null pointer, so a missing type is kept as empty
		// text.
		platformType = type ? type : "";
		checkBox = gtk_check_button_new_with_label("Hosted");
		gtk_container_add(GTK_CONTAINER(parent), checkBox);
		// Asks for more than the container has: the container keeps its size.
		gtk_widget_set_size_request(checkBox, 900, 700);
		// GTK 3 widgets start out hidden; without this the check box would be neither drawn nor
		// clickable.
		gtk_widget_show(checkBox);
		return ResultOk;
	}
	tresult detachFromParent() override
	{
		// Destroying the widget also takes it out of the container. The pointer is cleared
		// afterwards, so a second detach does nothing.
		if(checkBox)
			gtk_widget_destroy(checkBox);
		checkBox = nullptr;
		return ResultOk;
	}
	tresult handleWheel(float) override
	{
		// Throws a standard exception, whose text can be reported. handleKeyDown throws a bare int
		// instead, which carries no text.
		if(throwing)
			throw std::runtime_error("the wheel broke");
		return ResultOk;
	}
	tresult handleKeyDown(char16, int16, int16) override
	{
		if(throwing)
			throw 7;
		return ResultOk;
	}
	tresult handleKeyUp(char16, int16, int16) override { return ResultOk; }
	tresult querySize(PlugViewRect* size) override
	{
		*size = {0, 0, 300, 200};
		return ResultOk;
	}
	tresult applySize(PlugViewRect* size) override
	{
		// Appends instead of overwriting, so a test can count how often the wrapper spoke as well
		// as read the last rectangle.
		sizes.push_back(*size);
		return ResultOk;
	}
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame* given) override
	{
		// A borrowed pointer, with no reference taken; the wrapper hands in null again when it
		// detaches.
		frame = given;
		return ResultOk;
	}
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }

	GtkWidget* checkBox = nullptr;
	std::string platformType;
	std::vector<PlugViewRect> sizes;
	IPlugFrame* frame = nullptr;
	bool throwing = false;
};

// The hosting view's side: what the wrapper told it.
class RecordingHost : public CountedPlatformObject<IFramePlugView>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IFramePlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IFramePlugView*>(this), object);
		return refuse(object);
	}
	tresult resizeView(IPlugView*, PlugViewRect* requested) override
	{
		resized.push_back(*requested);
		return ResultOk;
	}
	tresult reserved() override { return ResultOk; }
	tresult requestFocus() override
	{
		focusRequests++;
		return ResultOk;
	}
	tresult reportException(const char8* detail, int32 length) override
	{
		// Built from the pointer and the length, so the text is cut exactly where the wrapper says
		// it ends.
		reports.emplace_back(detail, size_t(length));
		return ResultOk;
	}

	std::vector<PlugViewRect> resized;
	int32 focusRequests = 0;
	std::vector<std::string> reports;
};

// Left, top, right, bottom, comparable.
std::tuple<int32, int32, int32, int32> edges(const PlugViewRect& rect)
{
	// A tuple brings its own comparison, and GoogleTest prints its four numbers when an
	// expectation fails.
	return {rect.left, rect.top, rect.right, rect.bottom};
}

class Gtk3PlugViewWrapperTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void TearDown() override
	{
		// The wrapper goes first, while the window with the plug layer its container sits in still
		// exists. The short pump then lets GTK work off what the destruction left queued, before
		// the base class tears down.
		wrapper = nullptr;
		if(window)
			window->destroy();
		window = nullptr;
		Gtk3Testing::pumpFor(milliseconds(30));
		Gtk3PlatformTest::TearDown();
	}

	bool openWindow()
	{
		peer = owned(new Gtk3Testing::RecordingPeer);
		IWindow* made = Gtk3Testing::makeWindow(peer, kWindowKindDocument, kWindowTitle | kWindowFrame, {{200, 200}, {400, 300}});
		if(!made)
			return false;
		window = owned(static_cast<Gtk3Window*>(made));
		window->show(true, 0);
		// Waits for focus and for a first drawing, so that a test starts with a window that is
		// active and painted. A true answer from this method says that the window was made.
		Gtk3Testing::pumpUntil([&] {
			return gtk_window_is_active(window->getNativeWindow()) && peer->draws > 0;
		});
		return true;
	}

	Gtk3PlugViewWrapper* wrap(const Geometry::Rect& rect, double scale)
	{
		PlugViewHostDescription description;
		description.frame = host;
		description.plugView = plug;
		description.window = window;
		description.rect = rect;
		description.scale = scale;
		IPlugViewWrapperView* made = factory->createPlugViewWrapper(description);
		// The fixture's member holds the wrapper; the pointer returned is borrowed and good until
		// TearDown. A refusal by the factory comes back as null, since casting null gives null,
		// and the tests check for it before use.
		wrapper = owned(made);
		return static_cast<Gtk3PlugViewWrapper*>(made);
	}

	IPtr<Gtk3Testing::RecordingPeer> peer;
	IPtr<Gtk3Window> window;
	IPtr<CheckBoxPlugView> plug = owned(new CheckBoxPlugView);
	IPtr<RecordingHost> host = owned(new RecordingHost);
	IPtr<IPlugViewWrapperView> wrapper;
};

} // namespace Gtk3PlugViewWrapperTesting

using namespace Gtk3PlugViewWrapperTesting;

// At scale 2 the rectangle {10, 20, 100, 50} becomes a container at 20, 40 of 200 by 100 pixels.
// The plug view is told the same size with its own origin at 0, 0.
TEST_F(Gtk3PlugViewWrapperTest, TheContainerIsTheRectangleAtTheRenderScaleAndKeepsItsSize)
{
	ASSERT_TRUE(openWindow());
	Gtk3PlugViewWrapper* made = wrap({{10, 20}, {100, 50}}, 2);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(gtk_widget_get_parent(made->getContainer()), window->getPlugLayer());
	EXPECT_TRUE(Gtk3ChildWindow::isHostContainer(made->getContainer()));
	EXPECT_STREQ(made->getPlatformType(), "NSView");
	ASSERT_EQ(made->attach(1), ResultOk);
	EXPECT_EQ(plug->platformType, "NSView");
	EXPECT_EQ(plug->frame, static_cast<IPlugFrame*>(made));
	EXPECT_EQ(made->getContainerFrame(), (Geometry::Rect{{20, 40}, {200, 100}}));
	ASSERT_FALSE(plug->sizes.empty());
	EXPECT_EQ(edges(plug->sizes.back()), edges({0, 0, 200, 100}));
	Gtk3Testing::pumpFor(milliseconds(200));
	GtkAllocation allocation;
	gtk_widget_get_allocation(made->getContainer(), &allocation);
	// The check box asked for 900 by 700: the container stays as the wrapper set it.
	EXPECT_EQ(allocation.x, 20);
	EXPECT_EQ(allocation.y, 40);
	EXPECT_EQ(allocation.width, 200);
	EXPECT_EQ(allocation.height, 100);
	// And somebody else's size request on it is taken back.
	gtk_widget_set_size_request(made->getContainer(), 600, 600);
	Gtk3Testing::pumpFor(milliseconds(100));
	gtk_widget_get_allocation(made->getContainer(), &allocation);
	EXPECT_EQ(allocation.width, 200);

	// The same rectangles twice tell the plug view once.
	const size_t told = plug->sizes.size();
	// The second rectangle places the container: {20, 20, 80, 60} doubled is {40, 40, 160, 120}.
	// The first places the plug view relative to it: (30 - 20) * 2 = 20 for left and top, then 20
	// + 50 * 2 = 120 and 20 + 40 * 2 = 100 for right and bottom.
	made->setFrame({{30, 30}, {50, 40}}, {{20, 20}, {80, 60}});
	made->setFrame({{30, 30}, {50, 40}}, {{20, 20}, {80, 60}});
	EXPECT_EQ(plug->sizes.size(), told + 1);
	EXPECT_EQ(edges(plug->sizes.back()), edges({20, 20, 120, 100}));
	EXPECT_EQ(made->getContainerFrame(), (Geometry::Rect{{40, 40}, {160, 120}}));

	// A resize request comes back in toolkit units.
	PlugViewRect asked{0, 0, 300, 200};
	// The plug view asks in pixels, so the wrapper divides by the scale: 300 by 200 reaches the
	// host as 150 by 100.
	EXPECT_EQ(plug->frame->requestViewResize(plug, &asked), ResultOk);
	ASSERT_EQ(host->resized.size(), 1u);
	EXPECT_EQ(edges(host->resized.back()), edges({0, 0, 150, 100}));
	EXPECT_EQ(made->resizeView(nullptr), ResultInvalidArgument);

	// Detached, the plug view is at render scale 1 again.
	EXPECT_EQ(made->detach(), ResultOk);
	EXPECT_EQ(made->getScale(), 1.0);
	EXPECT_EQ(plug->frame, nullptr);
}

TEST_F(Gtk3PlugViewWrapperTest, ThrowingPlugViewsAreReportedAndAnswerOne)
{
	ASSERT_TRUE(openWindow());
	Gtk3PlugViewWrapper* made = wrap({{0, 0}, {100, 50}}, 1);
	ASSERT_NE(made, nullptr);
	ASSERT_EQ(made->attach(1), ResultOk);
	plug->throwing = true;
	// The exception must not leave the wrapper. The wheel's error arrives at the host with its own
	// text, the thrown int as "unknown exception", and the key call answers ResultFalse.
	made->onWheel(1);
	EXPECT_EQ(made->onKeyDown(u'a', 0, 0), ResultFalse);
	EXPECT_EQ(host->reports, (std::vector<std::string>{"the wheel broke", "unknown exception"}));
	plug->throwing = false;
	EXPECT_EQ(made->onKeyDown(u'a', 0, 0), ResultOk);

	// Only our top-level windows host plug views.
	PlugViewHostDescription description;
	description.frame = host;
	description.plugView = plug;
	// The description names no window here, so the factory makes no wrapper.
	EXPECT_EQ(factory->createPlugViewWrapper(description), nullptr);
}

TEST_F(Gtk3PlugViewWrapperTest, APressInsideTellsTheHostUnlessControlIsHeldInAnInactiveWindow)
{
	struct Case
	{
		bool active;
		bool control;
		bool told;
	};
	// Of the four combinations, just control held in an inactive window keeps the press from the
	// host.
	const Case cases[] = {{true, false, true}, {true, true, true}, {false, false, true}, {false, true, false}};
	for(const Case& test : cases)
		EXPECT_EQ(Gtk3PlugViewWrapper::pressTellsHost(test.active, test.control), test.told)
		    << test.active << " " << test.control;

	ASSERT_TRUE(openWindow());
	Gtk3PlugViewWrapper* made = wrap({{40, 40}, {160, 60}}, 1);
	ASSERT_NE(made, nullptr);
	ASSERT_EQ(made->attach(1), ResultOk);
	Gtk3Testing::pumpFor(milliseconds(300));
	Gtk3Testing::screenshot(GTK_WIDGET(window->getNativeWindow()), "plug-view-check-box");
	// A click on the check box, as the user would: it toggles, and the host hears of the press.
	GtkAllocation box;
	gtk_widget_get_allocation(plug->checkBox, &box);
	GdkWindow* own = gtk_widget_get_window(made->getContainer());
	ASSERT_NE(own, nullptr);
	gint x = 0;
	gint y = 0;
	gdk_window_get_origin(own, &x, &y);
	// The origin is in screen coordinates, as the faked pointer needs; 12, 15 lies inside the 160
	// by 60 container. The pointer moves first and gets time to arrive, so that the press lands on
	// the check box.
	Gtk3Testing::fakeMotion(x + 12, y + 15);
	Gtk3Testing::pumpFor(milliseconds(100));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::fakeButton(1, false);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(plug->checkBox));
	}));
	// Press and release together count as one request.
	EXPECT_EQ(host->focusRequests, 1);
	made->detach();
}

} // namespace Quillmark::UI::Platform::Gtk3
