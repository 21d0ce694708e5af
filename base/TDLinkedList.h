#pragma once
// A doubly linked list of values, one node per element; both ends are constant time.

#include "base/TContainer.h"

namespace Quillmark {

template <class T>
class TDLinkedListIterator;

template <class T>
class TDLinkedList : public TContainer<T>
{
public:
	using TContainer<T>::nullElement;

	TDLinkedList() = default;
	TDLinkedList(const TDLinkedList&) = delete;
	TDLinkedList& operator=(const TDLinkedList&) = delete;
	~TDLinkedList() override { removeAll(); }

	TContainer<T>* newInstance() const override { return new TDLinkedList<T>; }
	int32 total() const override { return count; }
	bool isEmpty() const override { return count == 0; }
	int32 capacity() const override { return count; }

	bool add(const T& element) override
	{
		linkBefore(nullptr, element);
		return true;
	}

	bool remove(const T& element) override
	{
		int32 index = 0;
		for(Node* node = head; node; node = node->next, index++)
			if(node->element == element)
				return removeAt(index);
		return false;
	}

	bool removeAt(int32 index) override
	{
		if(index < 0 || index >= count)
			return false;
		Node* node;
		if(index == count - 1)
			node = tail;
		else
		{
			node = head;
			while(index-- > 0)
				node = node->next;
		}
		unlink(node);
		return true;
	}

	void removeAll() override
	{
		for(Node* node = head; node;)
		{
			Node* next = node->next;
			delete node;
			node = next;
		}
		head = tail = nullptr;
		count = 0;
	}

	T& at(int32 index) override
	{
		if(index < 0 || index >= count)
			return nullElement;
		Node* node = head;
		while(index-- > 0)
			node = node->next;
		return node->element;
	}

	T& lookup(const T& element) override
	{
		for(Node* node = head; node; node = node->next)
			if(node->element == element)
				return node->element;
		return nullElement;
	}

	bool contains(const T& element) override
	{
		for(Node* node = head; node; node = node->next)
			if(node->element == element)
				return true;
		return false;
	}

	int32 countMatches(const T& element) override
	{
		int32 matches = 0;
		for(Node* node = head; node; node = node->next)
			if(node->element == element)
				matches++;
		return matches;
	}

	TIterator<T>* newIterator() override { return new TDLinkedListIterator<T>(*this); }

protected:
	friend class TDLinkedListIterator<T>;

	struct Node
	{
		Node* next;
		T element;
		Node* previous;
	};

	// Links a new node before `successor` (at the tail when it is null).
	void linkBefore(Node* successor, const T& element)
	{
		Node* predecessor = successor ? successor->previous : tail;
		Node* node = new Node{successor, element, predecessor};
		if(predecessor)
			predecessor->next = node;
		else
			head = node;
		if(successor)
			successor->previous = node;
		else
			tail = node;
		count++;
	}

	void unlink(Node* node)
	{
		if(node->previous)
			node->previous->next = node->next;
		else
			head = node->next;
		if(node->next)
			node->next->previous = node->previous;
		else
			tail = node->previous;
		delete node;
		count--;
	}

	int32 count = 0;
	Node* head = nullptr;
	Node* tail = nullptr;
};

template <class T>
class TDLinkedListIterator : public TIterator<T>
{
public:
	explicit TDLinkedListIterator(TDLinkedList<T>& list) : list(list), node(list.head) {}

	bool done() override { return node == nullptr; }

	T& next() override
	{
		if(!node)
			return list.nullElement;
		T& element = node->element;
		node = node->next;
		return element;
	}

	T& previous() override
	{
		if(!node)
			return list.nullElement;
		T& element = node->element;
		node = node->previous;
		return element;
	}

	T& current() override { return node ? node->element : list.nullElement; }
	void first() override { node = list.head; }
	void last() override { node = list.tail; }

private:
	using Node = typename TDLinkedList<T>::Node;

	TDLinkedList<T>& list;
	Node* node;
};

} // namespace Quillmark
