#pragma once
// Places a zone component's item after the sibling at a fixed index. Made by the class
// factory under the IIndexStrategy id.

#include "gui/zones/IStrategist.h"

#include <atomic>

namespace Quillmark::ZoneComponents {

class IndexStrategist final : public IStrategist, public IIndexStrategy
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override;

	int32 computeIndex(CustomSettings::Item*) override { return index; }
	void setIndex(int32 value) override { index = value; }

private:
	~IndexStrategist() = default;

	std::atomic<int32> references{1};
	int32 index = 0;
};

} // namespace Quillmark::ZoneComponents
