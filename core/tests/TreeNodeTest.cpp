/*
 * Tests tree nodes, list iteration, visitors and futures. The tree tests check that a child's
 * parent pointer and its parent's list change together, using nodes on the stack that the tree
 * must unlink but not delete. The future tests install a dispatcher for the whole process that
 * starts one thread per job and notes the queues it was asked for. They hold the task back with a
 * flag to see the future pending, and take the dispatcher out again when they end.
 */
#include "core/Dispatcher.h"
#include "core/ITIterable.h"
#include "core/ITVisitor.h"
#include "core/ITreeNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Quillmark::TreeNodeTesting {

class TestNode;
using TestNodePtr = TestNode*;

class TestNode : public Model::TTreeNode<TestNodePtr, false>
{
public:
	explicit TestNode(const char* name) : name(name) {}
	std::string name;

protected:
	// Gives the base class this node as the pointer type it works with.
	TestNodePtr treeSelf() override { return this; }
};

class TestLeaf : public TestNode
{
public:
	using TestNode::TestNode;
};

// Joins the names in list order, so one string comparison checks both the members and their order.
std::string childNames(const TestNode& node)
{
	std::string names;
	for(int32 i = 0; i < node.countChildren(); i++)
		names += node.getChild(i)->name;
	return names;
}

TEST(TreeNodeTest, ChildrenKeepTheirParentInStepAndTheListGoesWithTheLastChild)
{
	TestNode root("r"), a("a"), b("b"), c("c");
	EXPECT_TRUE(root.isRoot());
	EXPECT_TRUE(root.isLeaf());
	EXPECT_EQ(root.getChildList(), nullptr);

	root.addChild(&a);
	// Insertion at 0 puts b before a, giving "ba"; index 2 then equals the count, so c goes last
	// and the result is "bac".
	root.insertChild(0, &b);
	root.insertChild(2, &c); // at the count: appended
	EXPECT_EQ(childNames(root), "bac");
	EXPECT_EQ(a.getParent(), &root);
	EXPECT_FALSE(a.isRoot());
	EXPECT_FALSE(root.isLeaf());
	EXPECT_EQ(root.indexOf(&c), 2);
	EXPECT_EQ(root.indexOf(&root), -1);

	root.removeChild(&a);
	EXPECT_EQ(a.getParent(), nullptr);
	EXPECT_EQ(childNames(root), "bc");
	// Takes the last index first; after one removal only index 0 is left, and removing it drops
	// the list itself.
	root.removeChildAt(1);
	root.removeChildAt(0);
	EXPECT_EQ(root.countChildren(), 0);
	EXPECT_EQ(root.getChildList(), nullptr);

	// Clearing unlinks every child but keeps the list for the next insertion.
	root.addChild(&a);
	root.addChild(&b);
	root.removeAllChildren();
	EXPECT_EQ(a.getParent(), nullptr);
	EXPECT_EQ(b.getParent(), nullptr);
	EXPECT_NE(root.getChildList(), nullptr);
	EXPECT_TRUE(root.isLeaf());
}

// The true argument makes this a node type without children. It is no TestNode, so it has no
// pointer of that type to return for itself.
class LeafNode : public Model::TTreeNode<TestNodePtr, true>
{
protected:
	TestNodePtr treeSelf() override { return nullptr; }
};

TEST(TreeNodeTest, LeafTypesAreAlwaysLeavesAndTakeNoChildren)
{
	LeafNode leaf;
	TestNode child("x");
	// The call is ignored without an error, and the child must not be left with a parent that
	// doesn't list it.
	leaf.addChild(&child);
	EXPECT_TRUE(leaf.isLeaf());
	EXPECT_EQ(leaf.countChildren(), 0);
	EXPECT_EQ(child.getParent(), nullptr);
}

TEST(TreeNodeTest, IterablesWalkTheirListAndVisitorsCallTheirFunction)
{
	Structures::ArrayList<int32> numbers;
	for(int32 n : {3, 1, 2})
		numbers.add(n);
	Structures::STLIterable<int32> iterable(numbers);
	EXPECT_EQ(iterable.count(), 3);
	std::vector<int32> seen;
	iterable.forEach([&](int32& n) { seen.push_back(n); });
	EXPECT_EQ(seen, (std::vector<int32>{3, 1, 2}));

	std::vector<std::string> texts = {"x", "y"};
	Structures::STLIterable<std::string, std::vector<std::string>> words(texts);
	// The caller owns the new iterator, so it goes straight into a unique_ptr.
	std::unique_ptr<Core::ITIterator<std::string>> iterator(words.newIterator());
	ASSERT_TRUE(iterator->hasNext());
	EXPECT_EQ(*iterator->next(), "x");
	EXPECT_EQ(*iterator->next(), "y");
	EXPECT_FALSE(iterator->hasNext());

	std::string visited;
	Core::TVisitor<TestNode> visitor([&](TestNode& node) { visited += node.name; });
	TestNode a("a");
	visitor.visit(a);
	visitor.visit(a);
	EXPECT_EQ(visited, "aa");
}

// Runs each queued job on a thread of its own; notes the queues it makes and lets go.
class FutureDispatcher : public Dispatcher
{
public:
	~FutureDispatcher() override
	{
		// A std::thread destroyed while still joinable ends the process, so each one is joined
		// first.
		for(std::thread& thread : threads)
			thread.join();
	}
	void apply(QoS, size_t count, const std::function<void(size_t)>& function) override
	{
		for(size_t i = 0; i < count; i++)
			function(i);
	}
	QueueHandle createQueue(const char8* name, QueueKind kind, QoS qos) override
	{
		names.push_back(name);
		// The kind is only noted. Each job gets its own thread, so this dispatcher does not itself
		// keep jobs in order.
		serial = kind == QueueKind::kSerial;
		this->qos = qos;
		// The dispatcher serves as its own queue handle; releaseQueue ignores the handle and just
		// counts.
		return this;
	}
	void releaseQueue(QueueHandle) override { released++; }
	void dispatchAsync(QueueHandle, std::function<void()>&& job) override
	{
		threads.emplace_back([job = std::move(job)] { job(); });
	}

	std::vector<std::string> names;
	bool serial = false;
	QoS qos = QoS::kDefault;
	std::atomic<int32> released{0};
	std::vector<std::thread> threads;
};

TEST(FutureTest, WithoutADispatcherTheTaskRunsAtOnce)
{
	// Removes any installed dispatcher, so dispatch has to run the task on the calling thread
	// before it returns.
	Dispatcher::setInstance(nullptr);
	Dispatcher::Future<int32> future;
	std::thread::id ranOn;
	future.dispatch("FutureSerialQueue", [&](int32& value) {
		ranOn = std::this_thread::get_id();
		value = 7;
	});
	EXPECT_EQ(ranOn, std::this_thread::get_id());
	EXPECT_FALSE(future.isPending());
	EXPECT_EQ(future.get(), 7);
	// One task per future.
	future.dispatch("FutureSerialQueue", [](int32& value) { value = 8; });
	// The second task was dropped and not run, so the value is still the first one's 7.
	EXPECT_EQ(future.get(), 7);
}

TEST(FutureTest, WithADispatcherTheTaskRunsOnANamedSerialQueueAndIsAwaitedOnce)
{
	auto dispatcher = std::make_shared<FutureDispatcher>();
	Dispatcher::setInstance(dispatcher);
	// Holds the task in its loop; without it the task could finish before isPending is checked.
	std::atomic<bool> go{false};
	{
		Dispatcher::Future<std::string> future;
		future.dispatch("FutureSerialQueue", [&](std::string& value) {
			while(!go)
				std::this_thread::yield();
			value = "loaded";
		});
		EXPECT_TRUE(future.isPending());
		EXPECT_EQ(dispatcher->names, (std::vector<std::string>{"FutureSerialQueue"}));
		EXPECT_TRUE(dispatcher->serial);
		EXPECT_EQ(dispatcher->qos, Dispatcher::QoS::kUserInitiated);
		// Has to come before get, which waits for the task and would otherwise never return.
		go = true;
		EXPECT_EQ(future.get(), "loaded");
		// After the wait the queue goes back and the future keeps only its value.
		EXPECT_FALSE(future.isPending());
		EXPECT_EQ(dispatcher->released, 1);
	}
	// A future destroyed while its task runs waits for it.
	go = false;
	std::atomic<bool> finished{false};
	{
		Dispatcher::Future<int32> future;
		future.dispatch("FutureSerialQueue", [&](int32& value) {
			while(!go)
				std::this_thread::yield();
			value = 1;
			finished = true;
		});
		// Lets the task go on just before the block ends, so the future is probably destroyed
		// while it still runs. Its destructor has to wait, because the task writes into the
		// future's value.
		go = true;
	}
	EXPECT_TRUE(finished);
	// The queue goes back here too, though get was not called on this future.
	EXPECT_EQ(dispatcher->released, 2);
	// The instance is shared by the whole process, so later tests must not find this dispatcher
	// still installed.
	Dispatcher::setInstance(nullptr);
}

} // namespace Quillmark::TreeNodeTesting
