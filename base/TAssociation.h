#pragma once

#include "base/Types.h"

namespace Quillmark {

// A key and a value; associations compare by key alone, so that searches find by key.
template <class K, class V>
struct TAssociation
{
	K key{};
	V value{};

	TAssociation() = default;
	TAssociation(const K& key, const V& value = V()) : key(key), value(value) {}

	bool operator==(const TAssociation& other) const { return key == other.key; }
};

} // namespace Quillmark
