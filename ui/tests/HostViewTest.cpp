/*
 * Drives a UHostView with a fake client that writes each logged call as a line of text, so a test
 * compares the whole log and checks order, arguments and absent calls at once. The fixture puts
 * one 50 by 50 view at 10,10 into a window. A test then gives it a client, sends it events, and
 * fetches and empties the log with take(). Flags on the client decide which interfaces it admits
 * to, and two result members decide whether it accepts a call. Ownership is part of what is
 * tested: the client counts its references and deletes itself at zero, so raw client pointers are
 * good only while someone holds a reference.
 */
#include "base/FMessage.h"
#include "components/HostClasses.h"
#include "graphics/UCursor.h"
#include "gui/app/UController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/tests/ViewTestSupport.h"
#include "gui/view/UScheme.h"
#include "ui/platform/IPlugViewObsolete.h"
#include "ui/plugin/UHostView.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

// Alpha sits in the top byte, so all three are opaque and can be compared directly with what
// pixelOf returns.
constexpr uint32 kHostRed = 0xFFFF0000;
constexpr uint32 kHostBlue = 0xFF0000FF;
constexpr uint32 kHostWhite = 0xFFFFFFFF;

using HostLog = std::vector<std::string>;

// A client that answers the interfaces the test switches on, writes every call into a log and
// answers with the result the test sets. It deletes itself at its last release.
class RecordingClient final : public IHostViewClient,
                        public IHostViewClient2,
                        public IHostViewClient3,
                        public IHostViewClient4,
                        public IPlugView2Obsolete,
                        public IPlugView
{
public:
	// The flag is optional. When given, it is written during the last release, so it has to
	// outlive the client.
	RecordingClient(bool* deleted = nullptr) : deleted(deleted) {}

	// The flags are read on each call, so a test can withdraw an interface in the middle of its
	// run.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		// FUnknown is reached through several bases, so one has to be chosen; here it is the one
		// under IHostViewClient. Each cast matters because obj is a void pointer: it must hold the
		// address of exactly the base the caller will cast it back to.
		if(iid == FUnknown::iid || iid == IHostViewClient::iid)
			*obj = static_cast<IHostViewClient*>(this);
		else if(iid == IHostViewClient2::iid && second)
			*obj = static_cast<IHostViewClient2*>(this);
		else if(iid == IHostViewClient3::iid && third)
			*obj = static_cast<IHostViewClient3*>(this);
		else if(iid == IHostViewClient4::iid && fourth)
			*obj = static_cast<IHostViewClient4*>(this);
		else if((iid == IPlugViewObsolete::iid || iid == IPlugView2Obsolete::iid) && older)
			*obj = static_cast<IPlugView2Obsolete*>(this);
		else if(iid == IPlugView::iid && current)
			*obj = static_cast<IPlugView*>(this);
		// A refusal leaves the caller with null and the count unchanged, so there is nothing to
		// release.
		if(!*obj)
			return ResultNoInterface;
		// The reference taken here belongs to the caller.
		addRef();
		return ResultOk;
	}
	// A plain counter without locking: the client is meant for one thread.
	uint32 addRef() override { return ++references; }
	uint32 release() override
	{
		// The count is copied first because the member is gone once the object has deleted itself,
		// yet the result still has to be returned.
		uint32 now = --references;
		if(now == 0)
		{
			if(deleted)
				*deleted = true;
			delete this;
		}
		return now;
	}

	// Ignores the answer member: drawing reports success whatever the test has set.
	tresult draw(IDrawContext* context, const Rect* update) override
	{
		log.push_back("draw " + text(update->left, update->top) + " " + text(update->right, update->bottom));
		// The callback is a member of this client. If it makes the view drop its reference, only a
		// further reference held by the caller keeps the running function and the log alive.
		if(onDraw)
			onDraw(context);
		return ResultOk;
	}
	// Numbers are logged in decimal, so a button state of 0x2011 appears as 8209.
	tresult onMouseDown(int32 x, int32 y, int32 buttons) override { return note("down", x, y, buttons); }
	tresult onMouseUp(int32 x, int32 y, int32 buttons) override { return note("up", x, y, buttons); }
	tresult onMouseEnter(int32 x, int32 y, int32 buttons) override { return note("enter", x, y, buttons); }
	tresult onMouseMove(int32 x, int32 y, int32 buttons) override { return note("move", x, y, buttons); }
	tresult onMouseExit(int32 x, int32 y, int32 buttons) override { return note("exit", x, y, buttons); }

	// The older plug view.
	tresult attached(void* parent) override { return note(parent ? "old attached window" : "old attached"); }
	tresult removed() override { return note("old removed"); }
	tresult idle() override { return note("old idle"); }
	// std::to_string prints six decimals, which is why -2.5 is expected as -2.500000.
	tresult onWheel(float distance) override { return noteOld("old wheel " + std::to_string(distance)); }
	// The character arrives as a signed 32-bit value and is logged as such, so a sign-extended one
	// shows up negative.
	tresult onKeyDown(int32 character, int32 key, int32 modifiers) override
	{
		return noteOld("old down " + text(character, key) + "," + std::to_string(modifiers));
	}
	// Only right and bottom are logged; they equal width and height as long as left and top are 0.
	tresult setRect(PlugViewRect* r) override { return note("old rect " + text(r->right, r->bottom)); }
	tresult onFocus(int32 gained) override { return note("old focus " + std::to_string(gained)); }
	// Size queries are answered without a log line, so they never appear in an expected log.
	tresult getRect(PlugViewRect* r) override
	{
		*r = olderSize;
		return ResultOk;
	}
	tresult setFrame(IPlugFrameObsolete*) override { return ResultOk; }
	tresult onKeyUp(int32 character, int32 key, int32 modifiers) override
	{
		return noteOld("old up " + text(character, key) + "," + std::to_string(modifiers));
	}

	// The current plug view.
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	tresult attachToParent(void* parent, const char8* type) override
	{
		return note(std::string("attach ") + (parent ? "window " : "") + type);
	}
	tresult detachFromParent() override { return note("detach"); }
	tresult handleWheel(float distance) override { return note("wheel " + std::to_string(distance)); }
	// The character is 16 bits without a sign here: 0xE9 is logged as 233, where the older call
	// shows -23.
	tresult handleKeyDown(char16 character, int16 key, int16 modifiers) override
	{
		return note("key down " + text(character, key) + "," + std::to_string(modifiers));
	}
	tresult handleKeyUp(char16 character, int16 key, int16 modifiers) override
	{
		return note("key up " + text(character, key) + "," + std::to_string(modifiers));
	}
	tresult querySize(PlugViewRect* r) override
	{
		*r = currentSize;
		return ResultOk;
	}
	tresult applySize(PlugViewRect* r) override { return note("apply " + text(r->right, r->bottom)); }
	tresult focusChanged(bool gained) override { return note(gained ? "focus on" : "focus off"); }
	tresult assignFrame(IPlugFrame*) override { return ResultOk; }
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect*) override { return ResultOk; }

	// Swapping with an empty list returns the lines and clears the log in one step, so the next
	// comparison sees only later calls.
	HostLog take()
	{
		HostLog result;
		result.swap(log);
		return result;
	}

	// With these defaults mouse calls work without preparation, while the plug views and the
	// second interface have to be switched on. The older flag covers both identifiers of the older
	// plug view.
	bool second = false, third = true, fourth = true, older = false, current = false;
	tresult answer = ResultOk;    // of the mouse and current plug-view calls
	tresult oldAnswer = ResultOk; // of the older plug view's key and wheel calls
	// The two sizes differ in both directions, so a test can tell which plug view had the last
	// word.
	PlugViewRect olderSize{0, 0, 30, 20};
	PlugViewRect currentSize{0, 0, 40, 35};
	std::function<void(IDrawContext*)> onDraw;
	HostLog log;
	// Starts at 1 for the creator, who must release it once the view has taken its own.
	uint32 references = 1;

private:
	static std::string text(int32 a, int32 b) { return std::to_string(a) + "," + std::to_string(b); }
	tresult note(const std::string& line)
	{
		log.push_back(line);
		return answer;
	}
	tresult note(const char* what, int32 x, int32 y, int32 buttons)
	{
		return note(std::string(what) + " " + text(x, y) + " " + std::to_string(buttons));
	}
	// Logs before answering, so a refused call is still visible, followed by the call to the
	// current plug view.
	tresult noteOld(const std::string& line)
	{
		log.push_back(line);
		return oldAnswer;
	}

	bool* deleted;
};

// Supplies a window with a white background and one host view covering 10 to 60 in both
// directions. A point in the window is therefore 10 more than the same point in the view.
class HostViewTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		UHostView::linkClassRecords();
		window->setBackgroundBrush(GTK::Brush(GTK::Color(kHostWhite)));
		host = new UHostView(Rect(10, 10, 60, 60));
		window->addView(host);
	}
	void TearDown() override
	{
		// The controller is a single shared instance, so a button state left behind would leak
		// into the next test.
		UController::instance().setInputState(0);
		ViewTest::TearDown();
	}

	// The client with its one reference handed to the view.
	RecordingClient* attachClient(RecordingClient* client)
	{
		// setClient takes its own reference, count 2, and the release brings it back to 1. From
		// then on the returned pointer is valid only until the view lets go of the client.
		host->setClient(client);
		client->release();
		return client;
	}

	void render(GTK::Bitmap& bitmap) { ViewTesting::renderWindow(*window, bitmap); }

	UHostView* host = nullptr;
};

// Follows the client's count through the view's life: 1 when made, 2 once set, 3 with the clone, 2
// after the clone dies, 1 after the client is cleared. Setting it again and destroying the view
// must end at 1 as well, the test's own reference.
TEST_F(HostViewTest, IsMadeByClassIdAndKeepsOneReferenceOnItsClient)
{
	IPtr<IHostClasses> classes = owned(LocalHostClasses::create());
	void* made = nullptr;
	ASSERT_EQ(classes->createInstance(IHostView::iid, &made), ResultOk);
	IPtr<IHostView> byId = owned(static_cast<IHostView*>(made));
	// The cast adds no reference, so view dangles once byId is reset further down.
	UHostView* view = objectCast<UHostView>(byId);
	ASSERT_NE(view, nullptr);
	EXPECT_TRUE(view->isTypeOf("UView"));
	EXPECT_TRUE(view->hasFlag(UView::kWantsRightMouse));
	EXPECT_EQ(view->getFocusable(), static_cast<UI::IFocusable*>(view));
	EXPECT_TRUE(view->getFocusable()->isFocusEnabled());

	auto* client = new RecordingClient;
	byId->setClient(client);
	EXPECT_EQ(client->references, 2u);
	byId->setClient(client); // the same client: nothing changes
	EXPECT_EQ(client->references, 2u);

	// A clone shares the client with a reference of its own.
	IPtr<CmObject> copy = owned(view->clone());
	auto* clone = static_cast<UHostView*>(copy.get());
	EXPECT_EQ(clone->getClient(), client);
	EXPECT_EQ(client->references, 3u);
	copy.reset();
	byId->setClient(nullptr);
	EXPECT_EQ(client->references, 1u);
	byId->setClient(client);
	byId.reset(); // the view's destruction releases the client
	EXPECT_EQ(client->references, 1u);
	client->release();

	// A successful query hands over a reference, which the release at the end gives back.
	void* answer = nullptr;
	IHostView3* third = nullptr;
	ASSERT_EQ(host->queryInterface(IHostView3::iid, &answer), ResultOk);
	third = static_cast<IHostView3*>(answer);
	EXPECT_EQ(third->reserved(), ResultNotImplemented);
	third->release();
}

TEST_F(HostViewTest, TheClientDrawsThroughTheContextBeforeTheChildren)
{
	auto* client = attachClient(new RecordingClient);
	// The client draws in the view's own coordinates: 0 to 50 here lands on 10 to 60 in the
	// window.
	client->onDraw = [](IDrawContext* context) {
		context->setBrush(kHostRed, 1.0f);
		const Rect all(0, 0, 50, 50);
		context->drawRect(&all, IDrawContext::kFill);
	};
	add(host, Rect(0, 0, 10, 10), "child", kHostBlue);
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	render(bitmap);
	// In view coordinates this is 20,20, covered by the client alone. The next point is 2,2,
	// inside the child, and 65 lies to the right of the view's edge at 60.
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 30, 30), kHostRed);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 12, 12), kHostBlue); // the child comes after the client
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 65, 30), kHostWhite);
	EXPECT_EQ(client->take(), (HostLog{"draw 0,0 50,50"}));

	// Without a client the view paints nothing of its own, and the window's white shows through.
	host->setClient(nullptr);
	GTK::Bitmap plain(300, 200, 0, 1.0);
	render(plain);
	EXPECT_EQ(ViewTesting::pixelOf(plain, 30, 30), kHostWhite);
}

TEST_F(HostViewTest, AClientThatClearsItselfDuringDrawOutlivesTheCall)
{
	bool deleted = false;
	// After attachClient the view's reference is the only lasting one, so clearing the client
	// inside draw would destroy it at once if the view held no extra reference during the call.
	auto* client = attachClient(new RecordingClient(&deleted));
	UHostView* view = host;
	client->onDraw = [view, client](IDrawContext* context) {
		view->setClient(nullptr);
		// Still alive: drawing and writing to itself go on.
		context->setBrush(kHostRed, 1.0f);
		const Rect all(0, 0, 50, 50);
		context->drawRect(&all, IDrawContext::kFill);
		client->log.push_back("after");
	};
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	render(bitmap);
	// The client is gone by now, so the result is judged by the flag and the pixels; reading its
	// log would touch freed memory.
	EXPECT_TRUE(deleted);
	EXPECT_EQ(host->getClient(), nullptr);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 30, 30), kHostRed);
}

TEST_F(HostViewTest, MouseCallsCarryTheControllersButtons)
{
	auto* client = attachClient(new RecordingClient);
	// 0x2011 is 8192 + 17 = 8209, the number expected at the end of each line below.
	UController::instance().setInputState(0x2011);
	EXPECT_TRUE(host->onMouseDown(Point(1, 2)));
	EXPECT_TRUE(host->onMouseUp(Point(3, 4)));
	EXPECT_TRUE(host->onMouseEnter(Point(5, 6)));
	EXPECT_TRUE(host->onMouseMoved(Point(7, 8)));
	EXPECT_TRUE(host->onMouseExit(Point(9, 10)));
	EXPECT_EQ(client->take(), (HostLog{"down 1,2 8209", "up 3,4 8209", "enter 5,6 8209", "move 7,8 8209",
	                                   "exit 9,10 8209"}));

	// Not handled when the client answers anything but 0, or lacks the interface.
	client->answer = ResultFalse;
	EXPECT_FALSE(host->onMouseDown(Point(1, 2)));
	client->answer = ResultOk;
	client->third = client->fourth = false;
	EXPECT_FALSE(host->onMouseUp(Point(1, 2)));
	EXPECT_FALSE(host->onMouseMoved(Point(1, 2)));
	EXPECT_FALSE(host->onMouseExit(Point(1, 2)));
	// Only the refused call was logged. With both interfaces switched off the three later calls
	// never reached the client.
	EXPECT_EQ(client->take(), (HostLog{"down 1,2 8209"}));

	// The view's own mouse state: 16 bits, sign-extended.
	window->setLastMouse(Point(40, 50), 0x8001);
	int32 buttons = 0, x = 0, y = 0;
	host->getMouseButtons(&buttons);
	host->getMouseLocation(&x, &y);
	// 0x8001 is 32769; read as a signed 16-bit number it is 32769 - 65536 = -32767.
	EXPECT_EQ(buttons, -32767);
	// The mouse was at 40,50 in the window; less the view's origin at 10,10 that gives 30,40.
	EXPECT_EQ(x, 30);
	EXPECT_EQ(y, 40);
	Point point(1, 1);
	EXPECT_EQ(host->localToWindow(&point), ResultOk);
	EXPECT_EQ(point.x, 11);
	EXPECT_EQ(host->localToWindow(nullptr), ResultInvalidArgument);
}

TEST_F(HostViewTest, KeysAndWheelGoToTheOlderPlugViewFirst)
{
	auto* client = attachClient(new RecordingClient);
	client->older = client->current = true;
	const UKeyCode accented(char16(0xE9), 40, UKeyCode::kShift);

	// A refusal from the older plug view makes the view go on to the current one, so each key
	// appears twice in the log. It counts as handled because the second one accepts.
	client->oldAnswer = ResultFalse;
	EXPECT_TRUE(host->onKeyDown(accented));
	EXPECT_TRUE(host->onKeyUp(accented));
	// The older call gets the character as a signed byte: 0xE9 is 233, and 233 - 256 = -23.
	EXPECT_EQ(client->take(), (HostLog{"old down -23,40,1", "key down 233,40,1", "old up -23,40,1", "key up 233,40,1"}));

	// Once the older plug view accepts, the current one is not asked.
	client->oldAnswer = ResultOk;
	EXPECT_TRUE(host->onKeyDown(accented));
	EXPECT_EQ(client->take(), (HostLog{"old down -23,40,1"}));

	auto wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", -2.5);
	wheel->setInt("Axis", 1);
	EXPECT_EQ(host->notify(wheel), 1);
	EXPECT_EQ(client->take(), (HostLog{"old wheel -2.500000"}));
	client->oldAnswer = ResultFalse;
	EXPECT_EQ(host->notify(wheel), 1);
	EXPECT_EQ(client->take(), (HostLog{"old wheel -2.500000", "wheel -2.500000"}));
	client->answer = ResultFalse;
	EXPECT_EQ(host->notify(wheel), 0); // neither took it: the view's own handling
	EXPECT_FALSE(host->onKeyDown(accented));
	// Discards the lines of the refused calls so that the last comparison starts from an empty
	// log.
	client->take();

	// A message without a distance passes 0.
	client->answer = ResultOk;
	auto bare = owned(new FMessage("Wheel"));
	EXPECT_EQ(host->notify(bare), 1);
	// The older plug view still refuses from above, so both receive the 0.
	EXPECT_EQ(client->take(), (HostLog{"old wheel 0.000000", "wheel 0.000000"}));
}

TEST_F(HostViewTest, PlugViewClientsFollowSizeAttachmentFocusAndIdle)
{
	auto* client = new RecordingClient;
	// The flags must be set before setClient, since the view asks for the sizes while it takes the
	// client.
	client->older = client->current = true;
	host->setClient(client);
	client->release();
	// Both sizes are taken; the current plug view's comes last.
	EXPECT_EQ(host->getWidth(), 40);
	EXPECT_EQ(host->getHeight(), 35);
	EXPECT_TRUE(desktop->isIdleView(host));
	desktop->idle();
	// The log holds nothing but the idle call: adopting the client's size did not send that size
	// back to it. Only the older plug view has an idle call.
	EXPECT_EQ(client->take(), (HostLog{"old idle"}));

	host->setRect(Rect(0, 0, 25, 15), false);
	EXPECT_EQ(client->take(), (HostLog{"old rect 25,15", "apply 25,15"}));

	host->focusGained();
	host->focusLost();
	EXPECT_EQ(client->take(), (HostLog{"old focus 1", "focus on", "old focus 0", "focus off"}));

	// An extra reference keeps the view alive while it is out of the window, so host can be added
	// again.
	IPtr<UHostView> keep(host);
	window->removeView(host);
	EXPECT_EQ(client->take(), (HostLog{"old removed", "detach"}));
	window->addView(host);
	// Neither line contains the word window, so both plug views were given a null parent.
	EXPECT_EQ(client->take(), (HostLog{"old attached", "attach HIView"}));

	// Without a client the view stays on the idle list and its idle turn does nothing.
	host->setClient(nullptr);
	EXPECT_TRUE(desktop->isIdleView(host));
	desktop->idle();
	keep.reset();
}

TEST_F(HostViewTest, TheSecondClientInterfaceIsHandedOutOnRequest)
{
	auto request = owned(new FMessage("GetIHostViewClient2"));
	// With no client, or with one that lacks the interface, the message is returned unhandled and
	// without the attribute, so a sender can rely on either sign.
	EXPECT_EQ(host->notify(request), 0);
	EXPECT_FALSE(request->hasAttribute("Client"));

	auto* client = attachClient(new RecordingClient);
	EXPECT_EQ(host->notify(request), 0);
	EXPECT_FALSE(request->hasAttribute("Client"));
	client->second = true;
	EXPECT_EQ(host->notify(request), 1);
	// The client contains FUnknown more than once, so the cast goes through IHostViewClient2 to
	// name the one the message holds.
	EXPECT_EQ(request->getUnknown("Client"), static_cast<FUnknown*>(static_cast<IHostViewClient2*>(client)));
	EXPECT_EQ(client->references, 2u); // the view's and the message's
	// Destroying the message releases the client it carried, leaving the view's reference.
	request.reset();
	EXPECT_EQ(client->references, 1u);
}

TEST_F(HostViewTest, TheSchemeAnswersEveryMetricAndFontRoleByName)
{
	// The position in each list is the index the scheme uses, so the entries must not be
	// reordered.
	const char8* metrics[] = {"margin", "buttonheight", "buttonwidth", "datafieldheight", "datafieldwidth",
	                          "datafieldborder", "scrollbarwidth", "listrowheight", "radiobuttonheight",
	                          "checkboxheight", "texteditframe", "listboxframe", "tabheight", "tabwidth",
	                          "taboverlap", "columnheaderheight", "columnheaderspacing", "expansionboxwidth",
	                          "expansionboxheight", "dlg.inset", "dlg.btn.inset.h", "dlg.btn.inset.v",
	                          "dlg.btn.spacing", "dlg.btn.sizer.inset"};
	const char8* fonts[] = {"message", "label",     "smalllabel",      "tinylabel", "largelabel",
	                        "data",    "smalldata", "largedata",       "dataXL",    "monospaced",
	                        "smallmonospaced", "list", "tab", "column"};
	UScheme* scheme = host->getScheme();
	IScheme* names = nullptr;
	host->getScheme(&names);
	ASSERT_EQ(names, static_cast<IScheme*>(host));
	for(int32 i = 0; i < 24; i++)
	{
		// Each metric gets a different value, 100 to 123, so two names mapped to each other's
		// index would be noticed.
		scheme->setMetric(i, 100 + i);
		int32 value = -1;
		EXPECT_EQ(names->getMetric(metrics[i], &value), ResultOk) << metrics[i];
		EXPECT_EQ(value, 100 + i) << metrics[i];
	}
	for(int32 i = 0; i < 14; i++)
	{
		FUnknown* font = nullptr;
		EXPECT_EQ(names->getFont(fonts[i], &font), ResultOk) << fonts[i];
		UFont* object = objectCast<UFont>(font);
		ASSERT_NE(object, nullptr) << fonts[i];
		EXPECT_TRUE(object->getFont() == scheme->getFont(i)) << fonts[i];
	}
	int32 untouched = -1;
	// Names are case-sensitive, and a failed lookup leaves the caller's value alone.
	EXPECT_EQ(names->getMetric("Margin", &untouched), ResultFalse);
	EXPECT_EQ(untouched, -1);
	// Starts from a non-null dummy to prove that a failed font lookup writes null. It must not be
	// dereferenced.
	FUnknown* font = reinterpret_cast<FUnknown*>(1);
	EXPECT_EQ(names->getFont("headline", &font), ResultFalse);
	EXPECT_EQ(font, nullptr);

	// The alpha of 0x80 checks that a translucent colour comes back whole, not just its red, green
	// and blue.
	scheme->setNamedColor("accent", GTK::Color(0x80123456));
	uint32 colour = 0;
	EXPECT_EQ(names->getColor("accent", &colour), ResultOk);
	EXPECT_EQ(colour, 0x80123456u);
	EXPECT_EQ(names->getColor("no such colour", &colour), ResultFalse);
}

TEST_F(HostViewTest, CursorsAreSetByNameAndAnUnknownNameKeepsTheCurrentOne)
{
	const char8* names[] = {"arrow", "cross", "help", "beam", "size-horizontal", "size-vertical", "size-nw-se",
	                        "size-sw-ne", "size-all", "wait", "copy", "pointhand", "movehand", "split-horizontal",
	                        "split-vertical", "pencil"};
	for(const char8* name : names)
	{
		EXPECT_EQ(host->setCursor(name), ResultOk) << name;
		EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor(name)) << name;
		EXPECT_EQ(desktop->getCursorView(), host);
	}
	// The loop ended with pencil, so that is the cursor an unknown name has to leave in place.
	EXPECT_EQ(host->setCursor("no-such-cursor"), ResultFalse);
	EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor("pencil"));
	// Null is not treated as an unknown name: it succeeds and clears both the cursor and the view
	// it belonged to.
	EXPECT_EQ(host->setCursor(static_cast<const char8*>(nullptr)), ResultOk);
	EXPECT_EQ(desktop->getCursor(), nullptr);
	EXPECT_EQ(desktop->getCursorView(), nullptr);
}

TEST_F(HostViewTest, InvalidationCoversTheRectangleOrTheWholeView)
{
	// Rectangles left from adding the view would spoil the count, so the list is emptied before
	// each step.
	window->clearDirtyRects();
	const Rect part(5, 5, 15, 15);
	host->invalidateRect(&part);
	EXPECT_EQ(window->getDirtyRects().count(), 1);
	window->clearDirtyRects();
	host->invalidateRect(nullptr);
	host->redrawRect(nullptr);
	// Only a lower bound, so the test does not depend on whether the two requests are merged.
	EXPECT_GE(window->getDirtyRects().count(), 1);
}

} // namespace
} // namespace Quillmark
