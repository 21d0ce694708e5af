// Selections: adding by identity, removing, the deferred and batched notifications their
// observer and dependents hear, clones, an observer that goes while its selection lives on, and
// the least viewer's model with its selection and the mode switch of a new model.

#include "ViewTestSupport.h"

#include "base/UpdateHandler.h"
#include "gui/app/UDragPack.h"
#include "gui/edit/DefaultSelectionFactory.h"
#include "gui/edit/GSelectionList.h"
#include "gui/edit/ISelectionObserver.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"

#include <memory>

namespace Quillmark {

namespace SelectionTesting {

// The callbacks share one string, so a comparison checks their order as well as their number.
// Entries end in a space: two updates in a row read "update1 update1 ".
class RecordingObserver : public ISelectionObserver
{
public:
	void selectionWillChange(GSelection*) override { log += "will "; }
	void selectionDidChange(GSelection*) override { log += "did "; }
	void selectionCreated(GSelection*) override { log += "created "; }
	void update(CmObject*, int32 message) override { log += "update" + std::to_string(message) + " "; }

	std::string log;
};

class CountingDependent : public FObject
{
public:
	void update(FUnknown*, int32 message) override { messages.push_back(message); }
	std::vector<int32> messages;
};

// Counts its calls in the caller's integer, held by reference, so that integer must outlive the
// factory. The observer is a raw pointer, and the factory keeps no reference to it.
class ObservedFactory : public ISelectionFactory
{
public:
	ObservedFactory(ISelectionObserver* observer, int32& asked) : observer(observer), asked(asked) {}
	GSelection* createSelection() override
	{
		++asked;
		return new GSelectionList(observer);
	}

private:
	ISelectionObserver* observer;
	int32& asked;
};

// The tests pass this viewer to ObservedFactory as the selection's observer, so its log shows what
// a selection tells its viewer. It has no entry for the end of a change, unlike RecordingObserver.
class TestViewer : public GViewer
{
public:
	explicit TestViewer(GViewerModel* model = nullptr) : GViewer(Rect(0, 0, 100, 100), model) {}

	void selectionChanging(GSelection*) override { log += "will "; }
	void selectionCreated(GSelection*) override { log += "created "; }
	void selectionKindChanging(uint32 oldMode, uint32 newMode) override
	{
		log += "mode " + std::to_string(oldMode) + ">" + std::to_string(newMode) + " ";
	}
	void update(CmObject*, int32 message) override { log += "update" + std::to_string(message) + " "; }

	std::string log;
};

// Additions and removals announce themselves later, so a log read before this runs can lack their
// updates.
void drain()
{
	UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr);
}

// The selected objects by their names.
std::string contentsOf(const GSelection& selection, const std::vector<IPtr<CmObject>>& objects)
{
	// Letters follow the selection's order, not the order of the objects: selecting the third and
	// then the first gives "ca". An object that is not in the list adds no letter.
	std::string text;
	std::unique_ptr<CmIterator> iterator(selection.newIterator());
	while(iterator && !iterator->done())
	{
		CmObject* object = iterator->next();
		for(size_t i = 0; i < objects.size(); ++i)
			if(objects[i].get() == object)
				text += char('a' + i);
	}
	return text;
}

class MatchObject : public CmObjectFilter
{
public:
	// Compares pointers, so an equal but distinct object does not match.
	explicit MatchObject(CmObject* wanted) : wanted(wanted) {}
	bool matches(CmObject* object) override { return object == wanted; }

private:
	CmObject* wanted;
};

} // namespace SelectionTesting

using namespace SelectionTesting;

class SelectionTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		UpdateHandler::instance(true);
		for(int32 i = 0; i < 3; ++i)
			objects.push_back(owned(new CmObject));
		selection = owned(new GSelectionList(&observer));
		selection->addDependent(&dependent);
	}
	void TearDown() override
	{
		// The dependent is a member of the fixture, so it is taken off while the selection still
		// exists; after the reset there would be nothing to remove it from.
		selection->removeDependent(&dependent);
		selection.reset();
		ViewTest::TearDown();
	}
	// Selects the first objects, then forgets what that told.
	void selectFirst(int32 count)
	{
		for(int32 i = 0; i < count; ++i)
			selection->add(objects[size_t(i)]);
		// Drain before clearing: otherwise the updates of these additions would arrive later and
		// land in the log of the operation under test.
		drain();
		observer.log.clear();
		dependent.messages.clear();
	}

public:
	// Public because the case lambdas reach it through a SelectionTest reference, which protected
	// access would refuse them. Just 'a' to 'c' are valid: 'c' gives index 2, the last of the
	// three objects.
	CmObject* object(char name) { return objects[size_t(name - 'a')]; }

protected:
	std::vector<IPtr<CmObject>> objects;
	RecordingObserver observer;
	CountingDependent dependent;
	IPtr<GSelectionList> selection;
};

// One row of the table: answers has a '1' or '0' for each bool result in call order, contents
// lists the selected letters in order, and observerLog must match exactly, trailing space
// included.
struct SelectionCase
{
	const char* name;
	// How many objects, counted from 'a', are selected beforehand: 0 to 3.
	int32 selectedBefore;
	// Runs the operations, draining the deferred notifications after each; answers their results.
	std::function<std::string(SelectionTest&, GSelectionList&)> run;
	const char* answers;
	const char* contents;
	const char* observerLog;
};

TEST_F(SelectionTest, OperationsChangeByIdentityAndNotifyAsTheCasesSay)
{
	auto answer = [](bool result) { return std::string(result ? "1" : "0"); };
	const SelectionCase cases[] = {
	    {"the same object twice", 0,
	     [&](SelectionTest& t, GSelectionList& s) {
		     std::string a = answer(s.add(t.object('a')));
		     drain();
		     // The second add answers false and announces nothing, which leaves a single update in
		     // the log.
		     a += answer(s.add(t.object('a')));
		     drain();
		     return a;
	     },
	     "10", "a", "update1 "},
	    {"null", 1, [&](SelectionTest&, GSelectionList& s) { return answer(s.add(nullptr)); }, "0", "a", ""},
	    {"removing what is not selected", 2,
	     [&](SelectionTest& t, GSelectionList& s) { return answer(s.remove(t.object('c'))); }, "0", "ab", ""},
	    {"removing by position", 3, [&](SelectionTest&, GSelectionList& s) { return answer(s.removeAt(0)); }, "0",
	     "abc", ""},
	    {"removing all of nothing", 0,
	     [&](SelectionTest&, GSelectionList& s) {
		     // Emptying an empty selection still announces one update.
		     s.removeAll();
		     return std::string();
	     },
	     "", "", "update1 "},
	    {"removing by filter", 3,
	     [&](SelectionTest& t, GSelectionList& s) {
		     MatchObject filter(t.object('b'));
		     return answer(s.removeFiltered(filter));
	     },
	     "1", "ac", "update1 "},
	    {"a batch with notifications off", 1,
	     [&](SelectionTest& t, GSelectionList& s) {
		     // The setter answers the previous state: turning off gives 1, turning on gives 0,
		     // turning on again gives 1, hence "101". The three changes made in between come out
		     // as one update.
		     std::string a = answer(s.setNotifyChanges(false));
		     s.add(t.object('b'));
		     s.add(t.object('c'));
		     s.remove(t.object('a'));
		     drain();
		     a += answer(s.setNotifyChanges(true));
		     a += answer(s.setNotifyChanges(true));
		     drain();
		     return a;
	     },
	     "101", "bc", "update1 "},
	    {"select only, with observer and quietly", 3,
	     [&](SelectionTest& t, GSelectionList& s) { return answer(s.selectOnly(t.object('c'), true, true)); }, "1",
	     "c", "will update1 did "},
	    {"deselect with observer, not quietly", 3,
	     [&](SelectionTest& t, GSelectionList& s) {
		     // With the last argument false the update is deferred and follows "did". The
		     // selectOnly case above passes true and hears the update between "will" and "did".
		     std::string a = answer(s.deselect(t.object('b'), true, false));
		     drain();
		     return a;
	     },
	     "1", "ac", "will did update1 "},
	    {"deselect all without observer, quietly", 2,
	     [&](SelectionTest&, GSelectionList& s) {
		     // Leaving the observer out drops "will" and "did", but the update still reaches it.
		     s.deselectAll(false, true);
		     return std::string();
	     },
	     "", "", "update1 "},
	};
	for(const SelectionCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Even on an empty selection this leaves an update behind, which selectFirst drains and
		// clears, also for a count of 0.
		selection->removeAll();
		selectFirst(c.selectedBefore);
		const std::string answers = c.run(*this, *selection);
		// Some cases return without draining, so their deferred updates are delivered here before
		// the logs are compared.
		drain();
		EXPECT_EQ(answers, c.answers);
		EXPECT_EQ(contentsOf(*selection, objects), c.contents);
		// contentsOf skips objects it does not know, so the count is what would reveal an extra
		// one.
		EXPECT_EQ(selection->count(), int32(std::string(c.contents).size()));
		EXPECT_EQ(observer.log, c.observerLog);
		// The dependents hear every notification the observer hears.
		int32 updates = 0;
		// Searching on from at + 1 finds the next entry: "will did update1 " counts one.
		// Dependents get no message for "will" or "did".
		for(size_t at = observer.log.find("update"); at != std::string::npos; at = observer.log.find("update", at + 1))
			++updates;
		EXPECT_EQ(int32(dependent.messages.size()), updates);
		// The cases share one selection, so a case that turns notifications off must turn them on
		// again.
		EXPECT_TRUE(selection->isNotifying());
	}
}

TEST_F(SelectionTest, CloneKeepsOrderFlagsAndObserverAndChangesApart)
{
	// Added against the order of the names, so that "ca" proves the clone keeps the order of
	// selection.
	selection->add(object('c'));
	selection->add(object('a'));
	selection->setMarked();
	drain();
	IPtr<GSelectionList> copy = owned(static_cast<GSelectionList*>(selection->clone()));
	EXPECT_EQ(copy->getRefCount(), 1);
	EXPECT_EQ(contentsOf(*copy, objects), "ca");
	EXPECT_EQ(copy->getFlags(), selection->getFlags());
	EXPECT_EQ(copy->getObserver(), &observer);

	observer.log.clear();
	copy->remove(object('c'));
	copy->add(object('b'));
	drain();
	EXPECT_EQ(contentsOf(*copy, objects), "ab");
	EXPECT_EQ(contentsOf(*selection, objects), "ca");
	EXPECT_TRUE(selection->containsEqual(object('c')));
	EXPECT_FALSE(copy->containsEqual(object('c')));
	// Both updates come from the copy, one for the removal and one for the addition, though a
	// single drain follows them. The original adds none.
	EXPECT_EQ(observer.log, "update1 update1 ");
}

TEST_F(SelectionTest, WithoutObserverOnlyTheDependentsHear)
{
	IPtr<GSelectionList> plain = owned(new GSelectionList);
	CountingDependent listener;
	plain->addDependent(&listener);
	plain->add(object('a'));
	drain();
	// Without an observer this call has no effect on the dependents either: the one message
	// expected below comes from the add.
	plain->notifyWillChange();
	// The listener is declared after the selection and so is destroyed before it; it has to be
	// taken off first.
	plain->removeDependent(&listener);
	EXPECT_EQ(listener.messages, std::vector<int32>{1});
	EXPECT_EQ(observer.log, "");
}

TEST_F(SelectionTest, AnObserverThatWentIsNotCalledBySelectionsThatOutliveIt)
{
	int32 asked = 0;
	// A plain pointer, because the test gives up the viewer by hand while the selection, its clone
	// and the drag pack live on.
	auto* viewer = new TestViewer;
	viewer->getModel()->setSelectionFactory(new ObservedFactory(viewer, asked));
	IPtr<GSelection> carried(viewer->getSelection());
	ASSERT_TRUE(carried);
	EXPECT_EQ(viewer->log, "created ");
	// A drag pack holds the selection as its data; a clone keeps the observer too.
	IPtr<UDragPack> pack = owned(new UDragPack(carried, nullptr, 0));
	IPtr<GSelection> copy = owned(static_cast<GSelection*>(carried->clone()));
	viewer->release();

	EXPECT_EQ(carried->getObserver(), nullptr);
	EXPECT_EQ(copy->getObserver(), nullptr);
	// These calls would reach the released viewer if either selection still held its pointer;
	// selectOnly even asks for the observer to be told.
	carried->add(object('a'));
	copy->selectOnly(object('b'), true, true);
	carried->notifyCreated();
	drain();
	EXPECT_EQ(carried->count(), 1);
	EXPECT_EQ(asked, 1);
}

TEST_F(SelectionTest, TheClassRegistryMakesListsAndKnowsTheAbstractBase)
{
	ClassFactory* registry = ClassFactory::instance();
	const MetaClass* list = registry->findByName("GSelectionList");
	const MetaClass* base = registry->findByName("GSelection");
	ASSERT_TRUE(list && base);
	EXPECT_EQ(list->baseClass, base);
	EXPECT_EQ(base->baseClass, &CmContainer::classRecord);
	// The abstract base has a class record for lookups and type checks, but creating an instance
	// from it gives null.
	EXPECT_EQ(base->createInstance(), nullptr);
	IPtr<FUnknown> made = owned(registry->createInstance("GSelectionList"));
	auto* selection = objectCast<GSelectionList>(made);
	ASSERT_TRUE(selection);
	EXPECT_TRUE(selection->isTypeOf("CmContainer", true));
	EXPECT_EQ(selection->getObserver(), nullptr);
	EXPECT_EQ(selection->getSelectionMode(), 1u);
	EXPECT_TRUE(selection->isNotifying());
}

TEST_F(SelectionTest, TheModelMakesItsSelectionOnceThroughItsFactory)
{
	auto viewer = owned(new TestViewer);
	// The default factory makes a list without observer.
	GSelection* first = viewer->getSelection();
	ASSERT_TRUE(first);
	EXPECT_TRUE(first->isA("GSelectionList"));
	EXPECT_EQ(first->getObserver(), nullptr);
	EXPECT_EQ(viewer->getSelection(), first);

	GViewerModel mocked;
	mocked.setSelectionFactory(new SelectionFactoryMock);
	EXPECT_EQ(mocked.getSelection(), nullptr);

	int32 asked = 0;
	GViewerModel none;
	// With options 0 the model answers null without asking its factory, as the count of 0 shows.
	none.setOptions(0);
	none.setSelectionFactory(new ObservedFactory(&observer, asked));
	EXPECT_EQ(none.getSelection(), nullptr);
	EXPECT_EQ(asked, 0);

	GViewerModel observed;
	observed.setSelectionFactory(new ObservedFactory(&observer, asked));
	EXPECT_TRUE(observed.getSelection());
	EXPECT_TRUE(observed.getSelection());
	EXPECT_EQ(asked, 1);
	// The fixture's own selection was built directly with this observer and logged nothing, so
	// "created" stems from the model's request.
	EXPECT_EQ(observer.log, "created ");
}

TEST_F(SelectionTest, ANewModelWithoutTheSelectionsModeDropsTheSelection)
{
	struct ModeCase
	{
		uint32 newModes;
		const char* log;
		bool emptied;
	};
	// The old selection has mode 1. The masks 2 and 12 lack that bit, so it is emptied and marked;
	// 5 contains it. A mask of 0 lacks it too, yet leaves the selection alone.
	const ModeCase cases[] = {
	    {2, "mode 1>2 will update1 ", true},
	    {4 | 8, "mode 1>1 will update1 ", true},
	    {1 | 4, "", false},
	    {0, "", false},
	};
	for(const ModeCase& c : cases)
	{
		SCOPED_TRACE(c.newModes);
		int32 asked = 0;
		auto viewer = owned(new TestViewer);
		viewer->getModel()->setSelectionFactory(new ObservedFactory(viewer, asked));
		GSelection* old = viewer->getSelection();
		old->add(object('a'));
		drain();
		viewer->log.clear();
		// Holds a reference of its own, since the old selection is examined after the viewer has
		// changed models.
		IPtr<GSelection> keep(old);

		viewer->setModel(new GViewerModel(c.newModes));
		drain();
		EXPECT_EQ(viewer->log, c.log);
		EXPECT_EQ(old->isEmpty(), c.emptied);
		EXPECT_EQ((old->getFlags() & GSelection::kMarked) != 0, c.emptied);
		// Even a selection that was not emptied stays behind with the old model: the viewer now
		// answers a different one.
		EXPECT_NE(viewer->getSelection(), old);
	}
}

} // namespace Quillmark
