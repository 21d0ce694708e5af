#pragma once
// A balanced multiway search tree of objects in compare order, and the sorted dictionary on it.

#include "base/CmArray.h"
#include "base/CmContainer.h"

namespace Quillmark {

class CmBTreeIterator;

struct CmBTreeNode
{
	explicit CmBTreeNode(int32 order);
	~CmBTreeNode();
	CmBTreeNode(const CmBTreeNode&) = delete;
	CmBTreeNode& operator=(const CmBTreeNode&) = delete;

	bool isLeaf() const { return children[0] == nullptr; }
	// The index of the child among this node's children, -1 when it is not one of them.
	int32 indexOfChild(const CmBTreeNode* child) const;

	int32 count = 0;
	CmBTreeNode* parent = nullptr;
	// One slot more than a node keeps between operations, for the moment before a split.
	CmObject** keys;
	CmBTreeNode** children;
};

class CmBTree : public CmContainer
{
public:
	SW_OBJECT_CLASS(CmBTree, CmContainer)
	SW_CLASS_RECORD

	// The maximum number of children of a node; anything below 4 is 3.
	explicit CmBTree(int32 order = 3);
	CmBTree(const CmBTree& other);
	explicit CmBTree(const CmContainer& other);
	CmBTree& operator=(const CmBTree& other);
	~CmBTree() override;

	int32 getOrder() const { return order; }
	int32 height() const;
	// Every node but the root holds at least this many keys.
	int32 minimumKeys() const { return (order - 1) / 2; }
	const CmBTreeNode* getRoot() const { return root; }

	// Equal elements are allowed and keep their order of insertion.
	bool add(CmObject* object) override;
	// The first element found that compares equal.
	bool remove(CmObject* object) override;
	bool remove(CmIterator& iterator) override;
	bool removeAt(int32 index) override;
	void removeAll() override;
	CmObject* find(CmObject* object) const override;
	bool containsEqual(CmObject* object) const override { return find(object) != nullptr; }
	int32 countEqual(CmObject* object) const override;
	CmIterator* newIterator() const override;
	CmObject* clone() const override { return new CmBTree(*this); }

protected:
	friend class CmBTreeIterator;

	int32 order;
	CmBTreeNode* root = nullptr;

	// Where the object goes among a node's keys: behind every key it does not sort before.
	static int32 positionIn(const CmBTreeNode* node, CmObject* object);
	bool locateEqual(CmObject* object, CmBTreeNode*& node, int32& index) const;
	bool locateExact(CmObject* object, CmBTreeNode*& node, int32& index) const;
	bool removeKey(CmBTreeNode* node, int32 index);
	void freeNodes(CmBTreeNode* node, bool release);
};

class CmBTreeDictionary : public CmBTree
{
public:
	SW_OBJECT_CLASS(CmBTreeDictionary, CmBTree)
	SW_CLASS_RECORD

	explicit CmBTreeDictionary(int32 order = 3) : CmBTree(order) {}
	CmBTreeDictionary(const CmBTreeDictionary& other) : CmBTree(other) {}
	CmBTreeDictionary& operator=(const CmBTreeDictionary& other)
	{
		CmBTree::operator=(other);
		return *this;
	}
	~CmBTreeDictionary() override;

	// False, leaving key and value to the caller, when an equal key is present.
	bool put(CmObject* key, CmObject* value);
	CmObject* get(CmObject* key) const;
	CmAssociation* findAssociation(CmObject* key) const;
	// Releases the old value per the ownership; the new one is not retained.
	bool setValue(CmObject* key, CmObject* value);

	// Only associations whose key is not present yet.
	bool add(CmObject* object) override;
	// By key; releases key and value per the ownership and the association once.
	bool remove(CmObject* key) override;
	bool remove(CmIterator& iterator) override { return CmBTree::remove(iterator); }
	// By position; releases key and value as removing by key does.
	bool removeAt(int32 index) override;
	void removeAll() override;
	// The stored key equal to the given one.
	CmObject* find(CmObject* key) const override;
	bool containsEqual(CmObject* key) const override;
	int32 countEqual(CmObject* key) const override;
	CmObject* clone() const override { return new CmBTreeDictionary(*this); }
};

class CmBTreeIterator : public CmIterator
{
public:
	explicit CmBTreeIterator(const CmBTree& tree) : tree(tree) { first(); }

	bool done() override { return node == nullptr; }
	CmObject* next() override;
	CmObject* previous() override;
	CmObject* current() override;
	void first() override;
	void last() override;

private:
	const CmBTree& tree;
	CmBTreeNode* node = nullptr;
	int32 index = 0;
};

} // namespace Quillmark
