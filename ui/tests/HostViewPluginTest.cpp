#include "components/FComponentRegistry.h"
#include "components/FModule.h"
#include "components/HostClasses.h"
#include "components/StandardPluginContext.h"
#include "components/tests/PluginTestSupport.h"
#include "core/System.h"
#include "gui/tests/ViewTestSupport.h"
#include "ui/plugin/UHostView.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace Quillmark {
namespace {

constexpr FUID kRedTriangleId(0xB1000000, 0x7E57C1A5, 0x00000000, 0x00000001);

// A module scan in a temporary home, with the host classes in the standard plug-in context.
class HostViewPluginTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		UHostView::linkClassRecords();
		if(const char* home = std::getenv("HOME"))
			savedHome = home;
		PluginTest::fs::create_directories(folder.path / "home");
		setenv("HOME", (folder.path / "home").c_str(), 1);
		System::initAppFolders("HostViewPluginTest");
		bundle = folder.addBundle("HostViewPlugin", "scan");
		hostClasses = LocalHostClasses::create();
		StandardPluginContext::getInterfaceContainer()->addInterface(hostClasses);
	}
	void TearDown() override
	{
		setModuleUnloadDeferred(true);
		StandardPluginContext::getInterfaceContainer()->removeInterface(hostClasses);
		hostClasses->release();
		setenv("HOME", savedHome.c_str(), 1);
		System::initAppFolders("HostViewPluginTest");
		ViewTest::TearDown();
	}

	bool moduleInProcess() const
	{
		void* handle = dlopen((bundle / "Rodarids/MacOS/HostViewPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
		if(!handle)
			return false;
		dlclose(handle);
		return true;
	}

	PluginTest::Folder folder;
	PluginTest::fs::path bundle;
	std::string savedHome;
	IHostClasses* hostClasses = nullptr;
};

TEST_F(HostViewPluginTest, APlugInClassDrawsIntoAHostViewAndItsModuleUnloadsAfterwards)
{
	auto* registry = new FComponentRegistry;
	FNPath* where = new FNPath((folder.path / "scan").string(), FPath::kFolder);
	EXPECT_EQ(registry->scanFolder(where, nullptr), 1);
	where->release();
	setModuleUnloadDeferred(false); // a scan switches deferral back on when it ends

	FUnknown* component = registry->createInstance(nullptr, kRedTriangleId);
	ASSERT_NE(component, nullptr);
	EXPECT_TRUE(moduleInProcess());
	void* answer = nullptr;
	ASSERT_EQ(component->queryInterface(IHostViewClient::iid, &answer), ResultOk);
	IPtr<IHostViewClient> client = owned(static_cast<IHostViewClient*>(answer));

	// As the zone layer does: a host view by class id, the component as its client, over the
	// whole area.
	void* made = nullptr;
	ASSERT_EQ(hostClasses->createInstance(IHostView::iid, &made), ResultOk);
	IPtr<IHostView> hostView = owned(static_cast<IHostView*>(made));
	hostView->setClient(client);
	UHostView* view = objectCast<UHostView>(hostView);
	ASSERT_NE(view, nullptr);
	view->setRect(Rect(20, 20, 80, 80), false);
	view->setAttachFlags(UView::kAttachMask);
	view->addRef();
	window->addView(view);

	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFF)));
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, bitmap);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 25, 25), 0xFFFF0000u);  // inside the triangle
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 40, 25), 0xFFFF0000u);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 55, 55), 0xFFFFFFFFu);  // past its long side
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, 15, 15), 0xFFFFFFFFu);  // outside the view

	window->removeView(view);
	view->release(); // the reference the window's child list gave back
	hostView.reset();
	client.reset();
	EXPECT_TRUE(moduleInProcess());
	registry->releaseComponent(component); // the registry takes its object back
	EXPECT_FALSE(moduleInProcess());
	EXPECT_EQ(folder.entries("HostViewPlugin"), folder.exits("HostViewPlugin"));
	std::ifstream log(folder.path / "load.log");
	std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
	EXPECT_EQ(text.find("leaked"), std::string::npos);
	registry->release();
}

} // namespace
} // namespace Quillmark
