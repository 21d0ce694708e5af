/*
 * Checks feature look-ups against the sources that can answer them: a fixed default, the shared
 * feature table and a layer of overrides above a base. A test installs a service in the registry
 * of a fresh root context and then usually forces the accessors to look again, because they keep
 * the object they found before. Values are then read through the free functions, so the accessor,
 * the installed service and the conversion to bool, int or double are checked together.
 */
#include "core/FeatureRegistry.h"
#include "core/FeatureSetModificator.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Model;

namespace {

class FeatureSetTest : public ::testing::Test
{
protected:
	void SetUp() override { root = Core::createAppContext(); }
	// The order matters: the new root ends the services this test installed, and the forced
	// look-ups then tie the cached accessors to that new root.
	void TearDown() override
	{
		Core::createAppContext();
		getFeatureSet(true);
		getFeatureSetModificator(true);
		Core::getComponent<IFeatureRegistry, FeatureRegistry::Context>(true);
	}
	Core::IComponentRegistry& registry() { return root->registry(); }
	Core::IAppContext* root = nullptr;
};

TEST_F(FeatureSetTest, WithNothingInstalledEveryFeatureIsOff)
{
	getFeatureSet(true);
	// The fallback answers kOff and not kUnknown, so a caller can't tell from it that no service
	// is installed.
	EXPECT_EQ(getFeatureSet()->state("LargeIcons"), IFeatureSet::kOff);
	EXPECT_FALSE(isFeatureEnabled("LargeIcons"));
	EXPECT_EQ(getFeatureInt("LargeIcons"), 0);
	EXPECT_EQ(getFeatureDouble("LargeIcons"), 0.0);
}

TEST_F(FeatureSetTest, RegistryViewAnswersFromTheSharedTable)
{
	FeatureRegistry::install(registry(), nullptr);
	getFeatureSet(true);
	getFeatureRegistry();
	Core::getComponent<IFeatureRegistry, FeatureRegistry::Context>(true);
	// The table, in contrast, answers kUnknown for a name it does not hold.
	EXPECT_EQ(getFeatureSet()->state("X"), IFeatureSet::kUnknown);

	EXPECT_TRUE(getFeatureRegistry()->registerFeature({"X", 2.7f}));
	// A duplicate name is refused and the first value stays, which is why the checks below read
	// 2.7 and not 5.
	EXPECT_FALSE(getFeatureRegistry()->registerFeature({"X", 5.0f}));
	EXPECT_TRUE(isFeatureEnabled("X"));
	// The fraction is cut off, not rounded: 2.7 gives 2.
	EXPECT_EQ(getFeatureInt("X"), 2);
	// The value is stored as a float, so the expected number has to pass through float too; 2.7 as
	// a double would differ.
	EXPECT_EQ(getFeatureDouble("X"), static_cast<double>(2.7f));

	struct Case
	{
		const char8* name;
		// Values very close to zero count as off, whatever their sign, and unregistering a feature
		// that is already off returns false.
		float value;
	} zeros[] = {{"Zero", 0.0f}, {"Tiny", 1e-8f}, {"NegativeTiny", -1e-7f}};
	for(const Case& c : zeros)
	{
		getFeatureRegistry()->registerFeature({c.name, c.value});
		EXPECT_EQ(getFeatureSet()->state(c.name), IFeatureSet::kOff) << c.name;
		EXPECT_FALSE(getFeatureRegistry()->unregisterFeature(c.name)) << c.name;
	}

	// Unregistering switches the entry off but keeps it, so a second attempt finds nothing to do.
	EXPECT_TRUE(getFeatureRegistry()->unregisterFeature("X"));
	EXPECT_EQ(getFeatureSet()->state("X"), IFeatureSet::kOff); // still known
	EXPECT_FALSE(getFeatureRegistry()->unregisterFeature("X"));
	EXPECT_FALSE(getFeatureRegistry()->unregisterFeature("Never"));
}

TEST_F(FeatureSetTest, ClampedIntegersCapNegativeValues)
{
	FeatureRegistry::install(registry(), nullptr);
	getFeatureSet(true);
	IFeatureRegistry* features = Core::getComponent<IFeatureRegistry, FeatureRegistry::Context>(true);
	features->registerFeature({"Minus", -1.0f});
	features->registerFeature({"Plus", 12.0f});
	// A negative value becomes the largest int32, so -1 acts as "no limit"; 12 passes unchanged
	// and an unknown name gives 0.
	EXPECT_EQ(getFeatureIntClamped("Minus"), 2147483647);
	EXPECT_EQ(getFeatureIntClamped("Plus"), 12);
	EXPECT_EQ(getFeatureIntClamped("Unknown"), 0);
}

TEST_F(FeatureSetTest, OverridesTakePrecedenceOverTheBase)
{
	// The base answers kUnknown for every name, so any other answer below must come from an
	// override.
	FeatureSetModificator::install(registry(), std::make_unique<FeatureSet::Context>(IFeatureSet::kUnknown));
	IFeatureSetModificator* modificator = getFeatureSetModificator(true);
	getFeatureSet(true);
	EXPECT_EQ(getFeatureSet()->state("Y"), IFeatureSet::kUnknown);

	modificator->setInt("Y", 0, 5);
	EXPECT_EQ(getFeatureInt("Y"), 5);
	modificator->setDouble("Z", 0, 0.25);
	EXPECT_EQ(getFeatureDouble("Z"), 0.25);
	// Replaces the integer override on Y. getInt() now returns the state 3 and leaves the caller's
	// 77 untouched.
	modificator->setState("Y", 3);
	int32 value = 77;
	EXPECT_EQ(getFeatureSet()->getInt("Y", value), 3);
	EXPECT_EQ(value, 77);
	EXPECT_EQ(getFeatureSet()->state("Y"), 3);
	// A name has one override at a time: after setInt() and setState(), a single removal brings
	// back the base's answer and a second one fails.
	EXPECT_TRUE(modificator->removeOverride("Y"));
	EXPECT_FALSE(modificator->removeOverride("Y"));
	EXPECT_EQ(getFeatureSet()->state("Y"), IFeatureSet::kUnknown);
}

TEST_F(FeatureSetTest, InstallersKeepWhatIsPresent)
{
	FeatureSet::install(registry(), 3);
	EXPECT_EQ(getFeatureSet(false)->state("A"), 3);
	// The second installer finds a feature set already present and does nothing, so the state
	// stays 3.
	FeatureSet::install(registry(), 4);
	EXPECT_EQ(getFeatureSet(false)->state("A"), 3);

	FeatureSetModificator::install(registry());
	void* first = registry().find(IFeatureSetModificator::interfaceName).object;
	FeatureSetModificator::install(registry());
	EXPECT_EQ(registry().find(IFeatureSetModificator::interfaceName).object, first);
}

TEST_F(FeatureSetTest, ScopedOverridesEndWithTheirScope)
{
	FeatureSetModificator::install(registry(), std::make_unique<FeatureSet::Context>(IFeatureSet::kOff));
	getFeatureSetModificator(true);
	getFeatureSet(true);
	static const char8* const names[] = {"A", "B"};
	{
		ScopedFeatureOverride scope(0, names, 2, int32(9));
		EXPECT_EQ(getFeatureInt("A"), 9);
		EXPECT_EQ(getFeatureInt("B"), 9);
		// The duty to remove the overrides passes from `scope` to `moved` to `gone`, and is
		// carried out when the innermost block closes.
		ScopedFeatureOverride moved(std::move(scope));
		{
			ScopedFeatureOverride gone(std::move(moved));
		}
		EXPECT_FALSE(isFeatureEnabled("A"));
		// Sets a new override on B as a probe: if a moved-from scope still removed B, the check
		// after the block would fail. State 0 counts as enabled.
		getFeatureSetModificator()->setState("B", 0);
		// `scope` and `moved` end here, moved from: they must remove nothing.
	}
	EXPECT_TRUE(isFeatureEnabled("B"));
	{
		// Without a value the override simply switches the feature on. The count 1 limits it to
		// "A".
		ScopedFeatureOverride again(0, names, 1);
		EXPECT_TRUE(isFeatureEnabled("A"));
		again.undo();
		EXPECT_FALSE(isFeatureEnabled("A"));
	}
}

} // namespace
