/*
 * Parses expression texts into trees and checks the type and text of the evaluated results against
 * a table. evaluate() carries an expression from parser to tree to variant to 8-bit text, so the
 * table holds plain values only. A second test looks at the tree itself: how far the cursor moved,
 * what a clone evaluates to and which nodes a visitor meets.
 */
#include "base/CmVariantExprParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quillmark;

namespace {

struct Result
{
	uint16 type;
	std::string text;
};

Result evaluate(const char8* expression)
{
	CmVariantExprParser parser;
	const char8* cursor = expression;
	std::unique_ptr<FExpressionNode<CmVariant>> tree(parser.parse(&cursor));
	// The parser returns null for input without an operand, such as "()". 0xFFFF then stands in
	// the place of a type.
	if(!tree)
		return {0xFFFF, "<no tree>"};
	CmVariant value = tree->evaluate(nullptr);
	String text;
	if(!value.toString(text))
		return {value.getType(), "<none>"};
	return {value.getKind(), text.text8()};
}

} // namespace

TEST(CmVariantExprParser, Cases)
{
	const uint16 kFloat = CmVariant::kFloat, kInt = CmVariant::kInteger, kEmpty = CmVariant::kEmpty;
	struct Case
	{
		const char8* expression;
		uint16 type;
		const char8* text;
	};
	// Bare operands stay 8-bit texts, as "  7  " shows, so "10 > 9" compares characters, '1'
	// before '9', and gives 0. Arithmetic turns them into floats. A missing closing parenthesis is
	// tolerated, while a surplus one ends the expression.
	const Case cases[] = {
	    {"1 + 2 * 3", kFloat, "9.00"},
	    {"(1 + 2) * 3", kFloat, "9.00"},
	    {"1 + (2 * 3)", kFloat, "7.00"},
	    {"6 / 0", kFloat, "0.00"},
	    {"7/2", kFloat, "3.50"},
	    {"2 == 2.0", kInt, "0"},
	    {"1 + 1 == 2", kInt, "1"},
	    {"2 != 3", kInt, "1"},
	    {"5 > 2", kInt, "1"},
	    {"10 > 9", kInt, "0"},
	    {"1 < 2", kInt, "1"},
	    {"a . b", CmVariant::kString16, "ab"},
	    {"a.b", CmVariant::kString8, "a.b"},
	    {"1 + -2", kEmpty, "<none>"},
	    {"\"x + y\" == \"x + y\"", kInt, "1"},
	    {"1 +", kEmpty, "<none>"},
	    {"x =~ y", kInt, "1"},
	    {"(a . b) =~ (A . \"*\")", kInt, "1"},
	    {"(a . b) =~ (c . \"*\")", kInt, "0"},
	    {"1 + 2) * 3", kFloat, "3.00"},
	    {"(1 + 2", kFloat, "3.00"},
	    {"((((1 + 2", kFloat, "3.00"},
	    {"1 && 0", kInt, "0"},
	    {"1 || 0", kInt, "1"},
	    {"1 ?? 2", kEmpty, "<none>"},
	    {"\\\"a\\\"", CmVariant::kString8, "\\\"a\\\""},
	    {"  7  ", CmVariant::kString8, "7"},
	};
	for(const Case& c : cases)
	{
		Result result = evaluate(c.expression);
		EXPECT_EQ(result.type, c.type) << c.expression;
		EXPECT_EQ(result.text, c.text) << c.expression;
	}
	EXPECT_EQ(evaluate("").text, "<no tree>");
	EXPECT_EQ(evaluate("   ").text, "<no tree>");
	EXPECT_EQ(evaluate("()").text, "<no tree>");
}

TEST(CmVariantExprParser, TreeWalkAndClone)
{
	CmVariantExprParser parser;
	const char8* text = "(a . b) =~ \"A*\" && 1";
	const char8* cursor = text;
	std::unique_ptr<FExpressionNode<CmVariant>> tree(parser.parse(&cursor));
	ASSERT_TRUE(tree);
	EXPECT_EQ(*cursor, 0);
	String out;
	tree->toString(out);
	EXPECT_STREQ(out.text8(), "&&");
	ASSERT_TRUE(tree->getLeft());
	// out still holds "&&" here, so the empty result shows that toString() replaces earlier text.
	tree->getLeft()->toString(out);
	EXPECT_STREQ(out.text8(), "");
	std::unique_ptr<FExpressionNode<CmVariant>> copy(tree->clone());
	EXPECT_EQ(copy->evaluate(nullptr).getInt(), tree->evaluate(nullptr).getInt());
	EXPECT_EQ(copy->evaluate(nullptr).getInt(), 0);

	struct Counter : FExpressionVisitor<CmVariant>
	{
		void* visitOperation(FOperationNode<CmVariant>* node, void* context) override
		{
			operations++;
			if(node->getLeft())
				node->getLeft()->accept(*this, context);
			if(node->getRight())
				node->getRight()->accept(*this, context);
			return this;
		}
		void* visitData(FDataNode<CmVariant>*, void*) override
		{
			data++;
			return nullptr;
		}
		int operations = 0;
		int data = 0;
	} counter;
	EXPECT_EQ(copy->accept(counter, nullptr), &counter);
	// The operations are &&, =~ and the dot; the four leaves are a, b, "A*" and 1.
	EXPECT_EQ(counter.operations, 3);
	EXPECT_EQ(counter.data, 4);

	CmVariantOperation direct(CmVariant(int64(4)), kExprMultiply, CmVariant(2.5));
	EXPECT_DOUBLE_EQ(direct.evaluate(nullptr).getFloat(), 10.0);
}
