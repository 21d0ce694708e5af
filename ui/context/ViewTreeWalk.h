#pragma once
// The depth-first walk over a tree of view cores (included at the end of View.h, whose view and
// walker it walks with; included first, it brings View.h in and is completed there).

#include "ui/context/View.h"

#include <deque>

namespace Quillmark::UI::ViewContext {

template <class Visitor>
bool visitTree(View& root, Visitor&& visit, uint32 maxDepth)
{
	if(!visit(&root))
		return false;
	if(!isContainer(root))
		return true;
	// One walker per level; the deque keeps them in place while it grows.
	std::deque<ChildWalker> walkers;
	walkers.emplace_back(root.children);
	while(!walkers.empty())
	{
		ChildWalker& walker = walkers.back();
		if(walker.done())
		{
			walkers.pop_back();
			continue;
		}
		View* child = walker.current();
		walker.advance();
		if(!visit(child))
			return false;
		bool deeper = maxDepth == 0 || walkers.size() < maxDepth;
		if(deeper && isContainer(*child) && !child->children.isEmpty())
			walkers.emplace_back(child->children);
	}
	return true;
}

} // namespace Quillmark::UI::ViewContext
