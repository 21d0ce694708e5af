#pragma once
// A singly linked list of values, one node per element. Appending and removing the head are
// constant time; everything else walks from the head.

#include "base/TContainer.h"

namespace Quillmark {

template <class T>
class TLinkedListIterator;

template <class T>
class TLinkedList : public TContainer<T>
{
public:
	using TContainer<T>::nullElement;

	TLinkedList() = default;
	TLinkedList(const TLinkedList&) = delete;
	TLinkedList& operator=(const TLinkedList&) = delete;
	~TLinkedList() override { removeAll(); }

	TContainer<T>* newInstance() const override { return new TLinkedList<T>; }
	int32 total() const override { return count; }
	bool isEmpty() const override { return count == 0; }
	int32 capacity() const override { return count; }

	bool add(const T& element) override
	{
		Node* node = new Node{nullptr, element};
		if(tail)
			tail->next = node;
		else
			head = node;
		tail = node;
		count++;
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
		Node* before = nullptr;
		Node* node = head;
		for(int32 i = 0; i < index; i++)
		{
			before = node;
			node = node->next;
		}
		if(before)
			before->next = node->next;
		else
			head = node->next;
		if(node == tail)
			tail = before;
		delete node;
		count--;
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

	TIterator<T>* newIterator() override { return new TLinkedListIterator<T>(*this); }

protected:
	friend class TLinkedListIterator<T>;

	struct Node
	{
		Node* next;
		T element;
	};

	int32 count = 0;
	Node* head = nullptr;
	Node* tail = nullptr;
};

template <class T>
class TLinkedListIterator : public TIterator<T>
{
public:
	explicit TLinkedListIterator(TLinkedList<T>& list) : list(list), node(list.head) {}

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
		Node* before = nullptr;
		for(Node* walk = list.head; walk && walk != node; walk = walk->next)
			before = walk;
		node = before;
		return element;
	}

	T& current() override { return node ? node->element : list.nullElement; }
	void first() override { node = list.head; }
	void last() override { node = list.tail; }

private:
	using Node = typename TLinkedList<T>::Node;

	TLinkedList<T>& list;
	Node* node;
};

} // namespace Quillmark
