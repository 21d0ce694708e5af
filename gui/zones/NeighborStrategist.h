#pragma once
// Places a zone component's item next to a named sibling, or at the end. Made by the class
// factory under the INeighborStrategy id.

#include "gui/zones/IStrategist.h"

#include <atomic>
#include <string>

namespace Quillmark::ZoneComponents {

class NeighborStrategist final : public IStrategist, public INeighborStrategy
{
public:
	enum Position : int32
	{
		kAtEnd = 0,
		kBefore = 1,
		kAfter = 2,
	};

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override;

	int32 computeIndex(CustomSettings::Item* parent) override;
	void setNeighbor(const char8* name) override { neighbor = name ? name : ""; }
	void setPosition(const int32& value) override { mode = value; }

private:
	~NeighborStrategist() = default;

	std::atomic<int32> references{1};
	int32 mode = kAtEnd;
	std::string neighbor; // compared byte for byte
};

} // namespace Quillmark::ZoneComponents
