#include "gui/preferences/StandardPreference.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::Preferences {

namespace PreferenceValueTestDetail {

using Color = Value::Color;

// Counts the change callback's calls and keeps the last value told.
struct Heard
{
	int32 calls = 0;
	Value last;
	StandardPreference::ChangeCallback callback()
	{
		return [this](const Value& value) {
			++calls;
			last = value;
		};
	}
};

template <class P>
IPtr<P> make(const Value& initial)
{
	return owned(new P(u"Pref", initial));
}

} // namespace PreferenceValueTestDetail

using namespace PreferenceValueTestDetail;

TEST(PreferenceValue, OrderAndEquality)
{
	struct Case
	{
		Value a;
		Value b;
		bool less; // a < b
		bool equal;
	};
	const std::vector<Case> cases = {
	    {Value(), Value(), false, true},
	    {Value(), Value(false), true, false},
	    {Value(false), Value(true), true, false},
	    {Value(true), Value(int32(-100)), true, false},
	    {Value(int32(3)), Value(int32(5)), true, false},
	    // Every float orders after every int32.
	    {Value(int32(1000)), Value(-5.0f), true, false},
	    {Value(1.5f), Value(1.5f), false, true},
	    // Texts by unsigned code unit, a proper prefix first.
	    {Value(u"Z"), Value(u"a"), true, false},
	    {Value(u"ab"), Value(u"b"), true, false},
	    {Value(u"a"), Value(u"ab"), true, false},
	    {Value(u"\uFFFF"), Value(u"a"), false, false},
	    {Value(u"zzz"), Value(Color{}), true, false},
	    // Colours: within 0.01 per component is equal; the first differing component decides.
	    {Value(Color{50, 10, 20, 1}), Value(Color{50.005f, 10.009f, 19.995f, 0.995f}), false, true},
	    {Value(Color{50, 10, 20, 1}), Value(Color{50.005f, 11, 0, 1}), true, false},
	    {Value(Color{50, 10, 20, 0.5f}), Value(Color{50, 10, 20, 1}), true, false},
	    {Value(Color{50, 10, 20, 1}), Value(Color{49, 90, 90, 1}), false, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "kinds " << c.a.kind() << "/" << c.b.kind());
		EXPECT_EQ(c.a < c.b, c.less);
		EXPECT_EQ(c.a == c.b, c.equal);
		EXPECT_EQ(c.b == c.a, c.equal);
		if(c.less)
			EXPECT_FALSE(c.b < c.a);
	}
}

TEST(PreferenceValue, ReadsOfAnotherKindAnswerTheNeutralValue)
{
	Value number(int32(7));
	EXPECT_EQ(number.getIf<bool>(), nullptr);
	EXPECT_FALSE(number.getBool());
	EXPECT_EQ(number.getFloat(), 0.0f);
	EXPECT_TRUE(number.getText().empty());
	EXPECT_EQ(number.getRgb(), 0u);
	EXPECT_EQ(Value().getInt(), 0);
	EXPECT_EQ(Value(u"x").getInt(), 0);
	EXPECT_EQ(number.getInt(), 7);
}

TEST(StandardPreference, EqualValuesCallNoCallbackAndTheTitleFallsBackToTheName)
{
	IPtr<StandardPreference> preference = make<StandardPreference>(Value(Color{50, 10, 20, 1}));
	EXPECT_EQ(preference->getTitle(), u"Pref");
	Heard heard;
	preference->setChangeCallback(heard.callback());
	preference->setValue(Value(Color{50.009f, 9.991f, 20.0f, 1.0f}));
	EXPECT_EQ(heard.calls, 0);
	// Another kind is taken here; only the manager refuses it.
	preference->setValue(Value(true));
	EXPECT_EQ(heard.calls, 1);
	EXPECT_TRUE(preference->getValue().getBool());
}

TEST(StandardPreference, RangeClampsByTheValueOrder)
{
	struct Case
	{
		Value given;
		Value stored;
	};
	const std::vector<Case> cases = {
	    {Value(int32(12)), Value(int32(10))},
	    {Value(int32(-1)), Value(int32(0))},
	    {Value(int32(4)), Value(int32(4))},
	    // A float orders after every int32, a bool before.
	    {Value(3.5f), Value(int32(10))},
	    {Value(true), Value(int32(0))},
	};
	for(const Case& c : cases)
	{
		IPtr<StandardRangePreference> preference = make<StandardRangePreference>(Value(int32(5)));
		preference->setRange(Value(int32(0)), Value(int32(10)));
		preference->setValue(c.given);
		EXPECT_EQ(preference->getValue(), c.stored) << "kind " << c.given.kind();
	}

	IPtr<StandardRangePreference> preference = make<StandardRangePreference>(Value(int32(7)));
	preference->setRange(Value(int32(0)), Value(int32(10)));
	Heard heard;
	preference->setChangeCallback(heard.callback());
	preference->setRange(Value(int32(0)), Value(int32(3)));
	EXPECT_EQ(heard.calls, 1);
	EXPECT_EQ(heard.last, Value(int32(3)));
}

TEST(StandardPreference, ListItemsAndSelection)
{
	IPtr<StandardListPreference> list = make<StandardListPreference>(Value(int32(2)));
	list->setItems({u"one", u"two", u"three"});
	EXPECT_EQ(list->getMaximum(), Value(int32(2)));
	EXPECT_EQ(list->getSelectedItem(), u"three");
	for(int32 outside : {-1, 3})
	{
		// The plain setter skips the clamp, so the view itself must reject the index.
		list->StandardPreference::setValue(Value(outside));
		EXPECT_TRUE(list->getSelectedItem().empty()) << outside;
	}
	// No items: the range is 0 to -1 and 0 clamps to -1, the maximum being tested last.
	IPtr<StandardListPreference> empty = make<StandardListPreference>(Value(int32(0)));
	empty->setItems({});
	EXPECT_EQ(empty->getValue(), Value(int32(-1)));
	EXPECT_TRUE(empty->getSelectedItem().empty());
}

TEST(StandardPreference, InterfacesByKind)
{
	auto has = [](FUnknown* object, const FUID& iid) {
		void* found = nullptr;
		if(object->queryInterface(iid, &found) != ResultOk)
			return false;
		static_cast<FUnknown*>(found)->release();
		return true;
	};
	IPtr<StandardPreference> plain = make<StandardPreference>(Value(true));
	IPtr<StandardListPreference> list = make<StandardListPreference>(Value(int32(0)));
	IPtr<StandardCustomValuePreference> custom =
	    owned(new StandardCustomValuePreference(u"C", Value(int32(0)), [] { return nullptr; }));
	FUnknown* plainFace = static_cast<IPreference*>(plain.get());
	FUnknown* listFace = static_cast<IPreference*>(list.get());
	FUnknown* customFace = static_cast<IPreference*>(custom.get());
	EXPECT_TRUE(has(plainFace, IPreference::iid));
	EXPECT_TRUE(has(plainFace, IPreferenceValueAccessor::iid));
	EXPECT_FALSE(has(plainFace, IPreferenceRangeValueAccessor::iid));
	EXPECT_TRUE(has(listFace, IPreferenceRangeValueAccessor::iid));
	EXPECT_TRUE(has(listFace, IPreferenceListValueAccessor::iid));
	EXPECT_TRUE(has(customFace, IPreferenceRangeValueAccessor::iid));
	EXPECT_FALSE(has(customFace, IPreferenceListValueAccessor::iid));
	EXPECT_EQ(custom->getAccessorType(), IPreferenceValueAccessor::kCustomValue);
	EXPECT_EQ(list->getAccessorType(), IPreferenceValueAccessor::kList);
}

} // namespace Quillmark::Preferences
