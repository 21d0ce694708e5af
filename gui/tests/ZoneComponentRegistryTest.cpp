#include "base/ClassFactory.h"
#include "base/values/Value.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/zones/ProviderRegistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace Quillmark::ZoneComponents {
namespace {

// Puts a parsed path back into its text form, so {"project", "toolbar"} gives "project:toolbar"
// and an empty path gives an empty string.
std::string joined(const IdPath& path)
{
	std::string text;
	for(const std::string& part : path)
		text += (text.empty() ? "" : ":") + part;
	return text;
}

class RecordingListener : public ProviderRegistryListener
{
public:
	void widgetChanged(const IdPath& path, IZoneComponentContext*) override { log.push_back("widget " + joined(path)); }
	void providerAdded(const IdPath& path) override { log.push_back("added " + joined(path)); }
	void providerRemoved(const IdPath& path) override { log.push_back("removed " + joined(path)); }
	void providerChanged(const IdPath& path) override { log.push_back("changed " + joined(path)); }
	void providerInvalidated(const IdPath& path) override { log.push_back("invalidated " + joined(path)); }

	std::vector<std::string> log;
};

// Lives by value inside the fixture, so the reference counts are fixed numbers and release()
// deletes nothing. It creates no component either; the tests need it as something non-null to
// register.
class NoProvider : public IZoneComponentProvider
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult createComponent(const char8*, IZoneComponentContext*, FUnknown**) override { return ResultFalse; }
	void releaseComponent(const char8*, IZoneComponentContext*, FUnknown*) override {}
};

// Two parameters: the first bound to a value, the second to a plain object.
class TestParameters : public Core::ReferenceImpl<IParameterList>
{
public:
	TestParameters() : value(owned(new Binding::Value)), plain(owned(new CmObject)) {}
	// Reports a number the test can change, apart from the two parameters that really exist, so
	// that a nonsensical count can be fed to the registry.
	int32 count(const IdPath&) override { return claimedCount; }
	int32 getType(int32) override { return 0; }
	int32 getSecondKind(int32) override { return 0; }
	int32 getThirdKind(int32) override { return 0; }
	std::u16string getTitle(int32) override { return {}; }
	std::u16string getTooltip(int32) override { return {}; }
	std::string getSymbol(int32) override { return {}; }
	FUnknown* getValue(int32 index) override
	{
		// Fails the test if the registry asks for a parameter outside the two real ones, for
		// example after trusting a bad count or a badly parsed index.
		EXPECT_TRUE(index >= 0 && index < 2) << index;
		// Index 0 yields the bound value and every other index the plain object, which is no
		// value. Both pointers pass through IDependent, so each reaches FUnknown by the same base.
		return index == 0 ? static_cast<FUnknown*>(static_cast<IDependent*>(value.get()))
		                  : static_cast<IDependent*>(plain.get());
	}

	IPtr<Binding::Value> value;
	IPtr<CmObject> plain;
	int32 claimedCount = 2;
};

class TestWidget : public Core::ReferenceImpl<IWidget>
{
public:
	Core::ReferencePtr<IParameterList> getParameters(const IdPath&, IZoneComponentContext*) override { return parameters.get(); }
	void addListener(IWidgetChangeListener* added) override { listener = added; }
	void removeListener(IWidgetChangeListener* removed) override
	{
		// Forgets the listener only when it is the one held, so a removal meant for another
		// listener leaves this one in place.
		if(listener == removed)
			listener = nullptr;
	}

	Core::ReferencePtr<TestParameters> parameters = Core::ReferencePtr<TestParameters>::adopt(new TestParameters);
	// A plain pointer, open to the tests: they call through it to play a widget's notice, and a
	// null here shows that the registry has stopped listening.
	IWidgetChangeListener* listener = nullptr;
};

// Created on the stack by the tests, hence the fixed reference counts: a release() must not delete
// it.
class TestContext : public IZoneComponentContext
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
};

// Writes its name in front of each move, so that several observers can share one log and their
// order stays visible. The log is held by reference and must live for as long as moves are
// announced.
class RecordingObserver : public Core::ReferenceImpl<IMoveObserver>
{
public:
	RecordingObserver(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
	void itemMoved(const IdPath& from, const IdPath& to, IZoneComponentContext*) override
	{
		log.push_back(name + " " + joined(from) + ">" + joined(to));
	}

	std::string name;
	std::vector<std::string>& log;
};

class ZoneComponentRegistryTest : public ::testing::Test
{
protected:
	// The registry is given the address of a fixture member. TearDown takes it back because the
	// listener is destroyed before the registry, which is declared ahead of it.
	void SetUp() override { registry->addListener(&listener); }
	void TearDown() override { registry->removeListener(&listener); }

	IdPath path(const char* text)
	{
		IdPath parts;
		CustomSettings::parseZonePath(text, parts);
		return parts;
	}
	// A failed ASSERT_TRUE leaves this helper and not the calling test, which goes on with the
	// entry absent.
	void add(const char* text) { ASSERT_TRUE(registry->addComponent(path(text), nullptr, nullptr, nullptr)); }

	IPtr<ProviderRegistry> registry = owned(new ProviderRegistry);
	RecordingListener listener;
	NoProvider provider;
};

// The steps run in order on one registry, and each expected result relies on the tree the earlier
// steps left behind. Moving or removing a row changes what the later ones should expect.
TEST_F(ZoneComponentRegistryTest, OperationsKeepTheTreeAndTellTheListeners)
{
	const char16 title[] = u"Tools";
	ZoneComponentInfo titled;
	titled.title = title;
	enum Op
	{
		kRegister,
		kUpdate,
		kUnregister,
		kInvalidate
	};
	struct Step
	{
		Op op;
		const char* path;
		tresult result;
		std::vector<std::string> log;
	};
	// Registering "project:toolbar:c" makes the entries above it too but announces the last one
	// alone. A second update with the same record reports ResultFalse since nothing changes, and
	// the closing colon in "project:toolbar:d:" is dropped. Removing d leaves its parent because c
	// is still there; removing c then takes the emptied parents as well, announced from the leaf
	// upwards. An invalidation needs no entry.
	const Step steps[] = {
	    {kRegister, "project:toolbar:c", ResultOk, {"added project:toolbar:c"}},
	    {kRegister, "project:toolbar:c", ResultFalse, {}},
	    // The intermediate entry exists already.
	    {kRegister, "project:toolbar", ResultFalse, {}},
	    {kUpdate, "project:toolbar", ResultOk, {"changed project:toolbar"}},
	    {kUpdate, "project:toolbar", ResultFalse, {}},
	    {kUpdate, "project:toolbar:none", ResultFalse, {}},
	    {kRegister, "project:toolbar:d:", ResultOk, {"added project:toolbar:d"}},
	    {kUnregister, "project:toolbar:d", ResultOk, {"removed project:toolbar:d"}},
	    {kUnregister, "project:toolbar:c", ResultOk, {"removed project:toolbar:c", "removed project:toolbar", "removed project"}},
	    {kUnregister, "project:toolbar:c", ResultFalse, {}},
	    {kInvalidate, "mixer:leftzone:x", ResultOk, {"invalidated mixer:leftzone:x"}},
	};
	for(const Step& step : steps)
	{
		// Each step is compared with its own notices, so those of the step before have to go
		// first.
		listener.log.clear();
		tresult result = ResultFalse;
		switch(step.op)
		{
		case kRegister: result = registry->registerComponent(step.path, nullptr, &provider); break;
		case kUpdate: result = registry->updateComponentInfo(step.path, &titled); break;
		case kUnregister: result = registry->unregisterComponent(step.path); break;
		case kInvalidate: result = registry->invalidateComponent(step.path); break;
		}
		EXPECT_EQ(result, step.result) << step.op << " " << step.path;
		EXPECT_EQ(listener.log, step.log) << step.op << " " << step.path;
	}
	// The removals emptied the tree, and the invalidation that came last did not put an entry into
	// it.
	EXPECT_EQ(registry->getRoot().childCount(), 0);
}

TEST_F(ZoneComponentRegistryTest, RejectedPathsFailInEveryOperationWithoutTouchingTheTree)
{
	// One good entry stands in the tree throughout, so the checks at the end can tell an untouched
	// tree from one that was emptied.
	ASSERT_EQ(registry->registerComponent("mixer:rightzone:kept", nullptr, &provider), ResultOk);
	listener.log.clear();
	ZoneComponentInfo info;
	// In order: nothing at all, a single part, an unknown first part, an unknown second part, an
	// empty part in the middle, an empty part in front, and a first part in the wrong case. Each
	// must be turned down by all four operations, invalidation included, although that one accepts
	// well-formed paths without an entry.
	for(const char* text : {"", "project", "other:toolbar:c", "project:dock:c", "project::c", ":project:toolbar", "Project:toolbar:c"})
	{
		EXPECT_EQ(registry->registerComponent(text, &info, &provider), ResultFalse) << text;
		EXPECT_EQ(registry->updateComponentInfo(text, &info), ResultFalse) << text;
		EXPECT_EQ(registry->unregisterComponent(text), ResultFalse) << text;
		EXPECT_EQ(registry->invalidateComponent(text), ResultFalse) << text;
	}
	// A null path fails like a malformed one, and a good path fails without a provider.
	EXPECT_EQ(registry->registerComponent(nullptr, &info, &provider), ResultFalse);
	EXPECT_EQ(registry->registerComponent("project:toolbar:c", &info, nullptr), ResultFalse);
	EXPECT_TRUE(listener.log.empty());
	EXPECT_EQ(registry->getRoot().childCount(), 1);
	EXPECT_NE(registry->findEntry(path("mixer:rightzone:kept")), nullptr);
}

TEST_F(ZoneComponentRegistryTest, RegistrationCopiesTheRecordAndAnUpdateLeavesNumberAndStrategist)
{
	const char16 tip[] = u"tip";
	// The test's own reference makes the count 1. The entry adds another, giving the 2 checked
	// below.
	IPtr<CmObject> strategist = owned(new CmObject);
	ZoneComponentInfo info;
	info.id = "id7";
	info.tip = tip;
	info.symbol = "sym";
	info.componentType = 1;
	info.priority = 3;
	info.itemNumber = 9;
	info.strategist = static_cast<IDependent*>(strategist.get());
	ASSERT_EQ(registry->registerComponent("project:lowerzone:c", &info, &provider), ResultOk);
	PathEntry* entry = registry->findEntry(path("project:lowerzone:c"));
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(entry->id, "id7");
	EXPECT_EQ(entry->tip, u"tip");
	EXPECT_EQ(entry->symbol, "sym");
	EXPECT_EQ(entry->componentType, 1);
	EXPECT_EQ(entry->itemNumber, 9);
	EXPECT_EQ(entry->strategist.get(), info.strategist);
	EXPECT_EQ(strategist->getRefCount(), 2);
	EXPECT_NE(entry->creator.get(), nullptr);

	// The intermediate entry takes an update; number and strategist are not the update's.
	ZoneComponentInfo update;
	// This entry was never registered itself; it came into being as the parent of c. Its number
	// therefore stays at 0 although the update carries 5.
	update.id = "mid";
	update.itemNumber = 5;
	ASSERT_EQ(registry->updateComponentInfo("project:lowerzone", &update), ResultOk);
	PathEntry* middle = registry->findEntry(path("project:lowerzone"));
	EXPECT_EQ(middle->id, "mid");
	EXPECT_EQ(middle->itemNumber, 0);
	EXPECT_EQ(middle->strategist.get(), nullptr);

	// With the entry goes its reference to the strategist, and the count falls from 2 back to 1.
	ASSERT_EQ(registry->unregisterComponent("project:lowerzone:c"), ResultOk);
	EXPECT_EQ(strategist->getRefCount(), 1);
}

TEST_F(ZoneComponentRegistryTest, ChildrenLeavesAndWidgetNoticesFollowTheTree)
{
	add("project:toolbar:a");
	add("project:toolbar:b:x");
	add("project:toolbar:b:y");
	// Direct children count, not descendants: a and b make 2, while x and y belong to b.
	EXPECT_EQ(registry->childCount(path("project:toolbar")), 2);
	EXPECT_EQ(registry->childAt(path("project:toolbar"), 1)->name, "b");
	// An index past the end and a negative one both give null.
	EXPECT_EQ(registry->childAt(path("project:toolbar"), 2), nullptr);
	EXPECT_EQ(registry->childAt(path("project:toolbar"), -1), nullptr);
	std::vector<PathEntry*> leaves;
	registry->collectLeaves(path("project:toolbar"), leaves);
	// The leaves are a, x and y in tree order. The entry b has children and is left out.
	ASSERT_EQ(leaves.size(), 3u);
	EXPECT_EQ(leaves[0]->name, "a");
	EXPECT_EQ(leaves[2]->name, "y");
	// The vector still holds three entries and comes back with one, so the call replaces the
	// contents instead of appending. A leaf asked for its leaves yields itself.
	registry->collectLeaves(path("project:toolbar:a"), leaves);
	ASSERT_EQ(leaves.size(), 1u);

	auto widget = Core::ReferencePtr<TestWidget>::adopt(new TestWidget);
	registry->setWidget(path("project:toolbar:a"), widget.get());
	ASSERT_NE(widget->listener, nullptr);
	listener.log.clear();
	// The registry passes on the notice that names the entry the widget was set on. The path of b
	// exists but has no such widget, and the empty path names no entry, so neither reaches the
	// listener.
	widget->listener->widgetChanged(path("project:toolbar:a"), nullptr);
	widget->listener->widgetChanged(path("project:toolbar:b"), nullptr);
	widget->listener->widgetChanged({}, nullptr);
	EXPECT_EQ(listener.log, std::vector<std::string>{"widget project:toolbar:a"});

	// Removing the entry stops its listening.
	ASSERT_EQ(registry->unregisterComponent("project:toolbar:a"), ResultOk);
	EXPECT_EQ(widget->listener, nullptr);
}

TEST_F(ZoneComponentRegistryTest, MovesReachTheObserversOfBothEntriesAndTheirParents)
{
	std::vector<std::string> log;
	for(const char* text : {"project:toolbar:a", "project:toolbar:b"})
		add(text);
	for(const char* text : {"project:toolbar", "project:toolbar:a", "project:toolbar:b"})
	{
		// The observers for the parent and both children share one log, so its lines show the
		// order of the calls as well as who was called.
		auto observer = Core::ReferencePtr<RecordingObserver>::adopt(new RecordingObserver(text, log));
		registry->setMoveObserver(path(text), observer.get());
	}
	TestContext context;
	// There is no entry "deep", so the nearest existing one above it, a, is told. Then comes b and
	// last the parent both share, once and not twice. Each observer still gets the full paths as
	// they were passed in.
	registry->notifyMove(path("project:toolbar:a:deep"), path("project:toolbar:b"), &context);
	EXPECT_EQ(log, (std::vector<std::string>{"project:toolbar:a project:toolbar:a:deep>project:toolbar:b",
	                                         "project:toolbar:b project:toolbar:a:deep>project:toolbar:b",
	                                         "project:toolbar project:toolbar:a:deep>project:toolbar:b"}));
	log.clear();
	registry->notifyMove(path("project:toolbar:a"), path("project:toolbar:a"), &context);
	EXPECT_EQ(log.size(), 2u); // the entry once, its parent once
	log.clear();
	// A source of one part is too short to name a component, and the move reaches nobody even
	// though its target is a good path.
	registry->notifyMove({"project"}, path("project:toolbar:a"), &context);
	EXPECT_TRUE(log.empty());
}

TEST_F(ZoneComponentRegistryTest, ItemValuesComeOnlyFromBoundParametersInRange)
{
	add("project:toolbar:w");
	auto widget = Core::ReferencePtr<TestWidget>::adopt(new TestWidget);
	registry->setWidget(path("project:toolbar:w"), widget.get());
	TestContext context;
	// The item's id carries the parameter index as text. The item made here is a temporary that
	// lives until the call returns, long enough for the plain pointer handed over.
	auto valueFor = [&](const char* id) {
		CustomSettings::ItemDesc desc;
		desc.id = id;
		desc.idPath = path("project:toolbar:w");
		return registry->findItemValue(CustomSettings::ItemImpl::make(desc).get(), &context);
	};
	EXPECT_EQ(valueFor("0"), widget->parameters->value.get());
	// "1" is in range but names the plain object, and "2" equals the count. Signs, blanks and
	// trailing letters are not skipped. 4294967296 is 2 to the power of 32 and would become index
	// 0 if cut to 32 bits, wrongly finding the value; the last number does not fit 64 bits either.
	for(const char* id : {"1", "2", "-1", "x", "", "0x", " 0", "+0", "4294967296", "99999999999999999999"})
		EXPECT_EQ(valueFor(id), nullptr) << id;
	// With a negative count no index is in range, not even 0.
	widget->parameters->claimedCount = -5;
	EXPECT_EQ(valueFor("0"), nullptr);
	// The smallest int catches a range check that subtracts from the count: INT_MIN - 1 overflows
	// and could turn into a huge upper limit.
	widget->parameters->claimedCount = INT_MIN;
	EXPECT_EQ(valueFor("0"), nullptr);
	EXPECT_EQ(registry->findItemValue(nullptr, &context), nullptr);
}

TEST(ZoneComponentRegistryInstance, TheClassFactoryHandsOutTheProcessRegistry)
{
	FUnknown* made = ClassFactory::instance()->createByCID(IZoneComponentsProviderRegistry::iid);
	ASSERT_NE(made, nullptr);
	ProviderRegistry* registry = ProviderRegistry::instance(false);
	ASSERT_NE(registry, nullptr);
	// Compared as interface pointers, because the address of a base inside the registry may differ
	// from that of the registry itself.
	EXPECT_EQ(made, static_cast<IZoneComponentsProviderRegistry*>(registry));
	void* face = nullptr;
	// A successful query adds a reference of its own, so two are held from here on: the factory's
	// and this one. The two releases below return them.
	ASSERT_EQ(made->queryInterface(IZoneComponentsProviderRegistry::iid, &face), ResultOk);
	EXPECT_EQ(face, made);
	made->release();
	made->release();
	// The same object is still there after both releases, so its life does not depend on the
	// references handed out.
	EXPECT_EQ(ProviderRegistry::instance(true), registry);
}

} // namespace
} // namespace Quillmark::ZoneComponents
