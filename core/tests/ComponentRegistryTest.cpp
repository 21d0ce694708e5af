/*
 * Exercises a registry that maps names to objects and listeners, and what builds on it: root
 * contexts, cached providers, factories and the singleton list. The registry tests share one
 * journal, written by both the listener callback and the deleter, so that a single vector
 * comparison proves in which order they ran. The provider tests work on process-wide state, namely
 * the current root context and the look-ups cached from it, so they have to replace or reset that
 * state around their checks. The singleton tests also fill process-wide lists, and drain them
 * before they return because the entries point at local flags.
 */
#include "core/ComponentFactory.h"
#include "core/ComponentProvider.h"
#include "core/SingletonList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::Core;

namespace {

// Records every listener call and every deletion in one journal, so orders can be checked.
std::vector<std::string> journal;

// One listener call as it was received. In these tests a null object means the component went
// away, and cleared is 1 when the whole registry was cleared or destroyed, 0 after a set or a
// single remove.
struct Heard
{
	void* object;
	int32 cleared;
};

// The context is the vector named in the ComponentListener, so one function serves several
// listeners and a test can tell them apart by the vector that grew. The journal gets a fixed word,
// because there just the order matters.
void record(void* context, void* object, int32 cleared)
{
	static_cast<std::vector<Heard>*>(context)->push_back({object, cleared});
	journal.push_back("listener");
}

// The addresses of these ints stand in for components. They have static storage, so they outlive
// the registries that hold them.
int objectA = 1, objectB = 2;

// Frees nothing and just logs. Any pointer other than &objectA is logged as "delete B", so it is
// meant for these two objects alone.
void journalDeleter(void* object)
{
	journal.push_back(object == &objectA ? "delete A" : "delete B");
}

class RegistryTest : public ::testing::Test
{
protected:
	// The journal is global and would otherwise carry entries over from the test before.
	void SetUp() override { journal.clear(); }
	// Declared first: the registry tells its listeners when it is destroyed.
	std::vector<Heard> heard;
	// A second listener context, used to show that removing one context leaves another's listeners
	// in place.
	std::vector<Heard> other;
	ComponentListener listener{&heard, &record};
	// Has to stay the last member: members are destroyed in reverse order, so the registry goes
	// first and its farewell calls still find living vectors.
	ComponentRegistry registry;
};

TEST_F(RegistryTest, ListenThenSetCallsBackWithTheNewObject)
{
	// Listening to an unknown name creates an entry that holds the listener but no object, so both
	// the answer and a later find() report null.
	FoundComponent found = registry.findAndListen("Test::IService", listener);
	EXPECT_EQ(found.object, nullptr);
	EXPECT_EQ(found.name, nullptr);
	EXPECT_EQ(registry.find("Test::IService").object, nullptr);
	EXPECT_FALSE(registry.isEmpty()); // the listened entry counts

	registry.set(ProviderRecord("Test::IService", &objectA));
	// A count of one also proves that findAndListen() itself called nothing.
	ASSERT_EQ(heard.size(), 1u);
	EXPECT_EQ(heard[0].object, &objectA);
	EXPECT_EQ(heard[0].cleared, 0);
	FoundComponent now = registry.find("Test::IService");
	EXPECT_STREQ(now.name, "Test::IService");
	EXPECT_EQ(now.object, &objectA);
}

// On replacement the old object is deleted before the new one is announced. A listener that kept
// the old pointer must therefore drop it without touching it.
TEST_F(RegistryTest, SecondSetRunsTheOldDeleterBeforeListenersHear)
{
	registry.findAndListen("Test::IService", listener);
	registry.set(ProviderRecord("Test::IService", &objectA, &journalDeleter));
	ProviderRecord second("Test::IService", &objectB, &journalDeleter);
	registry.set(std::move(second));
	// set() moves out of the record: the caller is left with a null object and the keepObject
	// deleter, and the duty to delete B lies with the registry.
	EXPECT_EQ(second.object, nullptr);
	EXPECT_EQ(second.deleter, &keepObject);
	EXPECT_EQ(journal, (std::vector<std::string>{"listener", "delete A", "listener"}));
	EXPECT_EQ(heard.back().object, &objectB);
}

TEST_F(RegistryTest, RemoveTellsListenersOnlyWhenThereWasAnObject)
{
	registry.findAndListen("Test::IService", listener);
	// The entry exists because of the listener but holds no object, so removing it is silent, as
	// is removing a name that was never used.
	registry.remove("Test::IService");
	registry.remove("Test::Unknown");
	EXPECT_TRUE(heard.empty());

	registry.set(ProviderRecord("Test::IService", &objectA, &journalDeleter));
	registry.remove("Test::IService");
	// The first "listener" comes from set(). remove() then deletes A and tells the listener
	// afterwards, with a null object.
	EXPECT_EQ(journal, (std::vector<std::string>{"listener", "delete A", "listener"}));
	EXPECT_EQ(heard.back().object, nullptr);
	EXPECT_EQ(heard.back().cleared, 0);
	EXPECT_FALSE(registry.isEmpty()); // entry and listener stay
}

TEST_F(RegistryTest, ClearCallsBackWithClearedFlagAndForgetsListeners)
{
	registry.findAndListen("Test::IService", listener);
	registry.set(ProviderRecord("Test::IService", &objectA, &journalDeleter));
	registry.clear();
	// One call came from set() and one from clear().
	ASSERT_EQ(heard.size(), 2u);
	EXPECT_EQ(heard[1].object, nullptr);
	EXPECT_EQ(heard[1].cleared, 1);
	EXPECT_TRUE(registry.isEmpty());

	// The same name is set again, yet the count stays at two: after clear() a listener has to
	// register anew to hear anything.
	registry.set(ProviderRecord("Test::IService", &objectB));
	EXPECT_EQ(heard.size(), 2u);
}

// The inner block ends the registry's life before the journal is read. The final call is told
// apart from a plain remove by its cleared flag.
TEST_F(RegistryTest, DestructionTellsListenersWithClearedFlag)
{
	{
		ComponentRegistry local;
		local.findAndListen("Test::IService", listener);
		local.set(ProviderRecord("Test::IService", &objectA, &journalDeleter));
	}
	EXPECT_EQ(journal, (std::vector<std::string>{"listener", "delete A", "listener"}));
	EXPECT_EQ(heard.back().cleared, 1);
}

// Listeners are not merged when the same pair is added twice. Here `heard` is added twice and
// `other` 1 + 5 = 6 times, eight pairs in all; removal by context takes both `heard` pairs and
// leaves 6, and one set() then calls `other` six times.
TEST_F(RegistryTest, RemoveListenerDropsEveryPairOfTheContext)
{
	registry.findAndListen("Test::IService", listener);
	registry.findAndListen("Test::IService", ComponentListener{&other, &record});
	registry.findAndListen("Test::IService", listener);
	for(int i = 0; i < 5; i++) // grows the listener block beyond its first four pairs
		registry.findAndListen("Test::IService", ComponentListener{&other, &record});
	// The context alone is the key for removal; the callback function is not given.
	registry.removeListener("Test::IService", &heard);
	registry.removeListener("Test::Unknown", &heard);
	EXPECT_EQ(registry.countListeners("Test::IService"), 6);
	registry.set(ProviderRecord("Test::IService", &objectA));
	EXPECT_TRUE(heard.empty());
	EXPECT_EQ(other.size(), 6u);
}

// Counts its own destructions through a pointer, so a test can see when the registry lets go of a
// factory.
struct CountingFactory : IComponentFactory
{
	explicit CountingFactory(int* deaths) : deaths(deaths) {}
	~CountingFactory() override { ++*deaths; }
	// The record takes its name from the request, so the result carries the name that was asked
	// for.
	ProviderRecord create(const ComponentRequest& request) override { return ProviderRecord(request.name, &objectB); }
	int* deaths;
};

TEST_F(RegistryTest, ObjectTableOwnsItsFactories)
{
	// The registry is a fixture member and outlives this local, so the factories have to be
	// removed before the test returns, or their destructors would write to a dead counter.
	int deaths = 0;
	std::unique_ptr<IComponentFactory> factory = std::make_unique<CountingFactory>(&deaths);
	IComponentFactory* raw = factory.get();
	// The unique_ptr is passed by reference and emptied. The raw pointer is kept to compare
	// addresses.
	registry.setObject("Test::Factory", factory);
	EXPECT_EQ(factory, nullptr);
	EXPECT_EQ(registry.findObject("Test::Factory"), raw);
	EXPECT_EQ(registry.create(ComponentRequest{"Test::Factory"}).object, &objectB);
	EXPECT_EQ(registry.create(ComponentRequest{"Test::Missing"}).object, nullptr);

	std::unique_ptr<IComponentFactory> replacement = std::make_unique<CountingFactory>(&deaths);
	registry.setObject("Test::Factory", replacement);
	// The replaced factory is destroyed at once, not when the registry ends.
	EXPECT_EQ(deaths, 1);
	EXPECT_TRUE(registry.removeObject("Test::Factory"));
	EXPECT_FALSE(registry.removeObject("Test::Factory"));
	EXPECT_EQ(deaths, 2);
	// Nothing remains after the removal, and the failed create() for "Test::Missing" left no entry
	// behind.
	EXPECT_TRUE(registry.isEmpty());
}

TEST_F(RegistryTest, KeysCompareAsBytesNotAsPrefixes)
{
	registry.set(ProviderRecord("Model::IFeatureSet", &objectA));
	registry.set(ProviderRecord("Model::IFeatureSetModificator", &objectB));
	EXPECT_EQ(registry.find("Model::IFeatureSet").object, &objectA);
	// The view's length is 18, which cuts off the trailing X and leaves exactly
	// "Model::IFeatureSet". The look-up must honour that length and not read on to the terminator.
	EXPECT_EQ(registry.find(StringView("Model::IFeatureSetX", 18)).object, &objectA);
	EXPECT_EQ(registry.find("Model::IFeature").object, nullptr);
}

// Assignment replaces the contents quietly: A's deleter runs, but the journal gets no second
// "listener". Code that relies on callbacks will not notice the exchange.
TEST_F(RegistryTest, MoveAssignmentRunsDeletersWithoutTellingListeners)
{
	registry.findAndListen("Test::IService", listener);
	registry.set(ProviderRecord("Test::IService", &objectA, &journalDeleter));
	ComponentRegistry source;
	source.set(ProviderRecord("Test::IService", &objectB));
	registry = std::move(source);
	EXPECT_EQ(journal, (std::vector<std::string>{"listener", "delete A"}));
	EXPECT_EQ(registry.find("Test::IService").object, &objectB);
	EXPECT_TRUE(source.isEmpty());
}

// Root contexts --------------------------------------------------------------------------

struct TestEnvironment : INoEnvironment
{
};

TEST(RootContextTest, InitializeRunsTheSetupAndRegistersTheEnvironment)
{
	AppContext context;
	AppConfig config;
	TestEnvironment environment;
	// initialize() takes this pointer by reference and sets it to null once the context has taken
	// the environment over.
	INoEnvironment* slot = &environment;

	EXPECT_FALSE(context.terminate()); // never initialised: untouched
	int objectC = 3;
	// The setup is stored here and runs inside initialize(), which returns its answer. It captures
	// objectC by reference, so it must run while that local is alive.
	context.context().setSetupFunction(
	    Detail::makeUniqueFunction<bool(IComponentRegistry&, AppConfig&)>([&](IComponentRegistry& registry, AppConfig&) {
		    registry.set(ProviderRecord("Test::IService", &objectC));
		    return true;
	    }));
	EXPECT_TRUE(context.initialize(config, slot));
	EXPECT_EQ(slot, nullptr);
	EXPECT_TRUE(context.isInitialized());
	EXPECT_EQ(context.environment(), &environment);
	// The registry stores untyped pointers, so the comparison has to use the address of the
	// INoEnvironment base, the type that was registered.
	EXPECT_EQ(context.find("Core::INoEnvironment").object, static_cast<INoEnvironment*>(&environment));
	EXPECT_EQ(context.find("Test::IService").object, &objectC);

	// The default tear-down empties the registry; no source means no environment.
	EXPECT_TRUE(context.terminate());
	EXPECT_FALSE(context.isInitialized());
	EXPECT_EQ(context.environment(), nullptr);
	EXPECT_EQ(context.find("Test::IService").object, nullptr);
	EXPECT_TRUE(context.registry().isEmpty());
}

// The answer false does not mean that nothing happened: without a setup function the call returns
// false, yet the context counts as initialised.
TEST(RootContextTest, InitializeWithoutSetupAnswersFalse)
{
	AppContext context;
	AppConfig config;
	INoEnvironment* none = nullptr;
	EXPECT_FALSE(context.initialize(config, none));
	EXPECT_TRUE(context.isInitialized());
}

TEST(RootContextTest, TerminateInstallsTheEnvironmentOfTheSource)
{
	// A local class can't use automatic variables of the enclosing function, so the environment it
	// returns has to be static.
	static TestEnvironment produced;
	struct Source : IEnvironmentSource<INoEnvironment>
	{
		INoEnvironment* produceEnvironment() override { return &produced; }
	};
	AppContext context;
	context.context().setEnvironmentSource(std::make_unique<Source>());
	// Replaces the default tear-down with one that refuses, to show that its answer is passed on
	// but does not stop the new environment from being installed.
	context.context().setTeardownFunction(
	    Detail::makeUniqueFunction<bool(IComponentRegistry&)>([](IComponentRegistry&) { return false; }));
	AppConfig config;
	INoEnvironment* none = nullptr;
	context.initialize(config, none);
	EXPECT_FALSE(context.terminate()); // the tear-down's answer
	EXPECT_EQ(context.environment(), &produced);
	EXPECT_EQ(context.find("Core::INoEnvironment").object, static_cast<INoEnvironment*>(&produced));
}

// Providers ------------------------------------------------------------------------------

struct ITestService
{
	// The key for look-ups and for makeBorrowedRecord(). The tests also spell this text out, so
	// both have to change together.
	static constexpr const char8* interfaceName = "Test::ITestService";
	virtual int value() = 0;
	virtual ~ITestService() = default;
};

// Answers 0 where RealService answers 7, so the value alone tells which object is in use.
struct DefaultService : ITestService
{
	int value() override { return 0; }
};

struct RealService : ITestService
{
	int value() override { return 7; }
};

using TestProvider = ComponentProvider<ITestService, DefaultService>;

// Without force the provider's cached object is returned; with force the name is looked up again,
// which also adds a listener.
ITestService* getTestService(bool force = false)
{
	return getComponent<ITestService, DefaultService>(force);
}

TEST(ProviderTest, ProviderFollowsRegistrationsThroughItsListener)
{
	IAppContext* root = createAppContext();
	ITestService* first = getTestService(true);
	// With nothing registered, the look-up falls back to the provider's shared default object.
	EXPECT_EQ(first, &TestProvider::defaultObject());
	EXPECT_EQ(getTestService(), first);

	RealService real;
	root->registry().set(makeBorrowedRecord<ITestService>(&real));
	// No forced look-up is needed: the listener left by the first one hands the new object to the
	// provider.
	EXPECT_EQ(getTestService()->value(), 7);

	// The provider hears a null object and returns to its default. This also takes the borrowed
	// `real` out of the registry before it goes out of scope.
	root->registry().remove("Test::ITestService");
	EXPECT_EQ(getTestService(), first);

	// Each fresh look-up while the name is registered or not adds one more listener.
	int before = static_cast<ComponentRegistry&>(root->registry()).countListeners("Test::ITestService");
	getTestService(true);
	EXPECT_EQ(static_cast<ComponentRegistry&>(root->registry()).countListeners("Test::ITestService"), before + 1);
	createAppContext();
}

TEST(ProviderTest, ReplacingTheRootContextFallsBackToTheDefault)
{
	IAppContext* root = createAppContext();
	RealService real;
	root->registry().set(makeBorrowedRecord<ITestService>(&real));
	// Forced, so that the provider listens to this root and can hear when it ends.
	EXPECT_EQ(getTestService(true), &real);
	createAppContext(); // the old context ends: the provider hears the clearing
	EXPECT_EQ(getTestService()->value(), 0);
	EXPECT_EQ(getAppContext(), currentProvider<IAppContext>->get());
}

TEST(ProviderTest, RecordRegisteredUnderAnotherNameIsMissing)
{
	IAppContext* root = createAppContext();
	// The embedded zero ends the name early when it is read as a C string, so it equals the
	// interface name although it is a different array at a different address.
	static const char8 otherSpelling[] = "Test::ITestService\0tail";
	RealService real;
	// A record whose own name text differs from the key asked for is not taken.
	root->registry().set(ProviderRecord("Test::ITestServiceX", &real));
	EXPECT_EQ(lookupComponent<ITestService>(nullptr), nullptr);
	// The look-up succeeds, so names are compared by their text up to the first zero and not by
	// pointer. The object is cast to the interface first, because the address is stored untyped.
	root->registry().set(ProviderRecord(otherSpelling, static_cast<ITestService*>(&real)));
	EXPECT_EQ(lookupComponent<ITestService>(nullptr), &real);
	createAppContext();
}

TEST(ProviderTest, AppContextAccessorInstallsTheDefaultOnce)
{
	// With no provider set, the next accessor call has to install the shared default one; the call
	// after that reuses it.
	currentProvider<IAppContext> = nullptr;
	IAppContext* first = getAppContext();
	ASSERT_NE(first, nullptr);
	using Default = DefaultProvider<IAppContext, AppContext>;
	EXPECT_EQ(currentProvider<IAppContext>, &Default::shared());
	EXPECT_EQ(getAppContext(), first);
}

TEST(ProviderTest, AppContextAccessorUsesAnInstalledProvider)
{
	struct OwnProvider : ITProvider<IAppContext>
	{
		IAppContext* get() override { return &context; }
		AppContext context;
	} own;
	// An installed provider is used as it is: the accessor returns its context and leaves the
	// pointer alone.
	currentProvider<IAppContext> = &own;
	EXPECT_EQ(getAppContext(), &own.context);
	EXPECT_EQ(currentProvider<IAppContext>, &own);
	createAppContext();
}

TEST(ComponentFactoryTest, RecordsCarryTheFixedNameAndReleaser)
{
	// Static, so the releaser lambda can count without a capture.
	static int released = 0;
	// The creator returns its argument, so the request decides the outcome: &argument gives an
	// object, null gives a failed creation. The factory is stored under "Test::MadeParam", while
	// its records carry the name "Test::IMade".
	std::unique_ptr<IComponentFactory> factory = Components::makeFactory(
	    "Test::IMade", [](void* argument) -> void* { return argument; }, [](void*) { released++; });
	ComponentRegistry registry;
	registry.setObject("Test::MadeParam", factory);
	int argument = 5;
	ProviderRecord made = registry.create(ComponentRequest{"Test::MadeParam", &argument});
	EXPECT_STREQ(made.name, "Test::IMade");
	EXPECT_EQ(made.object, &argument);
	// Called by hand, since this record was not given to a registry that would run the deleter.
	made.deleter(made.object);
	EXPECT_EQ(released, 1);
	// A creation that fails gives an empty record.
	ProviderRecord none = registry.create(ComponentRequest{"Test::MadeParam", nullptr});
	EXPECT_EQ(none.object, nullptr);
	EXPECT_EQ(registry.create(ComponentRequest{"Test::Unknown", &argument}).object, nullptr);
}

// Singletons -----------------------------------------------------------------------------

struct TestSingleton : ISingleton
{
	// Keeps the pointer, not the value, so a test can change the answer after registration.
	TestSingleton(std::string name, bool* allow) : name(std::move(name)), allow(allow) {}
	~TestSingleton() override { journal.push_back("delete " + name); }
	// Leaves no trace in the journal, which therefore shows deletions alone.
	bool terminate() override { return *allow; }
	std::string name;
	bool* allow;
};

TEST(SingletonTest, TerminationIsAllOrNothingLastRegisteredFirst)
{
	journal.clear();
	bool yes = true, refuse = false;
	registerSingleton(std::make_unique<TestSingleton>("first", &yes));
	registerSingleton(std::make_unique<TestSingleton>("second", &refuse));
	registerSingleton(std::make_unique<TestSingleton>("third", &yes));
	// One refusal keeps all three alive and registered, so the same list can be tried again once
	// `refuse` is true.
	EXPECT_FALSE(terminateSingletons());
	EXPECT_TRUE(journal.empty());
	refuse = true;
	EXPECT_TRUE(terminateSingletons());
	EXPECT_EQ(journal, (std::vector<std::string>{"delete third", "delete second", "delete first"}));
	EXPECT_TRUE(terminateSingletons()); // empty list
}

TEST(SingletonTest, LateSingletonsRunInAppendOrder)
{
	journal.clear();
	bool yes = true;
	appendLateSingleton(std::make_unique<TestSingleton>("a", &yes));
	appendLateSingleton(std::make_unique<TestSingleton>("b", &yes));
	registerSingleton(std::make_unique<TestSingleton>("c", &yes));
	// The late list is separate and runs first in, first out. "c" sits in the ordinary list and
	// survives until destroyAllSingletons().
	EXPECT_TRUE(terminateLateSingletons());
	EXPECT_EQ(journal, (std::vector<std::string>{"delete a", "delete b"}));
	destroyAllSingletons();
	EXPECT_EQ(journal.back(), "delete c");
}

} // namespace
