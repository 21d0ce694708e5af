#pragma once
// Expressions over variants: the operators of the generic parser plus the match operator "=~"
// (wildcard patterns, letter case ignored) and the concatenation operator "." (which must
// stand apart from its operands, since "." is an operand character).

#include "base/CmVariant.h"
#include "base/FExpressionParser.h"

namespace Quillmark {

class CmVariantOperation : public FOperationNode<CmVariant>
{
public:
	explicit CmVariantOperation(int32 code) : FOperationNode<CmVariant>(code) {}
	// Two data nodes holding copies of the values.
	CmVariantOperation(const CmVariant& left, int32 code, const CmVariant& right);

	// Unknown codes and missing operands give the empty value.
	CmVariant evaluate(void* context) override;

protected:
	FOperationNode* makeEmptyCopy() const override { return new CmVariantOperation(code); }
};

class CmVariantExprParser : public FExpressionParser<CmVariant>
{
public:
	int32 getOperatorCode(const char8* token) override;
	// An owned copy of the token as 8-bit text.
	FExpressionNode<CmVariant>* createDataNode(const char8* token) override;
	FExpressionNode<CmVariant>* createOperationNode(int32 code) override { return new CmVariantOperation(code); }
};

} // namespace Quillmark
