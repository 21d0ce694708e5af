#pragma once
// A doubly linked list of key-value pairs; pairs compare by key, so every search finds by key.
// The list does not refuse a second pair with the same key: test `contains` before `add`.

#include "base/TAssociation.h"
#include "base/TDLinkedList.h"

namespace Quillmark {

template <class K, class V>
class TDictionary : public TDLinkedList<TAssociation<K, V>>
{
public:
	using Association = TAssociation<K, V>;

	TContainer<Association>* newInstance() const override { return new TDictionary<K, V>; }
};

} // namespace Quillmark
