// The cache of custom-settings models: the first model of a name stays, look-ups by focus
// path, the best match with its ties and misses, and the collections.

#include "gui/customsettings/CustomSettingsModelCache.h"

#include <gtest/gtest.h>

namespace Quillmark::CustomSettings {
namespace {

// Fills the one shared ModelCache with named models and checks what its look-ups return. The tests
// work on the same instance, so TearDown empties it; otherwise the models of one test would answer
// in the next. Collections come in name order, whatever the order of adding, and names() joins
// them into one string to compare.
class CustomSettingsModelCacheTest : public ::testing::Test
{
protected:
	void TearDown() override { cache().clear(); }
	static ModelCache& cache() { return ModelCache::instance(); }
	static ModelImplPtr add(const char* name, const char* focusPath)
	{
		ModelImplPtr model = ModelImpl::make();
		model->name = name;
		model->setFocusPath(focusPath);
		// The model is returned even when the cache drops it because its name is taken.
		cache().add(model.get());
		return model;
	}
	static std::string names(const std::vector<ModelPtr>& models)
	{
		std::string text;
		for(const ModelPtr& model : models)
			text += (text.empty() ? "" : ",") + model->getName();
		return text;
	}
};

TEST_F(CustomSettingsModelCacheTest, TheFirstModelOfANameStaysAndIsFoundByNameOrFocusPath)
{
	ModelImplPtr first = add("tools", "main:top");
	add("tools", "other");
	EXPECT_EQ(cache().find("tools").get(), static_cast<Model*>(first.get()));
	EXPECT_FALSE(cache().find("missing"));
	EXPECT_EQ(cache().findByFocusPath({"main", "top"}).get(), static_cast<Model*>(first.get()));
	EXPECT_FALSE(cache().findByFocusPath({"other"})) << "the dropped model is not cached";
}

TEST_F(CustomSettingsModelCacheTest, TheBestMatchKeepsTheFirstInNameOrderOnATie)
{
	add("b-zone", "main:left:x");
	add("a-zone", "main:right:x");
	add("c-zone", "main:left:y");
	add("d-plain", "");
	// All three parts agree with c-zone, two with b-zone and one with a-zone.
	EXPECT_EQ(cache().findBestMatch({"main", "left", "y"})->getName(), "c-zone");
	// a-zone and b-zone both agree in "main" and "x"; a-zone wins by name, although b-zone was
	// added first.
	EXPECT_EQ(cache().findBestMatch({"main", "other", "x"})->getName(), "a-zone") << "two agree at two places";
	EXPECT_FALSE(cache().findBestMatch({"side", "none"})) << "no model agrees anywhere";

	std::vector<ModelPtr> found;
	EXPECT_TRUE(cache().collectMatching({"main", "left"}, found));
	EXPECT_EQ(names(found), "b-zone,c-zone");
	found.clear();
	EXPECT_TRUE(cache().collectMatching({}, found));
	EXPECT_EQ(names(found), "a-zone,b-zone,c-zone,d-plain") << "no parts: every model";
	found.clear();
	// d-plain has no focus path and drops out here.
	EXPECT_TRUE(cache().collectWithFocusPath(found));
	EXPECT_EQ(names(found), "a-zone,b-zone,c-zone");
}

} // namespace
} // namespace Quillmark::CustomSettings
