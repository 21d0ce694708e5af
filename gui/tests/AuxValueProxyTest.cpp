// Aux-value proxies: the routing of the value operations to the rule and the format, the aux
// entries with their default names, tags and innermost values, the rule registry, the range
// position of a value and the aux values a skin node's properties name.

#include "gui/tests/SkinTestSupport.h"

#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/StandardAuxValueFormat.h"
#include "gui/appui/values/ValueText.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Values {
namespace {

using AuxTestLog = std::vector<std::string>;

// Its value is the main value plus 100 times aux value 0; its range -5..50.
class AuxTestRule : public Core::ReferenceImpl<IAuxValueRule>
{
public:
	explicit AuxTestRule(AuxTestLog& log) : log(log) {}
	// Recomputes the cached state; getValue() just returns it, so a change to main or aux shows
	// after the next update. A value that is missing counts as 0: main 3 with aux 1 gives 3 + 100
	// * 1 = 103, main 3 without an aux value gives 3.
	void update(IAuxValueProxyAccessor& accessor) override
	{
		log.push_back("update");
		IPtr<Binding::Value> main = accessor.getMainValue();
		IPtr<Binding::Value> aux = accessor.getAuxValue(0);
		state = (main ? main->getValue() : 0) + 100 * (aux ? aux->getValue() : 0);
	}
	// Notes the request and leaves both the values and the state alone, so a test can tell that
	// the proxy handed the operation over instead of writing to the main value itself.
	void setValue(IAuxValueProxyAccessor&, int32 value, bool edit) override
	{
		log.push_back((edit ? "edit " : "set ") + std::to_string(value));
	}
	bool resetToDefaultValue(IAuxValueProxyAccessor&) override
	{
		log.push_back("reset");
		return true;
	}
	int32 getValue() const override { return state; }
	int32 getMin() const override { return -5; }
	int32 getMax() const override { return 50; }

	// Held by reference, so the log must be declared before the proxy or pointer that keeps the
	// rule alive.
	AuxTestLog& log;
	int32 state = 0;
};

// Counts the change messages of what it watches.
class AuxTestWatcher : public CmObject
{
public:
	using CmObject::update;
	// Keeps the message code and drops the sender; a test can therefore compare the whole list,
	// which also catches a message sent twice.
	void update(FUnknown*, int32 message) override { messages.push_back(message); }
	std::vector<int32> messages;
};

IPtr<Binding::IntValue> auxTestInt(int32 minimum, int32 maximum, int32 value)
{
	IPtr<Binding::IntValue> result = owned(new Binding::IntValue(minimum, maximum));
	result->setValue(value);
	// The tests look at logs and messages straight after setValue(), without delivering queued
	// messages, so changes must be reported at once. Switched on after the starting value is in
	// place.
	result->setImmediateUpdate(true);
	return result;
}

TEST(AuxValueProxy, WithoutRuleAndFormatItIsAPlainProxyThatStillRedrawsOnAuxChanges)
{
	IPtr<Binding::IntValue> main = auxTestInt(0, 10, 3);
	IPtr<Binding::IntValue> aux = auxTestInt(0, 1, 0);
	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(main), AuxValueSpec(aux, "lock"));
	ASSERT_TRUE(proxy);
	IPtr<AuxTestWatcher> watcher = owned(new AuxTestWatcher);
	proxy->addDependent(watcher);

	// With no rule set, value, range and text are those of the main value, and the three ways of
	// writing below all end in it.
	EXPECT_EQ(proxy->getValue(), 3);
	EXPECT_EQ(proxy->getMax(), 10);
	EXPECT_EQ(toUtf8Text(*proxy), "3");
	proxy->setValue(4);
	EXPECT_EQ(main->getValue(), 4);
	proxy->performEdit(5);
	EXPECT_EQ(main->getValue(), 5);
	proxy->fromString(u"7");
	EXPECT_EQ(main->getValue(), 7);
	EXPECT_EQ(aux->getValue(), 0);

	// Drops what the three writes to the main value may have sent, so that the list compared below
	// holds the aux change alone.
	watcher->messages.clear();
	// A real change, from 0 to 1; the aux value's message has to travel through the proxy to reach
	// the watcher.
	aux->setValue(1);
	EXPECT_EQ(watcher->messages, std::vector<int32>{1}) << "an aux change redraws the control";
	// The watcher is declared after the proxy and so is let go first; it is unhooked before that
	// happens.
	proxy->removeDependent(watcher);
	// An empty main specification gives no proxy at all, whereas an empty aux specification is
	// merely skipped.
	EXPECT_EQ(createAuxValueProxy(AuxValueSpec()), nullptr);
}

TEST(AuxValueProxy, RowsOneToFourFollowTheRuleAndFiveToSixTheFormat)
{
	AuxTestLog log;
	IPtr<Binding::IntValue> main = auxTestInt(0, 10, 3);
	IPtr<Binding::IntValue> aux = auxTestInt(0, 1, 1);
	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(main), AuxValueSpec(aux));
	// adopt() takes over the reference that new created; the test keeps its own pointer to compare
	// with getRule() further down.
	auto rule = Core::ReferencePtr<AuxTestRule>::adopt(new AuxTestRule(log));
	proxy->setRule(rule);
	EXPECT_EQ(log, (AuxTestLog{"update", "update"})) << "setRule updates, then refreshes";
	// 3 + 100 * 1. The result lies above the rule's maximum of 50, so the proxy passes the rule's
	// value on without clamping it to the rule's range.
	EXPECT_EQ(proxy->getValue(), 103);
	EXPECT_EQ(proxy->getMin(), -5);
	EXPECT_EQ(proxy->getMax(), 50);
	log.clear();
	proxy->setValue(2);
	proxy->performEdit(6);
	proxy->resetToDefault();
	EXPECT_EQ(log, (AuxTestLog{"set 2", "edit 6", "reset"}));
	EXPECT_EQ(main->getValue(), 3) << "the rule decides what reaches the values";
	EXPECT_EQ(toUtf8Text(*proxy), "3") << "no format: the main value's text";

	log.clear();
	// The immediate update of the main value runs the rule inside this call: 4 + 100 * 1 = 104.
	main->setValue(4);
	EXPECT_EQ(log, AuxTestLog{"update"}) << "a main change brings the rule up to date";
	EXPECT_EQ(proxy->getValue(), 104);

	proxy->setRule(nullptr);
	EXPECT_EQ(proxy->getRule().get(), rule.get()) << "a null rule keeps the old one";
	// One update came from the main change; the null rule adds two more, because the rule that was
	// kept is updated and refreshed just as after a real setRule().
	EXPECT_EQ(log, (AuxTestLog{"update", "update", "update"}));

	// Reference 0 is the main value and reference 1 the first aux value. The first %s takes #1 and
	// the second #0, so aux 1 and main 4 read "1 of 4".
	proxy->setFormat(createAuxValueFormat("%s of %s|#1|#0"));
	EXPECT_EQ(toUtf8Text(*proxy), "1 of 4");
	// Parsing pairs texts with references by position and not through #1 and #0: "0" goes to the
	// main value, "9" to the aux value, whose range 0..1 refuses it. Following the display order
	// would have given main 9 and aux 0.
	proxy->fromString(u"0 of 9");
	EXPECT_EQ(main->getValue(), 0) << "parsed text 0 goes to reference 0";
	EXPECT_EQ(aux->getValue(), 1) << "text 1 does not fit the aux range";
	// Unlike a null rule, a null format does take effect and brings back the main value's own
	// text.
	proxy->setFormat(nullptr);
	EXPECT_EQ(toUtf8Text(*proxy), "0");
}

TEST(AuxValueProxy, EntriesTheirNamesTagsAndInnermostValues)
{
	IPtr<Binding::IntValue> main = auxTestInt(0, 10, 3);
	IPtr<Binding::IntValue> first = auxTestInt(0, 1, 0);
	IPtr<Binding::IntValue> second = auxTestInt(0, 1, 0);
	second->setTag(7);
	// Two proxies are wrapped around the tagged value, so that the entry has more than one layer
	// to look through.
	IPtr<Binding::ValueProxy> inner = owned(new Binding::ValueProxy(second));
	IPtr<Binding::ValueProxy> outer = owned(new Binding::ValueProxy(inner));
	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(main), AuxValueSpec(first), AuxValueSpec(),
	                                                AuxValueSpec(outer), AuxValueSpec(first, "named"));
	// Four aux specifications were passed, but the empty one makes no entry. What remains is first
	// as "0", outer as "1" and first again as "named".
	ASSERT_EQ(proxy->countAuxValues(), 3);
	proxy->addAuxValue(AuxValueSpec(first));
	EXPECT_TRUE(proxy->findAuxValue("0"));
	EXPECT_TRUE(proxy->findAuxValue("1")) << "an empty specification uses up no number";
	EXPECT_TRUE(proxy->findAuxValue("named"));
	EXPECT_TRUE(proxy->findAuxValue("3")) << "default names count the entries before";
	// The entry at index 2 carries its given name "named", so no entry answers to the number; the
	// one added last has three entries before it and becomes "3".
	EXPECT_FALSE(proxy->findAuxValue("2"));
	EXPECT_FALSE(proxy->findAuxValue(nullptr));

	// An entry hands out a proxy of its own, neither the value passed in nor one of the proxies
	// around it. That is why the cast below holds and why isAuxValue() accepts this pointer but
	// refuses the value behind it.
	IPtr<Binding::Value> overProxies = proxy->getAuxValue(1);
	ASSERT_TRUE(overProxies);
	EXPECT_EQ(static_cast<Binding::ValueProxy*>(overProxies.get())->getTarget(), second.get()) << "the innermost value";
	EXPECT_EQ(proxy->findAuxValueByTag(7).get(), overProxies.get()) << "the entry takes its value's tag";
	EXPECT_TRUE(proxy->isAuxValue(overProxies));
	EXPECT_FALSE(proxy->isAuxValue(second)) << "identity of the entry's proxy";
	EXPECT_FALSE(proxy->getAuxValue(-1));
	EXPECT_FALSE(proxy->getAuxValue(proxy->countAuxValues()));
	EXPECT_EQ(proxy->getMainValue().get(), main.get());

	std::vector<AuxValueSpec> copies;
	proxy->collectAuxValues(copies);
	ASSERT_EQ(copies.size(), 4u);
	EXPECT_EQ(copies[2].name, "named");

	// The free functions ask any value.
	EXPECT_EQ(getAuxValue(proxy.get(), 1).get(), overProxies.get());
	EXPECT_EQ(findAuxValue(proxy.get(), "named").get(), copies[2].value.get());
	EXPECT_TRUE(isAuxValueProxy(proxy.get()));
	EXPECT_FALSE(isAuxValueProxy(main.get()));
	// A plain value and a null pointer both answer with null, so callers can ask without checking
	// the kind of value first.
	EXPECT_FALSE(getAuxValue(main.get(), 0));
	EXPECT_FALSE(findAuxValueByTag(static_cast<Binding::Value*>(nullptr), 7));
}

TEST(AuxValueProxy, RulesAreMadeByTheFirstFactoryOfTheirName)
{
	AuxTestLog log;
	addAuxValueRuleFactory("aux-test-reset", [&log] {
		log.push_back("first");
		return Core::ReferencePtr<IAuxValueRule>::adopt(new AuxTestRule(log));
	});
	addAuxValueRuleFactory("aux-test-reset", [&log] {
		log.push_back("second");
		return Core::ReferencePtr<IAuxValueRule>();
	});
	// A factory may decline by returning null, and createAuxValueRule() passes that null on.
	addAuxValueRuleFactory("aux-test-none", [] { return Core::ReferencePtr<IAuxValueRule>(); });
	EXPECT_TRUE(createAuxValueRule("aux-test-reset"));
	EXPECT_FALSE(createAuxValueRule("aux-test-none"));
	// A name that is merely the beginning of a registered one finds nothing; names are compared
	// whole.
	EXPECT_FALSE(createAuxValueRule("aux-test-rese"));
	EXPECT_EQ(log, AuxTestLog{"first"});
}

// Its current value lies outside its range.
class AuxTestStrayValue : public Binding::Value
{
public:
	// The value is reported as it is, 40, while the position is held within the range: index 20 -
	// 10 = 10 of 11 places.
	int32 getValue() override { return 40; }
	int32 getMin() override { return 10; }
	int32 getMax() override { return 20; }
};

struct ValueTextFields
{
	// The order matters, since the table below fills the fields by position. In the ordinary cases
	// index is value - min and count is max - min + 1: 3 in -5..50 gives index 8 and count 56. A
	// range of a single value, 5..5, gives count 0 instead of 1.
	int32 value, min, max, index, count;
};

struct ValueTextCase
{
	const char8* label;
	IPtr<Binding::Value> value;
	ValueTextFields expected;
};

// Makes one item for each element of itemFlags. Bit 0 of menuFlags decides whether a checked item
// sets the value: with it, the second of three items gives 1; without it, a checked second item
// still gives 0. A leading separator takes a place in the range, so one item after it makes count
// 2.
IPtr<Binding::Value> valueTextMenu(std::initializer_list<uint32> itemFlags, bool separatorFirst, uint32 menuFlags)
{
	IPtr<UMenu> menu = owned(new UMenu(u"Menu"));
	if(separatorFirst)
		menu->addSeparator();
	for(uint32 flags : itemFlags)
		menu->addCommandItem(u"item", 0)->setFlag(flags, true);
	return owned(static_cast<Binding::Value*>(new UMenuValue(menu, menuFlags)));
}

TEST(ValueText, TheRangePositionOfEachKindOfValue)
{
	AuxTestLog log;
	// The pointer made here takes a reference of its own before the temporary from
	// createAuxValueProxy() is gone at the end of the statement.
	IPtr<Binding::Value> ruled = createAuxValueProxy(AuxValueSpec(auxTestInt(0, 10, 3))).get();
	static_cast<AuxValueProxy*>(ruled.get())->setRule(Core::ReferencePtr<AuxTestRule>::adopt(new AuxTestRule(log)));
	IPtr<Binding::Value> color = owned(static_cast<Binding::Value*>(new UColorValue));
	// The distance from the lowest int32 is 0x7F000000 + 0x80000000 = 0xFF000000, too large for an
	// int32, so the expected index and count both stop at the largest one.
	color->setValue(0x7F000000);
	constexpr int32 top = std::numeric_limits<int32>::max();
	// The proxy without a rule is all zeros although its main value is 3 in 0..10: ValueText does
	// not fall back to the main value there. The same proxy with a rule reports the rule's value
	// and range.
	const ValueTextCase cases[] = {
	    {"string on", owned(static_cast<Binding::Value*>(new Binding::StringValue(u"x"))), {1, 0, 1, 1, 2}},
	    {"range 5..5", auxTestInt(5, 5, 5).get(), {5, 5, 5, 0, 0}},
	    {"outside the range", owned(static_cast<Binding::Value*>(new AuxTestStrayValue)), {40, 10, 20, 10, 11}},
	    {"checked item", valueTextMenu({0, UMenuItem::kChecked, 0}, false, 1), {1, 0, 2, 1, 3}},
	    {"separator first", valueTextMenu({UMenuItem::kChecked}, true, 1), {0, 0, 1, 0, 2}},
	    {"menu without flag bit 0", valueTextMenu({0, UMenuItem::kChecked}, false, 0), {0, 0, 1, 0, 2}},
	    {"colour over the int32 range", color, {0x7F000000, std::numeric_limits<int32>::min(), top, top, top}},
	    {"aux proxy without rule", createAuxValueProxy(AuxValueSpec(auxTestInt(0, 10, 3))).get(), {0, 0, 0, 0, 0}},
	    {"aux proxy with rule", ruled, {3, -5, 50, 8, 56}},
	    {"none", nullptr, {0, 0, 0, 0, 0}},
	};
	for(const ValueTextCase& test : cases)
	{
		ValueText text(test.value.get());
		EXPECT_EQ(text.value, test.expected.value) << test.label;
		EXPECT_EQ(text.min, test.expected.min) << test.label;
		EXPECT_EQ(text.max, test.expected.max) << test.label;
		EXPECT_EQ(text.index, test.expected.index) << test.label;
		EXPECT_EQ(text.count, test.expected.count) << test.label;
	}
}

// Publishes values by name.
class AuxTestController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override
	{
		// find() leaves the map as it was, where operator[] would add an empty entry for a missing
		// name. The pointer returned still belongs to the map.
		auto found = values.find(name);
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

struct AuxTestRelease
{
	// Both types are reference counted, so the unique_ptrs below must give back their reference
	// with release() instead of deleting the object.
	void operator()(UIDescription* description) const { description->release(); }
	void operator()(Properties* bag) const { bag->release(); }
};

TEST(AuxValueProxy, SpecsFromTheAuxValuePropertiesOfANode)
{
	// Registered before the skin is parsed, so that its aux-knob element becomes an
	// AppControlNode. The creator may return null because the test reads the node's properties and
	// builds no control.
	registerAppControl("aux-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
	                   [] { return static_cast<FTagNode*>(new AppControlNode); });
	std::string error;
	std::unique_ptr<UIDescription, AuxTestRelease> skin(SkinTesting::parseSkin(
	    "<skin><aux-knob name='k'><property name='aux-value' value='Gain'/><property name='aux-value' value='Missing'/>"
	    "<property name='aux-value' value='sub/Level' extra='level'/><property name='aux-value' value='$V'/>"
	    "</aux-knob></skin>",
	    &error));
	ASSERT_TRUE(skin) << error;
	std::unique_ptr<Properties, AuxTestRelease> bag(
	    CreatorParams(skin->getRoot()->findChild("k"), nullptr).getProperties());
	ASSERT_TRUE(bag);

	IPtr<AuxTestController> controller = owned(new AuxTestController);
	IPtr<AuxTestController> sub = owned(new AuxTestController);
	controller->values["Gain"] = auxTestInt(0, 1, 0).get();
	controller->values["$V"] = auxTestInt(0, 1, 0).get();
	sub->values["Level"] = auxTestInt(0, 1, 0).get();
	// The name "sub" is the first step of the path "sub/Level", which leads from the outer
	// controller to the inner one's value.
	controller->setObject(static_cast<IController*>(sub.get()), "sub", false);

	std::vector<AuxValueSpec> specs;
	// Without a controller there is nothing to look names up in, and the call reports failure.
	EXPECT_FALSE(collectAuxValueSpecs(nullptr, bag.get(), specs));
	ASSERT_TRUE(collectAuxValueSpecs(controller, bag.get(), specs));
	ASSERT_EQ(specs.size(), 3u) << "the missing one is skipped";
	EXPECT_EQ(specs[0].name, "Gain");
	EXPECT_EQ(specs[0].value.get(), controller->values["Gain"].get());
	EXPECT_EQ(specs[1].name, "level") << "named by its extra text, found by path";
	EXPECT_EQ(specs[1].value.get(), sub->values["Level"].get());
	// No wizard is current yet, so "$V" is taken literally and finds the value published under
	// that very name.
	EXPECT_EQ(specs[2].name, "$V");

	// A wizard's variables are substituted in the name, which is copied before the look-ups.
	UIWizard wizard;
	UIWizard::AlternateWizard current(&wizard);
	// From here to the end of the test "$V" stands for "Gain". The controller still publishes a
	// value under "$V", so the last check shows that the substituted name was looked up. Two
	// specifications now share one value, and neither is dropped as a duplicate.
	UIWizard::ScopedVariable variable(&wizard, "$V", u"Gain");
	std::vector<AuxValueSpec> substituted;
	ASSERT_TRUE(collectAuxValueSpecs(controller, bag.get(), substituted));
	ASSERT_EQ(substituted.size(), 3u);
	EXPECT_EQ(substituted[2].name, "Gain");
	EXPECT_EQ(substituted[2].value.get(), controller->values["Gain"].get());
}

} // namespace
} // namespace Quillmark::AppUI::Values
