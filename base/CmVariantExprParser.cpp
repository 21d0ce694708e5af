#include "base/CmVariantExprParser.h"

#include "base/CmRegularExpression.h"

#include <cctype>

namespace Quillmark {

int32 charClassOfExpressionChar(char8 c)
{
	switch(c)
	{
	case 0:
	case '!':
	case '&':
	case '*':
	case '+':
	case '-':
	case '/':
	case '<':
	case '=':
	case '>':
	case '|':
	case '~': return 1;
	case '(':
	case '[':
	case '{': return 2;
	case ')':
	case ']':
	case '}': return 3;
	default: return std::isspace(static_cast<unsigned char>(c)) ? 4 : 0;
	}
}

CmVariantOperation::CmVariantOperation(const CmVariant& leftValue, int32 code, const CmVariant& rightValue)
: FOperationNode<CmVariant>(code)
{
	setLeft(new FDataNode<CmVariant>(leftValue));
	setRight(new FDataNode<CmVariant>(rightValue));
}

namespace {

// The text of a non-null UTF-16 value; anything else (8-bit texts included) counts as empty.
String wideTextOf(const CmVariant& value)
{
	const char16* text = value.getString16();
	return String(text ? text : u"");
}

} // namespace

CmVariant CmVariantOperation::evaluate(void* context)
{
	if(code == kExprNone || !left || !right)
		return CmVariant();
	if(code == kExprConcat)
	{
		String joined, rightText;
		if(!left->evaluate(context).toString(joined))
			joined.assign(u"");
		if(!right->evaluate(context).toString(rightText))
			rightText.assign(u"");
		joined.append(rightText);
		CmVariant result;
		result.setString16(joined.text16(), true);
		return result;
	}
	if(code == kExprMatch)
	{
		String pattern = wideTextOf(right->evaluate(context));
		CmRegularExpression expression(pattern.text16(), false);
		String subject = wideTextOf(left->evaluate(context));
		return CmVariant(int64(expression.matches(subject.text16()) ? 1 : 0));
	}
	return FOperationNode<CmVariant>::evaluate(context);
}

int32 CmVariantExprParser::getOperatorCode(const char8* token)
{
	int32 code = FExpressionParser<CmVariant>::getOperatorCode(token);
	if(code != kExprNone)
		return code;
	if(std::strcmp(token, "=~") == 0)
		return kExprMatch;
	if(std::strcmp(token, ".") == 0)
		return kExprConcat;
	return kExprNone;
}

FExpressionNode<CmVariant>* CmVariantExprParser::createDataNode(const char8* token)
{
	auto* node = new FDataNode<CmVariant>;
	node->getValue().setString8(token, true);
	return node;
}

} // namespace Quillmark
