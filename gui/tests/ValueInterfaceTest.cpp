#include "ValueTestSupport.h"

#include "base/ClassFactory.h"
#include "base/CmString.h"
#include "base/values/IntValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

namespace {

// Shows values as "<n>" and parses "<n>" back; answers failure for anything else.
class BracketRepresentation : public FObject, public IValueStringRepresentation
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IValueStringRepresentation)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	int32 toString(IValue2* value, IString* result) override
	{
		if(failing)
			return 1;
		String text;
		text.printf(u"<%d>", value->getIntValue());
		result->setText16(text.text16());
		return 0;
	}
	int32 fromString(IValue2* value, const char16* text) override
	{
		String given(text);
		int32 number = 0;
		if(given.length() < 3 || given.getChar16(0) != u'<' || !given.scanInt32(number, 1, false))
			return 1;
		value->performEdit(number);
		return 0;
	}
	bool failing = false;
};

std::u16string interfaceTextOf(Value& value)
{
	String text;
	value.toString(text);
	return toStdU16String(text);
}

} // namespace

TEST(ValueInterfaces, EveryValueFaceIsTheSameObject)
{
	IPtr<IntValue> value = owned(new IntValue(0, 9));
	void* parameter = nullptr;
	void* plain = nullptr;
	void* full = nullptr;
	ASSERT_EQ(value->queryInterface(IParameter::iid, &parameter), ResultOk);
	ASSERT_EQ(value->queryInterface(IValue::iid, &plain), ResultOk);
	ASSERT_EQ(value->queryInterface(IValue2::iid, &full), ResultOk);
	EXPECT_EQ(static_cast<IValue2*>(full), value->asValue2());
	EXPECT_EQ(static_cast<IValue*>(plain), static_cast<IValue*>(value->asValue2()));
	IValue2* face = static_cast<IValue2*>(full);
	face->setIntValue(4, false);
	EXPECT_EQ(face->getIntValue(), 4);
	EXPECT_EQ(face->getValueKind(), 1);
	EXPECT_EQ(face->getIntMax(), 9);
	face->setFlag(16, true);
	EXPECT_TRUE(face->getFlag(16));
	EXPECT_FALSE(face->getFlag(64));
	for(void* p : {parameter, plain, full})
		static_cast<FUnknown*>(static_cast<IParameter*>(p))->release();
	EXPECT_EQ(value->getRefCount(), 1);

	IValue2* counted = toValueInterface(value);
	EXPECT_EQ(value->getRefCount(), 2);
	counted->release();
	EXPECT_EQ(toValueInterface(nullptr), nullptr);
	EXPECT_EQ(toUtf8Text(*value), "4");
}

TEST(ValueInterfaces, RepresentationWinsAndFallsBackWhenItFails)
{
	IPtr<BracketRepresentation> representation = owned(new BracketRepresentation);
	IntValue value(0, 50);
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.addDependent(&control);
	value.setStringRepresentation(representation);
	EXPECT_EQ(control.count(1), 1);
	EXPECT_EQ(representation->getRefCount(), 2);

	value.setValue(7);
	EXPECT_EQ(interfaceTextOf(value), u"<7>");
	value.fromString(u"<12>");
	EXPECT_EQ(value.getValue(), 12);
	value.fromString(u"3+");  // the representation refuses: the value's own rule
	EXPECT_EQ(value.getValue(), 15);
	representation->failing = true;
	EXPECT_EQ(interfaceTextOf(value), u"15");

	void* target = nullptr;
	ASSERT_EQ(value.queryInterface(IStringRepresentationTarget::iid, &target), ResultOk);
	EXPECT_EQ(static_cast<IStringRepresentationTarget*>(target)->getStringRepresentation(),
	          static_cast<IValueStringRepresentation*>(representation.get()));
	static_cast<IStringRepresentationTarget*>(target)->setStringRepresentation(nullptr);
	static_cast<IStringRepresentationTarget*>(target)->release();
	EXPECT_EQ(representation->getRefCount(), 1);
	value.removeDependent(&control);
}

TEST(ValueInterfaces, YesNoTextsAndTruncation)
{
	YesNoValue value;
	EXPECT_EQ(interfaceTextOf(value), u"No");
	value.setValue(1);
	EXPECT_EQ(interfaceTextOf(value), u"Yes");
	EXPECT_STREQ(value.isA(), "Binding::Value");
	String text;
	value.toStringTruncated(text, 1);
	EXPECT_EQ(toStdU16String(text), u"Y");
	CmObject* copy = value.clone();
	EXPECT_EQ(interfaceTextOf(*static_cast<Value*>(copy)), u"Yes");
	copy->release();

	Value plain;
	plain.toStringForNormalized(1.f, text);
	EXPECT_EQ(toStdU16String(text), u"On");
	EXPECT_EQ(plain.getValue(), 0);
}

TEST(ValueInterfaces, ClassRegistryMakesValuesByNameAndById)
{
	for(const char8* name : {"UValue", "UIntValue", "UIntDefValue", "URationalValue", "UFloatValue", "UFloatDefValue",
	                         "UStringValue", "UStringListValue", "URecentStringListValue", "UValueProxy", "UAliasValue"})
	{
		FUnknown* made = ClassFactory::instance()->createInstance(name);
		ASSERT_NE(made, nullptr) << name;
		CmObject* object = CmObject::fromUnknown(made);
		ASSERT_NE(object, nullptr) << name;
		EXPECT_TRUE(object->isTypeOf("Binding::Value", true)) << name;
		EXPECT_STREQ(object->getMetaClass()->className, name);
		made->release();
	}
}
