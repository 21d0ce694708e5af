#pragma once
// Where a zone component's item goes among its siblings: the strategist that a registration
// record carries computes the index, and outside code configures it through its strategy face.

#include "base/FUnknown.h"

namespace Quillmark {

namespace CustomSettings {
class Item;
}

class IStrategist : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD14F5398, 0x7F0843CF, 0x9A85DD41, 0xF1895230)

	// The new child goes after the parent's child at this index; -1 puts it first, any other
	// index without a child appends it.
	virtual int32 computeIndex(CustomSettings::Item* parent) = 0;

protected:
	~IStrategist() = default;
};

namespace ZoneComponents {

class IPositioningStrategy : public FUnknown
{
protected:
	~IPositioningStrategy() = default;
};

class INeighborStrategy : public IPositioningStrategy
{
public:
	SW_INTERFACE_IID(0xD46A5398, 0x7F0843CF, 0xF85DAD41, 0xF2875230)

	virtual void setNeighbor(const char8* name) = 0;
	// 0 at the end, 1 before the neighbour, any other value after it.
	virtual void setPosition(const int32& mode) = 0;

protected:
	~INeighborStrategy() = default;
};

class IIndexStrategy : public IPositioningStrategy
{
public:
	SW_INTERFACE_IID(0xD14F8898, 0x7A0843CF, 0x2A85DD41, 0xF1894230)

	virtual void setIndex(int32 index) = 0;

protected:
	~IIndexStrategy() = default;
};

} // namespace ZoneComponents
} // namespace Quillmark
