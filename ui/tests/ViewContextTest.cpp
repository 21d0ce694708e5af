/*
 * Exercises the static ViewContext functions, which reach a view's listeners, categories and drag
 * observer through a context that is made when first needed. Events go from a dispatch or notify
 * function to the registered listeners, and the answer tells whether one consumed the event or how
 * the pass ended. Several listeners change the list, dispatch again or destroy the view in the
 * middle of a pass. Mouse listeners write to a shared journal, cleared before each test, so the
 * order of calls can be compared. A view gets a context only while a root context is registered.
 */
#include "UiTestSupport.h"

#include "ui/context/ViewContext.h"

#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Test;

namespace {

std::vector<std::string> viewContextJournal;

struct NamedMouseListener : MouseAdapter<>
{
	NamedMouseListener(std::string name, bool consume = false) : name(std::move(name)), consume(consume) {}
	void mouseDown(MouseEvent& event) override
	{
		viewContextJournal.push_back(name + " down " + std::to_string(event.viewId));
		if(consume)
			event.consumed = 1;
		// Comes last, because the callback may remove this listener or destroy the view; nothing
		// after it touches the event or the view.
		if(onDown)
			onDown();
	}
	std::string name;
	bool consume;
	std::function<void()> onDown;
};

// Overrides a single callback and inherits the rest from the adapter, so an operation sent to the
// wrong method shows up as a missing or extra id.
struct RemovedOnlyListener : ViewAdapter<>
{
	void viewRemoved(const ViewEvent& event) override { removed.push_back(event.viewId); }
	std::vector<uint64> removed;
};

struct ITestCategory : IViewCategory
{
	// The name by which queryCategory finds the category.
	static constexpr const char8* interfaceName = "Test::ICategory";
};

struct CountingCategory : Core::ReferenceImpl<ViewCategoryAdapter<ITestCategory>, int>
{
	explicit CountingCategory(int* destroyed) : destroyed(destroyed) {}
	// Reports the end of the object to a counter owned by the test, which must therefore outlive
	// every reference to the category.
	~CountingCategory() override { ++*destroyed; }
	void attached(View* root, View* view) override { attachedTo = root; }
	int* destroyed;
	View* attachedTo = nullptr;
};

struct TestDragInfo : IDragInfo
{
	// Fills in fixed values; the observer reads the modifiers back from the event, which shows
	// that the details were fetched before it was called.
	void getDragInfo(DragDetails& details) override
	{
		details.modifiers = 4;
		details.dropKind = DragDetails::kDropAccepted;
	}
};

struct AnsweringObserver : IDragAdapter<>
{
	bool dragEnter(DragEvent& event) override
	{
		seenModifiers = event.details.modifiers;
		return true;
	}
	uint8 drop(DragEvent&) override { return 2; }
	uint8 seenModifiers = 0;
};

class ViewContextTest : public UiContextTest
{
protected:
	void SetUp() override
	{
		// The base comes first: it registers the root context without which no view context can be
		// made.
		UiContextTest::SetUp();
		viewContextJournal.clear();
	}
};

} // namespace

TEST_F(ViewContextTest, ContextIsMadeOnFirstNeedAndOwnedByTheCore)
{
	View view;
	// Asking, removing and querying answer false or null on a view without a context, and must not
	// create one just to say so.
	EXPECT_FALSE(ViewContext::hasVisibleViewSizeListeners(view));
	NamedMouseListener listener("a");
	EXPECT_FALSE(ViewContext::removeMouseListener(view, &listener));
	EXPECT_EQ(ViewContext::queryCategory(view, IViewContext::interfaceName), nullptr);
	EXPECT_EQ(view.context, nullptr); // nothing above made one

	IViewContext* context = getViewContext(view);
	ASSERT_NE(context, nullptr);
	EXPECT_EQ(view.context, context);
	EXPECT_EQ(getViewContext(view), context);
	EXPECT_EQ(ViewContext::queryCategory(view, "UI::IViewContext"), context);
	// The core holds the only reference.
	EXPECT_EQ(context->retain(), 2);
	// Both calls answer the new count, so 2 means there was one reference before. The extra one is
	// given back, otherwise the context would outlive its view.
	EXPECT_EQ(context->release(), 1);
}

TEST_F(ViewContextTest, NoContextWithoutRootContext)
{
	unregisterContext(application->registry());
	View view;
	NamedMouseListener listener("a");
	EXPECT_EQ(getViewContext(view), nullptr);
	EXPECT_FALSE(ViewContext::addMouseListener(view, &listener));
	int destroyed = 0;
	// addCategory takes over the caller's reference even when it fails: the new category is
	// destroyed at once, so a caller must not use or release it after a refusal.
	EXPECT_FALSE(ViewContext::addCategory(view, new CountingCategory(&destroyed)));
	EXPECT_EQ(destroyed, 1);
	// Puts a root context back for TearDown to unregister.
	registerContext(application->registry(), config);
}

TEST_F(ViewContextTest, MouseDispatchStopsAtTheFirstConsumer)
{
	View view;
	NamedMouseListener first("first"), consumer("consumer", true), last("last");
	for(NamedMouseListener* listener : {&first, &consumer, &last})
		ASSERT_TRUE(ViewContext::addMouseListener(view, listener));
	// A listener can be in the list only once; the second attempt is refused and the order stays.
	EXPECT_FALSE(ViewContext::addMouseListener(view, &first));

	MouseEvent event;
	// The member pointer chooses the callback. Listeners run in the order they were added, and the
	// pass ends at the one that sets `consumed`, so `last` never reaches the journal.
	EXPECT_TRUE(ViewContext::dispatchMouse(view, event, &IMouseListener::mouseDown));
	std::string id = std::to_string(view.id);
	EXPECT_EQ(viewContextJournal, (std::vector<std::string>{"first down " + id, "consumer down " + id}));
	// The dispatch writes the view's id into the event, which is where the listeners read it.
	EXPECT_EQ(event.viewId, view.id);

	MouseEvent unconsumed;
	ViewContext::removeMouseListener(view, &consumer);
	// With the consumer gone both remaining listeners are called, but neither consumes, so the
	// answer is false.
	EXPECT_FALSE(ViewContext::dispatchMouse(view, unconsumed, &IMouseListener::mouseDown));
}

TEST_F(ViewContextTest, DeliveredMarksOnlyHeardEnterAndMotionEvents)
{
	View view;
	MouseEvent entered;
	ViewContext::dispatchMouse(view, entered, &IMouseListener::mouseEntered);
	EXPECT_EQ(entered.delivered, 0);
	NamedMouseListener listener("a");
	ViewContext::addMouseListener(view, &listener);
	ViewContext::dispatchMouse(view, entered, &IMouseListener::mouseEntered);
	// The listener inherits an adapter callback for this event and records nothing; being in the
	// list is enough to count as delivered.
	EXPECT_EQ(entered.delivered, 1);
	MouseEvent down;
	ViewContext::dispatchMouse(view, down, &IMouseListener::mouseDown);
	// The listener did get this event, but a button press does not set the mark.
	EXPECT_EQ(down.delivered, 0);

	struct Motion : MouseMotionAdapter<>
	{
		void mouseMoved(MouseEvent&) override { viewContextJournal.push_back("moved"); }
		void mouseDragged(MouseEvent& event) override
		{
			viewContextJournal.push_back("dragged");
			event.consumed = 1;
		}
	} motion;
	viewContextJournal.clear();
	MouseEvent moved;
	ViewContext::dispatchMouseMotion(view, moved);
	EXPECT_EQ(moved.delivered, 0); // a context, but no motion listener
	ViewContext::addMouseMotionListener(view, &motion);
	MouseEvent dragged;
	// The button state decides which callback runs: with a button down it is mouseDragged,
	// otherwise mouseMoved.
	dragged.buttonDown = 1;
	EXPECT_TRUE(ViewContext::dispatchMouseMotion(view, dragged));
	EXPECT_FALSE(ViewContext::dispatchMouseMotion(view, moved));
	EXPECT_EQ(viewContextJournal, (std::vector<std::string>{"dragged", "moved"}));
}

TEST_F(ViewContextTest, ListenerRemovingItselfIsNotCalledAgainAndTheListGoes)
{
	View view;
	NamedMouseListener self("self"), other("other");
	ViewContext::addMouseListener(view, &self);
	ViewContext::addMouseListener(view, &other);
	// Empties the list while the outer pass is still walking it, then starts a nested pass.
	// Neither pass may call a removed listener, so the journal keeps one line and `other` loses
	// its turn.
	self.onDown = [&] {
		ViewContext::removeMouseListener(view, &self);
		ViewContext::removeMouseListener(view, &other); // the list is empty now, during the pass
		MouseEvent nested;
		ViewContext::dispatchMouse(view, nested, &IMouseListener::mouseDown);
	};
	MouseEvent event;
	ViewContext::dispatchMouse(view, event, &IMouseListener::mouseDown);
	std::string id = std::to_string(view.id);
	EXPECT_EQ(viewContextJournal, (std::vector<std::string>{"self down " + id}));
	// The list was handed to the pass and deleted by it (ASan watches); adding makes a new one.
	EXPECT_TRUE(ViewContext::addMouseListener(view, &other));
	ViewContext::dispatchMouse(view, event, &IMouseListener::mouseDown);
	EXPECT_EQ(viewContextJournal.size(), 2u);
}

TEST_F(ViewContextTest, ViewDestroyedByItsOwnListener)
{
	auto view = std::make_unique<View>();
	NamedMouseListener killer("killer"), next("next");
	ViewContext::addMouseListener(*view, &killer);
	ViewContext::addMouseListener(*view, &next);
	// Destroys the view, and its context with it, while dispatchMouse is still running for that
	// view. The pass may then use only what it holds itself.
	killer.onDown = [&] { view.reset(); };
	MouseEvent event;
	EXPECT_FALSE(ViewContext::dispatchMouse(*view, event, &IMouseListener::mouseDown));
	EXPECT_EQ(view, nullptr);
	// The context went with the core, the list lived to the end of its pass.
	EXPECT_EQ(viewContextJournal.size(), 2u);
}

TEST_F(ViewContextTest, NestedKeyDispatchIsRefused)
{
	View view;
	int32 nestedResult = -1;
	struct Keys : KeyAdapter<>
	{
		void keyPressed(KeyEvent& event) override
		{
			keys.push_back(event.keyCode);
			if(nest)
				nest();
		}
		void keyReleased(KeyEvent& event) override { event.consumed = 1; }
		std::vector<uint32> keys;
		std::function<void()> nest;
	} keys;
	ViewContext::addKeyListener(view, &keys);
	// Asks for another key pass from inside the running one. It is refused with its own result, so
	// a key listener cannot set off an endless chain of key events.
	keys.nest = [&] {
		auto again = [](IKeyListener*) { return true; };
		nestedResult = view.context->notifyKeyListeners(EventCall<IKeyListener>(again));
	};
	EXPECT_FALSE(ViewContext::dispatchKey(view, KeyEvent::kKeyDown, 0, 0x00040061));
	EXPECT_EQ(nestedResult, kNotifyRefused);
	EXPECT_EQ(keys.keys, (std::vector<uint32>{0x00040061}));
	// The refusal lasts only as long as the pass: this later dispatch runs normally, and
	// keyReleased consumes the event.
	EXPECT_TRUE(ViewContext::dispatchKey(view, KeyEvent::kKeyUp, 0, 1));
	View quiet;
	EXPECT_FALSE(ViewContext::dispatchKey(quiet, KeyEvent::kKeyUp, 0, 1));
}

TEST_F(ViewContextTest, ViewAndVisibleSizeListeners)
{
	View view;
	RemovedOnlyListener listener;
	ViewContext::addViewListener(view, &listener);
	// Sends each operation once. Every pass completes although the listener handles only
	// viewRemoved, and the single id afterwards shows that no other operation ended up there.
	for(auto operation : {&IViewListener::viewOpened, &IViewListener::viewClosed, &IViewListener::focusGained,
	                      &IViewListener::focusLost, &IViewListener::viewShown, &IViewListener::viewHidden,
	                      &IViewListener::viewSized, &IViewListener::viewMoved, &IViewListener::viewAttached,
	                      &IViewListener::viewRemoving, &IViewListener::viewRemoved, &IViewListener::viewDestroyed})
		EXPECT_EQ(ViewContext::notifyViewListeners(view, operation), kNotifyCompleted);
	EXPECT_EQ(listener.removed, (std::vector<uint64>{view.id}));

	struct Visible : VisibleViewSizeListenerAdapter
	{
		void visibleViewSizeChanged(const ViewEvent&) override { calls++; }
		int calls = 0;
	} visible;
	// The view already has a context because of the listener above, so this result means an empty
	// size list and not a missing context.
	EXPECT_EQ(ViewContext::notifyVisibleViewSizeChanged(view), kNotifyNoListeners);
	ViewContext::addVisibleViewSizeListener(view, &visible);
	EXPECT_TRUE(ViewContext::hasVisibleViewSizeListeners(view));
	EXPECT_EQ(ViewContext::notifyVisibleViewSizeChanged(view), kNotifyCompleted);
	ViewContext::removeVisibleViewSizeListener(view, &visible);
	EXPECT_FALSE(ViewContext::hasVisibleViewSizeListeners(view));
	EXPECT_EQ(visible.calls, 1);
}

TEST_F(ViewContextTest, CategoriesHearAttachmentAndGoWithTheContext)
{
	int destroyed = 0;
	{
		// Both views end with this block, and the first category goes with its view's context. The
		// counter is declared outside so that it can still be raised then.
		View root, view;
		// The parent makes the root differ from the view itself, so the category's `attachedTo`
		// can show which of the two it was given.
		ViewContext::addChild(root, view);
		auto* category = new CountingCategory(&destroyed);
		ASSERT_TRUE(ViewContext::addCategory(view, category));
		EXPECT_EQ(ViewContext::queryCategory(view, "Test::ICategory"), category);
		// One letter short of the registered name; a match on the beginning is not enough.
		EXPECT_EQ(ViewContext::queryCategory(view, "Test::ICategor"), nullptr);
		ViewContext::attached(view);
		EXPECT_EQ(view.context->getAttachedView(), &view);
		EXPECT_EQ(category->attachedTo, &root);
		ViewContext::removed(view);
		EXPECT_EQ(view.context->getAttachedView(), nullptr);

		auto* second = new CountingCategory(&destroyed);
		ViewContext::addCategory(view, second);
		// Drops the context's reference, the last one, so this category is destroyed right away
		// while the first lives on. A second removal finds nothing and answers false.
		EXPECT_TRUE(ViewContext::removeCategory(view, second));
		EXPECT_FALSE(ViewContext::removeCategory(view, second));
		EXPECT_EQ(destroyed, 1);
	}
	EXPECT_EQ(destroyed, 2);
}

TEST_F(ViewContextTest, DragAnswersWithAndWithoutObserver)
{
	View view;
	TestDragInfo data;
	// Without an observer, entering and accepting a drop are denied, a move is answered with true
	// and a drop with 0.
	EXPECT_FALSE(ViewContext::dispatchDrag(view, ViewContext::kDragEnter, &data));
	EXPECT_FALSE(ViewContext::dispatchDrag(view, ViewContext::kCanAcceptDrop, &data));
	EXPECT_TRUE(ViewContext::dispatchDrag(view, ViewContext::kDragMove, &data));
	EXPECT_EQ(ViewContext::dispatchDrop(view, &data), 0);

	AnsweringObserver observer;
	ViewContext::setDragObserver(view, &observer);
	EXPECT_TRUE(ViewContext::dispatchDrag(view, ViewContext::kDragEnter, &data));
	EXPECT_EQ(observer.seenModifiers, 4);
	EXPECT_FALSE(ViewContext::dispatchDrag(view, ViewContext::kDragMove, &data)); // the adapter's answer
	EXPECT_EQ(ViewContext::dispatchDrop(view, &data), 2);
	// Null takes the observer off and brings the default answers back: the same move was false a
	// moment ago and is true again.
	ViewContext::setDragObserver(view, nullptr);
	EXPECT_TRUE(ViewContext::dispatchDrag(view, ViewContext::kDragMove, &data));
}

TEST(DragThresholdTest, ExceededOnceFarEnoughInEitherAxis)
{
	DragThreshold tracker(4);
	// The first call only sets the starting point, so it cannot exceed anything.
	EXPECT_FALSE(tracker.exceeded({10, 10}));
	// Each axis is 3 away, below the limit of 4. The straight distance is about 4.2, so measuring
	// that instead would answer true here.
	EXPECT_FALSE(tracker.exceeded({13, 7}));
	// A distance of exactly 4 is enough.
	EXPECT_TRUE(tracker.exceeded({10, 14}));
	// Back at the starting point the answer stays true: once exceeded, the threshold does not
	// reset, so a drag cannot turn back into a click.
	EXPECT_TRUE(tracker.exceeded({10, 10}));
	DragThreshold negative(4);
	negative.exceeded({0, 0});
	// Distances count without their sign, so moving left by 4 is as good as moving right.
	EXPECT_TRUE(negative.exceeded({-4, 0}));
}
