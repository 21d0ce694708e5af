#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "components/FDefaultPool.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

// A pool whose storage holds groups given by the test.
class StoredPool : public FDefaultPool
{
public:
	FDefaults* loadDefaults(const char8* name) override
	{
		loads++;
		if(std::string(name) != "Stored")
			return nullptr;
		FDefaults* group = new FDefaults(name, storedVersion);
		group->setInt("Width", 640);
		return group;
	}
	int32 storedVersion = 2;
	int32 loads = 0;
};

// An object that keeps its own settings in the pool.
class Saver : public CmObject
{
public:
	SW_OBJECT_CLASS(Saver, CmObject)
	bool writeAttributes(FAttributes& attributes) override
	{
		attributes.setInt64("Level", level);
		return true;
	}
	bool readAttributes(FAttributes& attributes) override { return attributes.getInt32("Level", level); }
	int32 level = 0;
};

} // namespace

TEST(FDefaults, TypedValuesAndConversions)
{
	FDefaults group("Window");
	EXPECT_TRUE(group.isEmpty());
	EXPECT_TRUE(group.setInt("Count", 3));
	EXPECT_FALSE(group.setIntIfAbsent("Count", 4));
	EXPECT_EQ(group.getIntValue("Count"), 3);
	EXPECT_TRUE(group.setInt64("Big", int64(1) << 40));
	EXPECT_EQ(group.getInt64Value("Big"), int64(1) << 40);
	EXPECT_TRUE(group.setString8("Number", "42"));
	EXPECT_FALSE(group.setStringIfAbsent("Number", "7"));
	EXPECT_EQ(group.getIntValue("Number"), 42);
	EXPECT_STREQ(group.getString8("Number"), "42");
	EXPECT_EQ(group.getString8("Count"), nullptr);
	EXPECT_TRUE(group.setText("Title", u"Bücher"));
	EXPECT_EQ(std::u16string(group.getString16("Title")), u"Bücher");
	double ratio = 0;
	EXPECT_FALSE(group.getFloat("Ratio", ratio));
	group.setFloat("Ratio", 0.25);
	EXPECT_TRUE(group.getFloat("Ratio", ratio));
	EXPECT_EQ(ratio, 0.25);
	int32 missing = 9;
	EXPECT_FALSE(group.getInt("Missing", missing));
	EXPECT_EQ(missing, 9);

	setCmPointSetting(&group, "Origin", Point(3, 4));
	setCmRectSetting(&group, "Frame", Rect(1, 2, 30, 40));
	ASSERT_NE(getCmPointSetting(&group, "Origin"), nullptr);
	EXPECT_EQ(getCmPointSetting(&group, "Origin")->x, 3);
	ASSERT_NE(getCmRectSetting(&group, "Frame"), nullptr);
	EXPECT_EQ(*getCmRectSetting(&group, "Frame"), Rect(1, 2, 30, 40));
	EXPECT_EQ(getCmRectSetting(&group, "Origin"), nullptr);
	EXPECT_EQ(getCmPointSetting(&group, "Count"), nullptr);
	EXPECT_NE(group.getObject("Origin"), nullptr);
	EXPECT_EQ(group.getObject("Origin", "CmRect"), nullptr);

	EXPECT_TRUE(group.removeValue("Count"));
	EXPECT_FALSE(group.removeValue("Count"));
	group.removeAll();
	EXPECT_TRUE(group.isEmpty());

	// Names compare without regard to case.
	FDefaults upper("WINDOW");
	EXPECT_TRUE(group.isEqual(&upper));
}

TEST(FDefaultPool, VersionsRemovalAndLazyLoading)
{
	StoredPool pool;
	// Reading creates an empty group of version 0.
	int32 value = 0;
	EXPECT_FALSE(pool.getInt("Fresh", "X", value));
	EXPECT_NE(pool.findDefaults("Fresh"), nullptr);
	// Case matters for the pool's names.
	pool.setInt("Case", "A", 1);
	pool.setInt("case", "A", 2);
	EXPECT_EQ(pool.getDefaults("Case")->getIntValue("A"), 1);

	// Stored with version 2: asked as 2 it loads; as 3 without create the group goes; with
	// create it comes back empty with version 3.
	FDefaults* stored = pool.getDefaults("Stored", 2, false);
	ASSERT_NE(stored, nullptr);
	EXPECT_EQ(stored->getIntValue("Width"), 640);
	EXPECT_EQ(pool.getDefaults("Stored", 3, false), nullptr);
	StoredPool second;
	FDefaults* renewed = second.getDefaults("Stored", 3, true);
	ASSERT_NE(renewed, nullptr);
	EXPECT_TRUE(renewed->isEmpty());
	EXPECT_EQ(renewed->getVersion(), 3);

	// A removed name is not fetched from storage until it is made anew.
	StoredPool third;
	third.removeDefaults("Stored");
	third.removeDefaults("Stored");
	EXPECT_EQ(third.getDefaults("Stored", 2, false), nullptr);
	EXPECT_EQ(third.loads, 0);
	EXPECT_NE(third.getDefaults("Stored", 2, true), nullptr);
	EXPECT_EQ(third.getRemovedNames().size(), 1u);
	third.setLoadingVetoed(true);
	EXPECT_EQ(third.getDefaults("Other", 0, false), nullptr);
	EXPECT_EQ(third.loads, 0);

	// The create flag alone is no version.
	EXPECT_EQ(third.getDefaults("Flagged", true)->getVersion(), 0);
	EXPECT_EQ(third.getDefaults("Unflagged", false), nullptr);

	third.close();
	EXPECT_EQ(third.getDefaults("Stored", 2, true), nullptr);
	EXPECT_FALSE(third.setInt("A", "B", 1));
}

TEST(FDefaultPool, AttributeFormAndAutoSavers)
{
	FDefaultPool pool;
	Saver saver;
	saver.level = 5;
	pool.addAutoSaver(&saver);
	pool.getDefaults("Empty");
	pool.setString16("Application", "Name", u"Shelfwright");
	pool.getDefaults("Versioned", 4)->setFloat("Zoom", 1.5);
	IPtr<CmObject> point(new CmPoint(Point(7, 8)), false);
	pool.setObject("Application", "Where", point);

	IPtr<FAttributes> tree(new FAttributes, false);
	ASSERT_TRUE(pool.writeAttributes(*tree));
	EXPECT_EQ(tree->countListItems("Entries"), 2);

	FDefaultPool copy;
	Saver other;
	copy.addAutoSaver(&other);
	copy.getDefaults("Dropped")->setInt("X", 1);
	ASSERT_TRUE(copy.readAttributes(*tree));
	EXPECT_EQ(copy.findDefaults("Dropped"), nullptr);
	EXPECT_EQ(std::u16string(copy.getString16("Application", "Name")), u"Shelfwright");
	ASSERT_NE(copy.findDefaults("Versioned", 4), nullptr);
	double zoom = 0;
	EXPECT_TRUE(copy.getDefaults("Versioned", 4)->getFloat("Zoom", zoom));
	EXPECT_EQ(zoom, 1.5);
	ASSERT_NE(getCmPointSetting(copy.findDefaults("Application"), "Where"), nullptr);
	EXPECT_EQ(getCmPointSetting(copy.findDefaults("Application"), "Where")->y, 8);
	ASSERT_NE(copy.getPendingAutoSaverAttributes(), nullptr);
	copy.applyAttributes(*copy.getPendingAutoSaverAttributes());
	EXPECT_EQ(other.level, 5);

	// Moving a group between pools copies its settings and removes it from the source.
	FDefaultPool target;
	FDefaults* moved = target.takeGroupFrom(copy, "Application");
	ASSERT_NE(moved, nullptr);
	EXPECT_EQ(std::u16string(moved->getString16("Name")), u"Shelfwright");
	EXPECT_EQ(copy.findDefaults("Application"), nullptr);

	void* face = nullptr;
	ASSERT_EQ(pool.queryInterface(IDefaultPool2::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IDefaultPool3*>(&pool));
	pool.release();
}
