// Command values run their command later through the event queue and only while they live;
// guards and sockets follow one value without owning it and survive callees that tear them down.

#include "gui/tests/CommandTestSupport.h"

#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/appui/values/FireCommandValue.h"
#include "gui/appui/values/GuardValue.h"
#include "gui/appui/values/ValueSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Values {
namespace {

// Fixture that swaps process-wide state, the job queue worker and the command manager, for the
// length of one test. Handler runs land in log, and a queued command shows up there only after
// drain().
class FireCommandValueTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		application = Core::createAppContext();
		// Read before the event queue is registered, so that TearDown can put back whatever worker
		// was there before the test.
		previousWorker = Threading::getJobQueue().getWorker();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
		setCommandManager(&GCommandManager::instance());
		CommandTesting::resetCommandManager();
		manager.addCommandHandler(&handler);
		command = manager.addCommand("Edit", "Undo", u"Undo");
	}
	void TearDown() override
	{
		// Runs what a test left queued while the handler and the command are still registered, so
		// no leftover job reaches the next test.
		drain();
		manager.removeCommandHandler(&handler);
		CommandTesting::resetCommandManager();
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		Core::createAppContext();
	}
	static void drain()
	{
		// Repeats until a pass reports 0, because a job may queue another while it runs. A job
		// that queued itself each time would keep this loop from ending.
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}

	// Declared first, so it is built before the other members and destroyed after them.
	CommandTesting::KeepInstalledCommandManager keepManager;
	GCommandManager& manager = GCommandManager::instance();
	// Has to stand before handler, whose initialiser uses it.
	CommandTesting::Log log;
	CommandTesting::LogHandler handler{"h", log, 1};
	Core::IAppContext* application = nullptr;
	Model::IQueueWorker* previousWorker = nullptr;
	GCommand* command = nullptr;
};

TEST_F(FireCommandValueTest, AnEditLeavingTheValueOnRunsTheCommandOnceLater)
{
	ASSERT_NE(command, nullptr);
	IPtr<FireCommandValue> value = createFireCommandValue(command);
	ASSERT_TRUE(value);
	value->performEdit(1);
	EXPECT_TRUE(log.empty()) << "not before the queue runs";
	drain();
	EXPECT_EQ(log, CommandTesting::Log{"h: Edit/Undo"});
	EXPECT_EQ(value->getValue(), 1) << "the value is not switched off";

	log.clear();
	value->performEdit(0);
	drain();
	EXPECT_TRUE(log.empty()) << "an edit to off runs nothing";

	// The value goes from 0 to 1 and then stays at 1, yet both edits count: runs are neither
	// merged in the queue nor tied to a change of value.
	value->performEdit(1);
	value->performEdit(1);
	drain();
	EXPECT_EQ(log, (CommandTesting::Log{"h: Edit/Undo", "h: Edit/Undo"})) << "once per edit";
	EXPECT_FALSE(createFireCommandValue(nullptr));
}

TEST_F(FireCommandValueTest, NothingRunsForAValueReleasedBeforeTheQueueAndARemovedCommandStaysAlive)
{
	IPtr<FireCommandValue> value = createFireCommandValue(command);
	value->performEdit(1);
	// Drops the only reference while the run is still queued, so the job must cope with a value
	// that is gone.
	value = nullptr;
	drain();
	EXPECT_TRUE(log.empty());

	// The manager lets the command go while an edit is pending: the value holds it.
	IPtr<FireCommandValue> kept = createFireCommandValue(command);
	kept->performEdit(1);
	manager.removeCommand("Edit", "Undo");
	drain();
	EXPECT_STREQ(kept->getCommand()->getName().text8(), "Undo");
	// Nothing is expected of the log here; the edit and the drain only have to get through with a
	// command the manager no longer has.
	kept->performEdit(1);
	drain();
}

TEST(GuardValue, FollowsOneValueWithoutOwningIt)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	// Makes setValue notify before it returns; the checks below read calls without draining a
	// queue.
	value->setImmediateUpdate(true);
	std::vector<FObject*> calls;
	GuardValue idle;
	idle.callback = [&](FObject* observed) { calls.push_back(observed); };
	value->setValue(1);
	EXPECT_TRUE(calls.empty()) << "a guard made for null observes nothing";
	idle.setValue(value);
	value->setValue(2);
	EXPECT_EQ(calls, std::vector<FObject*>{value.get()});

	GuardValue copy(idle);
	EXPECT_EQ(copy.getValue(), value.get());
	EXPECT_FALSE(copy.callback) << "a copied guard has no callback";

	calls.clear();
	// Held by a bare pointer with a single reference, so the release below destroys it while the
	// guard still follows it.
	auto* doomed = new Binding::IntValue(0, 1);
	idle.setValue(doomed);
	doomed->release();
	EXPECT_EQ(idle.getValue(), nullptr) << "forgets a destroyed value";
	EXPECT_TRUE(calls.empty()) << "and is not called for that";
}

TEST(GuardValue, ACallbackMayDestroyTheGuardsOwner)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	value->setImmediateUpdate(true);
	struct Owner
	{
		GuardValue guard;
	};
	auto* owner = new Owner;
	owner->guard.setValue(value);
	int32 calls = 0;
	// The closure lives inside the guard, so deleting the owner destroys the closure while it
	// runs. The count therefore goes first, and nothing captured may be used after the delete.
	owner->guard.callback = [&, owner](FObject*) {
		calls++;
		delete owner;
	};
	value->setValue(3);
	EXPECT_EQ(calls, 1);
	value->setValue(4);
	EXPECT_EQ(calls, 1) << "the destroyed guard left the value";
}

// Tells a log of the changes it hears, and may disconnect a socket meanwhile.
class SocketTestTarget : public CmObject
{
public:
	explicit SocketTestTarget(std::vector<std::string>& log) : log(log) {}
	using CmObject::update;
	void update(FUnknown*, int32 message) override
	{
		// Logged before onUpdate, so the entry is there even when onUpdate tears the socket down.
		log.push_back("target " + std::to_string(message));
		if(onUpdate)
			onUpdate();
	}
	std::vector<std::string>& log;
	std::function<void()> onUpdate;
};

TEST(ValueSocket, ConnectionsCallbacksAndTargets)
{
	IPtr<Binding::IntValue> first = owned(new Binding::IntValue(0, 10));
	IPtr<Binding::IntValue> second = owned(new Binding::IntValue(0, 10));
	first->setImmediateUpdate(true);
	second->setImmediateUpdate(true);
	std::vector<std::string> log;
	IPtr<ValueSocket> socket = owned(new ValueSocket);
	EXPECT_FALSE(socket->isEnabled());
	EXPECT_FALSE(socket->isEditing());
	socket->connect(first, [&](Binding::Value*, int32 message) { log.push_back("first " + std::to_string(message)); });
	socket->connect(first, [&](Binding::Value*, int32) { log.push_back("second callback"); });
	first->setValue(1);
	EXPECT_EQ(log, std::vector<std::string>{"first 1"}) << "a second connect to the same value keeps the first";
	EXPECT_TRUE(socket->isConnectedTo(first));
	EXPECT_TRUE(socket->isEnabled());

	log.clear();
	// A different value replaces both source and callback: of the two changes below, only the one
	// to second is heard.
	socket->connect(second, [&](Binding::Value*, int32) { log.push_back("moved"); });
	first->setValue(2);
	second->setValue(2);
	EXPECT_EQ(log, std::vector<std::string>{"moved"});
	EXPECT_TRUE(socket->isNotConnectedTo(first));

	auto* doomed = new Binding::IntValue(0, 1);
	socket->connect(doomed, [&](Binding::Value*, int32) { log.push_back("doomed"); });
	doomed->release();
	EXPECT_EQ(socket->getSource(), nullptr) << "unconnected when the source goes";

	log.clear();
	IPtr<SocketTestTarget> target = owned(new SocketTestTarget(log));
	ValueSocket both(first, target.get());
	// Only messages from the connected source pass: first gives "target 1", second is dropped.
	both.forward(first, 1);
	both.forward(second, 1);
	EXPECT_EQ(log, std::vector<std::string>{"target 1"});
	both.update(first->asUnknown(), 3);
	EXPECT_EQ(both.getSource(), nullptr) << "message 3 counts as 2";
}

TEST(ValueSocket, ATargetThatDisconnectsItsSocketStopsTheCallback)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	value->setImmediateUpdate(true);
	std::vector<std::string> log;
	IPtr<SocketTestTarget> target = owned(new SocketTestTarget(log));
	// A bare pointer, because onUpdate gives up the only reference in the middle of the socket's
	// own notification.
	auto* socket = new ValueSocket(value, target.get());
	target->onUpdate = [&] {
		socket->disconnect();
		socket->release();
		// Shows the check at the end that onUpdate really ran.
		socket = nullptr;
	};
	value->setValue(1);
	EXPECT_EQ(log, std::vector<std::string>{"target 1"});
	EXPECT_EQ(socket, nullptr);

	// The callback runs after the target, and not once the target disconnected the socket.
	log.clear();
	IPtr<ValueSocket> kept = owned(new ValueSocket(value, [&](Binding::Value*, int32) { log.push_back("callback"); }));
	// The target is still alive, and its onUpdate would now call through a null socket, so a lone
	// "callback" also shows that the released socket no longer listens.
	value->setValue(2);
	EXPECT_EQ(log, std::vector<std::string>{"callback"});

	ValueSocketList list;
	IPtr<Binding::IntValue> other = owned(new Binding::IntValue(0, 1));
	// The tag still finds this value, although the shared name leads to the one added before it.
	other->setTag(5);
	list.add(value, "shared");
	list.add(other, "shared");
	EXPECT_EQ(list.find("shared"), value.get()) << "the first of a shared name";
	EXPECT_EQ(list.findByTag(5), other.get());
	EXPECT_EQ(list.find("none"), nullptr);
}

} // namespace
} // namespace Quillmark::AppUI::Values
