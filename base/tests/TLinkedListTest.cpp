/*
 * Exercises the linked containers, the stack, the dictionary, a lock-free pointer queue and a
 * locked pointer list. The two list types run through the same typed tests, which walk them
 * forwards and backwards after removals to show that the head, the tail and the links between them
 * still agree. The queue and the pointer list are checked first on one thread for order and
 * limits, then with several threads for lost items. Both return null when there is nothing to
 * take.
 */
#include "base/FLockFreeQueue.h"
#include "base/LockedPointerList.h"
#include "base/TDLinkedList.h"
#include "base/TDictionary.h"
#include "base/TLinkedList.h"
#include "base/TStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

template <class T>
std::vector<T> templateForwards(TContainer<T>& list)
{
	std::vector<T> result;
	std::unique_ptr<TIterator<T>> it(list.newIterator());
	while(!it->done())
		result.push_back(it->next());
	return result;
}

// last() is needed because a new iterator stands on the first element. Walking from the tail
// exposes a wrong tail or back step that a forward walk would not notice.
template <class T>
std::vector<T> templateBackwards(TContainer<T>& list)
{
	std::vector<T> result;
	std::unique_ptr<TIterator<T>> it(list.newIterator());
	it->last();
	while(!it->done())
		result.push_back(it->previous());
	return result;
}

} // namespace

// Both lists behave alike through the common interface.
template <class List>
class LinkedLists : public ::testing::Test
{
};
using ListKinds = ::testing::Types<TLinkedList<int32>, TDLinkedList<int32>>;
// Each TYPED_TEST below runs once per list type, with TypeParam naming the type.
TYPED_TEST_SUITE(LinkedLists, ListKinds);

TYPED_TEST(LinkedLists, RemovalsKeepHeadAndTailRight)
{
	TypeParam list;
	for(int32 value : {1, 2, 3})
		list.add(value);
	EXPECT_TRUE(list.removeAt(2));
	EXPECT_EQ(templateForwards<int32>(list), (std::vector<int32>{1, 2}));
	EXPECT_EQ(templateBackwards<int32>(list), (std::vector<int32>{2, 1}));
	// Two elements remain, so only the indices 0 and 1 are valid.
	EXPECT_FALSE(list.removeAt(3));
	EXPECT_FALSE(list.removeAt(-1));
	// The tail is right: appending lands behind 2.
	list.add(4);
	EXPECT_EQ(templateForwards<int32>(list), (std::vector<int32>{1, 2, 4}));
	// From 1, 2, 4 this removes the middle, then the head, then the sole element. Emptying the
	// list must reset both ends, or the add of 5 would hang on a node that is gone.
	EXPECT_TRUE(list.removeAt(1));
	EXPECT_TRUE(list.removeAt(0));
	EXPECT_TRUE(list.removeAt(0));
	EXPECT_TRUE(list.isEmpty());
	list.add(5);
	EXPECT_EQ(templateForwards<int32>(list), (std::vector<int32>{5}));
	EXPECT_EQ(templateBackwards<int32>(list), (std::vector<int32>{5}));
}

TYPED_TEST(LinkedLists, SearchesAndDuplicates)
{
	TypeParam list;
	for(int32 value : {7, 8, 7, 9})
		list.add(value);
	EXPECT_EQ(list.countMatches(7), 2);
	// Takes only the first 7; the one behind 8 stays.
	EXPECT_TRUE(list.remove(7));
	EXPECT_EQ(list.countMatches(7), 1);
	EXPECT_EQ(templateForwards<int32>(list), (std::vector<int32>{8, 7, 9}));
	EXPECT_FALSE(list.remove(1));
	EXPECT_TRUE(list.contains(9));
	EXPECT_EQ(list.lookup(9), 9);
	// A missing element yields 0, which a stored 0 would yield too; contains() is the call that
	// tells them apart.
	EXPECT_EQ(list.lookup(1), 0);
	EXPECT_EQ(list.at(-1), 0);
	EXPECT_EQ(list.at(3), 0);
	EXPECT_EQ(list.at(1), 7);
	// A list reserves nothing, so its capacity is its element count.
	EXPECT_EQ(list.capacity(), 3);

	// The new instance has the same type but none of the elements, and the caller owns it.
	std::unique_ptr<TContainer<int32>> fresh(list.newInstance());
	EXPECT_TRUE(fresh->isEmpty());

	list.removeAll();
	EXPECT_EQ(list.total(), 0);
	EXPECT_TRUE(templateForwards<int32>(list).empty());
}

TYPED_TEST(LinkedLists, IteratorsAtTheEnds)
{
	TypeParam list;
	// On an empty list the iterator is done from the start, and stepping either way returns the
	// zero element.
	std::unique_ptr<TIterator<int32>> empty(list.newIterator());
	EXPECT_TRUE(empty->done());
	EXPECT_EQ(empty->next(), 0);
	EXPECT_EQ(empty->previous(), 0);

	for(int32 value : {1, 2, 3})
		list.add(value);
	std::unique_ptr<TIterator<int32>> it(list.newIterator());
	// Moves on to 2. previous() then returns 2 and steps to 1, and the next previous() returns 1
	// and runs off the front.
	it->next();
	EXPECT_EQ(it->previous(), 2);
	EXPECT_EQ(it->current(), 1);
	EXPECT_EQ(it->previous(), 1);
	EXPECT_TRUE(it->done());
	EXPECT_EQ(it->current(), 0);
	it->first();
	EXPECT_TRUE(list.removeCurrent(*it));
	EXPECT_EQ(templateForwards<int32>(list), (std::vector<int32>{2, 3}));
}

TEST(TStack, PushPopAndTop)
{
	TStack<char> stack;
	stack.push('a');
	stack.push('b');
	stack.push('c');
	EXPECT_EQ(stack.top(), 'c');
	stack.pop();
	stack.pop();
	EXPECT_EQ(stack.top(), 'a');
	stack.pop();
	EXPECT_TRUE(stack.isEmpty());
	// Popping an empty stack changes nothing: the total stays 0 and top() gives the zero element.
	stack.pop();
	EXPECT_EQ(stack.total(), 0);
	EXPECT_EQ(stack.top(), 0);
	// The tail follows the stack, so appending still works after it emptied.
	stack.push('x');
	stack.add('y');
	// push() adds at the top and add() at the far end, so iteration from the top meets 'x' first.
	EXPECT_EQ(templateForwards<char>(stack), (std::vector<char>{'x', 'y'}));
}

TEST(TDictionary, FindsPairsByKey)
{
	TDictionary<int32, int32> dictionary;
	dictionary.add({5, 50});
	// Pairs are compared by key, so the value in the search pair is ignored; the stored 50 comes
	// back. An unknown key gives a pair whose value is 0.
	EXPECT_EQ(dictionary.lookup({5, 0}).value, 50);
	EXPECT_EQ(dictionary.lookup({6, 0}).value, 0);
	EXPECT_TRUE(dictionary.contains({5, 1}));
	EXPECT_FALSE(dictionary.contains({6, 1}));
}

TEST(FLockFreeQueue, HoldsOneLessThanItsCapacity)
{
	// A capacity of 4 takes three pointers and refuses the fourth.
	FLockFreeQueue queue(4);
	int values[6];
	EXPECT_TRUE(queue.push(&values[0]));
	EXPECT_TRUE(queue.push(&values[1]));
	EXPECT_TRUE(queue.push(&values[2]));
	EXPECT_FALSE(queue.push(&values[3]));
	EXPECT_EQ(queue.peek(), &values[0]);
	for(int i = 0; i < 3; i++)
		EXPECT_EQ(queue.pop(), &values[i]);
	EXPECT_EQ(queue.pop(), nullptr);
	EXPECT_EQ(queue.peek(), nullptr);
	// Wrapping around the end of the array.
	for(int i = 3; i < 6; i++)
		EXPECT_TRUE(queue.push(&values[i]));
	EXPECT_FALSE(queue.push(&values[0]));
	for(int i = 3; i < 6; i++)
		EXPECT_EQ(queue.pop(), &values[i]);

	// With capacity 0 no push succeeds and pop() finds nothing.
	FLockFreeQueue none(0);
	EXPECT_FALSE(none.push(&values[0]));
	EXPECT_EQ(none.pop(), nullptr);
}

namespace {
// The disposal function receives only the item, so it records into this shared vector, which the
// test clears before use.
std::vector<void*> disposed;
void recordDisposal(void* item)
{
	disposed.push_back(item);
}
} // namespace

TEST(FLockFreeQueue, FlushDisposesInOrderUpToANull)
{
	int values[3];
	disposed.clear();
	{
		FLockFreeQueue queue(8, recordDisposal);
		queue.push(&values[0]);
		queue.push(&values[1]);
		queue.push(nullptr);
		queue.push(&values[2]);
		// Stops at the null but also consumes it, as peek() then shows the item behind it.
		queue.flush();
		EXPECT_EQ(disposed, (std::vector<void*>{&values[0], &values[1]}));
		EXPECT_EQ(queue.peek(), &values[2]);
	}
	// Destruction flushes what is left.
	EXPECT_EQ(disposed, (std::vector<void*>{&values[0], &values[1], &values[2]}));
}

TEST(FLockFreeQueue, OneProducerOneConsumerLoseNothing)
{
	constexpr uintptr_t count = 200000;
	// 64 slots for 200000 items make the queue wrap many times, and whenever it is full the
	// producer has to yield and retry.
	FLockFreeQueue queue(64);
	std::thread producer([&] {
		// Counting starts at 1 because a zero would become a null pointer, which the consumer
		// reads as an empty queue.
		for(uintptr_t i = 1; i <= count; i++)
			while(!queue.push(reinterpret_cast<void*>(i)))
				std::this_thread::yield();
	});
	uintptr_t expected = 1;
	while(expected <= count)
	{
		void* item = queue.pop();
		if(!item)
		{
			std::this_thread::yield();
			continue;
		}
		ASSERT_EQ(reinterpret_cast<uintptr_t>(item), expected);
		expected++;
	}
	producer.join();
	EXPECT_EQ(queue.pop(), nullptr);
}

TEST(LockedPointerList, BothEndsAndRemovalByItem)
{
	LockedPointerList list;
	int a, b;
	EXPECT_EQ(list.removeFirst(), nullptr);
	EXPECT_EQ(list.removeLast(), nullptr);
	list.addFirst(&a);
	list.addLast(&b);
	EXPECT_EQ(list.removeLast(), &b);
	EXPECT_EQ(list.removeFirst(), &a);
	EXPECT_TRUE(list.isEmpty());

	list.addLast(&a);
	list.addLast(&b);
	list.addLast(&a);
	// Removes the first of the two entries for a, leaving b and then a.
	EXPECT_TRUE(list.remove(&a));
	EXPECT_EQ(list.total(), 2);
	EXPECT_EQ(list.removeFirst(), &b);
	EXPECT_EQ(list.removeFirst(), &a);
	EXPECT_FALSE(list.remove(&a));
}

TEST(LockedPointerList, ThreadsAddingAtBothEnds)
{
	LockedPointerList list;
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&list, t] {
			// The numbers only stand in for pointers and are never dereferenced.
			for(intptr_t i = 1; i <= 1000; i++)
			{
				if(t % 2)
					list.addFirst(reinterpret_cast<void*>(i));
				else
					list.addLast(reinterpret_cast<void*>(i));
				// Before its k-th removal a thread has already added 3k items, so the list cannot
				// be empty here and every removal takes one. Each thread removes 333 of its 1000,
				// leaving 4 * 667 = 2668.
				if(i % 3 == 0)
					list.removeFirst();
			}
		});
	for(std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(list.total(), 4 * (1000 - 333));
}
