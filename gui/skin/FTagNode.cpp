/*
 * Implements the tree that a skin description is held in: nodes own their children through raw
 * pointers and link back to their parent. Reading an element fills the name, the data text and a
 * list of kept attributes, and writing puts them back. Resolving, completing and searching walk
 * down the tree, while the description is found by walking up. An XmlAttributeList built from the
 * kept attributes is cached on demand and dropped before they change.
 */
#include "gui/skin/FTagNode.h"

#include "files/FStream.h"

#include <cstring>

namespace Quillmark {

namespace {

// Archived texts longer than this are refused as damaged data.
constexpr int32 kMaxArchivedText = 1 << 20;

bool writeArchivedText(FStream& stream, const std::string& text)
{
	uint8 length[4];
	uint32 size = static_cast<uint32>(text.size());
	// Lowest byte first, whatever the machine's byte order: a text of 300 bytes starts with 44, 1,
	// 0, 0.
	for(int32 i = 0; i < 4; i++)
		length[i] = static_cast<uint8>(size >> (8 * i));
	if(stream.writeRaw(length, 4) != 4)
		return false;
	return size == 0 || stream.writeRaw(text.data(), size) == static_cast<int64>(size);
}

bool readArchivedText(FStream& stream, std::string& text)
{
	uint8 length[4];
	if(stream.readRaw(length, 4) != 4)
		return false;
	uint32 size = 0;
	for(int32 i = 0; i < 4; i++)
		size |= static_cast<uint32>(length[i]) << (8 * i);
	// Checked before the buffer is made, so a damaged length cannot cause a huge allocation.
	// Exactly 1048576 bytes still pass.
	if(size > static_cast<uint32>(kMaxArchivedText))
		return false;
	std::string read(size, '\0');
	if(size > 0 && stream.readRaw(read.data(), size) != static_cast<int64>(size))
		return false;
	// Assigned only after a full read; a failure leaves the caller's text as it was.
	text = std::move(read);
	return true;
}

} // namespace

// The cached attribute list is not copied: the copy starts without one and builds its own when
// asked, so the two nodes never share it.
FTagNode::FTagNode(const FTagNode& other) : parent(other.parent), name(other.name), data(other.data), kept(other.kept)
{
	children.reserve(other.children.size());
	for(FTagNode* child : other.children)
	{
		// createCopy is virtual and so keeps the child's class. It also copies the link to the old
		// parent, which setParent then corrects.
		FTagNode* copy = child->createCopy();
		copy->setParent(this);
		children.push_back(copy);
	}
}

FTagNode::~FTagNode()
{
	for(FTagNode* child : children)
		delete child;
	children.clear();
	forgetAttributeList();
}

void FTagNode::forgetAttributeList() const
{
	// Gives up the node's reference. The method can be const because just the mutable cache
	// changes, and the next getAttributes builds the list afresh.
	if(attributeList)
		attributeList->release();
	attributeList = nullptr;
}

const XmlAttributeList* FTagNode::getAttributes() const
{
	if(kept.empty())
		return nullptr;
	if(!attributeList)
	{
		attributeList = new XmlAttributeList;
		for(const auto& attribute : kept)
		{
			auto* entry = new FXmlAttribute;
			entry->name.assign(attribute.first.c_str());
			entry->value.assign(attribute.second.c_str());
			attributeList->add(entry);
		}
	}
	return attributeList;
}

const char8* FTagNode::findAttribute(const char8* attributeName) const
{
	if(!attributeName)
		return nullptr;
	for(const auto& attribute : kept)
		if(std::strcmp(attribute.first.c_str(), attributeName) == 0)
			return attribute.second.c_str();
	return nullptr;
}

bool FTagNode::readAttributes(const CmArray& list)
{
	// A repeated call replaces name and data but merges the kept attributes: a=1, b=2 followed by
	// b=3, c=4 leaves a=1, b=3, c=4, with b in its old place.
	name.assign(XmlAttributeList::getValue(list, "name"));
	data.assign(XmlAttributeList::getValue(list, "data"));
	if(list.count() > 0)
	{
		forgetAttributeList();
		kept.reserve(kept.size() + static_cast<size_t>(list.count()));
		for(int32 i = 0; i < list.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(list.at(i));
			const char8* attributeName = attribute->name.text8();
			const char8* value = attribute->value.text8();
			bool replaced = false;
			for(auto& entry : kept)
				if(entry.first == attributeName)
				{
					entry.second.assign(value);
					replaced = true;
					break;
				}
			if(!replaced)
				kept.emplace_back(attributeName, value);
		}
	}
	return true;
}

bool FTagNode::writeAttributes(CmArray& list) const
{
	if(!name.empty())
		XmlAttributeList::setValue(list, "name", name.c_str());
	if(!data.empty())
		XmlAttributeList::setValue(list, "data", data.c_str());
	// The kept list may still hold "name" and "data" as they were read. They are skipped because
	// setName and setData change just the members, which were written above.
	for(const auto& attribute : kept)
		if(attribute.first != "name" && attribute.first != "data")
			XmlAttributeList::setValue(list, attribute.first.c_str(), attribute.second.c_str());
	return true;
}

bool FTagNode::resolve(std::string& error)
{
	// Stops at the first child that fails, so the message is about that child and the later ones
	// stay unresolved.
	for(FTagNode* child : children)
		if(!child->resolve(error))
			return false;
	return true;
}

void FTagNode::completeNode()
{
	for(FTagNode* child : children)
		child->completeNode();
}

UIDescription* FTagNode::getDescription() const
{
	// Climbs until some ancestor overrides this; a plain node without a parent answers null.
	return parent ? parent->getDescription() : nullptr;
}

bool FTagNode::readArchive(FStream& stream)
{
	// If the data cannot be read, the name has already been replaced.
	return readArchivedText(stream, name) && readArchivedText(stream, data);
}

bool FTagNode::writeArchive(FStream& stream) const
{
	if(!writeArchivedText(stream, name))
		return false;
	return writeArchivedText(stream, data);
}

FTagNode* FTagNode::createCopy() const
{
	return new FTagNode(*this);
}

void FTagNode::addChild(FTagNode* node)
{
	if(!node)
		return;
	children.push_back(node);
	node->setParent(this);
}

void FTagNode::insertChild(int32 index, FTagNode* node)
{
	if(!node)
		return;
	// An index out of range appends: with 3 children, both -1 and 7 insert at 3.
	if(index < 0 || index > countChildren())
		index = countChildren();
	children.insert(children.begin() + index, node);
	node->setParent(this);
}

bool FTagNode::removeChild(FTagNode* node)
{
	for(auto it = children.begin(); it != children.end(); ++it)
		if(*it == node)
		{
			children.erase(it);
			node->setParent(nullptr);
			return true;
		}
	return false;
}

int32 FTagNode::removeChildrenOfKind(SkinNodeKind kind)
{
	int32 removed = 0;
	// This local vector hides the attribute member of the same name. It gathers the survivors in
	// their order, and the swap then rids children of the deleted pointers.
	std::vector<FTagNode*> kept;
	kept.reserve(children.size());
	for(FTagNode* child : children)
	{
		if(child->isKind(kind))
		{
			delete child;
			removed++;
		}
		else
			kept.push_back(child);
	}
	children.swap(kept);
	return removed;
}

void FTagNode::moveChildrenTo(FTagNode& other)
{
	// Emptied first, so that addChild never grows the vector being walked, even when the other
	// node is this one.
	std::vector<FTagNode*> moved;
	moved.swap(children);
	for(FTagNode* child : moved)
		other.addChild(child);
}

FTagNode* FTagNode::findChild(const char8* childName, SkinNodeKind kind) const
{
	for(FTagNode* child : children)
		if((!childName || child->name == childName) && (kind < 0 || child->isKind(kind)))
			return child;
	return nullptr;
}

FTagNode* FTagNode::findAncestorOfKind(SkinNodeKind kind) const
{
	// Starts at the parent, so the node itself is never the answer.
	for(FTagNode* node = parent; node; node = node->parent)
		if(node->isKind(kind))
			return node;
	return nullptr;
}

int32 FTagNode::findNodes(FNodeFilter& filter, std::vector<FTagNode*>& out, bool recursive) const
{
	int32 found = 0;
	for(FTagNode* child : children)
	{
		// A node is added before its descendants, which gives document order. A rejected node is
		// still searched below, and what the caller already had in the vector stays.
		if(filter.accept(*child))
		{
			out.push_back(child);
			found++;
		}
		if(recursive)
			found += child->findNodes(filter, out, true);
	}
	return found;
}

void FTagNode::setAttribute(const char8* attributeName, const char8* value)
{
	if(!attributeName)
		return;
	// The cached list holds its own copies of the texts and would otherwise go on showing the old
	// value.
	forgetAttributeList();
	for(auto& entry : kept)
		if(entry.first == attributeName)
		{
			entry.second.assign(value ? value : "");
			return;
		}
	kept.emplace_back(attributeName, value ? value : "");
}

bool FTagItemNodeFilter::accept(const FTagNode& node)
{
	// A null name in the constructor accepts every item, while an empty name accepts only items
	// without a name.
	return node.isKind(kSkinItem) && (anyName || itemName == node.getName());
}

bool FTagItemNodeHasAttributeFilter::accept(const FTagNode& node)
{
	const char8* found = node.findAttribute(attribute.c_str());
	return node.isKind(kSkinItem) && found && *found;
}

bool FTagItemNodeHasAttributeValueFilter::accept(const FTagNode& node)
{
	const char8* found = node.findAttribute(attribute.c_str());
	// An absent attribute does not equal an empty value: a filter for "" accepts only items that
	// carry the attribute with empty text.
	return node.isKind(kSkinItem) && found && value == found;
}

} // namespace Quillmark
