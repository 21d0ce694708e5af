/*
 * Checks the accessor that a host plug view creates for an embedder's client: which events, focus
 * questions and value changes reach the client, and what the accessor answers about its view. The
 * fixture holds one reference to a root view and one to a logging client, and the tests share that
 * state. A test sets the client's switches, builds an accessor over the root, dispatches events at
 * the view and reads the client's log. A test that gives up the root view clears the pointer,
 * because teardown releases whatever is still set.
 */
#include "HeadlessTestSupport.h"

#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "ui/context/ViewContext.h"
#include "base/values/Value.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "gui/plugview/PlugViewDrawer.h"
#include "gui/plugview/UHostPlugView.h"
#include "gui/plugview/UHostPlugViewListener.h"

#include <functional>
#include <stdexcept>

namespace Quillmark::HeadlessTesting {

namespace HostPlugViewListenerTesting {

using namespace PluginHostView;

// A client whose optional faces the test switches on; every call goes into the log. It deletes
// itself at its last release.
class AccessorClient final : public IViewClient,
                             public IMouseHandler,
                             public IKeyHandler,
                             public IValueObserver,
                             public IFocusClient,
                             public IViewDrawer
{
public:
	// The three switches are read in queryInterface alone, so a test sets them before it makes the
	// accessor.
	bool mouse = false;
	bool keys = false;
	bool values = false;
	// Copied into each mouse record by note(); the wheel and key callbacks do not look at it.
	bool handle = true;
	// Runs inside buttonDown before anything is logged, which lets a test change the world in the
	// middle of a dispatch.
	std::function<void()> onDown;
	std::vector<std::string> log;
	// Starts at one for the creator; the fixture gives that reference back in TearDown.
	int32 references = 1;
	// No test sets the watched value to -1, so -1 here means that no value was ever reported.
	int32 lastValue = -1;
	uint32 actionsOffered = 0;

	// Answers for the mouse, key and value faces, each behind its switch. The focus client and
	// drawer faces are not found here; tests pass them directly to setFocusClient and
	// setViewDrawer. The casts matter, since each base has its own address within the object.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == IMouseHandler::iid && mouse)
			*obj = static_cast<IMouseHandler*>(this);
		else if(iid == IKeyHandler::iid && keys)
			*obj = static_cast<IKeyHandler*>(this);
		else if(iid == IValueObserver::iid && values)
			*obj = static_cast<IValueObserver*>(this);
		if(!*obj)
			return ResultNoInterface;
		// A successful query hands the caller a reference of its own, which it has to release.
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override
	{
		// The new count is kept in a local because the member no longer exists once delete has
		// run.
		int32 now = --references;
		if(now == 0)
			delete this;
		return uint32(now);
	}

	void attached() override { log.push_back("attached"); }
	void removing() override { log.push_back("removing"); }
	void removed(const UI::ViewEvent&) override { log.push_back("removed"); }
	void destroyed() override { log.push_back("destroyed"); }
	// Logs the width alone, cut to an integer: 100.0 becomes "sized 100".
	void sized(double, double, double width, double) override { log.push_back("sized " + std::to_string(int(width))); }

	// Common end of the mouse callbacks. The result is ResultOk either way; whether the client
	// took the event travels in the record's handled field.
	tresult note(const char* what, MouseRecord* record)
	{
		log.push_back(what);
		record->handled = handle;
		return ResultOk;
	}
	tresult entered(MouseRecord* r) override { return note("entered", r); }
	tresult exited(MouseRecord* r) override { return note("exited", r); }
	tresult buttonDown(MouseRecord* r) override
	{
		if(onDown)
			onDown();
		return note("down", r);
	}
	tresult buttonUp(MouseRecord* r) override { return note("up", r); }
	tresult clicked(MouseRecord* r) override { return note("clicked", r); }
	tresult moved(MouseRecord* r) override { return note("moved", r); }
	tresult dragged(MouseRecord* r) override { return note("dragged", r); }
	tresult wheel(WheelRecord* r) override
	{
		log.push_back("wheel");
		r->handled = 1;
		return ResultOk;
	}
	tresult keyDown(KeyRecord* r) override
	{
		// Outside code may throw: the key simply counts as not handled.
		throw std::runtime_error("plug-in key handler failed");
	}
	// Reports the key as handled, in contrast to keyDown, so one test sees both outcomes from the
	// same handler.
	tresult keyUp(KeyRecord* r) override
	{
		r->handled = 1;
		return ResultOk;
	}
	// The downcast holds because the test binds a Binding::Value to the control.
	void valueChanged(IValue2* value) override { lastValue = static_cast<Binding::Value*>(value)->getValue(); }

	// Accepts kind 1 and declines the rest, which lets a test recognise the client's answer behind
	// the drawer's focus object.
	tresult focusRequest(int32 kind) override { return kind == 1 ? ResultOk : ResultFalse; }
	void focusEntered(int32) override {}
	void focusLeft(int32) override {}
	// Offers the ids 0 to actionsOffered - 1 and ignores what addAction returns, so any limit has
	// to come from the container.
	tresult collectFocusActions(IFocusActionContainer* container) override
	{
		for(uint32 action = 0; action < actionsOffered; action++)
			container->addAction(action);
		return ResultOk;
	}
	tresult focusAction(uint32) override { return ResultOk; }
	tresult focusCommand(uint32) override { return ResultFalse; }

	tresult draw(Graphics::IDrawDevice*, double, double, double, double) override { return ResultOk; }
	bool ignoresBackingScale() override { return true; }
	void backingScaleChanged(const UI::WindowEvent&, double) override {}

private:
	// Private, so the object has to live on the heap and ends through release().
	~AccessorClient() = default;
};

} // namespace HostPlugViewListenerTesting

using namespace HostPlugViewListenerTesting;

class HostPlugViewListenerTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// The rectangle is given by its edges: a view of 100 x 60 at (20, 30).
		root = new UView(Rect(20, 30, 120, 90), nullptr);
		client = new AccessorClient;
	}
	void TearDown() override
	{
		if(client)
			client->release();
		if(root)
			root->release();
		HeadlessTest::TearDown();
	}

	// Over the root view, through the host plug view as an embedder gets it.
	IViewAccessor* makeAccessor()
	{
		// The host plug view takes over one reference to the view; this extra one leaves the
		// fixture's own untouched.
		root->addRef();
		IPtr<IPlugView> plug = owned(UHostPlugView::create(root, false, false));
		void* face = nullptr;
		if(plug->queryInterface(IPluginHostView2::iid, &face) != ResultOk)
			return nullptr;
		IPtr<IPluginHostView2> second = owned(static_cast<IPluginHostView2*>(face));
		// Both local pointers let go of the host plug view on return, so the accessor has to work
		// without them. The caller owns the returned reference.
		return second->createViewAccessor(static_cast<IViewClient*>(client));
	}

	UI::MouseEvent event(double x = 5, double y = 5)
	{
		UI::MouseEvent made;
		made.position = {x, y};
		made.buttons = UI::MouseEvent::kLeftButton;
		return made;
	}

	UView* root = nullptr;
	AccessorClient* client = nullptr;
};

TEST_F(HostPlugViewListenerTest, MouseEventsReachOnlyAClientWithAMouseHandler)
{
	IPtr<IViewAccessor> accessor = owned(makeAccessor());
	ASSERT_TRUE(accessor);
	UI::MouseEvent down = event();
	EXPECT_FALSE(root->dispatchMouseDown(down));
	EXPECT_TRUE(client->log.empty());
	accessor = nullptr;

	// The first accessor is gone before the switch changes, so the log that follows comes from the
	// second alone.
	client->mouse = true;
	accessor = owned(makeAccessor());
	down = event();
	EXPECT_TRUE(root->dispatchMouseDown(down));
	// Captured by the client's button down: the exit is consumed without asking it.
	UI::MouseEvent exit = event(500, 500);
	root->dispatchMouseExited(exit);
	EXPECT_TRUE(exit.consumed);
	UI::MouseEvent up = event();
	root->dispatchMouseUp(up);
	// The button is up now, so this exit does go to the client, whose handled answer consumes it.
	exit = event(500, 500);
	root->dispatchMouseExited(exit);
	EXPECT_TRUE(exit.consumed);
	EXPECT_FALSE(exit.delivered);
	// A single "exited" for two exits shows that the captured one never reached the client.
	EXPECT_EQ(client->log, (std::vector<std::string>{"down", "up", "exited"}));

	// Unhandled: the view's own handling goes on.
	client->handle = false;
	down = event();
	EXPECT_FALSE(root->dispatchMouseDown(down));
	accessor = nullptr;
	// Released: nothing is left on the view.
	client->log.clear();
	down = event();
	root->dispatchMouseDown(down);
	EXPECT_TRUE(client->log.empty());
}

TEST_F(HostPlugViewListenerTest, DrawerThenFocusClientMovesTheMouseListenersOnceAndBack)
{
	client->mouse = true;
	IPtr<IViewAccessor> accessor = owned(makeAccessor());
	// Relies on createViewAccessor returning a UHostPlugViewListener, whose own methods show where
	// the listeners sit.
	auto* listener = static_cast<UHostPlugViewListener*>(accessor.get());
	void* face = nullptr;
	ASSERT_EQ(accessor->queryInterface(IViewAccessor2::iid, &face), ResultOk);
	IPtr<IViewAccessor2> second = owned(static_cast<IViewAccessor2*>(face));

	ASSERT_EQ(accessor->setViewDrawer(client), ResultOk);
	PlugViewDrawer* drawer = listener->getDrawerView();
	ASSERT_NE(drawer, nullptr);
	EXPECT_EQ(drawer->getParent(), root);
	EXPECT_FALSE(listener->mouseListenersOnDrawer());
	// The repeated call must not register the mouse listeners a second time; the single "down"
	// below would otherwise be two.
	second->setFocusClient(client);
	second->setFocusClient(client);
	EXPECT_TRUE(listener->mouseListenersOnDrawer());
	UI::MouseEvent down = event();
	drawer->dispatchMouseDown(down);
	EXPECT_EQ(client->log, std::vector<std::string>{"down"});
	// Through the root the down reaches the drawer once: nothing listens on the root itself.
	down = event();
	root->dispatchMouseDown(down);
	// One entry from the direct dispatch and one through the root. A third would mean that root
	// and drawer were both listening.
	EXPECT_EQ(client->log.size(), 2u);

	// The focus client answers the drawer's focus; its actions are capped.
	UI::IFocusable* focus = drawer->getFocusable();
	ASSERT_NE(focus, nullptr);
	// Kinds 1 and 4 get the two different answers of the client's focusRequest.
	EXPECT_TRUE(focus->acceptsFocus(1));
	EXPECT_FALSE(focus->acceptsFocus(4));
	EXPECT_FALSE(focus->isFocusEnabled());
	client->actionsOffered = 1000;
	EXPECT_EQ(focus->getFocusActions().size(), size_t(UHostPlugViewListener::kMaxFocusActions));

	// Taking the drawer away removes it from the root and moves the mouse listeners back there,
	// although the focus client is still set.
	EXPECT_EQ(accessor->setViewDrawer(nullptr), ResultOk);
	EXPECT_EQ(listener->getDrawerView(), nullptr);
	EXPECT_EQ(root->getFirstChild(), nullptr);
	EXPECT_FALSE(listener->mouseListenersOnDrawer());
	client->log.clear();
	down = event();
	root->dispatchMouseDown(down);
	EXPECT_EQ(client->log, std::vector<std::string>{"down"});
}

TEST_F(HostPlugViewListenerTest, QuestionsAboutTheViewAndItsScheme)
{
	window->addView(IPtr<UView>(root));
	IPtr<IViewAccessor> accessor = owned(makeAccessor());
	double width = 0, height = 0;
	EXPECT_EQ(accessor->getViewSize(&width, &height), ResultOk);
	// The edges 20 to 120 and 30 to 90 give 100 and 60.
	EXPECT_EQ(width, 100);
	EXPECT_EQ(height, 60);

	// A width of zero asks for the whole view; values that are no numbers are refused.
	window->clearDirtyRects();
	// With the zero width, the offset (10, 10) and the height 5 are ignored as well: the dirty
	// area is the full 100 x 60.
	EXPECT_EQ(accessor->invalidateRect(10, 10, 0, 5), ResultOk);
	const Geometry::Rect bounds = window->getDirtyRects().getBounds();
	EXPECT_EQ(bounds.size.width, 100);
	EXPECT_EQ(bounds.size.height, 60);
	window->clearDirtyRects();
	EXPECT_EQ(accessor->invalidateRect(std::nan(""), 0, 10, 10), ResultFalse);
	EXPECT_EQ(accessor->invalidateRect(0, 0, INFINITY, 10), ResultFalse);
	// Still empty, so the refused calls marked nothing.
	EXPECT_EQ(window->getDirtyRects().getBounds().size.width, 0);

	double point[2] = {1.7, 2.2};
	// The view's origin is added and the fraction dropped: 1.7 + 20 gives 21, where rounding would
	// give 22, and 2.2 + 30 gives 32.
	EXPECT_EQ(accessor->localToWindow(point), ResultOk);
	EXPECT_EQ(point[0], 21);
	EXPECT_EQ(point[1], 32);
	// Converting back yields 21 - 20 = 1; the lost fraction does not return.
	EXPECT_EQ(accessor->windowToLocal(point), ResultOk);
	EXPECT_EQ(point[0], 1);

	uint32 colour = 0x12345678;
	EXPECT_EQ(accessor->getSchemeColor("no such colour", &colour), ResultFalse);
	// A failed lookup leaves the caller's variable as it was.
	EXPECT_EQ(colour, 0x12345678u);
	EXPECT_EQ(accessor->getSchemeColor("windowback", &colour), ResultOk);
	GTK::Color expected;
	ASSERT_TRUE(root->getScheme()->findNamedColor("windowback", expected) ||
	            UScheme::findColorIndex("windowback") >= 0);
	double metric = -1;
	EXPECT_EQ(accessor->getSchemeMetric("no such metric", &metric), ResultFalse);
	EXPECT_EQ(metric, -1);
	EXPECT_EQ(accessor->setViewCursor("no such cursor"), ResultFalse);
	EXPECT_EQ(accessor->setViewCursor(nullptr), ResultOk);
	// A successful removeView hands the window's reference back to the caller; the fixture's own
	// is released in TearDown.
	if(window->removeView(root))
		root->release();
}

TEST_F(HostPlugViewListenerTest, KeysFromAThrowingHandlerAreNotHandled)
{
	client->keys = true;
	IPtr<IViewAccessor> accessor = owned(makeAccessor());
	UKeyCode key('a', 0, 0);
	// The handler's exception has to end inside the dispatch and come out as a plain false.
	EXPECT_FALSE(UI::ViewContext::dispatchKey(*root->getUIView(), UI::KeyEvent::kKeyDown, 0, key.getRaw()));
	EXPECT_TRUE(UI::ViewContext::dispatchKey(*root->getUIView(), UI::KeyEvent::kKeyUp, 0, key.getRaw()));
}

TEST_F(HostPlugViewListenerTest, TheControlsValueIsWatchedWhileAttached)
{
	client->values = true;
	IPtr<Binding::Value> value = owned(new Binding::Value);
	value->setValue(0);
	value->setFlags(Binding::Value::kImmediate, true);
	auto* control = new UControl(Rect(0, 0, 200, 100), nullptr, value, 0);
	window->addView(owned(static_cast<UView*>(control)));
	// Made while the root has no parent, so joining the control below is what brings the
	// attachment and the value.
	IPtr<IViewAccessor> accessor = owned(makeAccessor());
	control->addView(IPtr<UView>(root));
	EXPECT_EQ(client->log.back(), "attached");
	// Attaching reports the current value without any change: 0 instead of the initial -1.
	EXPECT_EQ(client->lastValue, 0);
	value->setValue(1);
	value->changed(FObject::kChanged);
	EXPECT_EQ(client->lastValue, 1);
	if(control->removeView(root))
		root->release();
	EXPECT_EQ(client->log.back(), "removed");
	value->setValue(0);
	value->changed(FObject::kChanged);
	// The value is 0 again, but after the removal the client is no longer told and keeps 1.
	EXPECT_EQ(client->lastValue, 1);
}

TEST_F(HostPlugViewListenerTest, AnAccessorReleasedInsideItsCallbackAndAViewDestroyedUnderIt)
{
	client->mouse = true;
	// A raw pointer, because the callback below gives up this reference itself.
	IViewAccessor* accessor = makeAccessor();
	// The client drops the accessor from inside the call: the call ends safely.
	client->onDown = [&] {
		if(accessor)
		{
			IViewAccessor* gone = accessor;
			// Cleared before the release, so a second button down finds nothing left to release.
			accessor = nullptr;
			gone->release();
		}
	};
	UI::MouseEvent down = event();
	// The client still logs and answers after dropping the accessor, so the dispatch must deliver
	// its handled result.
	EXPECT_TRUE(root->dispatchMouseDown(down));
	EXPECT_EQ(accessor, nullptr);
	// The function refers to a local of this test while the client lives on until TearDown.
	client->onDown = nullptr;

	// The view goes first: the client hears it once and the accessor answers 5 from then on.
	IViewAccessor* kept = makeAccessor();
	UView* view = root;
	// Cleared so that TearDown does not release the view again.
	root = nullptr;
	view->release();
	EXPECT_EQ(client->log.back(), "destroyed");
	double width = 0, height = 0;
	EXPECT_EQ(kept->getViewSize(&width, &height), 5);
	EXPECT_EQ(kept->invalidateRect(0, 0, 1, 1), 5);
	EXPECT_EQ(kept->setViewDrawer(nullptr), 5);
	uint32 colour = 0;
	EXPECT_EQ(kept->getSchemeColor("windowback", &colour), 5);
	// The view's end does not use up the caller's reference to the accessor.
	kept->release();
}

} // namespace Quillmark::HeadlessTesting
