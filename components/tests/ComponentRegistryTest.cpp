#include "components/FGlobalDefaultPool.h"
#include "components/FComponentRegistry.h"
#include "components/PluginFactory.h"
#include "archive/ResourceCompression.h"
#include "files/FCompressionEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

class Widget : public CmObject
{
public:
	SW_OBJECT_CLASS(Widget, CmObject)
	static inline int alive = 0;
	Widget() { alive++; }
	~Widget() override { alive--; }
};

FUnknown* makeWidget(FUnknown*, FComponentDescription*)
{
	return static_cast<IDependent*>(new Widget);
}

FUnknown* makeNothing(FUnknown*, FComponentDescription*)
{
	return nullptr;
}

FUID idOf(uint32 n)
{
	return FUID(0xC0DE0000 + n, 0x11112222, 0x33334444, n);
}

struct RecordingListener : ComponentRegistry::IListener
{
	std::vector<std::string> events;
	void onComponentAdded(FComponentDescription* d) override { events.push_back("added " + name(d)); }
	void onComponentRemoved(FComponentDescription* d) override { events.push_back("removed " + name(d)); }
	void onModuleRestored(FModuleBase*) override {}
	void onModuleScanning(FModuleBase*) override {}
	void onComponentRegistered(FModuleBase*, FComponentDescription*) override {}
	bool acceptModule(FPath*) override { return true; }
	static std::string name(FComponentDescription* d) { return ComponentText::toUtf8(d->getName()); }
};

std::string namesOf(FComponentRegistry& registry, const char8* category)
{
	std::string out;
	FComponentRegistry::DescriptionList list;
	registry.getDescriptions(category, list);
	for(FComponentDescription* d : list)
		out += (out.empty() ? "" : ",") + ComponentText::toUtf8(d->getName());
	return out;
}

class Registry : public ::testing::Test
{
protected:
	void TearDown() override { registry->release(); }
	FComponentRegistry* registry = new FComponentRegistry;
};

} // namespace

TEST(ComponentDescription, ArchitectureNamesAppendInFixedOrder)
{
	struct Case
	{
		uint32 flags;
		const char8* before;
		const char8* expected;
	} cases[] = {
	    {0x12, "", "x64|arm64"},
	    {0x04, "", ""},
	    {0x3F, "", "x86|x64|arm64|arm64EC"},
	    {0x02, "have:", "have:x64"},
	};
	for(const Case& c : cases)
	{
		auto* d = new FComponentDescription("Cat", "Name", nullptr, 1, nullptr);
		d->setArchitectures(c.flags);
		String text(c.before);
		EXPECT_EQ(d->getArchitectures(&text), c.flags);
		text.toMultiByte(kCP_UTF8);
		EXPECT_STREQ(text.text8(), c.expected) << c.flags;
		EXPECT_EQ(d->getArchitectures(nullptr), c.flags);
		d->release();
	}
}

TEST(ComponentDescription, SubCategoriesSearchAddAndRemove)
{
	auto* d = new FComponentDescription("Cat", "Name", nullptr, 1, nullptr);
	d->addSubCategory(u"Fx", 2);
	EXPECT_EQ(d->getSubCategories(), u"Fx");
	d->addSubCategory(u"Delay", 5);
	EXPECT_TRUE(d->hasSubCategory(u"fx", 2));
	EXPECT_TRUE(d->hasSubCategory(u"ela", 3)); // a substring test

	d->setSubCategories(u"Effect|SurroundFx", 17);
	EXPECT_TRUE(d->hasSubCategory(u"fx", 2));

	d->setSubCategories("Fx|Delay|Stereo");
	d->removeSubCategory(u"Absent", 6);
	EXPECT_EQ(d->getSubCategories(), u"Fx|Delay|Stereo");
	d->removeSubCategory(u"Delay", 5);
	EXPECT_EQ(d->getSubCategories(), u"fx|stereo");
	d->removeSubCategory(u"FX", 2);
	d->removeSubCategory(u"stereo", 6);
	EXPECT_EQ(d->getSubCategories(), u"");
	d->release();
}

TEST(ComponentDescription, OrderIndexCloneAndCreation)
{
	auto* a = new FComponentDescription("A", "zzz", nullptr, 1, nullptr);
	auto* ab = new FComponentDescription("AB", "aaa", nullptr, 1, nullptr);
	EXPECT_EQ(a->compare(ab), -1);
	EXPECT_EQ(ab->compare(a), 1);
	auto* a2 = new FComponentDescription("A", "zz", nullptr, 1, nullptr);
	EXPECT_EQ(a2->compare(a), -1);

	int32 index = a->getIndex();
	EXPECT_GT(index, 0);
	EXPECT_EQ(a->getIndex(), index);
	EXPECT_EQ(ab->peekIndex(), -1);
	auto* copy = static_cast<FComponentDescription*>(a->clone());
	EXPECT_EQ(copy->getIndex(), index);
	EXPECT_EQ(copy->compare(a), 0);

	auto* none = new FComponentDescription("A", "none", makeNothing, 1, nullptr);
	none->setAvailable(false);
	EXPECT_EQ(none->createInstance(nullptr), nullptr);
	EXPECT_FALSE(none->isAvailable());
	auto* made = new FComponentDescription("A", "made", makeWidget, 1, nullptr);
	made->setAvailable(false);
	FUnknown* widget = made->createInstance(nullptr);
	ASSERT_NE(widget, nullptr);
	EXPECT_TRUE(made->isAvailable());
	widget->release();

	// The reading interface counts on the description itself.
	IComponentDescription* face = made->asInterface();
	EXPECT_EQ(face->retain(), 2);
	EXPECT_EQ(face->release(), 1);
	EXPECT_EQ(FComponentDescription::fromInterface(face), made);
	EXPECT_EQ(face->getName(), u"made");

	for(FComponentDescription* d : {a, ab, a2, copy, none, made})
		d->release();
}

namespace {

int gReleaseCalls = 0;
FUnknown* makeWidgetPlain(void* userData)
{
	return static_cast<IDependent*>(new Widget);
}
void noteRelease(FUnknown* object, void* userData)
{
	EXPECT_NE(object, nullptr);
	EXPECT_EQ(userData, &gReleaseCalls);
	gReleaseCalls++;
}

} // namespace

TEST(ComponentDescription, CompiledInWrapsAndTellsTheReleaseFunction)
{
	PClassInfoW record{};
	record.setClassId(idOf(1));
	record.cardinality = 1;
	PClassInfoW::copyText(record.category, 32, "Tools");
	PClassInfoW::copyText(record.name, 64, u"Ruler");
	PClassInfoW::copyText(record.subCategories, 128, "Measure|Draw");
	PClassInfoW::copyText(record.version, 64, u"1.2");
	auto* d = new FCompiledInComponentDescription(record, makeWidgetPlain, noteRelease, &gReleaseCalls);
	EXPECT_STREQ(d->getCategory(), "Tools");
	EXPECT_EQ(d->getName(), u"Ruler");
	EXPECT_EQ(d->getClassID(), idOf(1));
	EXPECT_TRUE(d->hasSubCategory(u"measure", 7));
	EXPECT_EQ(d->getVersion(), u"1.2");

	gReleaseCalls = 0;
	FUnknown* wrapped = d->createInstance(nullptr);
	ASSERT_NE(wrapped, nullptr);
	EXPECT_EQ(objectCast<CmDelegatingUnknown>(wrapped), nullptr) << "the wrapper answers queries by its object";
	EXPECT_NE(objectCast<Widget>(wrapped), nullptr);
	EXPECT_EQ(Widget::alive, 1);
	wrapped->release();
	EXPECT_EQ(gReleaseCalls, 1);
	EXPECT_EQ(Widget::alive, 0);

	FUnknown* plain = d->createObject(false);
	plain->release();
	EXPECT_EQ(gReleaseCalls, 1) << "an unwrapped object never reaches the release function";

	FUnknown* extra = d->createObject(true);
	EXPECT_EQ(extra->addRef(), 3u) << "the wrapper comes with one extra reference";
	extra->release();
	extra->release();
	extra->release();
	EXPECT_EQ(gReleaseCalls, 2);
	d->release();
}

TEST_F(Registry, ListsSortByNameAndCategoriesAreCaseSensitive)
{
	registry->registerCompiledIn("Cat", "b", 1, makeWidget, idOf(1));
	registry->registerCompiledIn("Cat", "a", 1, makeWidget, idOf(2));
	registry->registerCompiledIn("Cat", "ab", 1, makeWidget, idOf(3));
	registry->registerComponent("cat", u"Z", makeWidget, 1, idOf(4));
	EXPECT_EQ(namesOf(*registry, "Cat"), "a,ab,b");
	EXPECT_EQ(namesOf(*registry, "cat"), "Z");
	EXPECT_EQ(registry->countClasses("Cat"), 3);
	EXPECT_EQ(registry->countClasses("Nothing"), 0);

	EXPECT_EQ(registry->getDescription("Cat", -1), nullptr);
	EXPECT_EQ(registry->getDescription("Cat", 3), nullptr);
	EXPECT_EQ(registry->getName("Cat", 1), u"ab");
	EXPECT_EQ(registry->getName(idOf(4)), u"Z");
	EXPECT_EQ(registry->getCardinality("Cat", 7), 1);

	registry->releaseModules();
	EXPECT_EQ(registry->countClasses("Cat"), 0);
	registry->registerCompiledIn("Cat", "again", 1, makeWidget, idOf(5));
	EXPECT_EQ(namesOf(*registry, "Cat"), "again");
}

TEST_F(Registry, AvailabilityComesFromTheSettings)
{
	std::string group = FComponentRegistry::availabilityGroup("Avail");
	EXPECT_EQ(group, "Components\\Category Avail\\Available");
	char8 entry[33];
	idOf(11).toString(entry);
	FGlobalDefaultPool& settings = FGlobalDefaultPool::instance();
	settings.setInt(group.c_str(), entry, 0);
	registry->registerCompiledIn("Avail", "off", 1, makeWidget, idOf(11));
	registry->registerCompiledIn("Avail", "on", 1, makeWidget, idOf(12));
	EXPECT_FALSE(registry->isAvailable(idOf(11)));
	EXPECT_TRUE(registry->isAvailable(idOf(12)));
	EXPECT_FALSE(registry->isAvailable(idOf(99)));

	registry->findDescription(idOf(12))->setAvailable(false);
	registry->findDescription(idOf(11))->setAvailable(true);
	settings.removeDefaults(group.c_str());
	registry->saveAvailability("Avail");
	FDefaults* written = settings.getDefaults(group.c_str(), 0, false);
	ASSERT_NE(written, nullptr) << "saving makes the group";
	EXPECT_EQ(written->getIntValue(entry), 1);
	idOf(12).toString(entry);
	int32 value = -1;
	ASSERT_TRUE(written->getInt(entry, value));
	EXPECT_EQ(value, 0);
}

TEST_F(Registry, ListenersHearAddsAndRemovesOnly)
{
	RecordingListener listener;
	registry->addListener(&listener);
	registry->registerCompiledIn("Cat", "one", 1, makeWidget, idOf(1));
	registry->removeComponent(idOf(77));
	registry->removeComponent(idOf(1));
	registry->removeListener(&listener);
	registry->registerCompiledIn("Cat", "two", 1, makeWidget, idOf(2));
	EXPECT_EQ(listener.events, (std::vector<std::string>{"added one", "removed one"}));
	EXPECT_EQ(namesOf(*registry, "Cat"), "two");
}

TEST_F(Registry, FindsByNameIgnoringAsciiCaseAndByClassId)
{
	registry->registerCompiledIn("Compression Engine", "Zlib Compressor", 0x7FFFFFFF, makeWidget, idOf(1));
	registry->registerCompiledIn("Other", "Zlib Compressor", 1, makeWidget, idOf(2));
	FComponentDescription* found = registry->findDescription("Compression Engine", "zlib compressor");
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(found->getClassID(), idOf(1));
	EXPECT_EQ(registry->findDescription("compression engine", "Zlib Compressor"), nullptr);
	EXPECT_EQ(registry->findDescription("Compression Engine", static_cast<const char8*>(nullptr)), nullptr);
	EXPECT_EQ(registry->findDescription(idOf(2))->getCategory(), std::string("Other"));
	EXPECT_EQ(registry->findDescription(idOf(2), "Compression Engine"), nullptr);

	FUnknown* made = registry->createInstanceByClassName(nullptr, "Compression Engine", "ZLIB COMPRESSOR");
	ASSERT_NE(made, nullptr);
	made->release();
}

TEST_F(Registry, CreateComponentReadsClassIdsStrictly)
{
	registry->registerCompiledIn("Cat", "one", 1, makeWidget, idOf(1));
	char8 text[33];
	idOf(1).toString(text);
	FUnknown* made = registry->createComponent("UID", text);
	ASSERT_NE(made, nullptr);
	registry->releaseComponent(made);
	EXPECT_EQ(Widget::alive, 0);

	std::string shortText(text, 31);
	EXPECT_EQ(registry->createComponent("UID", shortText.c_str()), nullptr);
	std::string bad = std::string(text, 31) + "G";
	EXPECT_EQ(registry->createComponent("UID", bad.c_str()), nullptr);
	EXPECT_EQ(registry->createComponent("UID", nullptr), nullptr);
	made = registry->createComponent("Cat", "ONE");
	ASSERT_NE(made, nullptr);
	made->release();
}

TEST_F(Registry, TypedCreationKeepsOnlyMatchingClasses)
{
	registry->registerCompiledIn("Cat", "one", 1, makeWidget, idOf(1));
	FUnknown* kept = registry->createTypedInstance("CmObject", nullptr, idOf(1));
	ASSERT_NE(kept, nullptr);
	kept->release();
	EXPECT_EQ(registry->createTypedInstance("FComponentDescription", nullptr, idOf(1)), nullptr);
	EXPECT_EQ(Widget::alive, 0);
	EXPECT_EQ(registry->createTypedInstanceAt("Widget", nullptr, "Cat", 1), nullptr);
	kept = registry->createTypedInstanceByName("Widget", nullptr, "Cat", "one");
	ASSERT_NE(kept, nullptr);
	kept->release();
}

TEST_F(Registry, ClassNamesAreCachedForGood)
{
	registry->registerCompiledIn("Names", "first", 1, makeWidget, idOf(1));
	registry->registerCompiledIn("Names", "", 1, makeWidget, idOf(2));
	const char8* name = registry->getClassName("Names", 1);
	ASSERT_NE(name, nullptr);
	EXPECT_STREQ(name, "first");
	EXPECT_EQ(registry->getClassName("Names", 1), name);
	EXPECT_EQ(registry->getClassName("Names", 0), nullptr) << "an empty name is not stored";
	registry->removeComponent(idOf(1));
	EXPECT_EQ(registry->getClassName("Names", 1), name) << "a cached name keeps answering";
}

TEST_F(Registry, FindMatchingPrefersExactThenLoose)
{
	struct Matcher : IComponentNameMatcher
	{
		bool matches(const String& name) override { return false; }
		bool matchesLoosely(const String& name, int32 flag) override
		{
			EXPECT_EQ(flag, 1);
			String copy(name);
			copy.toMultiByte(kCP_UTF8);
			return std::string(copy.text8()).rfind("be", 0) == 0;
		}
	} matcher;
	registry->registerCompiledIn("Cat", "alpha", 1, makeWidget, idOf(1));
	registry->registerCompiledIn("Cat", "beta", 1, makeWidget, idOf(2));
	registry->registerCompiledIn("Cat", "bet", 1, makeWidget, idOf(3));
	FComponentDescription* found = registry->findMatching("Cat", matcher);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(found->getClassID(), idOf(3));
}

TEST(ComponentVersions, ParseFromTable)
{
	struct Case
	{
		const char16* text;
		uint32 parts[4];
	} cases[] = {
	    {u"Version 3.1.2", {3, 1, 2, 0}},
	    {u"1.0-beta2", {2, 0, 0, 0}},
	    {u"no digits", {0, 0, 0, 0}},
	    {u"", {0, 0, 0, 0}},
	    {u"1.2.3.4.5", {1, 2, 3, 4}},
	    {u"2..5-7 final", {2, 5, 7, 0}},
	    {u"v10", {10, 0, 0, 0}},
	};
	for(const Case& c : cases)
	{
		FComponentRegistry::Version v = FComponentRegistry::parseVersion(c.text);
		for(int i = 0; i < 4; i++)
			EXPECT_EQ(v.part[i], c.parts[i]) << ComponentText::toUtf8(c.text) << " part " << i;
	}
}

TEST_F(Registry, CheckReplacementFromTable)
{
	struct Case
	{
		const char16* existingSdk;
		const char16* existingVersion;
		const char16* newSdk;
		const char16* newVersion;
		int32 expected;
	} cases[] = {
	    {u"1.0", u"1.0", nullptr, nullptr, 0},   // nothing to compare: replace
	    {u"1.0", u"2.0", u"1.1", u"1.0", 0},     // a newer kit replaces
	    {u"1.1", u"1.0", u"1.0", u"2.0", 0},     // an older kit still compares versions: newer wins
	    {u"1.1", u"2.0", u"1.0", u"1.0", 1},     // older kit, older version: kept
	    {u"1.0", u"2.0", u"1.0", u"2.0", 1},     // equal: the first stays
	    {u"1.0", u"2.0", u"1.0", u"2.1", 0},     // newer version replaces
	    {u"1.0", u"", u"1.0", u"0.1", 0},        // an empty existing version is always replaced
	    {u"", u"3.0", u"9.0", u"1.0", 1},        // no existing kit: versions decide
	    {u"1.0", u"3.0", u"1.0", nullptr, 0},    // no new version: replace
	    {u"1.0", u"2", u"1.0", u"1.0-beta2", 1}, // "1.0-beta2" reads as 2.0.0.0
	};
	int n = 0;
	for(const Case& c : cases)
	{
		FUID id = idOf(100 + n++);
		auto* existing = new FComponentDescription("Fx", "x", makeWidget, 1, &id);
		existing->setSdkVersion(c.existingSdk);
		existing->setVersion(c.existingVersion);
		registry->addComponent(existing);
		EXPECT_EQ(registry->checkReplacement(id, "Fx", c.newSdk, c.newVersion), c.expected) << "case " << n;
		EXPECT_EQ(registry->checkReplacement(id, "Other", c.newSdk, c.newVersion), 2);
	}
	EXPECT_EQ(registry->checkReplacement(idOf(1), "Fx", u"1", u"1"), 2);
}

TEST(ComponentRegistryInstance, IsStaticAndReachableThroughClassFactory)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	EXPECT_EQ(registry->addRef(), 1u);
	EXPECT_EQ(registry->release(), 1u);
	FUnknown* made = ClassFactory::instance()->createByCID(IComponentFactory::iid);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made, static_cast<IComponentFactory*>(registry));
	made->release();
	void* face = nullptr;
	ASSERT_EQ(registry->queryInterface(IComponentFactory::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IComponentFactory*>(registry));
}

namespace {

// A stream-side engine: to the resource archives' name test it looks like one of theirs.
class StreamEngine : public FCompressionEngine
{
public:
	ICompressor* createCompressor() override { return nullptr; }
	IDecompressor* createDecompressor() override { return nullptr; }
	void getClassID(FUID& cid) override { cid = idOf(501); }
	int32 getFlags() override { return 0; }
};

int streamEnginesMade = 0;

} // namespace

TEST(ComponentRegistryInstance, CompressionLayersTakeOnlyEnginesOfTheirOwnKind)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	registry->registerCompiledIn(CompressionEngines::kCategory, "Plain", 1, makeWidget, idOf(500));
	registry->registerCompiledIn(
	    CompressionEngines::kCategory, "Stream", 1,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* {
		    streamEnginesMade++;
		    return static_cast<IDependent*>(new StreamEngine);
	    },
	    idOf(501));
	EXPECT_EQ(CompressionEngines::count(), 2);
	EXPECT_EQ(CompressionEngines::createById(idOf(500)), nullptr) << "no engine at all";
	EXPECT_EQ(Widget::alive, 0);
	FCompressionEngine* engine = CompressionEngines::createById(idOf(501));
	ASSERT_NE(engine, nullptr);
	engine->release();
	// Resource archives take archive engines directly and stream engines through an adapter,
	// never an object of another class under the name "FCompressionEngine".
	const FUID streamId = idOf(501);
	const FUID plainId = idOf(500);
	streamEnginesMade = 0;
	ResourceCompressionEngine* adapted = ResourceCompression::create(&streamId, nullptr);
	ASSERT_NE(adapted, nullptr);
	EXPECT_EQ(streamEnginesMade, 1) << "the engine is made once for the archive";
	EXPECT_EQ(dynamic_cast<FCompressionEngine*>(static_cast<CmObject*>(adapted)), nullptr);
	EXPECT_EQ(adapted->getClassID(), streamId);
	adapted->release();
	EXPECT_EQ(ResourceCompression::create(&plainId, nullptr), nullptr);
	EXPECT_EQ(ResourceCompression::create(nullptr, nullptr), nullptr) << "the first engine is no engine at all";
	EXPECT_EQ(Widget::alive, 0);
	registry->removeComponent(idOf(500));
	// Now first of the category, the stream engine still reads no archive naming no engine: its
	// flags do not make it the default.
	EXPECT_EQ(ResourceCompression::createDefault(nullptr), nullptr);
	registry->removeComponent(idOf(501));
	EXPECT_EQ(CompressionEngines::count(), 0);
}
