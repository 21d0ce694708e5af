#pragma once
// The contiguous list values of the type registry.

#include "base/Types.h"
#include "core/String.h"

#include <vector>

namespace Quillmark::Structures {

using StringList = std::vector<Core::String>;
using Int8List = std::vector<int8>;
using UInt8List = std::vector<uint8>;
using Int16List = std::vector<int16>;
using UInt16List = std::vector<uint16>;
using Int32List = std::vector<int32>;
using UInt32List = std::vector<uint32>;
using Int64List = std::vector<int64>;
using UInt64List = std::vector<uint64>;
using FloatList = std::vector<float>;
using DoubleList = std::vector<double>;

// A byte sequence; a type of its own so that its serializers differ from those of the lists.
class BinaryData : public std::vector<uint8>
{
public:
	using std::vector<uint8>::vector;
};

} // namespace Quillmark::Structures
