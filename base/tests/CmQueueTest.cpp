/*
 * Checks the order and the reference counting of the queue and the stack. The first test feeds
 * both the same three values, which live on the C++ stack, and compares the orders in which they
 * come out. The second puts heap values into a queue that owns its elements, then makes a stack by
 * class name.
 */
#include "base/ClassFactory.h"
#include "base/CmQueue.h"
#include "base/CmStack.h"

#include "CmTestValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::CmTestValue;

TEST(CmQueueAndStack, Discipline)
{
	CmTestValue a(1), b(2), c(3);
	CmQueue queue;
	CmStack stack;
	for(CmTestValue* v : {&a, &b, &c})
	{
		queue.push(v);
		stack.push(v);
	}
	EXPECT_FALSE(queue.push(nullptr));
	EXPECT_FALSE(stack.push(nullptr));
	EXPECT_EQ(queue.peek(), &a);
	EXPECT_EQ(stack.peek(), &c);
	std::vector<CmObject*> fromQueue, fromStack;
	for(int i = 0; i < 3; i++)
	{
		fromQueue.push_back(queue.pop());
		fromStack.push_back(stack.pop());
	}
	EXPECT_EQ(fromQueue, (std::vector<CmObject*>{&a, &b, &c}));
	EXPECT_EQ(fromStack, (std::vector<CmObject*>{&c, &b, &a}));
	EXPECT_EQ(queue.pop(), nullptr);
	EXPECT_EQ(queue.peek(), nullptr);
	EXPECT_EQ(stack.pop(), nullptr);
	EXPECT_EQ(stack.removeBottom(), nullptr);

	stack.push(&a);
	EXPECT_EQ(stack.removeBottom(), &a);
	EXPECT_TRUE(stack.isEmpty());
	stack.push(&a);
	stack.push(&b);
	EXPECT_EQ(stack.removeBottom(), &a);
	EXPECT_EQ(stack.peek(), &b);
	stack.removeAll();
}

TEST(CmQueueAndStack, OwnershipAndCopies)
{
	auto* kept = new CmTestValue(5);
	{
		CmQueue queue;
		queue.setOwnership(CmContainer::kOwned);
		queue.push(new CmTestValue(1));
		// An owning queue takes over one reference with each push, so this extra one keeps the
		// value usable later: its count is 2 here and falls to 1 when the queue goes.
		kept->addRef();
		queue.push(kept);
		CmObject* popped = queue.pop();
		EXPECT_EQ(popped->getRefCount(), 1);
		popped->release();

		std::unique_ptr<CmQueue> clone(static_cast<CmQueue*>(queue.clone()));
		EXPECT_TRUE(clone->isTypeOf("CmLinkedList"));
		EXPECT_STREQ(clone->isA(), "CmQueue");
		EXPECT_EQ(clone->count(), 1);
		EXPECT_NE(clone->peek(), kept);
		EXPECT_TRUE(clone->peek()->isEqual(kept));
		// The smart pointer must not delete a counted object, so it gives up the pointer first and
		// the second call drops the reference.
		clone.release()->release();
		EXPECT_EQ(kept->getRefCount(), 2);
	}
	EXPECT_EQ(kept->getRefCount(), 1);
	kept->release();

	IPtr<FUnknown> created = owned(ClassFactory::instance()->createInstance("CmStack"));
	ASSERT_TRUE(created);
	CmObject* stack = CmObject::fromUnknown(created);
	ASSERT_NE(stack, nullptr);
	EXPECT_TRUE(stack->isTypeOf("CmContainer"));
	EXPECT_FALSE(stack->isTypeOf("CmQueue"));
	EXPECT_STREQ(stack->getMetaClass()->baseClass->className, "CmLinkedList");
}
