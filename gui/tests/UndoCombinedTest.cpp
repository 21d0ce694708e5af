// Combined and filtered undo managers and the factory: interleaved histories, refused members,
// a combined removal that spares other histories, selective undo.

#include "UndoTestSupport.h"

namespace Quillmark {

using namespace UndoTesting;

namespace UndoCombinedTesting {

// Exercises undo managers that sit on top of others: a combined one that undoes the latest step of
// whichever member has it, and a filtered one that shows only one object's steps of its source.
// Managers come from the create functions, which need the factory installed in set-up, and are
// adopted into counted pointers at once. Tests record either through the outer manager or straight
// into a member, then compare the targets' log and the action names on both sides. Merging is off
// throughout, so each record stays a step of its own.
class CombinedFixture : public UndoFixture
{
protected:
	void SetUp() override
	{
		UndoFixture::SetUp();
		// Has to follow the base set-up, whose reset turns merging on again.
		setMergeEnabled(false);
		installUndoManagerFactory();
	}
	void TearDown() override
	{
		// One test has already removed the factory when this runs, so removing it twice has to be
		// harmless.
		uninstallUndoManagerFactory();
		UndoFixture::TearDown();
	}
	static bool record(UndoRedo::IUndoManager* manager, const std::string& name, Log* log = nullptr,
	                   CmObject* object = nullptr)
	{
		// The new target passes to the action through addTarget; the tests never delete it
		// themselves.
		return manager->performAction(makeAction(name, new LogTarget(name, log, object)), nullptr);
	}
	static IPtr<GUndoManagerBase> adopt(UndoRedo::IUndoManager* manager)
	{
		// Takes over the reference the factory returned. A null from a refused creation stays null
		// through the cast, so callers can test the result.
		return owned(dynamic_cast<GUndoManagerBase*>(manager));
	}
};

} // namespace UndoCombinedTesting

using UndoCombinedTesting::CombinedFixture;

TEST_F(CombinedFixture, UndoAndRedoFollowTheMostRecentStepAcrossMembers)
{
	auto a = adopt(createUndoManager());
	auto b = adopt(createUndoManager());
	auto combined = adopt(createCombinedUndoManager(a, b));
	ASSERT_NE(combined.get(), nullptr);
	EXPECT_EQ(combined->getCombinedUndoManager()->getMainUndoManager(), static_cast<UndoRedo::IUndoManager*>(a.get()));
	Log log;
	// Goes straight into b, yet the combined manager has to place it in its order. The next record
	// goes in through the combined manager and lands in a, its main member.
	record(b, "b1", &log);
	record(combined, "a1", &log);
	EXPECT_STREQ(combined->getUndoAction()->getName().text8(), "a1");
	EXPECT_TRUE(combined->undo());
	EXPECT_TRUE(combined->undo());
	EXPECT_FALSE(combined->undo());
	EXPECT_TRUE(combined->redo());
	// Recorded as b1, a1, the steps are undone newest first across both histories; redo starts
	// with the step undone last, which is b1.
	EXPECT_EQ(log, (Log{"do b1", "do a1", "undo a1", "undo b1", "redo b1"}));
	// Recording anywhere empties the redo order.
	record(a, "a2");
	EXPECT_EQ(combined->getRedoAction(), nullptr);
	// The steps stay with the members and only their order is kept here, which is also why the
	// factory will not take a combined manager as the source of a filtered one.
	EXPECT_FALSE(combined->ownsHistory());
	EXPECT_EQ(combined->getMacroManager(), nullptr);
	// Locking locks the members.
	combined->lock(true);
	EXPECT_TRUE(a->isLocked());
	EXPECT_TRUE(combined->isLocked());
	combined->lock(false);
	EXPECT_TRUE(combined->clear());
	EXPECT_EQ(a->getUndoAction(), nullptr);
	EXPECT_EQ(b->getUndoAction(), nullptr);
	EXPECT_EQ(combined->getUndoAction(), nullptr);
}

TEST_F(CombinedFixture, MembersAreRefusedWhenTheyWouldRepeatOrCloseACycle)
{
	auto a = adopt(createUndoManager());
	IPtr<GCombinedUndoManager> outer = owned(new GCombinedUndoManager);
	IPtr<GCombinedUndoManager> inner = owned(new GCombinedUndoManager);
	// Without members it counts as unlocked, unlike a filtered manager without a source.
	EXPECT_FALSE(outer->isLocked());
	EXPECT_TRUE(outer->addUndoManager(a));
	EXPECT_FALSE(outer->addUndoManager(a));
	EXPECT_FALSE(outer->addUndoManager(outer.get()));
	EXPECT_TRUE(outer->addUndoManager(inner.get()));
	// inner -> outer would close a cycle that lock and clear would walk for ever.
	EXPECT_FALSE(inner->addUndoManager(outer.get()));
	IPtr<GCombinedUndoManager> third = owned(new GCombinedUndoManager);
	EXPECT_TRUE(third->addUndoManager(outer.get()));
	// third holds outer and outer holds inner, so this would close a loop of three. The check has
	// to follow members of members, not just direct ones.
	EXPECT_FALSE(inner->addUndoManager(third.get()));
	outer->lock(true);
	EXPECT_TRUE(outer->isLocked());
	outer->lock(false);
	EXPECT_TRUE(outer->clear());

	// A main manager that is not a member becomes one.
	auto b = adopt(createUndoManager());
	inner->setMainUndoManager(b);
	// Both earlier attempts to add to inner were refused, so b is its one member.
	EXPECT_EQ(inner->countMembers(), 1);
	EXPECT_TRUE(record(inner.get(), "via inner"));
	EXPECT_STREQ(b->getUndoAction()->getName().text8(), "via inner");
}

TEST_F(CombinedFixture, RemovalSparesTheHistoriesThatDoNotOwnTheAction)
{
	auto a = adopt(createUndoManager());
	auto b = adopt(createUndoManager());
	auto combined = adopt(createCombinedUndoManager(a, b));
	record(a, "a1");
	record(b, "b1");
	GAction* fromA = a->getUndoAction();
	// The pointer is used again after the history has let go of the action, so the test needs a
	// reference of its own.
	IPtr<GAction> keep(fromA);
	EXPECT_TRUE(combined->removeAction(fromA));
	EXPECT_EQ(a->getUndoAction(), nullptr);
	EXPECT_STREQ(b->getUndoAction()->getName().text8(), "b1");
	EXPECT_FALSE(combined->removeAction(fromA));
}

TEST_F(CombinedFixture, CombinedWithoutMainUsesTheDefaultManager)
{
	IPtr<GCombinedUndoManager> combined = owned(new GCombinedUndoManager);
	// The fixture's reset left no default manager, so there is nowhere to record.
	EXPECT_FALSE(record(combined.get(), "lost"));
	auto fallback = adopt(createUndoManager());
	// Set after the combined manager was made: the default is looked up when recording, not when
	// constructing.
	setDefaultUndoManager(fallback);
	EXPECT_TRUE(record(combined.get(), "kept"));
	EXPECT_STREQ(fallback->getUndoAction()->getName().text8(), "kept");
	// Its copy hears the members as the original does.
	auto a = adopt(createUndoManager());
	combined->addUndoManager(a);
	IPtr<GCombinedUndoManager> copy = owned(static_cast<GCombinedUndoManager*>(combined->clone()));
	record(a, "after copy");
	EXPECT_STREQ(copy->getUndoAction()->getName().text8(), "after copy");
}

TEST_F(CombinedFixture, FilteredManagerUndoesOnlyTheStepsOfItsObject)
{
	CmObject x;
	CmObject y;
	auto source = adopt(createUndoManager());
	auto filtered = adopt(createFilteredUndoManager(source, new ObjectFilter(&x)));
	ASSERT_NE(filtered.get(), nullptr);
	CodeLog codes;
	filtered->addDependent(&codes);
	Log log;
	record(source, "X1", &log, &x);
	record(source, "Y1", &log, &y);
	record(source, "X2", &log, &x);
	record(source, "Y2", &log, &y);
	// Drops the "do" entries, so that the log below holds only what went through the view.
	log.clear();
	codes.codes.clear();
	EXPECT_STREQ(filtered->getUndoAction()->getName().text8(), "X2");
	EXPECT_TRUE(filtered->undo());
	EXPECT_EQ(log, Log{"undo X2"});
	// X2 was undone from beneath Y2, which stays executed and remains the source's next step to
	// undo.
	EXPECT_STREQ(source->getUndoAction()->getName().text8(), "Y2");
	EXPECT_STREQ(source->getRedoAction()->getName().text8(), "X2");
	EXPECT_TRUE(filtered->undo());
	EXPECT_EQ(log, (Log{"undo X2", "undo X1"}));
	EXPECT_TRUE(filtered->redo());
	EXPECT_EQ(codes.codes, (std::vector<int32>{1001, 1001, 1002}));
	EXPECT_EQ(filtered->getMacroManager(), source->getMacroManager());
	EXPECT_TRUE(record(filtered, "X3", nullptr, &x));
	// Clearing through the view empties the whole source.
	EXPECT_TRUE(filtered->clear());
	EXPECT_EQ(source->getUndoAction(), nullptr);
	// The log is declared after the view and destroyed before it, so it has to be detached here.
	filtered->removeDependent(&codes);
	// Not copied.
	EXPECT_EQ(filtered->clone(), nullptr);
}

TEST_F(CombinedFixture, FilteredManagerWithoutSourceRefusesEverything)
{
	IPtr<GFilteredUndoManager> empty = owned(new GFilteredUndoManager);
	EXPECT_TRUE(empty->isLocked());
	EXPECT_FALSE(empty->undo());
	EXPECT_FALSE(empty->redo());
	EXPECT_EQ(empty->getUndoAction(), nullptr);
	EXPECT_FALSE(record(empty.get(), "nowhere"));
	// The factory refuses sources that own no history and deletes the filter (ASan watches).
	IPtr<GCombinedUndoManager> combined = owned(new GCombinedUndoManager);
	EXPECT_EQ(createFilteredUndoManager(combined.get(), new ObjectFilter(nullptr)), nullptr);
	EXPECT_EQ(createFilteredUndoManager(nullptr, new ObjectFilter(nullptr)), nullptr);
	uninstallUndoManagerFactory();
	// With no factory left, the filter still has to be deleted and both create functions answer
	// null.
	EXPECT_EQ(createFilteredUndoManager(nullptr, new ObjectFilter(nullptr)), nullptr);
	EXPECT_EQ(createUndoManager(), nullptr);
}

} // namespace Quillmark
