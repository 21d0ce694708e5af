// The window as outside code sees it: its IWindow face, what close notifications are handed,
// the window properties, the scheme found by name, remembered views, and which window a child
// window answers for.
#include "WindowTestSupport.h"

#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/IWindow.h"
#include "gui/window/UChildWindow.h"

namespace Quillmark::WindowTesting {
namespace {

// Remembers what it was handed and what the face answered then.
class FaceNotification : public ICloseWindowNotification
{
public:
	// Runs while the window closes. queryInterface() hands out a counted reference, so the face is
	// released again once its title has been read.
	void windowClosed(FUnknown* window) override
	{
		handed = window;
		void* face = nullptr;
		if(window && window->queryInterface(IWindow::iid, &face) == ResultOk && face)
		{
			asked = static_cast<IWindow*>(face);
			title = asked->getTitle();
			asked->release();
		}
		behind = window ? objectCast<UWindow>(window) : nullptr;
	}
	FUnknown* handed = nullptr;
	// Kept after its reference was given back, so it is good for comparing and not for calling.
	IWindow* asked = nullptr;
	std::u16string title;
	UWindow* behind = nullptr;
};

// The reference that queryInterface() adds is taken over by owned(). A window without the face
// gives an empty pointer.
IPtr<IWindow> faceOf(UWindow& window)
{
	void* face = nullptr;
	if(window.queryInterface(IWindow::iid, &face) != ResultOk)
		return {};
	return owned(static_cast<IWindow*>(face));
}

// Takes over the caller's reference and releases it after reading, which lets the tests pass the
// result of getWindowProperty() straight in. Don't use the value afterwards. Null becomes
// "(null)", so that an unknown property can be compared as text.
std::u16string textOf(Binding::Value* value)
{
	if(!value)
		return u"(null)";
	String text;
	value->toString(text);
	value->release();
	return text.text16();
}

} // namespace

// The face has no count or title of its own. References taken on it count for the window, and a
// title set through it is read back from both.
TEST_F(WindowCoreTest, TheWindowFaceForwardsToTheWindowAndIsWhatCloseNotificationsGet)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<IWindow> face = faceOf(*window);
	ASSERT_TRUE(face);
	EXPECT_EQ(face.get(), window->getWindowFace());
	// The face leads back to the window, and counts for it.
	EXPECT_EQ(objectCast<UWindow>(face.get()), window.get());
	const int32 before = window->getRefCount();
	face->addRef();
	EXPECT_EQ(window->getRefCount(), before + 1);
	face->release();

	face->setTitle(u"through the face");
	EXPECT_EQ(std::u16string(face->getTitle()), u"through the face");
	EXPECT_EQ(std::u16string(window->getTitle().text16()), u"through the face");

	face->show(true);
	EXPECT_TRUE(window->isOpen());
	ASSERT_NE(platformOf(*window), nullptr);
	// State 2 maximises the window, and 0 brings it back to normal.
	face->setWindowState(2);
	EXPECT_TRUE(window->isMaximized());
	face->setWindowState(0);
	EXPECT_EQ(textOf(face->getWindowProperty("windowType")), u"document");
	EXPECT_EQ(textOf(face->getWindowProperty("no such property")), u"(null)");

	// An owner given through the face takes the window as its child; an object that is no
	// window changes nothing.
	IPtr<CountedWindow> owner = makeWindow();
	face->setOwner(owner->asUnknown());
	EXPECT_EQ(window->getOwnerWindow(), owner.get());
	// A view that is no window is offered as owner. The owner set before must stay, which shows
	// that a bad object is ignored and doesn't clear the link.
	IPtr<UView> plainView = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	face->setOwner(static_cast<FUnknown*>(static_cast<IDependent*>(plainView.get())));
	EXPECT_EQ(window->getOwnerWindow(), owner.get());
	owner->removeChildWindow(window);

	// Lives on the stack and is registered by address, so the window has to close before the test
	// returns.
	FaceNotification notification;
	face->addCloseNotification(&notification);
	// The test's own face reference goes first, so the notification doesn't depend on anyone
	// holding the face.
	face.reset();
	window->closeWindow();
	// The window itself is still held by the test, which keeps these pointer comparisons valid
	// after closing.
	EXPECT_EQ(notification.handed, static_cast<FUnknown*>(window->getWindowFace()));
	EXPECT_EQ(notification.asked, window->getWindowFace());
	EXPECT_EQ(notification.title, u"through the face");
	EXPECT_EQ(notification.behind, window.get());
	EXPECT_FALSE(window->isOpen());
}

// The content's template name is the fallback. Once the window has a type name, that name is
// answered although the content still has its own.
TEST_F(WindowCoreTest, TheTemplateNamePropertyPrefersTheKindsSettingsName)
{
	IPtr<CountedWindow> window = makeWindow();
	auto* base = new UBaseView(Rect(0, 0, 50, 50));
	base->setTemplateName("ContentTemplate");
	window->addView(base);
	IPtr<IWindow> face = faceOf(*window);
	EXPECT_EQ(textOf(face->getWindowProperty("templateName")), u"ContentTemplate");
	window->setWindowTypeName("KindName");
	EXPECT_EQ(textOf(face->getWindowProperty("templateName")), u"KindName");
}

// The order of the lookup: a scheme name, if set, decides alone, even when no scheme is registered
// under it. The content's scheme is asked when there is no name.
TEST_F(WindowCoreTest, TheLocalSchemeIsTheNamedOneElseTheContents)
{
	IPtr<CountedWindow> window = makeWindow();
	EXPECT_EQ(window->getLocalScheme(), nullptr) << "no name, no content";

	IPtr<UScheme> contentScheme = owned(new UScheme);
	auto* base = new UBaseView(Rect(0, 0, 50, 50));
	base->setScheme(contentScheme);
	window->addView(base);
	EXPECT_EQ(window->getLocalScheme(), contentScheme.get());

	IPtr<UScheme> named = owned(new UScheme);
	USchemeClass::registerScheme("window-face-test", named);
	window->setSchemeName("window-face-test");
	EXPECT_EQ(window->getLocalScheme(), named.get());
	// A name that no scheme has finds none; the content's scheme is not asked then.
	window->setSchemeName("window-face-test-missing");
	EXPECT_EQ(window->getLocalScheme(), nullptr);
	// A null name removes the setting, and the content's scheme is found again.
	window->setSchemeName(nullptr);
	EXPECT_EQ(window->getLocalScheme(), contentScheme.get());
	// The registration is made through the class and not through the window, so it is taken back
	// here to keep it from later tests.
	USchemeClass::unregisterScheme(named);
}

TEST_F(WindowCoreTest, HidingTheWindowViewHidesItsPlatformWindow)
{
	IPtr<CountedWindow> window = makeWindow();
	// No platform window exists yet, so the call must work on the view's flag alone. After open()
	// the same call has to reach the platform window too.
	window->setVisible(false);
	EXPECT_FALSE(window->isVisible()) << "before realisation only the view";
	window->setVisible(true);
	ASSERT_TRUE(window->open());
	HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	ASSERT_TRUE(platform->isVisible());
	window->setVisible(false);
	EXPECT_FALSE(window->isVisible());
	EXPECT_FALSE(platform->isVisible());
	window->setVisible(true);
	EXPECT_TRUE(platform->isVisible());
	window->closeAndRelease();
}

TEST_F(WindowCoreTest, RememberedViewsAreCounted)
{
	IPtr<CountedWindow> window = makeWindow();
	EXPECT_FALSE(window->hasRememberedViews());
	auto* view = new UView(Rect(0, 0, 10, 10), nullptr);
	window->addView(view);
	window->rememberView(view);
	EXPECT_TRUE(window->hasRememberedViews());
	window->forgetView(view);
	EXPECT_FALSE(window->hasRememberedViews());
}

// Counts its living objects, so that a test can tell whether a service was made, made twice or
// left behind.
struct CountedSymbolService : FObject
{
	CountedSymbolService() { alive()++; }
	~CountedSymbolService() override { alive()--; }
	static int32& alive()
	{
		static int32 count = 0;
		return count;
	}
};

// The provider is called on the first request of a window, and its result is kept: asking again
// gives the same object and the count stays at 1.
TEST_F(WindowCoreTest, TheSymbolServiceIsMadeOnFirstRequestAndGoesWithTheWindow)
{
	IPtr<CountedWindow> window = makeWindow();
	EXPECT_EQ(window->getSymbolService(), nullptr) << "no provider, no service";
	UWindow::setSymbolServiceProvider(
	    [](UWindow&) -> FUnknown* { return static_cast<IDependent*>(new CountedSymbolService); });
	FUnknown* first = window->getSymbolService();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(window->getSymbolService(), first);
	EXPECT_EQ(CountedSymbolService::alive(), 1);
	IPtr<CountedWindow> other = makeWindow();
	EXPECT_NE(other->getSymbolService(), first) << "one per window";
	EXPECT_EQ(CountedSymbolService::alive(), 2);
	// The provider is shared by all windows and must not outlast the test. Removing it leaves the
	// two services alone; they go when their windows are released.
	UWindow::setSymbolServiceProvider(nullptr);
	window.reset();
	other.reset();
	EXPECT_EQ(CountedSymbolService::alive(), 0);
}

// A child window is its own window while it stands alone. Placed in a view of another window it
// passes the question on, so the views inside it answer with the host as well.
TEST_F(WindowCoreTest, AChildWindowInsideAViewAnswersForThatViewsWindow)
{
	IPtr<CountedWindow> host = makeWindow(Rect(100, 100, 500, 400));
	ASSERT_TRUE(host->open());
	IPtr<UChildWindow> child = owned(new UChildWindow(nullptr, Rect(10, 10, 110, 110), 0, u"child"));
	EXPECT_EQ(child->getWindow(), child.get()) << "alone it is its own window";
	auto* inside = new UView(Rect(5, 5, 20, 20), nullptr);
	child->addView(inside);
	EXPECT_EQ(inside->getWindow(), child.get());

	auto* holder = new UView(Rect(0, 0, 300, 300), nullptr);
	host->addView(holder);
	holder->addView(IPtr<UView>(child.get()));
	EXPECT_EQ(child->getWindow(), host.get());
	EXPECT_EQ(inside->getWindow(), host.get());
	holder->removeView(child);
	child->release();
	// Once taken out of the holder it answers for itself again, so the link to the host was not
	// stored for good.
	EXPECT_EQ(child->getWindow(), child.get());
	host->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
