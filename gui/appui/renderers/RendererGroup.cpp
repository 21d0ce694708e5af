/*
 * Makes a list of renderers act as one by forwarding each call to the children in turn. The child
 * list, the part list beside it and the view that getChildren hands out describe the same
 * children, so addRenderer changes all three together.
 */
#include "gui/appui/renderers/RendererGroup.h"

namespace Quillmark::AppUI::Renderers {

RendererGroup::RendererGroup()
{
	children.reserve(4);
	childParts.reserve(4);
	syncView();
}

RendererGroup::~RendererGroup()
{
	for(IRenderer* child : children)
		if(child)
			child->release();
}

namespace {

// Searches depth first below the start; the start itself is not compared, which is why addRenderer
// tests for itself separately.
bool reaches(const IRenderer& from, const IRenderer* target)
{
	if(const IRenderer::Children* below = from.getChildren())
		for(IRenderer* child : *below)
			if(child && (child == target || reaches(*child, target)))
				return true;
	return false;
}

} // namespace

void RendererGroup::addRenderer(const RendererPtr& child)
{
	if(!child || child.get() == this || reaches(*child, this))
		return;
	// The list holds raw pointers, so this reference is what keeps the child alive until the
	// destructor releases it.
	child->retain();
	children.push_back(child.get());
	// A group answers getChildren with a non-null view even while empty, so it is marked as taking
	// any part and may be filled later.
	childParts.push_back(child->getChildren() ? kAnyChildPart : int32(child->getPart()));
	// push_back may move the array, which would leave the view pointing at freed memory.
	syncView();
}

bool RendererGroup::getRect(uint8 part, Rect& out) const
{
	if(part == getPart())
	{
		out = rect;
		return true;
	}
	for(IRenderer* child : children)
		if(child && child->getRect(part, out))
			return true;
	out = Rect();
	return false;
}

void RendererGroup::attached(IProduct* product)
{
	for(IRenderer* child : children)
		child->attached(product);
}

void RendererGroup::removed(IProduct* product)
{
	for(IRenderer* child : children)
		child->removed(product);
}

void RendererGroup::draw(GTK::ViewDrawPort& port)
{
	for(IRenderer* child : children)
		child->draw(port);
}

void RendererGroup::setup(IProduct* product, const CreatorParams& params)
{
	for(IRenderer* child : children)
		child->setup(product, params);
}

void RendererGroup::updateLayout(IProduct* product)
{
	for(IRenderer* child : children)
		child->updateLayout(product);
}

void RendererGroup::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	for(IRenderer* child : children)
		child->updateColors(product, algorithm);
}

void RendererGroup::updateState(IProduct* product, Colors::IAlgorithm* algorithm)
{
	for(IRenderer* child : children)
		child->updateState(product, algorithm);
}

bool RendererGroup::setRect(uint8 part, const Rect& given)
{
	if(part == getPart())
	{
		rect = given;
		return true;
	}
	bool taken = false;
	// The child is called before taken is tested: the other way round, the first success would
	// keep the rectangle from the remaining children.
	for(size_t i = 0; i < children.size(); i++)
		if(childParts[i] == kAnyChildPart || childParts[i] == part)
			taken = children[i]->setRect(part, given) || taken;
	return taken;
}

} // namespace Quillmark::AppUI::Renderers
