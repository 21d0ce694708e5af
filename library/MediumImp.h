#pragma once
// The base of the mediums: reference counting, the interface answer and the attribute set it
// holds once one was given to it.

#include "library/IMedium.h"

#include <atomic>

namespace Quillmark::QuMedia {

class MediumImp : public IMedium
{
public:
	MediumImp() = default;
	MediumImp(const MediumImp&) = delete;
	MediumImp& operator=(const MediumImp&) = delete;
	// Releases the attribute set.
	virtual ~MediumImp();

	// 2 without an out pointer; the medium for IMedium and FUnknown; -1 (and null) otherwise.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	// At zero the count becomes -1000 and the medium is destroyed.
	uint32 release() override;

	IAttributes* getAttributes() override { return attributes; }
	bool isAvailable() override { return true; }
	int32 getMediumState() override { return 0; }
	bool isBrowsable() override { return true; }

protected:
	// Called once the last reference went, before destruction.
	virtual void beforeDestruction() {}

	std::atomic<int32> referenceCount{1};
	// Owned reference, null until set.
	IAttributes* attributes = nullptr;
};

} // namespace Quillmark::QuMedia
