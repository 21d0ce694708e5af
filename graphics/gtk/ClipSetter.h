#pragma once
// Narrows a device's clip for the length of a scope and puts the old one back.

#include "base/Rect.h"

namespace Quillmark::GTK {

class IDevice;

class ClipSetter
{
public:
	explicit ClipSetter(IDevice& device);
	ClipSetter(const ClipSetter&) = delete;
	ClipSetter& operator=(const ClipSetter&) = delete;
	~ClipSetter();

	// Clips the device to the rectangle within the saved clip; false (and nothing set) when
	// nothing is left.
	bool setClip(const Rect& rect);
	// Narrows the rectangle to the saved clip (an empty result has its right edge at its left);
	// false when nothing is left.
	bool clipRect(Rect& rect) const;
	const Rect& getSavedClip() const { return saved; }

private:
	IDevice& device;
	Rect saved;
	bool active = false;
};

} // namespace Quillmark::GTK
