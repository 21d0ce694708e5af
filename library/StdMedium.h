#pragma once
// A medium whose attribute set is made, empty, on the first request.

#include "library/MediumImp.h"

namespace Quillmark::QuMedia {

class StdMedium : public MediumImp
{
public:
	StdMedium() = default;

	IAttributes* getAttributes() override;

protected:
	// Makes an empty set and holds it.
	virtual void createAttributes();
};

} // namespace Quillmark::QuMedia
