/*
 * Checks how the service manager starts, stops and finds services, using test services registered
 * as compiled-in components. The fixture puts five of them in one scope and a sixth in a category
 * that has no scope yet. A service takes its registered name, and the start of that name decides
 * whether initialize and terminate succeed. Services write to gEvents and the manager reports to
 * Listener, so the tests can compare the exact order. The last test makes the shared manager and
 * lets the logging layer find its component there.
 */
#include "components/FComponentRegistry.h"
#include "components/FServiceManager.h"
#include "components/StandardPluginContext.h"
#include "core/Logging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Global because the registry's functions create the services, and the tests hold no pointers to
// them.
std::vector<std::string> gEvents;

// A service whose initialize answers what its name asks for: "fail" services answer 1.
class TestService : public CmObject, public IPluginBase
{
public:
	explicit TestService(std::string name) : name(std::move(name)) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPluginBase)
		return CmObject::queryInterface(iid, obj);
	}
	// Both base classes declare addRef and release; these overrides lead them to the one count in
	// CmObject.
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	tresult initialize(FUnknown* context) override
	{
		// A missing context changes the text, so comparing events also shows whether a context was
		// passed.
		gEvents.push_back("init " + name + (context ? "" : " without context"));
		return name.find("fail") == 0 ? ResultFalse : ResultOk;
	}
	tresult terminate() override
	{
		gEvents.push_back("term " + name);
		// Services named "stubborn" refuse to stop until allowStop is set. A manager then keeps
		// them running.
		return name.find("stubborn") == 0 && !allowStop ? ResultFalse : ResultOk;
	}

	std::string name;
	// Shared by all tests in the process, so a test that sets it must set it back.
	static inline bool allowStop = false;
};

FUnknown* makeService(FUnknown* context, FComponentDescription* description)
{
	// The class reaches FUnknown through more than one base, so the cast names the path to take.
	return static_cast<IPluginBase*>(new TestService(ComponentText::toUtf8(description->getName())));
}

// Makes an object that does not answer to IPluginBase, so the manager cannot start it as a
// service.
FUnknown* makePlain(FUnknown*, FComponentDescription*)
{
	return static_cast<IDependent*>(new CmObject);
}

// The IDs differ only in their last part: 1 to 6 are the registered services, and 99 stands for
// none.
FUID serviceIdOf(uint32 n)
{
	return FUID(0x5E7F1CE0, 0, 0, n);
}

const char8* kScope = "Test Service";

class Services : public ::testing::Test
{
protected:
	void SetUp() override
	{
		gEvents.clear();
		registry->registerCompiledIn(kScope, "a first", 1, makeService, serviceIdOf(1));
		registry->registerCompiledIn(kScope, "b second", 1, makeService, serviceIdOf(2));
		registry->registerCompiledIn(kScope, "fail third", 1, makeService, serviceIdOf(3));
		registry->registerCompiledIn(kScope, "plain", 1, makePlain, serviceIdOf(4));
		registry->registerCompiledIn(kScope, "stubborn", 1, makeService, serviceIdOf(5));
		registry->registerCompiledIn("Elsewhere", "elsewhere", 1, makeService, serviceIdOf(6));
		manager->addScope(kScope, &context);
	}
	void TearDown() override
	{
		// The manager goes before the components it works with. The registry is shared by all
		// tests, and removing the entries also drops the availability marks, so the next SetUp
		// begins afresh.
		manager->release();
		for(uint32 i = 1; i <= 6; i++)
			registry->removeComponent(serviceIdOf(i));
	}

	FComponentRegistry* registry = FComponentRegistry::instance();
	FServiceManager* manager = new FServiceManager(false);
	// The manager is given the address of this member, which lives until after TearDown has
	// released the manager.
	InterfaceProvider context;
};

struct Listener : IServiceListener
{
	void onServiceStarting(FComponentDescription* d, FUnknown*) override { events.push_back("starting " + name(d)); }
	void onServiceStarted(FComponentDescription* d, FUnknown*) override { events.push_back("started " + name(d)); }
	void onServiceFailed(FComponentDescription* d, tresult result, FUnknown*) override
	{
		events.push_back("failed " + name(d) + " " + std::to_string(result));
	}
	static std::string name(FComponentDescription* d) { return ComponentText::toUtf8(d->getName()); }
	std::vector<std::string> events;
};

} // namespace

TEST_F(Services, StartAllMarksFailuresUnavailableAndReleaseAllRunsBackwards)
{
	Listener listener;
	manager->addListener(&listener);
	TestService::allowStop = true;
	// Five services are in scope; "fail third" refuses to initialize and "plain" has no base
	// interface, which leaves 3.
	EXPECT_EQ(manager->startAll(), 3);
	EXPECT_FALSE(registry->isAvailable(serviceIdOf(3)));
	EXPECT_FALSE(registry->isAvailable(serviceIdOf(4))) << "no plug-in base interface";
	EXPECT_TRUE(registry->isAvailable(serviceIdOf(1)));
	// "plain" does not appear at all: it is dropped before the listeners hear of a start, whereas
	// "fail third" is announced and then reported with its result 1.
	EXPECT_EQ(listener.events, (std::vector<std::string>{"starting a first", "started a first", "starting b second",
	                                                    "started b second", "starting fail third", "failed fail third 1",
	                                                    "starting stubborn", "started stubborn"}));
	EXPECT_NE(manager->findService(serviceIdOf(1)), nullptr);
	EXPECT_EQ(manager->findService(serviceIdOf(3)), nullptr);

	// A second round leaves the unavailable ones out.
	gEvents.clear();
	manager->releaseAll();
	// Services stop in the reverse order of their start, so a later one can rely on an earlier one
	// until its own end.
	EXPECT_EQ(gEvents, (std::vector<std::string>{"term stubborn", "term b second", "term a first"}));
	gEvents.clear();
	EXPECT_EQ(manager->startAll(), 3);
	// Three events and not four: "fail third" is marked unavailable and is not even tried again.
	EXPECT_EQ(gEvents.size(), 3u);
	// The listener is a local object and must be taken out before it is destroyed.
	manager->removeListener(&listener);
	TestService::allowStop = false;
}

// Availability belongs to startAll, which skips marked services and marks those that fail.
// Starting one service by its ID does neither.
TEST_F(Services, StartNeitherReadsNorChangesAvailability)
{
	registry->findDescription(serviceIdOf(1))->setAvailable(false);
	EXPECT_TRUE(manager->start(serviceIdOf(1))) << "an unavailable service starts all the same";
	EXPECT_FALSE(manager->start(serviceIdOf(1))) << "already running";
	EXPECT_FALSE(manager->start(serviceIdOf(3)));
	EXPECT_TRUE(registry->isAvailable(serviceIdOf(3))) << "a failed start leaves availability alone";
	EXPECT_FALSE(manager->start(serviceIdOf(6))) << "no scope for that category";
	EXPECT_FALSE(manager->start(serviceIdOf(99)));
	EXPECT_EQ(gEvents.front(), "init a first");
}

TEST_F(Services, StopAndScopes)
{
	ASSERT_TRUE(manager->start(serviceIdOf(5)));
	EXPECT_FALSE(manager->stop(serviceIdOf(5))) << "terminate refused";
	// The refused service stays in the manager and can be stopped later, once terminate agrees.
	EXPECT_NE(manager->findService(serviceIdOf(5)), nullptr);
	TestService::allowStop = true;
	EXPECT_TRUE(manager->stop(serviceIdOf(5)));
	EXPECT_EQ(manager->findService(serviceIdOf(5)), nullptr);
	EXPECT_FALSE(manager->stop(serviceIdOf(5)));
	TestService::allowStop = false;

	// A scope added again without a context keeps the old one; a new one without a context
	// gets the standard plug-in context.
	manager->addScope(kScope, nullptr);
	manager->addScope("Elsewhere", nullptr);
	gEvents.clear();
	ASSERT_TRUE(manager->start(serviceIdOf(1)));
	ASSERT_TRUE(manager->start(serviceIdOf(6)));
	// Neither text ends in "without context", so both scopes passed one on.
	EXPECT_EQ(gEvents, (std::vector<std::string>{"init a first", "init elsewhere"}));
	StandardPluginContext::getInterfaceContainer();
}

namespace {

// A logging component offered as a service of the standard scope.
class TestLogging : public CmObject, public IPluginBase, public Logging::ILoggingComponent
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPluginBase)
		SW_QUERY_INTERFACE(iid, obj, Logging::ILoggingComponent)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	// Refuses to start without a context, so the count from startAll below also proves that one
	// was given.
	tresult initialize(FUnknown* context) override { return context ? ResultOk : ResultFalse; }
	tresult terminate() override { return ResultOk; }
	// An arbitrary value that shows the call has reached this component.
	int32 releaseLogger(Logging::ILogger*) override { return 7; }
	Logging::ILogger* getLogger(const char8*) override { return &Logging::NopLogger::instance(); }
};

} // namespace

TEST(ServiceManagerInstance, IsMadeOnceAndServesTheLoggingLookUp)
{
	// Must be the first in the process to call create. The fixture's managers are made with new
	// and do not become the shared instance.
	EXPECT_EQ(FServiceManager::instance(), nullptr);
	Logging::GlobalHostServiceProvider provider;
	EXPECT_FALSE(provider.hasServices());
	FServiceManager::create(true);
	FServiceManager* manager = FServiceManager::instance();
	ASSERT_NE(manager, nullptr);
	FServiceManager::create(false);
	// A second create changes nothing, even with another argument.
	EXPECT_EQ(FServiceManager::instance(), manager);
	// The provider was made before the manager, so it looks the manager up when asked instead of
	// keeping it from the start.
	EXPECT_TRUE(provider.hasServices());
	EXPECT_EQ(provider.findService(serviceIdOf(1)), nullptr);

	// The logging layer finds its component among the running services.
	FComponentRegistry* registry = FComponentRegistry::instance();
	registry->registerCompiledIn(
	    "Service", "Logging", 1,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IPluginBase*>(new TestLogging); },
	    Logging::ILoggingComponent::iid);
	// Being registered is not enough: the logging layer sees running services only, so this fails
	// until startAll.
	EXPECT_FALSE(Logging::initialize());
	// No scope is added here; the one for "Service" comes with the manager that create(true) made.
	EXPECT_EQ(manager->startAll(), 1);
	EXPECT_TRUE(Logging::initialize());
	EXPECT_EQ(Logging::releaseLogger(Logging::getLogger("test")), 7);
	// The logging layer lets go of its component before the manager stops and releases it.
	Logging::shutdown();
	manager->releaseAll();
	registry->removeComponent(Logging::ILoggingComponent::iid);
}
