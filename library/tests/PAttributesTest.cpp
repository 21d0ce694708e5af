#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "base/ClassFactory.h"
#include "base/CmVariant.h"
#include "files/FMemoryStream.h"
#include "library/PAttributes.h"
#include "library/PStringIDMediaAttribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;
using MediaAttributes = QuMedia::IAttributes;
using QuMedia::PAttributes;
using QuMedia::PStringIDMediaAttribute;

namespace {

// Counts its live instances, so that every reference a set takes shows as released.
class CountedMediaObject : public CmObject
{
public:
	SW_OBJECT_CLASS(CountedMediaObject, CmObject)
	SW_CLASS_RECORD

	CountedMediaObject() { alive++; }
	CountedMediaObject(const CountedMediaObject& other) : CmObject(other), value(other.value) { alive++; }
	~CountedMediaObject() override { alive--; }
	CmObject* clone() const override { return new CountedMediaObject(*this); }
	bool writeAttributes(FAttributes& attributes) override { return attributes.setInt64("v", value); }
	bool readAttributes(FAttributes& attributes) override { return attributes.getInt32("v", value); }

	int32 value = 0;
	static inline int32 alive = 0;
};

SW_DEFINE_CLASS(CountedMediaObject, CmObject)

FUnknown* unknownOf(CmObject* object)
{
	return static_cast<IDependent*>(object);
}

std::vector<std::string> namesOf(PAttributes& set)
{
	std::vector<std::string> names;
	for(int32 i = 0; i < set.count(); i++)
		names.push_back(set.getIDAt(i));
	return names;
}

int64 intOf(MediaAttributes& set, const char8* name)
{
	FVariant value;
	return set.get(name, value) == ResultOk ? value.getInt() : -1;
}

// The bytes of a saved set.
std::vector<uint8> savedBytes(PAttributes& set)
{
	auto* stream = new FMemoryStream;
	EXPECT_EQ(set.saveToStream(stream), ResultOk);
	std::vector<uint8> bytes(stream->getData(), stream->getData() + stream->getSize());
	stream->release();
	return bytes;
}

tresult loadBytes(PAttributes& set, const std::vector<uint8>& bytes)
{
	auto* stream = new FMemoryStream;
	if(!bytes.empty())
		stream->writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
	stream->rewind();
	tresult result = set.loadFromStream(stream);
	stream->release();
	return result;
}

// A set whose entries cannot tell their flags.
class FlaglessMediaAttributes : public PAttributes
{
public:
	tresult getFlags(const char8*, uint32&) override { return ResultFalse; }
};

class PAttributesTest : public ::testing::Test
{
protected:
	void TearDown() override { EXPECT_EQ(CountedMediaObject::alive, 0) << "a reference was not released"; }
};

} // namespace

TEST_F(PAttributesTest, EntriesKeepNameOrderAndMarkRemovedNames)
{
	IPtr<PAttributes> set(new PAttributes, false);
	for(const char8* name : {"b", "B", "a", "c"})
		EXPECT_EQ(set->set(name, FVariant(int64(1)), 0), ResultOk);
	EXPECT_EQ(namesOf(*set), (std::vector<std::string>{"B", "a", "b", "c"}));
	EXPECT_FALSE(set->has("C"));
	EXPECT_EQ(set->indexOf("b"), 2);

	// Removed twice: both succeed, the marker keeps its place and its flags.
	set->setFlags("a", 0x100);
	EXPECT_EQ(set->remove("a"), ResultOk);
	EXPECT_EQ(set->remove("a"), ResultOk);
	EXPECT_FALSE(set->has("a"));
	EXPECT_EQ(set->count(), 4);
	uint32 flags = 0;
	EXPECT_EQ(set->getFlags("a", flags), ResultOk);
	EXPECT_EQ(flags, 0x120u);
	FVariant value;
	EXPECT_EQ(set->get("a", value), ResultFalse);
	EXPECT_EQ(set->getAt(1, flags, &value), nullptr);
	EXPECT_STREQ(set->getAt(1, flags, nullptr), "a");
	// A set under the marker's name makes a fresh entry.
	set->set("a", FVariant(int64(2)), 0x04);
	EXPECT_EQ(intOf(*set, "a"), 2);
	set->getFlags("a", flags);
	EXPECT_EQ(flags, 0x04u);

	// Null names and indices outside the set find nothing.
	EXPECT_FALSE(set->has(nullptr));
	EXPECT_EQ(set->set(nullptr, FVariant(int64(1)), 0), ResultOk);
	EXPECT_EQ(set->remove(nullptr), ResultFalse);
	EXPECT_EQ(set->getIDAt(4), nullptr);
	EXPECT_EQ(set->getIDAt(-1), nullptr);
	EXPECT_EQ(set->remove("none"), ResultFalse);

	// With erase-on-remove the entry goes.
	set->setOptions(PAttributes::kEraseOnRemove);
	EXPECT_EQ(set->remove("c"), ResultOk);
	EXPECT_EQ(set->count(), 3);
}

TEST_F(PAttributesTest, ValuesGoInAndOutByKind)
{
	IPtr<PAttributes> set(new PAttributes, false);
	struct Case
	{
		const char8* name;
		FVariant value;
		uint16 kindOut;
	} cases[] = {
	    {"int", FVariant(int64(-7)), FVariant::kInteger},
	    {"float", FVariant(2.5), FVariant::kFloat},
	    {"text8", FVariant("eight"), FVariant::kString8},
	    {"text16", FVariant(u"sixteen"), FVariant::kString16},
	};
	for(const Case& c : cases)
	{
		set->set(c.name, c.value, 0);
		FVariant back;
		ASSERT_EQ(set->get(c.name, back), ResultOk) << c.name;
		EXPECT_EQ(back.getType(), c.kindOut) << c.name;
		EXPECT_EQ(compareFVariants(back, c.value, false, 0), 0) << c.name;
	}
	// An empty value removes the name, unless empty values are kept.
	set->set("int", FVariant(), 0);
	EXPECT_FALSE(set->has("int"));
	set->setOptions(PAttributes::kKeepEmptyValues);
	set->set("float", FVariant(static_cast<FUnknown*>(nullptr)), 0);
	EXPECT_TRUE(set->has("float"));
	FVariant untouched(int64(3));
	EXPECT_EQ(set->get("float", untouched), ResultFalse);
	EXPECT_EQ(untouched.getInt(), 3);
	// The never-stored flag is dropped, the others kept.
	set->set("text8", FVariant("x"), 0x40000008);
	uint32 flags = 0;
	set->getFlags("text8", flags);
	EXPECT_EQ(flags, 0x08u);

	// A text set from the entry's own text survives the replacement.
	set->set("long", FVariant(std::u16string(100, u'q').c_str()), 0);
	FVariant own;
	ASSERT_EQ(set->get("long", own), ResultOk);
	set->set("long", own, 0);
	FVariant again;
	set->get("long", again);
	EXPECT_EQ(std::u16string(again.getString16()), std::u16string(100, u'q'));
}

TEST_F(PAttributesTest, ObjectReferencesAreTakenAndGivenBack)
{
	{
		IPtr<PAttributes> set(new PAttributes, false);
		// A plain variant hands its reference over; an owning one keeps its own.
		set->set("given", FVariant(unknownOf(new CountedMediaObject)), 0);
		{
			// The variant owns the reference of the creation and lets it go at its end.
			FVariant owning(unknownOf(new CountedMediaObject));
			owning.setOwner(true);
			set->set("owned", owning, 0);
		}
		// Shared objects: the set adds its own reference unless told to take the caller's.
		set->setOptions(PAttributes::kShareObjects);
		auto* shared = new CountedMediaObject;
		set->set("shared", FVariant(unknownOf(shared)), 0);
		shared->release();
		set->set("taken", FVariant(unknownOf(new CountedMediaObject)), PStringIDMediaAttribute::kTakeOverObject);
		EXPECT_EQ(CountedMediaObject::alive, 4);

		// Get then set of one name: the object is held before the old value goes.
		FVariant value;
		ASSERT_EQ(set->get("given", value), ResultOk);
		EXPECT_TRUE(value.isOwner());
		set->set("given", value, 0);
		value.empty();
		ASSERT_EQ(set->get("given", value), ResultOk);
		EXPECT_NE(value.getObject(), nullptr);
		value.empty();

		// Copies: clones in copyAttributes, clones and retains through the copy constructor,
		// merging into itself keeps everything alive.
		IPtr<PAttributes> copy(new PAttributes, false);
		EXPECT_TRUE(QuMedia::copyAttributes(set, copy, 0));
		EXPECT_EQ(CountedMediaObject::alive, 8);
		IPtr<PAttributes> cloned(static_cast<PAttributes*>(set->clone()), false);
		EXPECT_EQ(cloned->count(), 4);
		EXPECT_EQ(QuMedia::mergeAttributes(set, set, 0x07), 4);
		EXPECT_TRUE(QuMedia::copyAttributes(set, set, 0));
		EXPECT_TRUE(set->copyAttribute("owned", *copy));
		set->remove("shared");
		copy->remove("taken");
	}
	EXPECT_EQ(CountedMediaObject::alive, 0);
}

TEST_F(PAttributesTest, PersistsThroughTreesAndStreams)
{
	IPtr<PAttributes> set(new PAttributes, false);
	set->set("int", FVariant(int64(5)), 0);
	set->set("float", FVariant(0.25), 0);
	set->set("text", FVariant("eight bit"), 0);
	set->set("transient", FVariant(int64(1)), 0x40000000 | 0x08);
	set->set("never", FVariant(int64(1)), 0x80);
	auto* object = new CountedMediaObject;
	object->value = 42;
	set->set("object", FVariant(unknownOf(object)), 0);
	set->set("gone", FVariant(int64(1)), 0);
	set->remove("gone");

	// Into another tree (binary form): transient entries stay out unless persisted; the marker
	// goes along with "Type" 0.
	IPtr<FAttributes> tree(new FAttributes, false);
	ASSERT_TRUE(set->writeAttributes(*tree));
	FMemoryStream stream;
	{
		FBinArchive writer(&stream, FAttributeArchiveBase::kWrite);
		ASSERT_TRUE(writer.writeAttributes(*tree));
	}
	stream.rewind();
	IPtr<FAttributes> back(new FAttributes, false);
	{
		FBinArchive reader(&stream, FAttributeArchiveBase::kRead);
		ASSERT_TRUE(reader.readAttributes(*back));
	}
	IPtr<PAttributes> read(new PAttributes, false);
	ASSERT_TRUE(read->readAttributes(*back));
	EXPECT_EQ(namesOf(*read), (std::vector<std::string>{"float", "gone", "int", "object", "text"}));
	uint32 flags = 0;
	read->getFlags("gone", flags);
	EXPECT_EQ(flags, 0x20u);
	// An 8-bit text reads back as UTF-16.
	FVariant text;
	ASSERT_EQ(read->get("text", text), ResultOk);
	EXPECT_EQ(text.getType(), FVariant::kString16);
	EXPECT_EQ(std::u16string(text.getString16()), u"eight bit");
	FVariant objectValue;
	ASSERT_EQ(read->get("object", objectValue), ResultOk);
	auto* restored = dynamic_cast<CountedMediaObject*>(objectCast(objectValue.getObject()));
	ASSERT_NE(restored, nullptr);
	EXPECT_EQ(restored->value, 42);
	objectValue.empty();

	// The stream form keeps transient entries; the loading set keeps its own options.
	IPtr<PAttributes> loaded(new PAttributes, false);
	loaded->setOptions(PAttributes::kEraseOnRemove);
	ASSERT_EQ(loadBytes(*loaded, savedBytes(*set)), ResultOk);
	EXPECT_EQ(loaded->getOptions(), PAttributes::kEraseOnRemove);
	EXPECT_TRUE(loaded->has("transient"));
	EXPECT_FALSE(loaded->has("never"));
	EXPECT_EQ(set->getOptions(), 0);

	// One integer saved and loaded into another set gives an equal set.
	IPtr<PAttributes> one(new PAttributes, false);
	one->set("n", FVariant(int64(5)), 0);
	IPtr<PAttributes> other(new PAttributes, false);
	ASSERT_EQ(loadBytes(*other, savedBytes(*one)), ResultOk);
	EXPECT_EQ(other->compare(one), 0);
	EXPECT_NE(other->compare(set), 0);
	EXPECT_EQ(other->compare(other), 0);

	// Damaged streams answer 1 and change nothing.
	std::vector<uint8> good = savedBytes(*one);
	for(size_t length : {size_t(0), size_t(3), good.size() / 2, good.size() - 1})
	{
		std::vector<uint8> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
		EXPECT_EQ(loadBytes(*loaded, cut), ResultFalse) << length;
		EXPECT_TRUE(loaded->has("transient"));
	}
	IPtr<FAttributes> wrongClass(new FAttributes, false);
	wrongClass->addToObjectList("PAttributes", new CountedMediaObject, true);
	FMemoryStream wrong;
	{
		FBinArchive writer(&wrong, FAttributeArchiveBase::kWrite);
		writer.writeAttributes(*wrongClass);
	}
	std::vector<uint8> wrongBytes(wrong.getData(), wrong.getData() + wrong.getSize());
	wrongClass = nullptr;
	EXPECT_EQ(loadBytes(*loaded, wrongBytes), ResultFalse);
	EXPECT_TRUE(loaded->has("transient"));
}

TEST_F(PAttributesTest, CompareFillsEachReceiverAndStopsWithoutOne)
{
	IPtr<PAttributes> a(new PAttributes, false);
	IPtr<PAttributes> b(new PAttributes, false);
	a->set("same", FVariant(int64(1)), 0);
	b->set("same", FVariant(int64(1)), 0);
	a->set("changed", FVariant(int64(1)), 0);
	b->set("changed", FVariant(int64(2)), 0);
	a->set("onlyA", FVariant(int64(1)), 0);
	b->set("onlyB", FVariant(int64(1)), 0);
	enum
	{
		kSame,
		kChangedA,
		kChangedB,
		kFlagsA,
		kFlagsB,
		kOnlyA,
		kOnlyB,
		kReceivers
	};
	std::vector<IPtr<PAttributes>> receivers;
	for(int i = 0; i < kReceivers; i++)
		receivers.emplace_back(new PAttributes, false);
	auto compareWith = [&](int missing) {
		MediaAttributes* r[kReceivers];
		for(int i = 0; i < kReceivers; i++)
		{
			receivers[i] = IPtr<PAttributes>(new PAttributes, false);
			r[i] = i == missing ? nullptr : static_cast<MediaAttributes*>(receivers[i].get());
		}
		return QuMedia::compareAttributes(a, b, r[kSame], r[kChangedA], r[kChangedB], r[kFlagsA], r[kFlagsB],
		                                  r[kOnlyA], r[kOnlyB]);
	};
	EXPECT_FALSE(compareWith(-1));
	const std::vector<std::vector<std::string>> expected = {{"same"}, {"changed"}, {"changed"}, {}, {}, {"onlyA"}, {"onlyB"}};
	for(int i = 0; i < kReceivers; i++)
		EXPECT_EQ(namesOf(*receivers[i]), expected[i]) << i;
	// Without the receiver of a difference the comparison ends there: "changed" comes first.
	EXPECT_FALSE(compareWith(kChangedA));
	EXPECT_EQ(receivers[kOnlyA]->count(), 0);
	EXPECT_EQ(receivers[kSame]->count(), 0);
	// A set that cannot tell an entry's flags makes equal values differ in their flags.
	IPtr<FlaglessMediaAttributes> flagless(new FlaglessMediaAttributes, false);
	flagless->set("same", FVariant(int64(1)), 0);
	IPtr<PAttributes> justSame(new PAttributes, false);
	justSame->set("same", FVariant(int64(1)), 0);
	for(bool flaglessFirst : {false, true})
	{
		IPtr<PAttributes> flagsA(new PAttributes, false);
		IPtr<PAttributes> flagsB(new PAttributes, false);
		MediaAttributes* first = flaglessFirst ? static_cast<MediaAttributes*>(flagless.get()) : justSame.get();
		MediaAttributes* second = flaglessFirst ? static_cast<MediaAttributes*>(justSame.get()) : flagless.get();
		EXPECT_FALSE(QuMedia::compareAttributes(first, second, nullptr, nullptr, nullptr, flagsA, flagsB, nullptr, nullptr));
		EXPECT_EQ(flagsA->count(), flaglessFirst ? 0 : 1);
		EXPECT_EQ(flagsB->count(), flaglessFirst ? 1 : 0);
	}
	EXPECT_TRUE(QuMedia::compareAttributes(a, a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
	EXPECT_TRUE(QuMedia::compareAttributes(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
	EXPECT_FALSE(QuMedia::compareAttributes(a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(PAttributesTest, CopyAndMergeByMode)
{
	auto make = [](std::initializer_list<std::pair<const char8*, int64>> values) {
		IPtr<PAttributes> set(new PAttributes, false);
		for(const auto& [name, value] : values)
			set->set(name, FVariant(value), 0);
		return set;
	};
	IPtr<PAttributes> source = make({{"a", 1}, {"b", 2}, {"t", 3}});
	source->setFlags("t", 0x08);
	// A name the source lacks is removed with mode 0x04: it stays as a marker.
	struct Case
	{
		uint32 mode;
		std::vector<std::string> names;
		int64 b;
		bool hasC;
		int32 result;
	} cases[] = {
	    {0x01, {"a", "b", "c", "t"}, 2, true, 3},
	    {0x02, {"b", "c"}, 2, true, 0},
	    {0x04, {"b", "c"}, 20, false, 0},
	    {0x06, {"b", "c"}, 2, false, 0},
	};
	for(const Case& c : cases)
	{
		IPtr<PAttributes> destination = make({{"b", 20}, {"c", 30}});
		EXPECT_EQ(QuMedia::mergeAttributes(source, destination, c.mode), c.result) << c.mode;
		EXPECT_EQ(namesOf(*destination), c.names) << c.mode;
		EXPECT_EQ(intOf(*destination, "b"), c.b) << c.mode;
		EXPECT_EQ(destination->has("c"), c.hasC) << c.mode;
	}
	IPtr<PAttributes> copy = make({});
	EXPECT_TRUE(copy->copyFrom(*source, false));
	EXPECT_EQ(namesOf(*copy), (std::vector<std::string>{"a", "b"}));
	const char8* names[] = {"t", "missing", "a"};
	IPtr<PAttributes> named = make({});
	EXPECT_EQ(QuMedia::copyNamedAttributes(source, named, names, 3), 2);
	EXPECT_EQ(namesOf(*named), (std::vector<std::string>{"a", "t"}));
	EXPECT_FALSE(named->copyAttribute("missing", *source));
	EXPECT_TRUE(named->copyAttribute("b", *source));
	EXPECT_TRUE(named->copyAttribute("b", *named));
}

TEST_F(PAttributesTest, RegisteredByNameAndByInterface)
{
	for(const char8* name : {"QuMedia::PAttributes", "QuMedia::PStringIDMediaAttribute"})
	{
		FUnknown* made = ClassFactory::instance()->createInstance(name);
		ASSERT_NE(made, nullptr) << name;
		made->release();
	}
	FUnknown* made = ClassFactory::instance()->createByCID(MediaAttributes::iid);
	ASSERT_NE(made, nullptr);
	void* face = nullptr;
	ASSERT_EQ(made->queryInterface(QuMedia::IStreamable::iid, &face), ResultOk);
	static_cast<FUnknown*>(face)->release();
	made->release();
}
