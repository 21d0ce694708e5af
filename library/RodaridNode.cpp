#include "library/RodaridNode.h"

#include "base/ClassFactory.h"

namespace Quillmark::WQD {

namespace {

FUnknown* newRodaridNode()
{
	return static_cast<IDependent*>(new RodaridNode(u""));
}

} // namespace

MetaClass RodaridNode::classRecord(RodaridNode::kClassName, newRodaridNode, nullptr, &CmObject::classRecord);

RodaridNode::RodaridNode(const char16* text, const char16* text2, const char16* text3, const char16* text4)
{
	const char16* given[4] = {text, text2, text3, text4};
	for(int32 i = 0; i < 4; i++)
		if(given[i])
			texts[i].assign(given[i]);
}

RodaridNode::RodaridNode(const RodaridNode& other) : CmObject(other), children(other.children), parent(other.parent)
{
	for(int32 i = 0; i < 4; i++)
		texts[i] = other.texts[i];
}

void RodaridNode::addChild(RodaridNode* node)
{
	if(!node)
		return;
	children.add(node);
	node->parent = this;
}

bool RodaridNode::removeChild(RodaridNode* node)
{
	for(int32 i = 0; i < children.total(); i++)
		if(children.at(i) == node)
			return children.removeAt(i);
	return false;
}

bool RodaridNode::hasChild(const char16* text) const
{
	ConstString wanted(text ? text : u"");
	for(int32 i = 0; i < children.total(); i++)
		if(children.at(i)->texts[0].compare(wanted) == 0)
			return true;
	return false;
}

RodaridNode* RodaridNode::getChild(int32 index) const
{
	return index >= 0 && index < children.total() ? children.at(index) : nullptr;
}

} // namespace Quillmark::WQD
