#pragma once
// A skin bitmap made into a bitmap mask of the graphics library's renderer environment, so that
// window renderers can fill it with a colour. Counted: a symbol that shows it keeps it, so a
// replaced or reloaded skin never leaves the symbol with a mask that is gone.

#include "core/IReference.h"

#include <atomic>

namespace Quillmark {

class UBitmap;

class SkinMask : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	// Null when there is no environment or it refuses the bitmap; one reference for the caller.
	static SkinMask* create(const UBitmap& bitmap);

	// The mask's resource identifier in the environment.
	int64 getId() const { return id; }

protected:
	~SkinMask() override;

private:
	explicit SkinMask(int64 id) : id(id) {}
	int64 id;
};

} // namespace Quillmark
