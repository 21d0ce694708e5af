/*
 * Checks presets, multi-presets and pointers to shared objects, in memory and as attributes.
 * Pointers are entered in one list for the whole process, which passes an object's changes on to
 * the owners and can replace an object in its pointers at one go. Owner records these notices so
 * that the tests can count them. The list outlives a single test, so its size is compared with the
 * size before, not with zero.
 */
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/UpdateHandler.h"
#include "components/FMultiPreset.h"
#include "components/FPreset.h"
#include "components/FPresetPointer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;

namespace {

// An owner of pointers that records what it is told.
class Owner : public CmObject
{
public:
	SW_OBJECT_CLASS(Owner, CmObject)
	void update(CmObject* changedObject, int32 message) override { told.push_back(changedObject); }
	// Plain addresses that are compared but never followed; they hold no references, so recording
	// does not disturb the counts under test.
	std::vector<CmObject*> told;
};

class PresetModel : public ::testing::Test
{
protected:
	// Asking for the handler ensures that it exists before a test sends changes through it.
	void SetUp() override { UpdateHandler::instance(); }
};

} // namespace

TEST_F(PresetModel, ChangesReachEveryOwnerOnce)
{
	IPtr<CmString> a(new CmString, false);
	Owner x, y;
	int32 listedBefore = FPresetPointerList::instance().countListed();
	{
		FPresetPointer first(a, &x);
		FPresetPointer second(a, &y);
		EXPECT_EQ(FPresetPointerList::instance().countPointersTo(a), 2);
		a->changed(1);
		// One notice per pointer: the list depends on the object once.
		EXPECT_EQ(x.told.size(), 1u);
		EXPECT_EQ(y.told.size(), 1u);
	}
	// Both pointers are gone, so this change must reach nobody and the count stays at 1.
	a->changed(1);
	EXPECT_EQ(x.told.size(), 1u);
	EXPECT_EQ(FPresetPointerList::instance().countListed(), listedBefore);
}

TEST_F(PresetModel, ReplaceObjectTellsOwnersButTheExcepted)
{
	IPtr<CmString> a(new CmString, false);
	IPtr<CmString> b(new CmString, false);
	Owner x, y, z;
	FPresetPointer px(a, &x), py(a, &y), pz(a, &z);
	FPresetPointerList::instance().replaceObject(a, b, &z);
	EXPECT_EQ(px.getObject(), b.get());
	// The exception concerns the notice alone: pz moves to b like the others, but z is not told.
	EXPECT_EQ(pz.getObject(), b.get());
	EXPECT_EQ(x.told, std::vector<CmObject*>{b.get()});
	EXPECT_EQ(y.told, std::vector<CmObject*>{b.get()});
	EXPECT_TRUE(z.told.empty());
	// No pointer still holds the replaced object; the reference left is the test's own.
	EXPECT_EQ(a->getRefCount(), 1);
	// Replacing with none tells nobody.
	FPresetPointerList::instance().replaceObject(b, nullptr, nullptr);
	EXPECT_EQ(px.getObject(), nullptr);
	EXPECT_EQ(x.told.size(), 1u);
}

TEST_F(PresetModel, APointerEmptiedByReplacementIsListedOnce)
{
	IPtr<CmString> a(new CmString, false);
	IPtr<CmString> b(new CmString, false);
	Owner x;
	int32 listedBefore = FPresetPointerList::instance().countListed();
	{
		FPresetPointer pointer(a, &x);
		FPresetPointerList::instance().replaceObject(a, nullptr, nullptr);
		pointer.setObject(b);
		// One more and not two: a second entry would stay behind when the pointer is destroyed.
		EXPECT_EQ(FPresetPointerList::instance().countListed(), listedBefore + 1);
		b->changed(1);
		EXPECT_EQ(x.told.size(), 1u);
	}
	// The destroyed pointer left no entry behind that a later change would walk.
	EXPECT_EQ(FPresetPointerList::instance().countListed(), listedBefore);
	b->changed(1);
	EXPECT_EQ(x.told.size(), 1u);
}

TEST_F(PresetModel, PresetNamesFlagsAndAttributes)
{
	FPreset fixed(nullptr, u"Factory");
	// With no flags set the preset may not be modified, and setName leaves the name as it is.
	fixed.setFlags(0);
	fixed.setName(u"Changed");
	EXPECT_EQ(std::u16string(fixed.getName().text16()), u"Factory");
	EXPECT_FALSE(fixed.isRenamed());

	IPtr<FAttributes> tree(new FAttributes, false);
	fixed.writeAttributes(*tree);
	EXPECT_FALSE(tree->contains("Object"));
	// The stored entry is the negative of canModify, so 1 here reads back as false.
	EXPECT_EQ(tree->getInt64Value("No Modify"), 1);
	FPreset read;
	read.readAttributes(*tree);
	EXPECT_EQ(read.getObject(), nullptr);
	EXPECT_FALSE(read.canModify());
	EXPECT_FALSE(read.isRenamed());

	FPreset user(new CmString, u"Mine");
	user.setName(u"Renamed");
	EXPECT_TRUE(user.isRenamed());
	IPtr<FAttributes> second(new FAttributes, false);
	user.writeAttributes(*second);
	// The entry is written for names that were not changed; when it is missing, the reader takes
	// the preset as renamed.
	EXPECT_FALSE(second->contains("Unrenamed"));
	FPreset back;
	back.readAttributes(*second);
	EXPECT_TRUE(back.canModify());
	EXPECT_TRUE(back.isRenamed());
	ASSERT_NE(back.getObject(), nullptr);
	EXPECT_TRUE(back.getObject()->isTypeOf("CmString"));

	// Presets order before lists and by exact names.
	FPreset lower(nullptr, u"a");
	// Exact comparison puts "Renamed" before "a", since capital letters have lower codes. Ignoring
	// case would turn the result round.
	EXPECT_EQ(user.compare(&lower), -1);
	EXPECT_EQ(user.compare(nullptr), 1);
}

TEST_F(PresetModel, MultiPresets)
{
	Owner owner;
	IPtr<FMultiPreset> multi(new FMultiPreset, false);
	FPresetPointer outside(multi, &owner);
	CmString* first = new CmString;
	multi->addPreset(first);
	multi->addPreset(new CmString);
	EXPECT_EQ(multi->getPresetAt(0), first);
	EXPECT_EQ(multi->getPresetAt(2), nullptr);

	// A copy holds copies; it equals the original preset by preset.
	IPtr<CmObject> copy(multi->clone(), false);
	EXPECT_TRUE(static_cast<FMultiPreset*>(copy.get())->isCopy());
	// The copy has objects of its own, so equality must rest on their contents and not on
	// addresses.
	EXPECT_TRUE(copy->isEqual(multi));

	// Replacing with one of another size changes nothing.
	IPtr<FMultiPreset> smaller(new FMultiPreset, false);
	smaller->addPreset(new CmString);
	// One preset against two: the call is ignored, and the owner hears nothing of it either.
	multi->replaceWith(smaller, nullptr);
	EXPECT_EQ(multi->getPresetAt(0), first);
	// With the same size every item follows, and the owners of pointers to it are told.
	multi->replaceWith(copy, nullptr);
	// The items are shared with the copy, not cloned again, so the addresses match.
	EXPECT_EQ(multi->getPresetAt(0), static_cast<FMultiPreset*>(copy.get())->getPresetAt(0));
	// Two items changed, but the owner gets one notice, and it names the multi-preset.
	EXPECT_EQ(owner.told, std::vector<CmObject*>{multi.get()});

	IPtr<FAttributes> tree(new FAttributes, false);
	multi->writeAttributes(*tree);
	FMultiPreset read;
	EXPECT_TRUE(read.readAttributes(*tree));
	EXPECT_EQ(read.countPresets(), 2);
	IPtr<FAttributes> noFlag(new FAttributes, false);
	FMultiPreset refused;
	// An empty tree is refused and not read as a multi-preset without items.
	EXPECT_FALSE(refused.readAttributes(*noFlag));
	EXPECT_EQ(refused.countPresets(), 0);
}
