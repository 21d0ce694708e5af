#pragma once
// A place that holds media (a folder, in this program), described by a media attribute set.

#include "base/FUnknown.h"

namespace Quillmark::QuMedia {

class IAttributes;

class IMedium : public FUnknown
{
public:
	SW_INTERFACE_IID(0x06B8B3E9, 0xB57847D6, 0x9BB38F2D, 0x664899AD)

	// The medium's attribute set, borrowed; may be made on this call.
	virtual IAttributes* getAttributes() = 0;
	// Fixed answers of every medium of this program: true, 0 and true.
	virtual bool isAvailable() = 0;
	virtual int32 getMediumState() = 0;
	virtual bool isBrowsable() = 0;

protected:
	~IMedium() = default;
};

} // namespace Quillmark::QuMedia
