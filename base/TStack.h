#pragma once
// A linked list used as a stack: the head is the top.

#include "base/TLinkedList.h"

namespace Quillmark {

template <class T>
class TStack : public TLinkedList<T>
{
public:
	TContainer<T>* newInstance() const override { return new TStack<T>; }

	void push(const T& element)
	{
		auto* node = new typename TLinkedList<T>::Node{this->head, element};
		this->head = node;
		if(!this->tail)
			this->tail = node;
		this->count++;
	}

	// An empty stack is left as it is.
	void pop()
	{
		if(this->head)
			this->removeAt(0);
	}

	T& top() { return this->at(0); }
};

} // namespace Quillmark
