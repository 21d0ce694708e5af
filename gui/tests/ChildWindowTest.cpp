// Document and child windows on the headless platform: where a document window is placed, how a
// child window embeds in a native parent or in our own tree, when the desktop lists it, how it
// draws in its own platform window and into a bitmap, and what a copy keeps.
#include "WindowTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/window/UChildWindow.h"
#include "gui/window/UDocWindow.h"

#include <limits>

namespace Quillmark::WindowTesting {
namespace {

constexpr uint32 kChildRed = 0xFFFF0000u;
// The flags are tested as (flags & mask) == mask, so both must be set; one of them is not enough.
constexpr uint32 kEmbeddedFlags = UView::kWantsAncestorSize | UView::kWantsAncestorMove;

class ChildWindowTest : public WindowCoreTest
{
protected:
	// Counts the desktop's entries that are this very window. A number is returned instead of a
	// bool so that a window listed twice shows up as 2.
	int32 listed(const UWindow* window) const
	{
		return int32(desktop->collectWindowsIf([window](UWindow* each) { return each == window; }).size());
	}
	// An open document window that hosts child windows.
	IPtr<CountedWindow> openHost()
	{
		// The host is opened here because the tests pass its native window to a child as the
		// parent. The check is an EXPECT since an ASSERT cannot be used in a function that returns
		// a value. Callers close the host themselves, after the child.
		IPtr<CountedWindow> host = makeWindow(Rect(100, 100, 500, 400));
		EXPECT_TRUE(host->open());
		return host;
	}
};

// A rectangle without any width or height is replaced by the default frame, but the client
// rectangle still has the size that was asked for. In the last case the width is 30 - 30 = 0, so
// the frame becomes (50, 50, 500, 400) while the client stays 0 wide and 90 - 30 = 60 high.
TEST_F(ChildWindowTest, ADocumentWindowTakesItsRectangleOrTheDefaultPlace)
{
	struct Case
	{
		Rect given;
		Rect frame;
		int32 clientWidth, clientHeight;
	};
	const Case cases[] = {
	    {Rect(10, 20, 310, 220), Rect(10, 20, 310, 220), 300, 200},
	    {Rect(), Rect(50, 50, 500, 400), 0, 0},
	    {Rect(30, 30, 30, 90), Rect(50, 50, 500, 400), 0, 60},
	};
	for(const Case& c : cases)
	{
		IPtr<UDocWindow> window = owned(new UDocWindow(c.given, 0, u"doc"));
		EXPECT_EQ(window->getFrameRect(), c.frame) << c.given.left << "," << c.given.right;
		EXPECT_EQ(window->getClientRect().getWidth(), c.clientWidth);
		EXPECT_EQ(window->getClientRect().getHeight(), c.clientHeight);
		EXPECT_EQ(window->getWindowType(), UWindow::kDocumentWindow);
		EXPECT_TRUE(window->hasWindowFlag(UWindow::kCanBecomeMain | UWindow::kCanBecomeKey));
	}
	IPtr<UDocWindow> window = owned(new UDocWindow(Rect(10, 20, 310, 220), 0, u"doc"));
	for(const char* name : {"UDocWindow", "UWindow", "UView", "CmObject", "FObject"})
		EXPECT_TRUE(window->isTypeOf(name)) << name;
}

// Both originals are open when they are copied, so the test can tell what belongs to the view,
// such as name, attributes, frame and stored size, from what belongs to the open window, which a
// copy must not share.
TEST_F(ChildWindowTest, CopiesKeepTheViewPartButGetAWindowOfTheirOwn)
{
	IPtr<CountedWindow> host = openHost();
	IPtr<UDocWindow> doc = owned(new UDocWindow(Rect(10, 20, 310, 220), 0, u"doc"));
	doc->setName(u"papers");
	doc->setInt("kept", 7);
	ASSERT_TRUE(doc->open());
	IPtr<UChildWindow> child = owned(new UChildWindow(host->getNativeWindow(), Rect(5, 5, 105, 55), 0, u"c"));
	// 120 by 70 differs from the 100 by 50 of the rectangle and from the default 800 by 600, so
	// finding it in the copy proves that it was copied.
	child->setStoredSize(120, 70);
	child->setName(u"inset");
	ASSERT_TRUE(child->open());

	CmObject* docClone = doc->clone();
	CmObject* childClone = child->clone();
	// The exact type is checked, with base classes left out, before the static casts below rely on
	// it.
	ASSERT_TRUE(docClone && docClone->isTypeOf("UDocWindow", false));
	ASSERT_TRUE(childClone && childClone->isTypeOf("UChildWindow", false));
	IPtr<UDocWindow> docCopy = owned(static_cast<UDocWindow*>(docClone));
	IPtr<UChildWindow> childCopy = owned(static_cast<UChildWindow*>(childClone));
	EXPECT_EQ(docCopy->getName().compare(String(u"papers")), 0);
	ASSERT_NE(docCopy->find("kept"), nullptr);
	EXPECT_EQ(docCopy->find("kept")->getInt(), 7);
	EXPECT_EQ(docCopy->getFrameRect(), doc->getFrameRect());
	EXPECT_EQ(childCopy->getName().compare(String(u"inset")), 0);
	EXPECT_EQ(childCopy->getParentHandle(), host->getNativeWindow());
	EXPECT_EQ(childCopy->getStoredWidth(), 120);
	EXPECT_EQ(childCopy->getStoredHeight(), 70);
	for(UWindow* copy : {static_cast<UWindow*>(docCopy.get()), static_cast<UWindow*>(childCopy.get())})
	{
		EXPECT_EQ(copy->getPlatformWindow(), nullptr);
		EXPECT_FALSE(copy->isOpen());
		EXPECT_FALSE(copy->isAttached());
		EXPECT_EQ(listed(copy), 0);
	}
	// The child is closed first because its parent handle is the host's native window. The copies
	// were never opened, so their owning pointers are enough.
	child->closeAndRelease();
	doc->closeAndRelease();
	host->closeAndRelease();
}

// Opening succeeds even without a parent, but no platform window results and the desktop does not
// list the child. Being put into a tree that itself has no window changes neither.
TEST_F(ChildWindowTest, AChildWindowWithoutParentIsNeverRealisedNorListed)
{
	IPtr<UChildWindow> child = owned(new UChildWindow);
	EXPECT_EQ(child->getParentHandle(), nullptr);
	EXPECT_EQ(child->getStoredWidth(), 800);
	EXPECT_EQ(child->getStoredHeight(), 600);
	EXPECT_EQ(child->getSizeConstraints(),
	          Rect(0, 0, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max()));
	EXPECT_EQ(child->getFlags() & kEmbeddedFlags, kEmbeddedFlags);
	EXPECT_FALSE(child->isParentDrawn());
	EXPECT_EQ(child->getWindowType(), UWindow::kChildWindow);
	for(const char* name : {"UChildWindow", "UWindow", "UView", "CmObject", "FObject"})
		EXPECT_TRUE(child->isTypeOf(name)) << name;

	EXPECT_TRUE(child->open());
	EXPECT_EQ(child->getPlatformWindow(), nullptr);
	EXPECT_EQ(listed(child), 0);
	// A free tree is no native parent either.
	IPtr<UView> loose = owned(new UView(Rect(0, 0, 50, 50), nullptr));
	loose->addView(IPtr<UView>(child.get()));
	EXPECT_EQ(child->getPlatformWindow(), nullptr);
	EXPECT_EQ(listed(child), 0);
	// After removeView the reference given to the tree is left to the caller, hence the release
	// that follows.
	ASSERT_TRUE(loose->removeView(child));
	child->release();
}

// The same child is drawn in two ways: by the pass of its own platform window, and by
// renderToBitmap, where the parent's drawing has to include it.
TEST_F(ChildWindowTest, AChildWindowInANativeParentOpensAndDrawsInItsOwnPlatformWindow)
{
	IPtr<CountedWindow> host = openHost();
	IPtr<UChildWindow> child = owned(new UChildWindow(host->getNativeWindow(), Rect(10, 10, 110, 60), 0, u"c"));
	// The stored size starts as that of the rectangle: 110 - 10 = 100 wide and 60 - 10 = 50 high.
	EXPECT_EQ(child->getStoredWidth(), 100);
	EXPECT_EQ(child->getStoredHeight(), 50);
	add(child, Rect(0, 0, 100, 50), "red", kChildRed);
	ASSERT_TRUE(child->open());
	HeadlessTesting::HeadlessWindow* platform = platformOf(*child);
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->getKind(), UI::Platform::kWindowKindChild);
	EXPECT_EQ(listed(child), 1);
	// Drawing is pending until the flush, so the pixel may only be read after it.
	controller->flush();
	EXPECT_EQ(platform->pixelAt(20, 20), kChildRed) << "its own pass draws it though its parent does not";
	EXPECT_FALSE(child->isParentDrawn());

	IPtr<UBitmap> bitmap = owned(child->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 20, 20), kChildRed) << "drawn by its parent into the bitmap";
	// Being drawn by the parent is a state of the rendering only; it must be gone again once
	// renderToBitmap returns, or the child's own pass would be affected.
	EXPECT_FALSE(child->isParentDrawn());

	child->closeAndRelease();
	EXPECT_EQ(listed(child), 0);
	host->closeAndRelease();
}

TEST_F(ChildWindowTest, InOurTreeTheChildIsListedOnlyWhileAttachedAndExactlyOnce)
{
	IPtr<CountedWindow> host = openHost();
	// The factor is set before the child is added, so the child has to pick it up while it is
	// being attached.
	host->setRenderScaleFactor(2.0);
	IPtr<UChildWindow> child = owned(new UChildWindow);
	// The second round shows that removal resets everything: the same child can be attached again
	// and is still listed just once.
	for(int32 round = 0; round < 2; round++)
	{
		ASSERT_TRUE(host->addView(IPtr<UView>(child.get())));
		EXPECT_EQ(child->getParentHandle(), host->getNativeWindow()) << round;
		ASSERT_NE(child->getPlatformWindow(), nullptr) << round;
		EXPECT_EQ(child->getRenderScaleFactor(), 2.0) << "it follows the window it sits in";
		EXPECT_EQ(listed(child), 1) << round;
		// Opening it changes nothing about its listing.
		EXPECT_TRUE(child->open());
		EXPECT_EQ(listed(child), 1) << round;

		ASSERT_TRUE(host->removeView(child));
		// Balances the reference handed to addView in this round, so that two rounds leave the
		// count as it was.
		child->release();
		EXPECT_EQ(listed(child), 0) << round;
		EXPECT_EQ(child->getPlatformWindow(), nullptr) << round;
		EXPECT_EQ(child->getParentHandle(), nullptr) << round;
	}
	// Opened, it holds itself until it is closed.
	child->closeAndRelease();
	host->closeAndRelease();
}

// The far corner is the near corner plus the new size. In the second case that is 10 + 300 = 310
// and 20 + 40 = 60. In the third, adding 1000 to a corner 100 below the maximum would overflow
// int32, so the edge stops at the maximum, yet the stored size remains the full 1000.
TEST_F(ChildWindowTest, TheStoredSizeMovesTheFarCornerAndSaturates)
{
	struct Case
	{
		Rect start;
		int32 width, height;
		Rect expected;
	};
	constexpr int32 kMax = std::numeric_limits<int32>::max();
	const Case cases[] = {
	    {Rect(10, 20, 110, 70), 800, 600, Rect(10, 20, 110, 70)}, // equal to the stored size: nothing
	    {Rect(10, 20, 110, 70), 300, 40, Rect(10, 20, 310, 60)},
	    {Rect(kMax - 100, kMax - 50, kMax - 90, kMax - 40), 1000, 1000, Rect(kMax - 100, kMax - 50, kMax, kMax)},
	};
	for(const Case& c : cases)
	{
		IPtr<UChildWindow> child = owned(new UChildWindow);
		// Setting the rectangle does not touch the stored 800 by 600. That is why the first case,
		// asking for just that size, leaves a frame of 100 by 50 alone.
		child->setRect(c.start, false);
		EXPECT_TRUE(child->setStoredSize(c.width, c.height));
		EXPECT_EQ(child->getFrameRect(), c.expected) << c.width;
		EXPECT_EQ(child->getStoredWidth(), c.width);
		EXPECT_EQ(child->getStoredHeight(), c.height);
	}
}

} // namespace
} // namespace Quillmark::WindowTesting
