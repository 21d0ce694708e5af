#include "base/CmBTree.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(CmBTree, CmContainer)
SW_DEFINE_CLASS(CmBTreeDictionary, CmBTree)

namespace {

int32 validOrder(int32 order)
{
	return order < 4 ? 3 : order;
}

} // namespace

CmBTreeNode::CmBTreeNode(int32 order)
: keys(new CmObject*[static_cast<size_t>(order)]()), children(new CmBTreeNode*[static_cast<size_t>(order) + 1]())
{
}

CmBTreeNode::~CmBTreeNode()
{
	delete[] keys;
	delete[] children;
}

int32 CmBTreeNode::indexOfChild(const CmBTreeNode* child) const
{
	for(int32 i = 0; i <= count; i++)
		if(children[i] == child)
			return i;
	return -1;
}

CmBTree::CmBTree(int32 order) : order(validOrder(order))
{
}

CmBTree::CmBTree(const CmBTree& other) : CmContainer(other), order(other.order)
{
	copyFrom(other);
}

CmBTree::CmBTree(const CmContainer& other) : order(3)
{
	copyFrom(other);
}

CmBTree& CmBTree::operator=(const CmBTree& other)
{
	if(this == &other)
		return *this;
	removeAll();
	order = other.order;
	copyFrom(other);
	return *this;
}

CmBTree::~CmBTree()
{
	freeNodes(root, true);
	root = nullptr;
	size = 0;
}

void CmBTree::freeNodes(CmBTreeNode* node, bool release)
{
	if(!node)
		return;
	for(int32 i = 0; i <= node->count; i++)
		freeNodes(node->children[i], release);
	if(release)
		for(int32 i = 0; i < node->count; i++)
			releaseObject(node->keys[i]);
	delete node;
}

int32 CmBTree::height() const
{
	int32 levels = 0;
	for(const CmBTreeNode* node = root; node; node = node->children[0])
		levels++;
	return levels;
}

int32 CmBTree::positionIn(const CmBTreeNode* node, CmObject* object)
{
	if(node->count == 0 || object->compare(node->keys[0]) < 0)
		return 0;
	if(object->compare(node->keys[node->count - 1]) >= 0)
		return node->count;
	int32 i = node->count - 1;
	while(i > 0 && object->compare(node->keys[i - 1]) < 0)
		i--;
	return i;
}

bool CmBTree::add(CmObject* object)
{
	if(!object)
		return false;
	if(!root)
	{
		root = new CmBTreeNode(order);
		root->keys[0] = object;
		root->count = 1;
	}
	else
	{
		CmBTreeNode* node = root;
		while(!node->isLeaf())
			node = node->children[positionIn(node, object)];
		int32 position = positionIn(node, object);
		std::move_backward(node->keys + position, node->keys + node->count, node->keys + node->count + 1);
		node->keys[position] = object;
		node->count++;

		while(node->count == order)
		{
			const int32 m = order / 2;
			CmObject* median = node->keys[m];
			auto* right = new CmBTreeNode(order);
			right->count = order - m - 1;
			for(int32 k = 0; k < right->count; k++)
			{
				right->keys[k] = node->keys[m + 1 + k];
				node->keys[m + 1 + k] = nullptr;
			}
			for(int32 c = 0; c <= right->count; c++)
			{
				right->children[c] = node->children[m + 1 + c];
				node->children[m + 1 + c] = nullptr;
				if(right->children[c])
					right->children[c]->parent = right;
			}
			node->keys[m] = nullptr;
			node->count = m;

			CmBTreeNode* parent = node->parent;
			if(!parent)
			{
				root = new CmBTreeNode(order);
				root->keys[0] = median;
				root->count = 1;
				root->children[0] = node;
				root->children[1] = right;
				node->parent = root;
				right->parent = root;
				break;
			}
			// The median goes where the split node hangs: the same place the order gives it,
			// and the right one among keys that compare equal.
			int32 position = parent->indexOfChild(node);
			std::move_backward(parent->keys + position, parent->keys + parent->count, parent->keys + parent->count + 1);
			std::move_backward(parent->children + position + 1, parent->children + parent->count + 1,
			                   parent->children + parent->count + 2);
			parent->keys[position] = median;
			parent->children[position + 1] = right;
			right->parent = parent;
			parent->count++;
			node = parent;
		}
	}
	retainObject(object);
	size++;
	return true;
}

bool CmBTree::locateEqual(CmObject* object, CmBTreeNode*& found, int32& index) const
{
	if(!object)
		return false;
	for(CmBTreeNode* node = root; node; node = node->children[positionIn(node, object)])
	{
		for(int32 i = 0; i < node->count; i++)
			if(object->compare(node->keys[i]) == 0)
			{
				found = node;
				index = i;
				return true;
			}
		if(node->isLeaf())
			break;
	}
	return false;
}

bool CmBTree::locateExact(CmObject* object, CmBTreeNode*& found, int32& index) const
{
	if(!object)
		return false;
	for(CmBTreeNode* node = root; node; node = node->children[positionIn(node, object)])
	{
		for(int32 i = 0; i < node->count; i++)
			if(node->keys[i] == object)
			{
				found = node;
				index = i;
				return true;
			}
		if(node->isLeaf())
			break;
	}
	return false;
}

bool CmBTree::removeKey(CmBTreeNode* node, int32 index)
{
	releaseObject(node->keys[index]);
	size--;

	if(!node->isLeaf())
	{
		// The in-order successor takes the place; its own slot is the one that goes.
		CmBTreeNode* leaf = node->children[index + 1];
		while(!leaf->isLeaf())
			leaf = leaf->children[0];
		node->keys[index] = leaf->keys[0];
		node = leaf;
		index = 0;
	}
	std::move(node->keys + index + 1, node->keys + node->count, node->keys + index);
	node->count--;
	node->keys[node->count] = nullptr;

	const int32 minimum = minimumKeys();
	bool result = true;
	while(node != root && node->count < minimum)
	{
		CmBTreeNode* parent = node->parent;
		int32 f = parent && parent->count > 0 ? parent->indexOfChild(node) : -1;
		if(f < 0)
		{
			result = false;
			break;
		}
		if(f < parent->count)
		{
			CmBTreeNode* sibling = parent->children[f + 1];
			node->keys[node->count] = parent->keys[f];
			node->children[node->count + 1] = sibling->children[0];
			if(sibling->children[0])
				sibling->children[0]->parent = node;
			node->count++;
			if(sibling->count > minimum)
			{
				parent->keys[f] = sibling->keys[0];
				std::move(sibling->keys + 1, sibling->keys + sibling->count, sibling->keys);
				std::move(sibling->children + 1, sibling->children + sibling->count + 1, sibling->children);
				sibling->count--;
				sibling->keys[sibling->count] = nullptr;
				sibling->children[sibling->count + 1] = nullptr;
				break;
			}
			// Merge the rest of the right sibling in (its first child came with the separator).
			for(int32 k = 0; k < sibling->count; k++)
			{
				node->keys[node->count] = sibling->keys[k];
				node->children[node->count + 1] = sibling->children[k + 1];
				if(sibling->children[k + 1])
					sibling->children[k + 1]->parent = node;
				node->count++;
			}
			delete sibling;
			std::move(parent->keys + f + 1, parent->keys + parent->count, parent->keys + f);
			std::move(parent->children + f + 2, parent->children + parent->count + 1, parent->children + f + 1);
			parent->count--;
			parent->keys[parent->count] = nullptr;
			parent->children[parent->count + 1] = nullptr;
		}
		else
		{
			CmBTreeNode* sibling = parent->children[f - 1];
			if(sibling->count > minimum)
			{
				std::move_backward(node->keys, node->keys + node->count, node->keys + node->count + 1);
				std::move_backward(node->children, node->children + node->count + 1, node->children + node->count + 2);
				node->keys[0] = parent->keys[f - 1];
				node->children[0] = sibling->children[sibling->count];
				if(node->children[0])
					node->children[0]->parent = node;
				node->count++;
				parent->keys[f - 1] = sibling->keys[sibling->count - 1];
				sibling->keys[sibling->count - 1] = nullptr;
				sibling->children[sibling->count] = nullptr;
				sibling->count--;
				break;
			}
			sibling->keys[sibling->count] = parent->keys[f - 1];
			sibling->count++;
			for(int32 k = 0; k < node->count; k++)
			{
				sibling->keys[sibling->count] = node->keys[k];
				sibling->children[sibling->count] = node->children[k];
				if(node->children[k])
					node->children[k]->parent = sibling;
				sibling->count++;
			}
			sibling->children[sibling->count] = node->children[node->count];
			if(node->children[node->count])
				node->children[node->count]->parent = sibling;
			delete node;
			parent->keys[f - 1] = nullptr;
			std::move(parent->keys + f, parent->keys + parent->count, parent->keys + f - 1);
			parent->children[f] = nullptr;
			std::move(parent->children + f + 1, parent->children + parent->count + 1, parent->children + f);
			parent->count--;
			parent->keys[parent->count] = nullptr;
			parent->children[parent->count + 1] = nullptr;
		}
		node = parent;
	}

	if(root && root->count == 0)
	{
		CmBTreeNode* old = root;
		root = old->children[0];
		if(root)
			root->parent = nullptr;
		delete old;
	}
	return result;
}

bool CmBTree::remove(CmObject* object)
{
	CmBTreeNode* node = nullptr;
	int32 index = 0;
	return locateEqual(object, node, index) && removeKey(node, index);
}

bool CmBTree::remove(CmIterator& iterator)
{
	CmBTreeNode* node = nullptr;
	int32 index = 0;
	return locateExact(iterator.current(), node, index) && removeKey(node, index);
}

bool CmBTree::removeAt(int32 index)
{
	CmBTreeNode* node = nullptr;
	int32 slot = 0;
	return locateExact(at(index), node, slot) && removeKey(node, slot);
}

void CmBTree::removeAll()
{
	CmBTreeNode* old = root;
	root = nullptr;
	size = 0;
	freeNodes(old, true);
}

CmObject* CmBTree::find(CmObject* object) const
{
	CmBTreeNode* node = nullptr;
	int32 index = 0;
	return locateEqual(object, node, index) ? node->keys[index] : nullptr;
}

int32 CmBTree::countEqual(CmObject* object) const
{
	if(!object)
		return 0;
	int32 matches = 0;
	CmBTreeIterator iterator(*this);
	while(!iterator.done())
		if(object->compare(iterator.next()) == 0)
			matches++;
	return matches;
}

CmIterator* CmBTree::newIterator() const
{
	return new CmBTreeIterator(*this);
}

CmObject* CmBTreeIterator::current()
{
	return node && index >= 0 && index < node->count ? node->keys[index] : nullptr;
}

void CmBTreeIterator::first()
{
	node = tree.root;
	index = 0;
	while(node && !node->isLeaf())
		node = node->children[0];
	if(node && node->count == 0)
		node = nullptr;
}

void CmBTreeIterator::last()
{
	node = tree.root;
	while(node && !node->isLeaf())
		node = node->children[node->count];
	index = node ? node->count - 1 : 0;
	if(node && node->count == 0)
		node = nullptr;
}

CmObject* CmBTreeIterator::next()
{
	if(!node)
		return nullptr;
	CmObject* result = current();
	if(CmBTreeNode* right = node->children[index + 1])
	{
		node = right;
		while(!node->isLeaf())
			node = node->children[0];
		index = 0;
		return result;
	}
	if(index + 1 < node->count)
	{
		index++;
		return result;
	}
	for(;;)
	{
		CmBTreeNode* parent = node->parent;
		int32 i = parent && parent->count > 0 ? parent->indexOfChild(node) : -1;
		if(i < 0)
		{
			node = nullptr;
			break;
		}
		node = parent;
		if(i < parent->count)
		{
			index = i;
			break;
		}
	}
	return result;
}

CmObject* CmBTreeIterator::previous()
{
	if(!node)
		return nullptr;
	CmObject* result = current();
	if(CmBTreeNode* left = index >= 0 ? node->children[index] : nullptr)
	{
		node = left;
		while(!node->isLeaf())
			node = node->children[node->count];
		index = node->count - 1;
		return result;
	}
	if(index > 0)
	{
		index--;
		return result;
	}
	for(;;)
	{
		CmBTreeNode* parent = node->parent;
		int32 i = parent && parent->count > 0 ? parent->indexOfChild(node) : -1;
		if(i < 0)
		{
			node = nullptr;
			break;
		}
		node = parent;
		if(i > 0)
		{
			index = i - 1;
			break;
		}
	}
	return result;
}

CmBTreeDictionary::~CmBTreeDictionary()
{
	removeAll();
}

CmAssociation* CmBTreeDictionary::findAssociation(CmObject* key) const
{
	if(!key)
		return nullptr;
	CmAssociation probe(key);
	return static_cast<CmAssociation*>(CmBTree::find(&probe));
}

bool CmBTreeDictionary::put(CmObject* key, CmObject* value)
{
	if(!key || findAssociation(key))
		return false;
	return CmBTree::add(new CmAssociation(key, value));
}

CmObject* CmBTreeDictionary::get(CmObject* key) const
{
	CmAssociation* association = findAssociation(key);
	return association ? association->value : nullptr;
}

bool CmBTreeDictionary::setValue(CmObject* key, CmObject* value)
{
	CmAssociation* association = findAssociation(key);
	if(!association)
		return false;
	if(!association->releaseHeldValue())
		releaseObject(association->value);
	association->value = value;
	return true;
}

bool CmBTreeDictionary::add(CmObject* object)
{
	if(!object || !object->isTypeOf(CmAssociation::kClassName, true))
		return false;
	CmAssociation* association = static_cast<CmAssociation*>(object);
	if(!association->key || findAssociation(association->key))
		return false;
	return CmBTree::add(association);
}

bool CmBTreeDictionary::remove(CmObject* key)
{
	if(!key)
		return false;
	CmAssociation probe(key);
	CmBTreeNode* node = nullptr;
	int32 index = 0;
	if(!locateEqual(&probe, node, index))
		return false;
	auto* association = static_cast<CmAssociation*>(node->keys[index]);
	// Parts the association holds itself go with it.
	CmObject* storedKey = association->holdsKey() ? nullptr : association->key;
	CmObject* storedValue = association->holdsValue() ? nullptr : association->value;
	// Owning dictionaries let the tree release the association; plain ones do it here.
	bool owning = ownership == kOwned || ownership == kShared;
	bool removed = removeKey(node, index);
	releaseObject(storedKey);
	releaseObject(storedValue);
	if(!owning)
		association->release();
	return removed;
}

bool CmBTreeDictionary::removeAt(int32 index)
{
	// Keys are unique here, so the association at the position is the one its key finds.
	auto* association = static_cast<CmAssociation*>(at(index));
	return association && association->key ? remove(association->key) : CmBTree::removeAt(index);
}

void CmBTreeDictionary::removeAll()
{
	int16 kept = ownership;
	if(kept == kOwned || kept == kShared)
	{
		CmBTreeIterator iterator(*this);
		while(!iterator.done())
		{
			auto* association = static_cast<CmAssociation*>(iterator.next());
			if(!association->holdsKey())
				releaseObject(association->key);
			if(!association->holdsValue())
				releaseObject(association->value);
		}
	}
	ownership = kOwned;
	CmBTree::removeAll();
	ownership = kept == kOwned || kept == kShared ? kept : static_cast<int16>(kPlain);
}

CmObject* CmBTreeDictionary::find(CmObject* key) const
{
	CmAssociation* association = findAssociation(key);
	return association ? association->key : nullptr;
}

bool CmBTreeDictionary::containsEqual(CmObject* key) const
{
	return findAssociation(key) != nullptr;
}

int32 CmBTreeDictionary::countEqual(CmObject* key) const
{
	if(!key)
		return 0;
	CmAssociation probe(key);
	return CmBTree::countEqual(&probe);
}

} // namespace Quillmark
