/*
 * The host side that plug-ins talk to is checked here: its interfaces, its name and path texts,
 * document opening and the menu items plug-ins add. Most tests use a host application of their
 * own, because the name is fixed by the first question and a shared object would carry it from
 * test to test. Document and menu calls need a GApplication to exist, so the order in which a test
 * creates one matters. Menu tests also hand a menu bar to the shared UController and take it out
 * again at the end.
 */
#include "HeadlessTestSupport.h"

#include "base/ClassFactory.h"
#include "base/FMessenger.h"
#include "components/StandardPluginContext.h"
#include "files/FNPath.h"
#include "gui/app/GApplication.h"
#include "gui/app/UController.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuItem.h"
#include "ui/plugin/UHostMenuBar.h"
#include "ui/plugin/UPluginContext.h"

#include <thread>

namespace Quillmark::HeadlessTesting {

namespace PluginContextTesting {

// A fresh host application, with the application folder the test chooses.
class TestHostApplication final : public UHostApplication
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// Instances live on the stack of a test, so the count is a constant and release() never
	// deletes.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	std::string folder = "/opt/Shelfwright.app/Rodarids";

protected:
	// Read anew for each path question, so a test can change the folder between two calls on the
	// same host.
	std::string getApplicationFolder() const override { return folder; }
};

// A document application that notes what it opens and where it runs.
class OpeningApplication final : public GApplication
{
public:
	// Constructing the object is enough for openDocument and the menu calls to find an
	// application. Tests therefore declare it only after their checks without one.
	OpeningApplication() : GApplication("Opening") {}
	bool openFile(const String& path, CmObject*) override
	{
		// The conversion changes the string in place, so it works on a copy of the const path.
		String copy(path);
		copy.toMultiByte(kCP_UTF8);
		opened.push_back(copy.text8());
		// Overwritten at each opening, so it tells about the latest one only.
		onMainThread = UController::instance().isMainThread();
		return true;
	}
	std::vector<std::string> opened;
	bool onMainThread = false;
};

// Flattens a menu into a list that one comparison can check for content and order. Separators
// become "-".
std::vector<std::string> titlesOf(UMenu& menu)
{
	std::vector<std::string> titles;
	for(const IPtr<UMenuItem>& item : menu.getItems())
	{
		String title(item->getTitle());
		title.toMultiByte(kCP_UTF8);
		// text8() may give null, from which a std::string must not be built, so such a title
		// becomes an empty text.
		titles.push_back(item->isSeparator() ? "-" : title.text8() ? title.text8() : "");
	}
	return titles;
}

} // namespace PluginContextTesting

using namespace PluginContextTesting;

class PluginContextTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UPluginContext::linkClassRecords();
	}

	// The result of createInstance is not looked at: if it makes nothing, the pointer stays null
	// and the caller gets an empty IPtr.
	IPtr<IHostMenuBar> makeMenuBar()
	{
		void* made = nullptr;
		UPluginContext::instance().createInstance(IHostMenuBar::iid, &made);
		return owned(static_cast<IHostMenuBar*>(made));
	}
};

TEST_F(PluginContextTest, TheContextIsStaticAndAnswersItsInterfaces)
{
	UPluginContext& context = UPluginContext::instance();
	// Both counts stay at 1, so no plug-in's release can bring the context to its end.
	EXPECT_EQ(context.addRef(), 1u);
	EXPECT_EQ(context.release(), 1u);
	// Plug-ins find it through the process's context container.
	void* face = nullptr;
	ASSERT_EQ(StandardPluginContext::getInterfaceContainer()->queryInterface(IHostApplication2::iid, &face), ResultOk);
	// The context has many interface bases, so the address is compared after the cast to the very
	// interface that was asked for.
	EXPECT_EQ(face, static_cast<IHostApplication2*>(&context));
	const FUID answered[] = {IHostApplicationA::iid, IHostApplicationObsolete::iid, IHostApplicationW::iid,
	                         IHostApplicationNameSetter::iid, ISplashDisplayA::iid, ISplashDisplayW::iid,
	                         IHostVersionInfo::iid, IHostProductInfo::iid, IHostProductInfo2::iid,
	                         IHostProductInfo3::iid, IHostClasses::iid};
	for(const FUID& iid : answered)
		EXPECT_EQ(context.queryInterface(iid, &face), ResultOk);
	EXPECT_EQ(context.queryInterface(IHostMenuBar::iid, &face), ResultNoInterface);
	// The pointer still held the last answer from the loop, so null proves that a refused query
	// clears it.
	EXPECT_EQ(face, nullptr);
	// The host menu bar is made by its interface id.
	IPtr<IHostMenuBar> bar = makeMenuBar();
	ASSERT_TRUE(bar);
	// An id with no class behind it gives ResultFalse, unlike the ResultNoInterface of a refused
	// query.
	EXPECT_EQ(context.createInstance(FUID(1, 2, 3, 4), &face), ResultFalse);
}

TEST_F(PluginContextTest, HostNameCountsOnlyWhenSetBeforeTheFirstQuestion)
{
	TestHostApplication before;
	before.setHostName(u"Outer Host");
	EXPECT_STREQ(before.getHostNameA(), "Outer Host");
	EXPECT_EQ(std::u16string(before.getHostNameW()), u"Outer Host");

	TestHostApplication after;
	// Asking fixes the 8-bit name. The text is copied into a string so that the later comparison
	// is by content.
	const std::string first = after.getHostNameA();
	after.setHostName(u"Too Late");
	EXPECT_EQ(std::string(after.getHostNameA()), first);
	EXPECT_NE(first, "Too Late");
	// The wide copy is its own, made at its own first question.
	EXPECT_EQ(std::u16string(after.getHostNameW()), u"Too Late");
}

TEST_F(PluginContextTest, TheFirstQuestionsMayComeFromSeveralThreadsAtOnce)
{
	TestHostApplication host;
	host.setHostName(u"Outer Host");
	constexpr int32 kAskers = 4;
	// Sized before the threads start, so each one writes only its own slot and the vectors never
	// move.
	std::vector<const char8*> names(kAskers), versions(kAskers);
	std::vector<const char16*> wideNames(kAskers);
	std::vector<std::thread> askers;
	for(int32 index = 0; index < kAskers; index++)
		askers.emplace_back([&, index] {
			names[size_t(index)] = host.getHostNameA();
			versions[size_t(index)] = host.getHostVersionA();
			wideNames[size_t(index)] = host.getHostNameW();
		});
	// All threads are joined before the slots are read, and before the host they refer to goes
	// away.
	for(std::thread& asker : askers)
		asker.join();
	// One copy each, made once: every thread holds the same text, and it stays valid.
	for(int32 index = 1; index < kAskers; index++)
	{
		// These compare addresses, not characters: equal text in two separate copies would fail.
		EXPECT_EQ(names[size_t(index)], names[0]);
		EXPECT_EQ(versions[size_t(index)], versions[0]);
		EXPECT_EQ(wideNames[size_t(index)], wideNames[0]);
	}
	EXPECT_STREQ(names[0], "Outer Host");
	EXPECT_EQ(host.getHostNameA(), names[0]);
}

TEST_F(PluginContextTest, TextsAreWrittenOnlyWhenTheyFit)
{
	TestHostApplication host;
	// getApplicationPathA takes no size, so the caller must always provide this many units.
	char8 path[IHostApplicationA::kPathBufferUnits];
	EXPECT_EQ(host.getApplicationPathA(path), ResultOk);
	EXPECT_STREQ(path, "/opt/Shelfwright.app/Rodarids");
	EXPECT_EQ(host.getApplicationPathA(nullptr), ResultOk);
	// A path the buffer cannot hold gives an empty text, never a write past its end.
	host.folder = "/" + std::string(IHostApplicationA::kPathBufferUnits + 10, 'p');
	// The folder is now 11 characters longer than the buffer has units. Filling with 'x' first
	// makes sure that the terminator found below was really written.
	std::memset(path, 'x', sizeof(path));
	// The result is ResultOk even when the path does not fit, so a caller learns of it only from
	// the empty text.
	EXPECT_EQ(host.getApplicationPathA(path), ResultOk);
	EXPECT_EQ(path[0], 0);
	char16 wide[IHostApplicationA::kPathBufferUnits];
	EXPECT_EQ(host.getApplicationPathW(wide), ResultOk);
	EXPECT_EQ(wide[0], 0);

	// "Cancel" takes seven units with its terminator, and only four are offered.
	char8 small[4] = {'x', 'x', 'x', 'x'};
	EXPECT_EQ(host.translateA("Cancel", small, 4), ResultOk);
	EXPECT_EQ(small[0], 0);
	char8 large[32];
	EXPECT_EQ(host.translateA("Cancel", large, 32), ResultOk);
	EXPECT_STRNE(large, "");
	// A size of zero leaves no room even for the terminator and is an error, whereas a buffer that
	// is merely too small is not.
	EXPECT_EQ(host.translateA("Cancel", large, 0), ResultInvalidArgument);
	EXPECT_EQ(host.translateA(nullptr, large, 32), ResultInvalidArgument);
	// Starts as a non-null value, so the null below must come from queryHandle.
	void* handle = &host;
	EXPECT_EQ(host.queryHandle(&handle), ResultOk);
	EXPECT_EQ(handle, nullptr);
	char8* project = nullptr;
	EXPECT_EQ(host.getProjectPathA(&project), ResultFalse);
}

TEST_F(PluginContextTest, OpenDocumentFromAWorkerOpensOnTheGuiThread)
{
	TestHostApplication host;
	IPtr<FNPath> file = owned(FNPath::create("/tmp/some container.kpx"));
	// Without an application nothing opens.
	EXPECT_EQ(host.openDocument(file->asIPath(), nullptr), ResultFalse);

	OpeningApplication application;
	// On the GUI thread the file is opened before the call returns, so the list can be checked at
	// once.
	EXPECT_EQ(host.openDocument(file->asIPath(), nullptr), ResultOk);
	ASSERT_EQ(application.opened.size(), 1u);
	EXPECT_TRUE(application.onMainThread);

	tresult fromWorker = ResultFalse;
	// The worker writes into a local by reference, so it is joined before the result is read.
	std::thread worker([&] { fromWorker = host.openDocument(file->asIPath(), nullptr); });
	worker.join();
	EXPECT_EQ(fromWorker, ResultOk);
	EXPECT_EQ(application.opened.size(), 1u) << "nothing opens off the GUI thread";
	ASSERT_NE(FMessenger::instance(), nullptr);
	// The worker's ResultOk meant only that the request was taken. The file opens when this thread
	// delivers the waiting messages.
	FMessenger::instance()->deliverMessages();
	ASSERT_EQ(application.opened.size(), 2u);
	EXPECT_EQ(application.opened[1], "/tmp/some container.kpx");
	EXPECT_TRUE(application.onMainThread);
}

TEST_F(PluginContextTest, MenuItemsGoIntoTheirGroupInTitleOrderAndLeaveByExactOwner)
{
	IPtr<IHostMenuBar> plugin = makeMenuBar();
	EXPECT_EQ(plugin->addMenuItem(7, "Tools", u"x", 1, "Plug", "X"), 4) << "no document application";
	EXPECT_EQ(plugin->cleanupMenu(7), 4);

	OpeningApplication application;
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	UController::instance().setMenuBar(bar);
	// The same call gave 4 without an application. With one it gets as far as looking for the
	// menu, which the bar does not have yet.
	EXPECT_EQ(plugin->addMenuItem(7, "Tools", u"x", 1, "Plug", "X"), ResultInvalidArgument) << "no such menu";
	IPtr<UMenu> tools = owned(new UMenu(u"Tools"));
	tools->setName("Tools");
	tools->addCommandItem(u"a", 1);
	tools->addCommandItem(u"b", 2);
	tools->addSeparator();
	// Two separators in a row leave an empty group 1 between them: group 0 is a and b, group 2
	// will hold the submenu.
	tools->addSeparator();
	IPtr<UMenu> sub = owned(new UMenu(u"More"));
	sub->setName("More");
	// addItem takes over one reference. The extra one keeps the test's own pointer valid, and the
	// same goes for the addRef before addMenu.
	sub->addRef();
	tools->addItem(static_cast<UMenuItem*>(sub.get()));
	tools->addRef();
	bar->addMenu(tools);

	// z is added before x, yet x has to come out first.
	ASSERT_EQ(plugin->addMenuItem(7, "Tools", u"z", 1, "Plug", "Z"), ResultOk);
	ASSERT_EQ(plugin->addMenuItem(7, "Tools", u"x", 1, "Plug", "X"), ResultOk);
	EXPECT_EQ(titlesOf(*tools), (std::vector<std::string>{"a", "b", "-", "x", "z", "-", "More"}));
	EXPECT_EQ(plugin->addMenuItem(7, "Tools", u"y", 1, "Plug", "Y"), ResultOk);
	EXPECT_EQ(plugin->addMenuItem(71, "Tools", u"A", 1, "Plug", "A"), ResultOk);
	// The menu has no group 5, so the item goes to the very end and no separator is added for it.
	EXPECT_EQ(plugin->addMenuItem(7, "Tools", u"end", 5, "Plug", "End"), ResultOk);
	EXPECT_EQ(titlesOf(*tools), (std::vector<std::string>{"a", "b", "-", "A", "x", "y", "z", "-", "More", "end"}));
	// Index 4 is x: a, b, the separator and A come before it. Its name ends in the number of its
	// owner, 7.
	UMenuItem* added = tools->getItem(4);
	EXPECT_EQ(std::string(added->getName().text8()), "ZRV7");
	EXPECT_TRUE(added->isEnabled());
	// A slash in the path leads into a submenu.
	ASSERT_EQ(plugin->addMenuItem(7, "Tools/More", u"deep", 0, "Plug", "Deep"), ResultOk);
	ASSERT_EQ(plugin->addMenuItem(71, "Tools/More", u"deeper", 0, "Plug", "Deeper"), ResultOk);

	// Owner 7's items go everywhere; owner 71's, whose key only begins the same, stay.
	EXPECT_EQ(plugin->cleanupMenu(7), ResultOk);
	// x, y, z and end are gone, while both separators stay around the one item left between them.
	EXPECT_EQ(titlesOf(*tools), (std::vector<std::string>{"a", "b", "-", "A", "-", "More"}));
	EXPECT_EQ(titlesOf(*sub), std::vector<std::string>{"deeper"});
	// The controller is shared between tests, so it must not keep this test's menu bar.
	UController::instance().setMenuBar(nullptr);
}


// The cleanup meets the same submenu by several ways and must still release each removed item only
// once.
TEST_F(PluginContextTest, ASubmenuSharedByTwoItemsIsCleanedOnce)
{
	IPtr<IHostMenuBar> plugin = makeMenuBar();
	OpeningApplication application;
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	UController::instance().setMenuBar(bar);
	IPtr<UMenu> shared = owned(new UMenu(u"Shared"));
	shared->setName("Shared");
	shared->addCommandItem(u"keep", 1);
	// Two menus of the bar hold the submenu, and one of them holds it twice.
	for(const char16* title : {u"Tools", u"Window"})
	{
		IPtr<UMenu> menu = owned(new UMenu(title));
		String name(title);
		name.toMultiByte(kCP_UTF8);
		menu->setName(name.text8());
		// Tools gets the submenu twice and Window once, so it hangs in three places.
		for(int copies = title[0] == u'T' ? 2 : 1; copies > 0; copies--)
		{
			// Each addItem takes a reference of its own, so one is added per place.
			shared->addRef();
			menu->addItem(static_cast<UMenuItem*>(shared.get()));
		}
		menu->addRef();
		bar->addMenu(menu);
	}
	ASSERT_EQ(plugin->addMenuItem(7, "Tools/Shared", u"gone", 0, "Plug", "Gone"), ResultOk);
	ASSERT_EQ(plugin->addMenuItem(7, "Window/Shared", u"also gone", 0, "Plug", "AlsoGone"), ResultOk);
	ASSERT_EQ(plugin->addMenuItem(71, "Tools/Shared", u"stays", 0, "Plug", "Stays"), ResultOk);
	// Both paths lead to the one shared menu. Without separators the items stand in the order they
	// were added: "gone" comes before "also gone", which title order would reverse.
	ASSERT_EQ(titlesOf(*shared), (std::vector<std::string>{"keep", "gone", "also gone", "stays"}));
	IPtr<UMenuItem> gone(shared->findItemByTitle(u"gone"));
	ASSERT_TRUE(gone);
	// Two references at this point: the menu's and the one this test's IPtr added.
	const int32 held = gone->getRefCount();
	const int32 sharedHeld = shared->getRefCount();

	EXPECT_EQ(plugin->cleanupMenu(7), ResultOk);
	EXPECT_EQ(titlesOf(*shared), (std::vector<std::string>{"keep", "stays"}));
	// The menu's one reference went, once: ours is the last.
	EXPECT_EQ(gone->getRefCount(), held - 1);
	// A second release for another place of the submenu would have taken the test's own reference
	// as well.
	EXPECT_EQ(gone->getRefCount(), 1);
	EXPECT_EQ(shared->getRefCount(), sharedHeld) << "the submenu stays where it was";
	// Cleaning again with nothing left to remove still succeeds and leaves the other owner's item
	// alone.
	EXPECT_EQ(plugin->cleanupMenu(7), ResultOk);
	EXPECT_EQ(titlesOf(*shared), (std::vector<std::string>{"keep", "stays"}));
	UController::instance().setMenuBar(nullptr);
}

} // namespace Quillmark::HeadlessTesting
