#pragma once
// Tree nodes over a node pointer type: a parent pointer and, unless the type is a leaf, a child
// list that exists only while it holds children. The templates link and unlink nodes; they
// never destroy children, so whoever owns the tree decides when nodes die.
//
// The interfaces are virtual bases so that a node type can offer the plain and the mutable
// face through one implementation.

#include "base/Types.h"
#include "core/ArrayList.h"

namespace Quillmark::Model {

template <class T>
class ITreeNode
{
public:
	virtual const T& getParent() const = 0;
	// The index must be below the child count.
	virtual const T& getChild(int32 index) const = 0;
	virtual bool isRoot() const = 0;
	virtual bool isLeaf() const = 0;
	virtual int32 countChildren() const = 0;
	// -1 when the node is no child of this one.
	virtual int32 indexOf(const T& child) const = 0;
	virtual void setParent(const T& parent) = 0;
	virtual ~ITreeNode() = default;
};

template <class T>
class IMutableTreeNode : public virtual ITreeNode<T>
{
public:
	virtual void addChild(const T& child) = 0;
	// Before the child at the index, or appended when the index equals the count.
	virtual void insertChild(int32 index, const T& child) = 0;
	// Only children of this node may be given.
	virtual void removeChild(const T& child) = 0;
	virtual void removeChildAt(int32 index) = 0;
	virtual void removeAllChildren() = 0;
	~IMutableTreeNode() override = default;
};

// The implementation over a pointer type T whose pointee has `setParent`. A concrete node
// answers `treeSelf` with itself seen as T, which its children get as their parent.
template <class T, bool Leaf>
class TTreeNode : public virtual IMutableTreeNode<T>
{
public:
	TTreeNode() = default;
	TTreeNode(const TTreeNode&) = delete;
	TTreeNode& operator=(const TTreeNode&) = delete;
	~TTreeNode() override { delete children; }

	const T& getParent() const override { return parent; }
	const T& getChild(int32 index) const override { return (*children)[static_cast<size_t>(index)]; }
	bool isRoot() const override { return parent == nullptr; }
	bool isLeaf() const override
	{
		if constexpr(Leaf)
			return true;
		else
			return countChildren() == 0;
	}
	int32 countChildren() const override { return children ? static_cast<int32>(children->count()) : 0; }
	int32 indexOf(const T& child) const override
	{
		if(!children)
			return -1;
		for(size_t i = 0; i < children->count(); i++)
			if((*children)[i] == child)
				return static_cast<int32>(i);
		return -1;
	}
	void setParent(const T& newParent) override { parent = newParent; }

	void addChild(const T& child) override
	{
		if constexpr(!Leaf)
		{
			listForInsertion().add(child);
			child->setParent(treeSelf());
		}
	}
	void insertChild(int32 index, const T& child) override
	{
		if constexpr(!Leaf)
		{
			Structures::ArrayList<T>& list = listForInsertion();
			if(index >= 0 && static_cast<size_t>(index) < list.count())
				list.insertAt(static_cast<size_t>(index), child);
			else
				list.add(child);
			child->setParent(treeSelf());
		}
	}
	void removeChild(const T& child) override
	{
		int32 index = indexOf(child);
		if(index >= 0)
			removeChildAt(index);
	}
	void removeChildAt(int32 index) override
	{
		if(!children || index < 0 || static_cast<size_t>(index) >= children->count())
			return;
		T child = (*children)[static_cast<size_t>(index)];
		children->removeAt(static_cast<size_t>(index));
		child->setParent(nullptr);
		if(children->isEmpty())
		{
			delete children;
			children = nullptr;
		}
	}
	// The list itself stays for the next insertion.
	void removeAllChildren() override
	{
		if(!children)
			return;
		for(T child : *children)
			child->setParent(nullptr);
		children->removeAll();
	}

	// The child list, null while there is none.
	Structures::ArrayList<T>* getChildList() const { return children; }

protected:
	virtual T treeSelf() = 0;

private:
	Structures::ArrayList<T>& listForInsertion()
	{
		if(!children)
			children = new Structures::ArrayList<T>;
		return *children;
	}

	T parent = nullptr;
	Structures::ArrayList<T>* children = nullptr;
};

} // namespace Quillmark::Model
