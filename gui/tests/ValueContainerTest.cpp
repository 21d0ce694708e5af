#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/controls/FControllerList.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTagValueMap.h"
#include "gui/controls/UValueContainer.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark {

namespace ValueContainerTesting {

// A controller that logs the edits its values report, in order.
class RecordingOwner : public CmObject
{
public:
	void update(CmObject* changed, int32 message) override
	{
		auto* value = static_cast<Binding::Value*>(changed);
		log.push_back("commit " + std::to_string(value->getTag()));
	}
	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		return 0;
	}
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	std::vector<std::string> log;
};

// A sub-controller answering notify with a fixed result, optionally sending a message back to
// the list it sits in.
class AnsweringController : public FController
{
public:
	explicit AnsweringController(int32 answer) : answer(answer) {}
	int32 notify(FMessage* message) override
	{
		calls++;
		if(reenter)
			reentrantAnswer = reenter->notify(message);
		return answer;
	}
	bool getFlag(const char8* name) override { return flag; }
	int32 answer;
	int32 calls = 0;
	bool flag = false;
	FControllerList* reenter = nullptr;
	int32 reentrantAnswer = -1;
};

} // namespace ValueContainerTesting

using namespace ValueContainerTesting;

TEST(ValueContainer, LaterDuplicatesWinTheKeysWhileEveryEntryStays)
{
	IPtr<UValueContainer> container = owned(new UValueContainer);
	Binding::Value* first = container->addIntValue(0, 10, nullptr, 1, "gain");
	Binding::Value* second = container->addIntValue(0, 10, nullptr, 1, "gain");
	Binding::Value* unnamed = container->addValue(nullptr, 2, nullptr);
	Binding::Value* empty = container->addValue(nullptr, 3, "");
	EXPECT_EQ(container->getValueCount(), 4);
	EXPECT_EQ(container->getValue("gain"), second);
	EXPECT_EQ(container->getValueAt(0), first);
	EXPECT_EQ(container->findValue(1), second);
	container->setTagValue(1, 7);
	EXPECT_EQ(second->getValue(), 7);
	EXPECT_EQ(first->getValue(), 0);

	// Unnamed values are found by tag and position only.
	EXPECT_EQ(container->findValue(2), unnamed);
	EXPECT_EQ(container->getValueAt(3), empty);
	EXPECT_EQ(container->getValue(""), nullptr);
	EXPECT_EQ(container->getValue(nullptr), nullptr);
	EXPECT_EQ(container->getValue("Gain"), nullptr);

	// The tag index keeps the tag a value had when it was added.
	first->setTag(9);
	second->setTag(9);
	EXPECT_EQ(container->findValue(9), nullptr);
	EXPECT_EQ(container->findValue(1), second);

	EXPECT_EQ(container->getValueAt(-1), nullptr);
	EXPECT_EQ(container->getValueAt(4), nullptr);
	EXPECT_EQ(container->getNameAt(4), nullptr);
	EXPECT_STREQ(container->getNameAt(0), "gain");
	EXPECT_EQ(container->getValueIndex(second), 1);
	IPtr<Binding::Value> stranger = owned(new Binding::Value);
	EXPECT_EQ(container->getValueIndex(stranger), -1);
	EXPECT_FALSE(container->containsValue(stranger));
	EXPECT_STREQ(container->getValueName(second), "gain");
	EXPECT_STREQ(container->getTagName(2), "");
	EXPECT_EQ(container->getTagName(77), nullptr);

	std::vector<std::string> names;
	container->forEachValue([&](Binding::Value*, const std::string& name) { names.push_back(name); });
	EXPECT_EQ(names, (std::vector<std::string>{"gain", "gain", "", ""}));

	// Both duplicates are released with the container.
	first->addRef();
	container = nullptr;
	EXPECT_EQ(first->getRefCount(), 1);
	first->release();
}

TEST(ValueContainer, NamesAreFoundByTheirHashAlone)
{
	EXPECT_EQ(UValueContainer::hashName(""), 0xCBF29CE484222325ull);
	EXPECT_EQ(UValueContainer::hashName("a"), 0xAF63DC4C8601EC8Cull);
	EXPECT_EQ(UValueContainer::hashName("foobar"), 0x85944171F73967E8ull);
}

TEST(ValueContainer, TypedAccessAnswersDefaultsForMissingAndOtherKinds)
{
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addIntValue(0, 10, nullptr, 1, "count");
	container->addFloatValue(nullptr, 2, "level", 0.f, 4.f);
	container->addStringValue(nullptr, 3, "title");
	container->addIntValue(3, 3, nullptr, 4, "flat");

	struct Case
	{
		int32 tag;
		const char8* name;
		float byTag;
		float byName;
	};
	container->setFloat(2, 2.5f);
	for(Case c : {Case{1, "count", -1.f, 0.f}, Case{2, "level", 2.5f, 2.5f}, Case{99, "missing", -1.f, 0.f}})
	{
		EXPECT_EQ(container->getFloat(c.tag), c.byTag) << c.tag;
		EXPECT_EQ(container->getFloat(c.name), c.byName) << c.name;
	}
	EXPECT_EQ(container->getTagText(99), u"");
	EXPECT_EQ(container->getTagValue(99), 0);
	EXPECT_EQ(container->getTagNormalized(99), 0.f);
	EXPECT_EQ(container->getTagNormalized(4), 0.f);
	EXPECT_FALSE(container->isTagEnabled(99));
	String untouched(u"keep");
	container->getTagString(99, untouched);
	EXPECT_EQ(std::u16string(untouched.text16()), u"keep");

	container->setString(1, u"ignored");
	container->setFloat(3, 1.f);
	container->setString(3, u"Hall");
	EXPECT_EQ(container->getNamedText("title"), u"Hall");
	EXPECT_EQ(container->getTagValue(1), 0);

	container->setTagValue(1, 5);
	container->toggleTagValue(1);
	EXPECT_EQ(container->getTagValue(1), 0);
	container->toggleNamedValue("count");
	EXPECT_EQ(container->getTagValue(1), 1);

	container->setAllEnabled(false);
	EXPECT_FALSE(container->isNamedEnabled("title"));
	EXPECT_FALSE(container->isTagEnabled(2));
}

TEST(ValueContainer, ValuesReportEditsToTheirOwnerAndFromStringCanBypassIt)
{
	RecordingOwner owner;
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addIntValue(0, 100, owner.self(), 5, "n");
	container->performTagEdit(5, 40);
	container->setTagValue(5, 41);
	container->setTagFromString(5, u"42", false);
	EXPECT_EQ(container->getTagValue(5), 42);
	container->setTagFromString(5, u"43", true);
	EXPECT_EQ(owner.log, (std::vector<std::string>{"commit 5", "commit 5"}));
	EXPECT_EQ(container->findValue(5)->getListener(), owner.self());
}

TEST(ValueContainer, ClonesShareValuesAndNoValueCallsADeadOwnerAfterItsContainer)
{
	auto* owner = new RecordingOwner;
	auto* container = new UValueContainer;
	container->addIntValue(0, 10, owner->self(), 1, "n");
	container->addStringValue(owner->self(), 2, "s");
	IPtr<UValueContainer> clone = owned(static_cast<UValueContainer*>(container->clone()));
	clone->setTagValue(1, 4);
	EXPECT_EQ(container->getTagValue(1), 4);

	IPtr<UControl> control = owned(new UControl(Rect(0, 0, 10, 10), nullptr, container->findValue(2), 0));
	// The owner goes with its container; the clone and the control keep the values.
	container->release();
	owner->release();
	EXPECT_EQ(clone->findValue(1)->getListener(), nullptr);
	clone->performTagEdit(1, 6);
	control->getValue()->fromString(u"still alive");
	EXPECT_EQ(clone->getTagValue(1), 6);
	EXPECT_EQ(clone->getTagText(2), u"still alive");
}

TEST(ValueContainer, AValueGivenAnotherListenerKeepsIt)
{
	RecordingOwner owner;
	RecordingOwner other;
	IPtr<Binding::Value> kept;
	{
		IPtr<UValueContainer> container = owned(new UValueContainer);
		kept = container->addValue(owner.self(), 1, "v");
		kept->setListener(other.self(), 1, false);
	}
	EXPECT_EQ(kept->getListener(), other.self());
}

TEST(ValueContainer, RoundTripsThroughASettingsGroupAndAnAttributeList)
{
	auto fill = [](UValueContainer& container) {
		container.addValue(nullptr, 1, "on");
		container.addIntValue(-5, 5, nullptr, 2, "int");
		container.addFloatDefValue(nullptr, 3, "float", 0.f, 2.f, 1.f);
		container.addStringValue(nullptr, 4, "text");
		const char16* items[] = {u"a", u"b", u"c", nullptr};
		container.insertValue(new Binding::StringListValue(items), nullptr, 5, "list");
	};
	IPtr<UValueContainer> source = owned(new UValueContainer);
	fill(*source);
	source->setTagValue(1, 1);
	source->setTagValue(2, -3);
	source->setFloat(3, 1.25f);
	source->setString(4, u"Grüße");
	source->setTagValue(5, 2);

	FDefaults group("Test");
	EXPECT_TRUE(source->saveDefaults(group));
	int32 listIndex = -1;
	EXPECT_TRUE(group.getInt("list", listIndex));
	EXPECT_EQ(listIndex, 2);
	IPtr<FAttributes> attributes = owned(new FAttributes);
	EXPECT_TRUE(source->saveAttributes(*attributes));

	for(int pass = 0; pass < 2; pass++)
	{
		RecordingOwner owner;
		IPtr<UValueContainer> target = owned(new UValueContainer);
		fill(*target);
		for(int32 i = 0; i < target->getValueCount(); i++)
			target->getValueAt(i)->setListener(owner.self(), target->getValueAt(i)->getTag(), false);
		EXPECT_TRUE(pass == 0 ? target->loadDefaults(group) : target->loadAttributes(*attributes));
		EXPECT_EQ(target->getTagValue(1), 1) << pass;
		EXPECT_EQ(target->getTagValue(2), -3) << pass;
		EXPECT_EQ(target->getFloat(3), 1.25f) << pass;
		EXPECT_EQ(target->getTagText(4), u"Grüße") << pass;
		EXPECT_EQ(target->getTagValue(5), 2) << pass;
		// Every load is an edit the owner sees.
		EXPECT_EQ(owner.log.size(), 5u) << pass;
	}

	// Single keys, with and without a key of their own.
	FDefaults single("Single");
	EXPECT_FALSE(source->saveDefault("", single));
	EXPECT_FALSE(source->saveDefault("missing", single));
	EXPECT_TRUE(source->saveDefault("int", single, "other"));
	IPtr<UValueContainer> target = owned(new UValueContainer);
	fill(*target);
	EXPECT_FALSE(target->loadDefault("int", single));
	EXPECT_TRUE(target->loadDefault("int", single, "other"));
	EXPECT_EQ(target->getTagValue(2), -3);
}

TEST(ValueContainer, StoredNumbersThatAreNotFiniteAreSkipped)
{
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addFloatValue(nullptr, 1, "f", -1.f, 1.f);
	container->setFloat(1, 0.5f);
	for(double stored : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
	{
		FDefaults group("F");
		group.setFloat("f", stored);
		EXPECT_FALSE(UValueContainer::loadValueFromDefaults(container->findValue(1), group, "f"));
		IPtr<FAttributes> attributes = owned(new FAttributes);
		attributes->setFloat("f", stored);
		container->loadAttributes(*attributes);
		EXPECT_EQ(container->getFloat(1), 0.5f);
	}
	// A finite number beyond the float range is held by the value's own range.
	FDefaults huge("H");
	huge.setFloat("f", 1e300);
	EXPECT_TRUE(UValueContainer::loadValueFromDefaults(container->findValue(1), huge, "f"));
	EXPECT_EQ(container->getFloat(1), 1.f);
}

TEST(ValueContainer, NamedGroupsComeFromTheApplicationPool)
{
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addIntValue(0, 9, nullptr, 1, "stored");
	container->setTagValue(1, 8);
	EXPECT_FALSE(container->saveDefaults(static_cast<const char8*>(nullptr)));
	EXPECT_TRUE(container->saveDefaults("ValueContainerTest"));
	container->setTagValue(1, 0);
	EXPECT_TRUE(container->loadDefaults("ValueContainerTest"));
	EXPECT_EQ(container->getTagValue(1), 8);
	FGlobalDefaultPool::instance().removeDefaults("ValueContainerTest");
}

TEST(ControllerList, NotifyCombinesAnswersAndRefusesReentry)
{
	struct Case
	{
		std::vector<int32> answers;
		int32 result;
		std::vector<int32> calls;
	};
	for(const Case& c : {Case{{2, 1, 0}, 1, {1, 1, 0}}, Case{{0, 2, 0}, 2, {1, 1, 1}}, Case{{0, 0}, 0, {1, 1}}})
	{
		IPtr<FControllerList> list = owned(new FControllerList);
		std::vector<IPtr<AnsweringController>> subs;
		for(int32 answer : c.answers)
		{
			subs.push_back(owned(new AnsweringController(answer)));
			list->addController("sub", subs.back());
		}
		IPtr<FMessage> message = owned(new FMessage("Ping"));
		EXPECT_EQ(list->notify(message), c.result);
		for(size_t i = 0; i < subs.size(); i++)
			EXPECT_EQ(subs[i]->calls, c.calls[i]) << i;
	}

	IPtr<FControllerList> list = owned(new FControllerList);
	IPtr<AnsweringController> first = owned(new AnsweringController(0));
	IPtr<AnsweringController> second = owned(new AnsweringController(0));
	first->reenter = list;
	list->addController("a", first);
	list->addController("b", second);
	IPtr<FMessage> message = owned(new FMessage("Ping"));
	list->notify(message);
	EXPECT_EQ(first->reentrantAnswer, 0);
	EXPECT_EQ(first->calls, 1);
	EXPECT_EQ(second->calls, 1);
}

TEST(ControllerList, FindsByNameAndRemovesOnlyTheFirstEntry)
{
	IPtr<FControllerList> list = owned(new FControllerList);
	IPtr<AnsweringController> a = owned(new AnsweringController(0));
	IPtr<AnsweringController> b = owned(new AnsweringController(0));
	list->addController("same", a);
	list->addController("same", b);
	list->addController("again", a);
	EXPECT_EQ(list->findController("same"), static_cast<IController*>(a.get()));
	EXPECT_EQ(list->findController(""), nullptr);
	EXPECT_EQ(list->getObject("again"), static_cast<FUnknown*>(static_cast<IController*>(a.get())));
	EXPECT_EQ(list->getValue("same"), nullptr);
	EXPECT_FALSE(list->getFlag("x"));
	b->flag = true;
	EXPECT_TRUE(list->getFlag("x"));

	EXPECT_EQ(a->getRefCount(), 3);
	list->removeController(a);
	EXPECT_EQ(a->getRefCount(), 2);
	EXPECT_EQ(list->findController("same"), static_cast<IController*>(b.get()));
	EXPECT_EQ(list->findController("again"), static_cast<IController*>(a.get()));
	list->removeAll();
	EXPECT_EQ(a->getRefCount(), 1);
	EXPECT_EQ(b->getRefCount(), 1);
}

TEST(TagValueMap, ReplacingATagReleasesTheOldValueAndItsListener)
{
	RecordingOwner owner;
	auto* old = new Binding::IntValue(0, 5);
	old->addRef();
	{
		UTagValueMap map(owner.self());
		map.set(3, old);
		EXPECT_EQ(old->getListener(), owner.self());
		EXPECT_EQ(old->getTag(), 3);
		auto* next = new Binding::IntValue(0, 5);
		map.set(3, next);
		EXPECT_EQ(map.find(3), next);
		EXPECT_EQ(old->getRefCount(), 1);
		EXPECT_EQ(old->getListener(), nullptr);
		EXPECT_EQ(map.find(4), nullptr);
	}
	old->release();
}

} // namespace Quillmark
