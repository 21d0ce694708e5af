/*
 * Tests how UpdateHandler carries change messages from a subject to its dependents. triggerUpdates
 * delivers at once, while deferUpdates queues a change until triggerDeferredUpdates runs. After
 * delivery the subject itself is told through updateDone. The listeners write to one shared log,
 * so its entries show who was told, with what and in which order. Many tests call back into the
 * handler from inside a delivery, since dependents may add, remove, defer and trigger there. Most
 * use a handler of their own; one checks the process-wide instance that FObject uses.
 */
#include "base/UpdateHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

// Records each updateDone. unknown() takes the FUnknown reached through IDependent, which is the
// pointer the handler reports to listeners, so the two can be compared directly.
class Subject : public FObject
{
public:
	void updateDone(int32 message) override { done.push_back(message); }
	FUnknown* unknown() { return static_cast<IDependent*>(this); }
	std::vector<int32> done;
};

// One delivery as a listener saw it. The defaulted comparison covers all three fields, so
// comparing logs checks sender, message, receiver and order together. The pointer holds no
// reference.
struct Heard
{
	FUnknown* from;
	int32 message;
	int32 listener;
	bool operator==(const Heard&) const = default;
};

// Logs first and then runs onUpdate if one is set, so a callback that looks at the log already
// finds its own entry. The log is held by reference and has to outlive the listener.
class Listener : public FObject
{
public:
	Listener(std::vector<Heard>& log, int32 id) : log(log), id(id) {}
	void update(FUnknown* changed, int32 message) override
	{
		log.push_back({changed, message, id});
		if(onUpdate)
			onUpdate(changed, message);
	}
	std::vector<Heard>& log;
	int32 id;
	std::function<void(FUnknown*, int32)> onUpdate;
};

class UpdateHandlerTest : public testing::Test
{
protected:
	// Members are destroyed in reverse order, so the handler and the log declared here outlast the
	// subjects and listeners that depend on them.
	IPtr<UpdateHandler> handler = owned(new UpdateHandler);
	std::vector<Heard> log;
	IPtr<Subject> subject = owned(new Subject);
	IPtr<Subject> other = owned(new Subject);
	IPtr<Listener> first = owned(new Listener(log, 1));
	IPtr<Listener> second = owned(new Listener(log, 2));

	// Runs while the subjects, the listeners and the handler are all still alive, and clears both
	// the registrations and the queued changes of each subject before any of them is destroyed.
	void TearDown() override
	{
		for(Subject* s : {subject.get(), other.get()})
		{
			handler->removeDependent(s->unknown(), nullptr);
			handler->cancelUpdates(s->unknown());
		}
	}
};

} // namespace

TEST_F(UpdateHandlerTest, FacesAndNullArguments)
{
	void* face = nullptr;
	ASSERT_EQ(handler->queryInterface(IUpdateManager::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IUpdateManager*>(handler.get()));
	ASSERT_EQ(handler->queryInterface(IUpdateHandler::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IUpdateHandler*>(handler.get()));
	// The handler began with one reference and each of the two successful queries added one. The
	// two releases below give those back.
	EXPECT_EQ(handler->getRefCount(), 3);
	handler->release();
	handler->release();
	EXPECT_TRUE(handler->isTypeOf("UpdateHandler", false));

	EXPECT_EQ(handler->addDependent(nullptr, first), ResultFalse);
	EXPECT_EQ(handler->addDependent(subject->unknown(), nullptr), ResultFalse);
	EXPECT_EQ(handler->removeDependent(nullptr, nullptr), ResultFalse);
	EXPECT_EQ(handler->triggerUpdates(nullptr, 1), ResultFalse);
	EXPECT_EQ(handler->deferUpdates(nullptr, 1), ResultFalse);
	EXPECT_EQ(handler->cancelUpdates(nullptr), ResultFalse);
}

TEST_F(UpdateHandlerTest, DependentAddedTwiceIsToldTwiceAndRemovedAtOnce)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(subject->unknown(), first);
	EXPECT_EQ(handler->triggerUpdates(subject->unknown(), 7), ResultOk);
	// Registrations are not merged: two of them mean two deliveries, while the subject is told
	// only once that its change is done.
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 7, 1}, {subject->unknown(), 7, 1}}));
	EXPECT_EQ(subject->done, std::vector<int32>{7});

	// A single removal drops both registrations.
	handler->removeDependent(subject->unknown(), first);
	log.clear();
	// ResultFalse here says that nobody was there to be told.
	EXPECT_EQ(handler->triggerUpdates(subject->unknown(), 8), ResultFalse);
	EXPECT_TRUE(log.empty());
	// Without dependents the subject still hears that its change is done.
	EXPECT_EQ(subject->done, (std::vector<int32>{7, 8}));
}

TEST_F(UpdateHandlerTest, DestructionMessageIsNotFollowedByUpdateDone)
{
	handler->addDependent(subject->unknown(), first);
	// The dependent still hears of the destruction, but the subject is not called afterwards.
	handler->triggerUpdates(subject->unknown(), FObject::kDestroyed);
	EXPECT_EQ(log.size(), 1u);
	EXPECT_TRUE(subject->done.empty());
}

TEST_F(UpdateHandlerTest, DependentRemovedDuringDeliveryIsNotTold)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(subject->unknown(), second);
	// The second listener was registered when the delivery began, so the handler must notice
	// removals before each call and not just work through a list taken at the start. Removing from
	// inside the callback is permitted.
	first->onUpdate = [&](FUnknown* changed, int32) { handler->removeDependent(changed, second); };
	handler->triggerUpdates(subject->unknown(), 1);
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}}));
}

TEST_F(UpdateHandlerTest, DependentRemovedEverywhereDuringDeliveryIsNotTold)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(subject->unknown(), second);
	handler->addDependent(other->unknown(), second);
	// A null subject removes the dependent from every subject, so the later trigger on the other
	// subject reaches nobody either.
	first->onUpdate = [&](FUnknown*, int32) { handler->removeDependent(nullptr, second); };
	handler->triggerUpdates(subject->unknown(), 1);
	handler->triggerUpdates(other->unknown(), 1);
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}}));
}

TEST_F(UpdateHandlerTest, DeferredChangesAreDeliveredOnceInOrder)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(other->unknown(), first);
	// Three deferrals of the same subject and message collapse into one entry. Message 3 is a
	// separate entry, and delivery follows the order in which the entries were first queued.
	for(int i = 0; i < 3; i++)
		handler->deferUpdates(subject->unknown(), 1);
	handler->deferUpdates(other->unknown(), 1);
	handler->deferUpdates(subject->unknown(), 3);
	EXPECT_TRUE(log.empty());
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}, {other->unknown(), 1, 1}, {subject->unknown(), 3, 1}}));
	// Told once for each delivered message, not once for each deferral.
	EXPECT_EQ(subject->done, (std::vector<int32>{1, 3}));
	log.clear();
	// The first call emptied the queue, so this one delivers nothing.
	handler->triggerDeferredUpdates();
	EXPECT_TRUE(log.empty());
}

TEST_F(UpdateHandlerTest, DeferredChangesOfOneSubject)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(other->unknown(), first);
	handler->deferUpdates(other->unknown(), 4);
	handler->deferUpdates(subject->unknown(), 5);
	// Delivers only this subject's change. The other one was queued earlier, yet it stays until
	// its own call.
	handler->triggerDeferredUpdates(subject->unknown());
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 5, 1}}));
	handler->triggerDeferredUpdates(other->unknown());
	EXPECT_EQ(log.size(), 2u);
}

TEST_F(UpdateHandlerTest, DeferWithoutDependentsIsDoneAtOnce)
{
	// With no dependents nothing is queued and updateDone comes immediately, except for the
	// destruction message. A dependent added afterwards therefore hears nothing.
	EXPECT_EQ(handler->deferUpdates(subject->unknown(), 1), ResultOk);
	EXPECT_EQ(handler->deferUpdates(subject->unknown(), FObject::kDestroyed), ResultOk);
	EXPECT_EQ(subject->done, std::vector<int32>{1});
	handler->addDependent(subject->unknown(), first);
	handler->triggerDeferredUpdates();
	EXPECT_TRUE(log.empty());
}

TEST_F(UpdateHandlerTest, ChangesDuringADeliveryNeverNest)
{
	handler->addDependent(subject->unknown(), first);
	int32 depth = 0;
	int32 deepest = 0;
	size_t heardInside = 0;
	// Message 1 defers message 12 and asks for delivery from within the callback. That inner call
	// must return without delivering, so the depth stays at 1 and the log still holds one entry
	// when it is sampled.
	first->onUpdate = [&](FUnknown* changed, int32 message) {
		depth++;
		deepest = std::max(deepest, depth);
		if(message == 1)
		{
			handler->deferUpdates(changed, 12);
			handler->triggerDeferredUpdates();
			heardInside = log.size();
		}
		depth--;
	};
	handler->deferUpdates(subject->unknown(), 1);
	handler->triggerDeferredUpdates();
	// The change deferred during the delivery stayed queued there and came after it.
	EXPECT_EQ(heardInside, 1u);
	EXPECT_EQ(deepest, 1);
	// The outer pass picks up message 12 once the delivery of message 1 has ended.
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}, {subject->unknown(), 12, 1}}));
}

TEST_F(UpdateHandlerTest, ChangeSetAsideWaitsForTheNextCall)
{
	handler->addDependent(subject->unknown(), first);
	first->onUpdate = [&](FUnknown* changed, int32 message) {
		// Only message 1 reacts, so the delivery of 12 does not queue yet another change.
		if(message == 1)
		{
			handler->deferUpdates(changed, 12);
			handler->triggerDeferredUpdates(changed);
		}
	};
	// Delivered directly, not from the queue: nobody comes back for the set-aside change.
	handler->triggerUpdates(subject->unknown(), 1);
	EXPECT_EQ(log.size(), 1u);
	// The set-aside change was kept, not lost, and any later call delivers it.
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}, {subject->unknown(), 12, 1}}));
}

TEST_F(UpdateHandlerTest, ChangeQueuedByADependentOfAnotherSubjectJoinsThePass)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(other->unknown(), second);
	// The change is queued while the pass is running, and the pass continues until it has
	// delivered that one too.
	first->onUpdate = [&](FUnknown*, int32) { handler->deferUpdates(other->unknown(), 9); };
	handler->deferUpdates(subject->unknown(), 1);
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log, (std::vector<Heard>{{subject->unknown(), 1, 1}, {other->unknown(), 9, 2}}));
}

TEST_F(UpdateHandlerTest, RemovingTheLastDependentCancelsQueuedChanges)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(subject->unknown(), second);
	handler->deferUpdates(subject->unknown(), 1);
	// One dependent is left, so the queued change survives and reaches it.
	handler->removeDependent(subject->unknown(), second);
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log.size(), 1u);

	handler->deferUpdates(subject->unknown(), 1);
	// Now the last dependent goes and takes the queued change with it. Registering the same
	// listener again does not bring the change back.
	handler->removeDependent(subject->unknown(), first);
	handler->addDependent(subject->unknown(), first);
	log.clear();
	handler->triggerDeferredUpdates();
	EXPECT_TRUE(log.empty());
}

TEST_F(UpdateHandlerTest, CancelDropsEveryMessageOfTheSubject)
{
	handler->addDependent(subject->unknown(), first);
	handler->addDependent(other->unknown(), first);
	handler->deferUpdates(subject->unknown(), 1);
	handler->deferUpdates(other->unknown(), 1);
	handler->deferUpdates(subject->unknown(), 2 + 1);
	// Drops both messages of this subject and keeps the other subject's change queued between
	// them.
	handler->cancelUpdates(subject->unknown());
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log, (std::vector<Heard>{{other->unknown(), 1, 1}}));
}

TEST_F(UpdateHandlerTest, EveryInterfaceOfASubjectLeadsToTheSameKey)
{
	handler->addDependent(subject->unknown(), first);
	void* dependentFace = nullptr;
	subject->queryInterface(IDependent::iid, &dependentFace);
	// Gives back the reference the query added. The fixture still holds the subject, so the
	// interface pointer stays valid for the trigger below.
	subject->release();
	handler->triggerUpdates(static_cast<IDependent*>(dependentFace), 1);
	ASSERT_EQ(log.size(), 1u);
	FUnknown* key = nullptr;
	subject->queryInterface(FObject::getFUnknownID(), reinterpret_cast<void**>(&key));
	subject->release();
	// The dependent was registered under one pointer and the trigger came through another. Both
	// must resolve to the subject's FUnknown, and that is the pointer passed to the listener.
	EXPECT_EQ(log[0].from, key);
}

TEST_F(UpdateHandlerTest, AtMostTenThousandDependentsAreTold)
{
	// Registers the same listener five times more than the limit. The adds beyond it do no harm,
	// but one delivery makes at most kMaxDependents calls.
	for(int32 i = 0; i < UpdateHandler::kMaxDependents + 5; i++)
		handler->addDependent(subject->unknown(), first);
	handler->triggerUpdates(subject->unknown(), 1);
	EXPECT_EQ(log.size(), static_cast<size_t>(UpdateHandler::kMaxDependents));
}

TEST(UpdateHandler, ProcessHandlerServesFObject)
{
	UpdateHandler* handler = UpdateHandler::instance();
	ASSERT_NE(handler, nullptr);
	EXPECT_EQ(UpdateHandler::instance(), handler);
	// Asking for the instance also makes it the handler that FObject's own calls reach, which the
	// rest of the test relies on.
	EXPECT_EQ(installedUpdateHandler(), static_cast<IUpdateHandler*>(handler));

	std::vector<Heard> log;
	IPtr<Subject> subject = owned(new Subject);
	IPtr<Listener> listener = owned(new Listener(log, 1));
	subject->addDependent(listener);
	subject->changed(FObject::kChanged);
	// changed() above delivered at once; this one waits in the queue, so the log stays at one
	// entry until the deferred updates are triggered.
	subject->deferUpdate(4);
	EXPECT_EQ(log.size(), 1u);
	handler->triggerDeferredUpdates();
	EXPECT_EQ(log.size(), 2u);
	subject->removeDependent(listener);
	subject->changed(5);
	EXPECT_EQ(log.size(), 2u);
	// Message 5 reached no listener, since the only one had been removed, but the subject still
	// hears that it is done.
	EXPECT_EQ(subject->done, (std::vector<int32>{1, 4, 5}));
}

TEST(UpdateHandler, ThreadsAddTriggerAndRemoveTogether)
{
	IPtr<UpdateHandler> handler = owned(new UpdateHandler);
	IPtr<FObject> subject = owned(new FObject);
	std::vector<std::thread> threads;
	// Atomic because several threads can be telling the same counter at once.
	std::atomic<int32> heard{0};
	class Counter : public FObject
	{
	public:
		explicit Counter(std::atomic<int32>& heard) : heard(heard) {}
		void update(FUnknown*, int32) override { heard++; }
		std::atomic<int32>& heard;
	};
	// Dependents outlive every delivery that may still be telling them.
	std::vector<IPtr<Counter>> counters;
	for(int t = 0; t < 4; t++)
		counters.push_back(owned(new Counter(heard)));
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&, t] {
			Counter* counter = counters[t];
			for(int i = 0; i < 200; i++)
			{
				// Every round registers, triggers, defers, flushes and removes on the one shared
				// subject, so lists change while other threads are delivering from them.
				handler->addDependent(static_cast<IDependent*>(subject.get()), counter);
				handler->triggerUpdates(static_cast<IDependent*>(subject.get()), 1);
				handler->deferUpdates(static_cast<IDependent*>(subject.get()), 1);
				handler->triggerDeferredUpdates();
				handler->removeDependent(static_cast<IDependent*>(subject.get()), counter);
			}
		});
	for(std::thread& thread : threads)
		thread.join();
	// Each thread's own trigger reaches its own counter every time, which gives 4 * 200 = 800.
	// Deferred changes and other threads' triggers can only add to that, hence a lower bound.
	EXPECT_GE(heard.load(), 800);
}

TEST_F(UpdateHandlerTest, ManySubjectsMadeTogetherAreEachToldAndForgotten)
{
	// Objects made one after another share their high address bits.
	std::vector<IPtr<Subject>> subjects;
	for(int32 i = 0; i < 3000; i++)
		subjects.push_back(owned(new Subject));
	for(IPtr<Subject>& each : subjects)
		handler->addDependent(each->unknown(), first);
	// Every second subject loses its listener, starting with index 0, so the 1500 with odd indices
	// remain.
	for(size_t i = 0; i < subjects.size(); i += 2)
		handler->removeDependent(subjects[i]->unknown(), first);
	for(IPtr<Subject>& each : subjects)
		handler->triggerUpdates(each->unknown(), 1);
	ASSERT_EQ(log.size(), subjects.size() / 2);
	// Entry i belongs to subject 2 * i + 1, for example entry 0 to subject 1. The size check above
	// keeps the indexing in range.
	for(size_t i = 0; i < log.size(); i++)
		EXPECT_EQ(log[i], (Heard{subjects[2 * i + 1]->unknown(), 1, 1}));
	// Clears the remaining registrations in one call, after which no subject has a dependent left
	// and each trigger reports ResultFalse.
	handler->removeDependent(nullptr, first);
	for(IPtr<Subject>& each : subjects)
		EXPECT_EQ(handler->triggerUpdates(each->unknown(), 1), ResultFalse);
}
