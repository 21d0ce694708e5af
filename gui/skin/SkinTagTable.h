#pragma once
// The skin's tag table: the 135 element names, whose positions are the kind codes, and the
// creation of each element's node.

#include "gui/skin/FTagNode.h"

namespace Quillmark {

class SkinTagTable
{
public:
	// Makes the node of an element name that is not in the table, or null (the newer control
	// layer registers one).
	using AppNodeCreator = FTagNode* (*)(const char8* elementName);

	// The position of the name in the table, -1 for other names.
	static SkinNodeKind findKind(const char8* elementName);
	// Null outside 0 to 134.
	static const char8* getName(SkinNodeKind kind);
	// A new node of the kind's class; kinds without a class (and 0) give a plain node.
	static FTagNode* createNode(SkinNodeKind kind);
	// A new node for an element: the table's class, else the application's node, else a plain
	// node (whose children are still read).
	static FTagNode* createNodeForElement(const char8* elementName);

	static void setAppNodeCreator(AppNodeCreator creator);
};

} // namespace Quillmark
