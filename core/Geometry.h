#pragma once
// Positions, extents and areas of the layout and view layers, in a floating-point and an
// integer form, with the orientation and direction enumerations, and their registration
// with the registry of value types and its text forms.

#include "base/Types.h"

#include <algorithm>

namespace Quillmark::Geometry {

template <class T>
struct VPoint
{
	T x{};
	T y{};

	bool operator==(const VPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const VPoint& other) const { return !(*this == other); }
};

template <class T>
struct VSize
{
	T width{};
	T height{};

	bool operator==(const VSize& other) const { return width == other.width && height == other.height; }
	bool operator!=(const VSize& other) const { return !(*this == other); }
};

template <class T>
struct VRect
{
	VPoint<T> origin;
	VSize<T> size;

	T left() const { return origin.x; }
	T top() const { return origin.y; }
	T right() const { return origin.x + size.width; }
	T bottom() const { return origin.y + size.height; }

	bool operator==(const VRect& other) const { return origin == other.origin && size == other.size; }
	bool operator!=(const VRect& other) const { return !(*this == other); }
};

// The smallest rectangle that holds both; an empty rectangle counts by its corners like any other.
template <class T>
VRect<T> unite(const VRect<T>& a, const VRect<T>& b)
{
	const T left = std::min(a.left(), b.left());
	const T top = std::min(a.top(), b.top());
	const T right = std::max(a.right(), b.right());
	const T bottom = std::max(a.bottom(), b.bottom());
	return {{left, top}, {right - left, bottom - top}};
}

using Point = VPoint<double>;
using IntPoint = VPoint<int32>;
using Size = VSize<double>;
using IntSize = VSize<int32>;
using Rect = VRect<double>;
using IntRect = VRect<int32>;

enum Orientation : int32
{
	kHorizontal = 0,
	kVertical = 1
};

enum Direction : int32
{
	kNorth = 0,
	kNorthEast = 1,
	kEast = 2,
	kSouthEast = 3,
	kSouth = 4,
	kSouthWest = 5,
	kWest = 6,
	kNorthWest = 7,
	kNoDirection = 8
};

// The registry's orders of points and sizes. Neither is a strict weak order: never sort
// with them or key ordered containers by them.
// Less unless a is at least b on both axes.
template <class T>
bool pointLess(const VPoint<T>& a, const VPoint<T>& b)
{
	return !(a.x >= b.x && a.y >= b.y);
}

// Not less when a's area is greater; otherwise less when the sizes differ at all.
template <class T>
bool sizeLess(const VSize<T>& a, const VSize<T>& b)
{
	T areaA, areaB;
	if constexpr(sizeof(T) == 4 && T(-1) < T(0) && T(1) / T(2) == T(0))
	{
		// Integer areas multiply in 32 bits.
		areaA = static_cast<T>(static_cast<uint32>(a.width) * static_cast<uint32>(a.height));
		areaB = static_cast<T>(static_cast<uint32>(b.width) * static_cast<uint32>(b.height));
	}
	else
	{
		areaA = a.width * a.height;
		areaB = b.width * b.height;
	}
	if(areaA > areaB)
		return false;
	return a.width != b.width || a.height != b.height;
}

// Registers the value types, their fields and their text forms once per process and hands out
// a token; later calls only hand out the token.
const void* registerTypes();
void registerTypes(const void*& token);
// Counterpart for symmetric use; the registration stays.
void releaseTypes();

} // namespace Quillmark::Geometry
