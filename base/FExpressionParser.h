#pragma once
// Small expressions over values: a text is parsed into a tree of operation and data nodes, and
// the tree computes a value. The parser reads left to right and gives no operator precedence
// ("1 + 2 * 3" is 9); parentheses group.

#include "base/String.h"

#include <cstring>
#include <string>
#include <vector>

namespace Quillmark {

template <class T>
class FOperationNode;
template <class T>
class FDataNode;

// Walks a tree: one operation per kind of node; its result is handed back unchanged.
template <class T>
class FExpressionVisitor
{
public:
	virtual ~FExpressionVisitor() = default;
	virtual void* visitOperation(FOperationNode<T>* node, void* context) = 0;
	virtual void* visitData(FDataNode<T>* node, void* context) = 0;
};

template <class T>
class FExpressionNode
{
public:
	virtual ~FExpressionNode() = default;
	// The context is handed to the operands unchanged.
	virtual T evaluate(void* context) = 0;
	virtual void toString(String& out) = 0;
	// A deep copy of the same class.
	virtual FExpressionNode* clone() const = 0;
	virtual void* accept(FExpressionVisitor<T>& visitor, void* context) = 0;
	virtual FExpressionNode* getLeft() const { return nullptr; }
	virtual FExpressionNode* getRight() const { return nullptr; }
};

// Operator codes; 0 is a token that names no operator.
enum ExpressionOperator : int32
{
	kExprNone = 0,
	kExprAdd = 1,
	kExprSubtract = 2,
	kExprMultiply = 3,
	kExprDivide = 4,
	kExprGreater = 5,
	kExprLess = 6,
	kExprEqual = 7,
	kExprNotEqual = 8,
	kExprAnd = 9,
	kExprOr = 10,
	kExprMatch = 11,
	kExprConcat = 12
};

// The texts of the codes 1 to 10.
inline const char8* expressionOperatorText(int32 code)
{
	static const char8* const texts[] = {"+", "-", "*", "/", ">", "<", "==", "!=", "&&", "||"};
	return code >= kExprAdd && code <= kExprOr ? texts[code - 1] : nullptr;
}

// T offers setInt, setFloat, getInt, getFloat, equals, compareTo and toString.
template <class T>
class FOperationNode : public FExpressionNode<T>
{
public:
	explicit FOperationNode(int32 code) : code(code) {}
	~FOperationNode() override
	{
		delete left;
		delete right;
	}
	FOperationNode(const FOperationNode&) = delete;
	FOperationNode& operator=(const FOperationNode&) = delete;

	T evaluate(void* context) override
	{
		T result;
		result.setInt(0);
		if(code == kExprNone || !left || !right)
			return result;
		T a = left->evaluate(context);
		T b = right->evaluate(context);
		switch(code)
		{
		case kExprAdd: result.setFloat(a.getFloat() + b.getFloat()); break;
		case kExprSubtract: result.setFloat(a.getFloat() - b.getFloat()); break;
		case kExprMultiply: result.setFloat(a.getFloat() * b.getFloat()); break;
		case kExprDivide:
		{
			double divisor = b.getFloat();
			result.setFloat(divisor == 0 ? 0.0 : a.getFloat() / divisor);
			break;
		}
		case kExprGreater: result.setInt(a.compareTo(b) > 0 ? 1 : 0); break;
		case kExprLess: result.setInt(a.compareTo(b) < 0 ? 1 : 0); break;
		case kExprEqual: result.setInt(a.equals(b) ? 1 : 0); break;
		case kExprNotEqual: result.setInt(a.equals(b) ? 0 : 1); break;
		case kExprAnd: result.setInt(a.getInt() != 0 && b.getInt() != 0 ? 1 : 0); break;
		case kExprOr: result.setInt(a.getInt() != 0 || b.getInt() != 0 ? 1 : 0); break;
		default: break;
		}
		return result;
	}

	void toString(String& out) override
	{
		const char8* text = expressionOperatorText(code);
		out.assign(text ? text : "");
	}

	FExpressionNode<T>* clone() const override
	{
		auto* copy = makeEmptyCopy();
		copy->setLeft(left ? left->clone() : nullptr);
		copy->setRight(right ? right->clone() : nullptr);
		return copy;
	}

	void* accept(FExpressionVisitor<T>& visitor, void* context) override { return visitor.visitOperation(this, context); }
	FExpressionNode<T>* getLeft() const override { return left; }
	FExpressionNode<T>* getRight() const override { return right; }

	int32 getCode() const { return code; }
	// The node adopts the operand and deletes one it had.
	void setLeft(FExpressionNode<T>* node)
	{
		if(node != left)
			delete left;
		left = node;
	}
	void setRight(FExpressionNode<T>* node)
	{
		if(node != right)
			delete right;
		right = node;
	}

protected:
	// A node of the same class with the same code and no operands.
	virtual FOperationNode* makeEmptyCopy() const { return new FOperationNode(code); }

	int32 code;
	FExpressionNode<T>* left = nullptr;
	FExpressionNode<T>* right = nullptr;
};

template <class T>
class FDataNode : public FExpressionNode<T>
{
public:
	FDataNode() = default;
	explicit FDataNode(const T& value) : value(value) {}

	T evaluate(void*) override { return T(value); }
	void toString(String& out) override
	{
		out.assign(u"");
		value.toString(out);
	}
	FExpressionNode<T>* clone() const override { return new FDataNode(value); }
	void* accept(FExpressionVisitor<T>& visitor, void* context) override { return visitor.visitData(this, context); }

	T& getValue() { return value; }

private:
	T value;
};

// The class of a byte of expression text: 4 white space, 1 operator character (the terminator
// too), 2 group opener, 3 group closer, 0 operand character.
int32 charClassOfExpressionChar(char8 c);

template <class T>
class FExpressionParser
{
public:
	virtual ~FExpressionParser() = default;

	// The tree of the text at the cursor, which is advanced over what was read; null for a text
	// without operands. The caller deletes the tree.
	virtual FExpressionNode<T>* parse(const char8** cursor);
	virtual int32 getOperatorCode(const char8* token)
	{
		for(int32 code = kExprAdd; code <= kExprOr; code++)
			if(std::strcmp(token, expressionOperatorText(code)) == 0)
				return code;
		return kExprNone;
	}
	virtual FExpressionNode<T>* createDataNode(const char8* token) = 0;
	virtual FExpressionNode<T>* createOperationNode(int32 code) = 0;

private:
	// One nesting level; the groups are kept on a list of their own rather than the call
	// stack, so that no depth of parentheses can exhaust the stack.
	struct Level
	{
		std::string token;
		int32 previousClass = 4;
		char8 previousChar = 0;
		bool quoted = false;
		FExpressionNode<T>* tree = nullptr;
		FOperationNode<T>* pending = nullptr;

		FExpressionNode<T>* result() const { return pending ? pending : tree; }
	};

	void finishToken(Level& level)
	{
		if(!level.tree)
			level.tree = createDataNode(level.token.c_str());
		else if(level.pending)
		{
			level.pending->setRight(createDataNode(level.token.c_str()));
			level.tree = level.pending;
			level.pending = nullptr;
		}
		else
		{
			level.pending = static_cast<FOperationNode<T>*>(createOperationNode(getOperatorCode(level.token.c_str())));
			level.pending->setLeft(level.tree);
		}
		level.token.clear();
	}

	static void takeGroup(Level& level, FExpressionNode<T>* node)
	{
		if(node)
		{
			if(!level.tree)
				level.tree = node;
			else if(level.pending)
			{
				level.pending->setRight(node);
				level.tree = level.pending;
				level.pending = nullptr;
			}
			else
				delete node;
		}
		level.quoted = false;
		level.previousClass = 4;
	}
};

template <class T>
FExpressionNode<T>* FExpressionParser<T>::parse(const char8** cursor)
{
	if(!cursor || !*cursor)
		return nullptr;
	std::vector<Level> levels(1);
	for(;;)
	{
		Level& level = levels.back();
		char8 c = **cursor;
		if(c)
			(*cursor)++;
		int32 charClass = level.quoted ? 0 : charClassOfExpressionChar(c);
		if(!level.quoted && charClass == 2)
		{
			levels.emplace_back();
			continue;
		}
		// The terminator finishes every token, an operator written last included.
		if((charClass != level.previousClass || c == 0) && !level.token.empty())
			finishToken(level);
		if(c == 0 || charClass == 3)
		{
			// A level ends; a group hands its tree to the level around it, and at the end of
			// the text every enclosing level ends as well.
			FExpressionNode<T>* node = level.result();
			levels.pop_back();
			while(!levels.empty())
			{
				takeGroup(levels.back(), node);
				if(**cursor != 0)
					break;
				node = levels.back().result();
				levels.pop_back();
			}
			if(levels.empty())
				return node;
			continue;
		}
		if(charClass == 4)
		{
			level.previousClass = 4;
			level.previousChar = c;
			continue;
		}
		if(c == '"' && level.previousChar != '\\')
		{
			level.quoted = !level.quoted;
			level.previousClass = 0;
			level.previousChar = c;
			continue;
		}
		level.token.push_back(c);
		level.previousClass = charClass;
		level.previousChar = c;
	}
}

} // namespace Quillmark
