// The inverted, radio and colour-blend proxies: mirrored ranges as wide as int32's, radio groups
// with their buttons, tags and registry, and blends over the application scene.

#include "base/values/IntValue.h"
#include "graphics/gtk/Color.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/values/ColorBlendValueProxy.h"
#include "gui/appui/values/InvertValueProxy.h"
#include "gui/appui/values/RadioValueProxy.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Quillmark::AppUI::Values {
namespace {

// Makes the targets of these tests. They change a value and read its proxies in the next line,
// with no message loop in between, so updates are switched to immediate.
IPtr<Binding::IntValue> proxiesTestInt(int32 minimum, int32 maximum, int32 value)
{
	IPtr<Binding::IntValue> result = owned(new Binding::IntValue(minimum, maximum));
	result->setValue(value);
	result->setImmediateUpdate(true);
	return result;
}

TEST(InvertValueProxy, MirrorsTheTargetInItsRange)
{
	constexpr int32 low = std::numeric_limits<int32>::min();
	constexpr int32 high = std::numeric_limits<int32>::max();
	// The mirrored value is min + max - value: 10 + 20 - 12 = 18, and writing 11 stores 19. Over
	// the whole of int32 the sum of the ends is -1, so 5 shows as -6 and writing the highest
	// number stores the lowest. In the last row -5 would mirror to 5 above int32's maximum, and
	// the target stays at its own maximum.
	struct
	{
		int32 min, max, value, shown, set, stored;
	} const cases[] = {
	    {0, 127, 100, 27, 0, 127},
	    {10, 20, 12, 18, 11, 19},
	    {low, high, 5, -6, high, low},
	    {0, high, 0, high, -5, high},
	};
	for(const auto& test : cases)
	{
		IPtr<Binding::IntValue> target = proxiesTestInt(test.min, test.max, test.value);
		IPtr<InvertValueProxy> proxy = createInvertValueProxy(target);
		EXPECT_EQ(proxy->getValue(), test.shown) << test.min << ".." << test.max;
		proxy->setValue(test.set);
		EXPECT_EQ(target->getValue(), test.stored) << test.min << ".." << test.max;
	}
	IPtr<Binding::IntValue> target = proxiesTestInt(10, 20, 12);
	IPtr<InvertValueProxy> proxy = createInvertValueProxy(target);
	// 12 in 10..20 is 0.2, so the proxy shows 0.8. Writing goes through the same mirror in the
	// other direction.
	EXPECT_FLOAT_EQ(proxy->getNormalized(), 1.f - target->getNormalized());
	proxy->setNormalized(0.2f);
	EXPECT_FLOAT_EQ(target->getNormalized(), 0.8f);
	proxy->performEdit(11);
	EXPECT_EQ(target->getValue(), 19);
	EXPECT_EQ(toUtf8Text(*proxy), "19") << "the target's own text";
	// Without a target no proxy is made, and the caller gets a null pointer.
	EXPECT_FALSE(createInvertValueProxy(nullptr));
}

TEST(RadioValueProxy, ThreeButtonsOverOneValue)
{
	IPtr<Binding::IntValue> mode = proxiesTestInt(0, 2, 1);
	IPtr<RadioChildProxy> first = createRadioChild(mode);
	IPtr<RadioChildProxy> second = createRadioChild(mode);
	IPtr<RadioChildProxy> third = createRadioChild(mode);
	ASSERT_TRUE(first && second && third);
	EXPECT_GE(first->getTag(), 1000);
	EXPECT_EQ(second->getTag(), first->getTag() + 1) << "tags count up and are never reused";
	// Reads all three buttons anew on each call. A button's number is its place in the order of
	// creation, and it shows 1 when the shared value equals that number.
	auto states = [&] { return std::vector<int32>{first->getValue(), second->getValue(), third->getValue()}; };
	EXPECT_EQ(states(), (std::vector<int32>{0, 1, 0}));

	third->performEdit(1);
	EXPECT_EQ(mode->getValue(), 2);
	EXPECT_EQ(states(), (std::vector<int32>{0, 0, 1}));
	third->performEdit(0);
	EXPECT_EQ(mode->getValue(), 2) << "clicking the selected button leaves it on";
	EXPECT_EQ(states(), (std::vector<int32>{0, 0, 1}));

	// The middle one goes: the former third is button 1 and the value stays.
	second = nullptr;
	// With two buttons left, 2 matches neither of them. The shared value is not bent to fit; it
	// changes only with the next edit, which now writes 1 for the former third.
	EXPECT_EQ(mode->getValue(), 2);
	third->performEdit(1);
	EXPECT_EQ(mode->getValue(), 1);
	EXPECT_EQ(first->getValue(), 0);
	EXPECT_EQ(third->getValue(), 1);

	// The registry of groups is shared by the whole process, so the test compares with the count
	// at this point and does not expect a fixed number.
	const int32 groups = countRadioGroups();
	third = nullptr;
	EXPECT_EQ(countRadioGroups(), groups);
	first = nullptr;
	EXPECT_EQ(countRadioGroups(), groups - 1) << "the last child detaches its group";
	EXPECT_FALSE(createRadioChild(nullptr));
}

TEST(RadioValueProxy, DeadGroupsNeitherCatchNewValuesNorOutliveTheirChildren)
{
	// A group whose value was re-pointed to nothing is pruned while a child proxy lives; the
	// proxy's end must not reach the released group.
	IPtr<Binding::IntValue> inner = proxiesTestInt(0, 1, 0);
	IPtr<Binding::ValueProxy> groupValue = owned(new Binding::ValueProxy(inner));
	IPtr<RadioChildProxy> orphan = createRadioChild(groupValue);
	// The order counts from here on: orphan must still be alive when its group loses the value and
	// while another group is created, and only then be released.
	groupValue->setTarget(nullptr);
	IPtr<Binding::IntValue> other = proxiesTestInt(0, 1, 0);
	IPtr<RadioChildProxy> elsewhere = createRadioChild(other);
	orphan = nullptr;
	elsewhere = nullptr;

	// A value born where a dead group's value lived starts a group of its own.
	for(int round = 0; round < 3; round++)
	{
		// Value and buttons die at the end of each round, so the allocator may hand out the same
		// address again in the next. The value is 1, which tells the numbers apart: button 0 reads
		// 0 and button 1 reads 1.
		IPtr<Binding::IntValue> value = proxiesTestInt(0, 3, 1);
		IPtr<RadioChildProxy> button = createRadioChild(value);
		EXPECT_EQ(button->getValue(), 0) << "button 0 of a fresh group, round " << round;
		IPtr<RadioChildProxy> next = createRadioChild(value);
		EXPECT_EQ(next->getValue(), 1);
	}
}

TEST(ColorBlendValueProxy, TargetColourOverTheSceneColour)
{
	constexpr uint16 colorId = 11;
	// An ARGB colour with full alpha is negative as an int32, so the target needs the whole range;
	// a minimum of 0 would clamp the colour away.
	IPtr<Binding::IntValue> target = proxiesTestInt(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(),
	                                                int32(0xFF204060u));
	const uint32 scene = Colors::getAppColor(colorId);
	// Percentages outside 0 to 100 act like the nearest end: -5 shows the scene colour alone, 120
	// the target colour alone.
	struct
	{
		int8 percent;
		bool showsTarget;
	} const cases[] = {{-5, false}, {0, false}, {100, true}, {120, true}};
	for(const auto& test : cases)
	{
		IPtr<ColorBlendValueProxy> blend = createColorBlendValueProxy(target, colorId, test.percent);
		const uint32 shown = uint32(blend->getValue());
		// Compares only the red, green and blue bytes here; the alpha of the blend is left out.
		if(test.showsTarget)
			EXPECT_EQ(shown & 0xFFFFFFu, 0x204060u) << int(test.percent);
		else
			EXPECT_EQ(shown, scene) << int(test.percent);
	}

	IPtr<ColorBlendValueProxy> half = createColorBlendValueProxy(target, colorId, 50);
	target->setValue(int32(0xFF000000u));
	// Works out the expected colour with the same steps in 16-bit channels: the scene below, the
	// target above with its alpha at half. 0.5 × 65535 is 32767.5 and is cut to 32767; rounding it
	// up could change the last bit of the result.
	GTK::Color expected(scene);
	GTK::Color over(0xFF000000u);
	over.alpha = uint16(0.5 * 65535.0);
	expected.blend(over);
	EXPECT_EQ(uint32(half->getValue()), expected.toARGB()) << "follows its target";
	half->setValue(0);
	half->performEdit(0);
	EXPECT_EQ(uint32(half->getValue()), expected.toARGB()) << "cannot be edited";

	IPtr<Binding::IntValue> unseen = proxiesTestInt(0, 1, 0);
	std::vector<int32> heard;
	// Records each message it is sent. The using line keeps the base class's other update()
	// overloads visible, which the override would otherwise hide.
	struct Watcher : CmObject
	{
		explicit Watcher(std::vector<int32>& heard) : heard(heard) {}
		using CmObject::update;
		void update(FUnknown*, int32 message) override { heard.push_back(message); }
		std::vector<int32>& heard;
	};
	IPtr<Watcher> watcher = owned(new Watcher(heard));
	half->addDependent(watcher);
	if(Colors::SceneDependenciesImpl* dependents = Colors::getSceneDependencies())
		dependents->notify();
	// Exactly one entry is expected, so the proxy passes a scene update on once and not once for
	// each blend made before.
	EXPECT_EQ(heard, std::vector<int32>{1}) << "a scene update is announced";
	// The watcher writes into the local vector through a reference, so it is taken off the proxy
	// before the target is changed and the test ends.
	half->removeDependent(watcher);
	half->setTarget(nullptr);
	EXPECT_EQ(uint32(half->getValue()), expected.toARGB()) << "without a target the last colour stays";
	EXPECT_FALSE(createColorBlendValueProxy(nullptr, colorId, 50));
}

} // namespace
} // namespace Quillmark::AppUI::Values
