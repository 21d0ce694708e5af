#include "library/RodaridNode.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using WQD::RodaridNode;

TEST(RodaridNode, ChildrenAreListedNotOwned)
{
	RodaridNode root(u"root", nullptr, u"third");
	RodaridNode a(u"a");
	RodaridNode empty(u"");
	EXPECT_TRUE(root.getText(1).isEmpty());
	EXPECT_EQ(root.getText(2).compare(ConstString(u"third")), 0);
	EXPECT_FALSE(root.hasChild(u""));

	// The same node twice is listed twice; removing takes the first entry only.
	root.addChild(&a);
	root.addChild(&a);
	EXPECT_EQ(a.getParent(), &root);
	EXPECT_TRUE(root.hasChild(u"a"));
	EXPECT_FALSE(root.hasChild(u"A"));
	EXPECT_TRUE(root.removeChild(&a));
	EXPECT_EQ(root.countChildren(), 1);
	EXPECT_EQ(a.getParent(), &root);

	root.addChild(&empty);
	EXPECT_TRUE(root.hasChild(u""));

	// A clone shares the children and the parent; its list is its own.
	RodaridNode top(u"top");
	top.addChild(&root);
	auto* copy = static_cast<RodaridNode*>(root.clone());
	EXPECT_EQ(copy->getParent(), &top);
	EXPECT_EQ(copy->countChildren(), 2);
	EXPECT_EQ(copy->getChild(0), &a);
	EXPECT_TRUE(copy->removeChild(&a));
	EXPECT_EQ(root.countChildren(), 2);
	EXPECT_FALSE(copy->removeChild(&a));
	copy->release();
	EXPECT_TRUE(root.isTypeOf("RodaridNode", false));
	EXPECT_TRUE(root.isTypeOf("CmObject", true));
}
