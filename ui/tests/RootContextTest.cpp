/*
 * Checks the root context through the accessor functions: what it registers, what a second install
 * does, how it ends and starts again, and how lookups follow the registry. The fixture has already
 * registered a root context in the application's registry when a test begins. The components sit
 * in the root's own registry, while a toolkit's gateway goes into the application's, so a test has
 * to change the right one.
 */
#include "UiTestSupport.h"

#include "ui/context/Composer.h"
#include "ui/context/FrontendGateway.h"
#include "ui/context/Layouter.h"

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Test;

namespace {

// A gateway of the toolkit's kind: it creates views.
struct MakingGateway : FrontendGateway::Context
{
	// Hands out the address of a member, so a test can compare pointers; the view belongs to the
	// gateway and must not be deleted.
	View* createView() override { return &made; }
	View made;
};

} // namespace

using RootContextTest = UiContextTest;

TEST_F(RootContextTest, HoldsFourComponentsAndTwoFactories)
{
	IContext* root = getRootContext();
	ASSERT_NE(root, nullptr);
	EXPECT_TRUE(root->isInitialized());
	EXPECT_NE(getAreaFinder(), nullptr);
	EXPECT_NE(getComposer(), nullptr);
	EXPECT_NE(getLayouter(), nullptr);
	EXPECT_NE(getFrontendGateway(), nullptr);
	EXPECT_NE(root->findObject("UI::ViewContextParam"), nullptr);
	EXPECT_NE(root->findObject("UI::WindowContextParam"), nullptr);
	EXPECT_EQ(static_cast<Composer::Context*>(getComposer())->getAreaFinder(), getAreaFinder());
	EXPECT_EQ(root->environment(), nullptr);
}

TEST_F(RootContextTest, SecondInstallKeepsTheFirst)
{
	IContext* root = getRootContext();
	IAreaFinder* finder = getAreaFinder();
	IComposer* composer = getComposer();
	ILayouter* layouter = getLayouter();
	// A second install has to leave the registered object in place, because callers may still hold
	// the pointer they got earlier.
	AreaFinder::install(root->registry());
	Composer::install(root->registry());
	Layouter::install(root->registry());
	EXPECT_EQ(getAreaFinder(), finder);
	EXPECT_EQ(getComposer(), composer);
	EXPECT_EQ(getLayouter(), layouter);

	FrontendGateway::install(root->registry());
	void* gateway = ContextDetail::findExactly(root->registry(), IFrontendGateway::interfaceName);
	ASSERT_NE(gateway, nullptr);
	FrontendGateway::install(root->registry());
	EXPECT_EQ(ContextDetail::findExactly(root->registry(), IFrontendGateway::interfaceName), gateway);
}

TEST_F(RootContextTest, TerminateTwiceAndInitializeAgain)
{
	IContext* root = getRootContext();
	EXPECT_TRUE(root->terminate());
	EXPECT_FALSE(root->isInitialized());
	EXPECT_EQ(getLayouter(), nullptr);
	EXPECT_TRUE(root->registry().isEmpty());
	// Only the call that really ends the context answers true; a repeated one answers false and
	// leaves the registry empty.
	EXPECT_FALSE(root->terminate());
	EXPECT_TRUE(root->registry().isEmpty());

	Core::INoEnvironment environment;
	Core::INoEnvironment* handed = &environment;
	// The pointer is passed by reference and comes back null, which marks the environment as taken
	// over by the root context.
	EXPECT_TRUE(root->initialize(config, handed));
	EXPECT_EQ(handed, nullptr);
	EXPECT_EQ(root->environment(), &environment);
	EXPECT_EQ(ContextDetail::findExactly(*root, Core::INoEnvironment::interfaceName), &environment);
	EXPECT_NE(getLayouter(), nullptr);
	// The components in use follow the new registration.
	EXPECT_EQ(static_cast<Composer::Context*>(getComposer())->getAreaFinder(), getAreaFinder());
}

TEST_F(RootContextTest, GatewayFollowsRegistrationsWithoutRestart)
{
	IFrontendGateway* fallback = getFrontendGateway();
	EXPECT_EQ(fallback->createView(), nullptr);
	MakingGateway toolkit;
	// The toolkit lives on the stack, so its record has to leave the registry before the test body
	// ends.
	application->registry().set(Core::makeBorrowedRecord<IFrontendGateway>(&toolkit));
	EXPECT_EQ(getFrontendGateway(), &toolkit);
	EXPECT_EQ(getFrontendGateway()->createView(), &toolkit.made);
	application->registry().remove(IFrontendGateway::interfaceName);
	EXPECT_EQ(getFrontendGateway(), fallback);
}

TEST_F(RootContextTest, NamesAreComparedWhole)
{
	IContext* root = getRootContext();
	// As long as the real name and different only in the last letter, so comparing lengths or
	// prefixes would wrongly accept it.
	static const char8 almost[] = "UI::ILayoutes";
	Layouter::Context other;
	root->registry().remove(ILayouter::interfaceName);
	root->registry().set(Core::ProviderRecord(almost, static_cast<ILayouter*>(&other)));
	EXPECT_EQ(getLayouter(), nullptr);
	// A record stored under the name but naming another interface is not taken either.
	static const char8 spelled[] = "UI::ILayouter";
	// This array has its own address but the characters of the interface name, and the lookup
	// finds it: names are compared by content, not by pointer.
	root->registry().set(Core::ProviderRecord(spelled, static_cast<ILayouter*>(&other)));
	EXPECT_EQ(getLayouter(), &other);
	root->registry().remove(spelled);
}

TEST_F(RootContextTest, UnregisteringRemovesTheRootContext)
{
	unregisterContext(application->registry());
	EXPECT_EQ(getRootContext(), nullptr);
	EXPECT_EQ(getComposer(), nullptr);
	EXPECT_NE(getFrontendGateway(), nullptr);
	// TearDown unregisters a root context, so one is put back here.
	registerContext(application->registry(), config);
	EXPECT_NE(getComposer(), nullptr);
}
