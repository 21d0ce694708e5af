#pragma once
// Drawing kept for later: draw devices that record instead of painting, the pictures their
// recordings end in, and players that paint pictures into a draw device. The factory answers
// the recording service by interface; a factory without it records nothing.

#include "platform/flatcanvas/IDrawDevice.h"

namespace Quillmark::Graphics {

// What one recording drew and erased, in the recording device's units.
class IPicture : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7B4C1E52, 0x90D34A6F, 0xA1C85E27, 0x3F60D914)

	// The area the picture touches, erased areas included; empty (0, 0, 0, 0) when it holds
	// nothing.
	virtual tresult getBounds(RectF& bounds) = 0;

protected:
	~IPicture() = default;
};

// Asked for by interface on a draw device: paints a picture in the device's current user space.
// Erased areas of the picture are erased on the device too.
class IPictureDrawing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2E91A6C0, 0x5B7F4D38, 0x8C04F1A9, 0xD62B7E15)

	virtual tresult drawPicture(IPicture* picture) = 0;

protected:
	~IPictureDrawing() = default;
};

class IPicturePlayer : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC3D85F17, 0x4A2E4B91, 0x9E6D0C38, 0x17B5A4F2)

	// Plays the first `count` elements of the picture into the device; -1 plays all of them.
	// Pictures play whole only: other counts above 0 answer 3. A device that cannot draw
	// pictures answers 3 as well.
	virtual tresult play(IPicture* picture, IDrawDevice* device, int32 count) = 0;

protected:
	~IPicturePlayer() = default;
};

// Asked for by interface on the factory.
class IDrawingRecording : public FUnknown
{
public:
	SW_INTERFACE_IID(0x58F0B3E9, 0xD1274C6A, 0xB39E8D02, 0x64C1F7A5)

	// The recorder a platform window records its draw commands with; null when there is none.
	virtual FUnknown* createDrawCommandRecorder() = 0;
	// A device recording drawing within (0, 0, width, height), with one reference for the
	// caller; null when a side is not finite or below 0.
	virtual IDrawDevice* createRecordingDevice(double width, double height) = 0;
	// Ends the device's recording into a new picture (one reference for the caller); the device
	// draws nothing afterwards. Null for a device that is not recording.
	virtual IPicture* endRecording(IDrawDevice* device) = 0;
	// A new player, with one reference for the caller.
	virtual IPicturePlayer* createPlayer() = 0;

protected:
	~IDrawingRecording() = default;
};

} // namespace Quillmark::Graphics
