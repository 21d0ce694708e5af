#include "ValueTestSupport.h"

#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

namespace {

std::string textOf(Value& value)
{
	String text;
	value.toString(text);
	text.toMultiByte(kCP_UTF8);
	return text.text8();
}

// Maps 0..1 onto 20..20000.
class RangeTransform : public FObject, public IValueTransform
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override { return FObject::queryInterface(iid, obj); }
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	float normalizedOf(float plain) override { return (plain - 20.f) / 19980.f; }
	float plainOf(float normalized) override { return 20.f + normalized * 19980.f; }
};

} // namespace

TEST(FloatValue, TextWithPrecision)
{
	struct Case
	{
		float value;
		int32 precision;
		const char* expected;
	};
	const Case cases[] = {{0.f, 4, "0.0000"},     {0.5f, 4, "0.5000"}, {0.26f, 1, "0.3"}, {3.f, -1, "3."},
	                      {1.5f, -1, "1.5"},       {1.25f, -1, "1.25"}, {-0.00004f, 4, "0.0000"},
	                      {-0.5f, 0, "-0"},         {-2.f, 2, "-2.00"}};
	for(const Case& c : cases)
	{
		FloatValue value(-10.f, 10.f);
		value.setPrecision(c.precision);
		value.setFloat(c.value);
		EXPECT_EQ(textOf(value), c.expected) << c.value << " " << c.precision;
	}
}

TEST(FloatValue, TextOperators)
{
	struct Case
	{
		const char16* text;
		float before;
		float after;
	};
	const Case cases[] = {{u"2*", 3.f, 6.f},   {u"0.5+", 3.f, 3.5f}, {u"10", 3.f, 10.f}, {u"1,5", 3.f, 1.5f},
	                      {u"1-", 3.f, 2.f},    {u"4/", 3.f, 0.75f},  {u"0/", 3.f, 3.f},  {u"abc", 3.f, 3.f},
	                      {u"x 7", 3.f, 7.f},   {u"1,000,5", 3.f, 1.f}, {u"nan", 3.f, 3.f}, {u"99", 3.f, 50.f}};
	for(const Case& c : cases)
	{
		FloatValue value(-50.f, 50.f);
		RecordingListener listener;
		value.setListener(&listener, 0, false);
		value.setFloat(c.before);
		value.fromString(c.text);
		EXPECT_FLOAT_EQ(value.getFloat(), c.after) << ConstString(c.text).text8();
	}
}

TEST(FloatValue, StepsFollowThePrecision)
{
	FloatValue value;
	EXPECT_FLOAT_EQ(value.getStep(), 0.0001f);
	value.setPrecision(2);
	EXPECT_FLOAT_EQ(value.getStep(), 0.01f);
	value.setPrecision(0);
	EXPECT_EQ(value.getStep(), 1.f);
	value.setStep(0.25f);
	EXPECT_EQ(value.getStep(), 0.25f);

	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.setFloat(1.f);
	value.increment();
	EXPECT_EQ(value.getFloat(), 1.f);
	EXPECT_EQ(listener.commits, 1);
	value.stepBy(-2);
	EXPECT_EQ(value.getFloat(), 0.5f);
}

TEST(FloatValue, ConstrainWrapsLikeTheIntegerRule)
{
	FloatValue percent(0.f, 100.f);
	percent.setWrapping(true);
	EXPECT_EQ(percent.constrainFloat(101.f), 0.f);
	EXPECT_EQ(percent.constrainFloat(-1.f), 100.f);
	FloatValue unit(0.f, 1.f);
	unit.setWrapping(true);
	EXPECT_EQ(unit.constrainFloat(1.25f), 0.f) << "less than a whole step past the end comes in at the other";
	EXPECT_EQ(unit.constrainFloat(-0.25f), 1.f);
	EXPECT_EQ(unit.constrainFloat(2.5f), 0.5f);
	unit.setWrapping(false);
	EXPECT_EQ(unit.constrainFloat(1.25f), 1.f);
}

// Stepping a wrapping value round its ends never leaves the range.
TEST(FloatValue, AWrappedValueLiesInItsRange)
{
	FloatValue value(0.f, 1.f);
	value.setWrapping(true);
	value.setStep(0.25f);
	value.setFloat(0.9f);
	std::vector<float> up;
	for(int32 i = 0; i < 4; i++)
	{
		value.increment();
		up.push_back(value.getFloat());
	}
	EXPECT_EQ(up, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f}));
	value.setFloat(0.1f);
	value.decrement();
	EXPECT_EQ(value.getFloat(), 1.f);
	value.stepBy(-7);
	EXPECT_GE(value.getFloat(), 0.f);
	EXPECT_LE(value.getFloat(), 1.f);
}

TEST(FloatValue, RaisingTheMinimumMovesValueAndMaximumOnce)
{
	FloatValue value(0.f, 1.f);
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.setFloat(0.5f);
	value.addDependent(&control);
	value.setFloatMin(5.f);
	EXPECT_EQ(value.getFloatMin(), 5.f);
	EXPECT_EQ(value.getFloatMax(), 5.f);
	EXPECT_EQ(value.getFloat(), 5.f);
	EXPECT_EQ(control.count(1), 1);
	value.removeDependent(&control);
}

TEST(FloatValue, CopiesFromFloatAndRationalValues)
{
	FloatValue value(-10.f, 10.f);
	FloatValue source(-10.f, 10.f);
	source.setFloat(2.5f);
	value.copyValueFrom(&source);
	EXPECT_EQ(value.getFloat(), 2.5f);
	RationalValue rational;
	rational.setRational(7, 2);
	value.copyValueFrom(&rational);
	EXPECT_EQ(value.getFloat(), 3.f);  // integer division
	value.copyValueFrom(nullptr);
	EXPECT_EQ(value.getFloat(), 3.f);
}

TEST(FloatDefValue, ResetAndAttributesOfTheDefault)
{
	FloatDefValue value(0.f, 10.f, 4.f);
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.resetToDefault();
	EXPECT_EQ(value.getFloat(), 4.f);
	EXPECT_EQ(listener.commits, 1);
	value.resetToDefault();  // already there: nothing
	EXPECT_EQ(listener.commits, 1);
	int32 whole = 0;
	value.setFloatDefault(2.75f);
	EXPECT_TRUE(value.getDefault(whole));
	EXPECT_EQ(whole, 2);
	EXPECT_STREQ(value.getMetaClass()->className, "UFloatDefValue");

	CmObject* copy = value.clone();
	float stored = 0;
	EXPECT_TRUE(static_cast<FloatDefValue*>(copy)->getDefaultFloat(stored));
	EXPECT_EQ(stored, 2.75f);
	EXPECT_EQ(static_cast<FloatDefValue*>(copy)->getFloat(), 4.f);
	copy->release();
}

TEST(FloatTransformValue, TakesItsRangeFromTheTransform)
{
	IPtr<RangeTransform> transform = owned(new RangeTransform);
	FloatTransformValue value;
	value.setTransform(transform);
	EXPECT_EQ(value.getFloatMin(), 20.f);
	EXPECT_EQ(value.getFloatMax(), 20000.f);
	value.setNormalized(1.f);
	EXPECT_EQ(value.getFloat(), 20000.f);
	EXPECT_FLOAT_EQ(value.getNormalized(), 1.f);
	CmObject* copy = value.clone();
	EXPECT_EQ(static_cast<FloatTransformValue*>(copy)->getTransform(), transform.get());
	EXPECT_EQ(static_cast<FloatTransformValue*>(copy)->getFloatMax(), 20000.f);
	copy->release();
}

TEST(FloatValue, ArchiveRoundTripCommits)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		IPtr<FloatValue> value = owned(new FloatValue(0.f, 1.f));
		value->setFloat(0.3f);
		ASSERT_TRUE(archive.writeObject(value));
	}
	stream.seek(0, 0);
	FNewArchive archive(&stream, false);
	IPtr<CmObject> read = owned(archive.readObject("Binding::FloatValue"));
	ASSERT_TRUE(read);
	EXPECT_EQ(static_cast<FloatValue*>(read.get())->getFloat(), 0.3f);
}
