#pragma once
// Optional display interfaces a platform factory may answer (through queryInterface or its
// extensions): the switch between drawing with and without the graphics processor, and the
// high-resolution drawing mode. A platform that offers neither leaves both settings alone.

#include "base/FUnknown.h"

namespace Quillmark::UI::Platform {

class IGPUAccelerationOption : public FUnknown
{
public:
	SW_INTERFACE_IID(0x11FF8EEB, 0x16D643C8, 0xA58D4CAD, 0xB9F7DC9B)

	// True while drawing runs without the graphics processor.
	virtual bool isGPUAccelerationOff() = 0;
	// On selects the accelerated drawing, off direct drawing; 0.
	virtual tresult setGPUAcceleration(bool on) = 0;

protected:
	~IGPUAccelerationOption() = default;
};

class IHiDPIOption : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4C7A1E92, 0x0B3D4F68, 0x9E25A7C1, 0xD84F3B06)

	virtual void setHiDPIMode(bool enabled) = 0;

protected:
	~IHiDPIOption() = default;
};

} // namespace Quillmark::UI::Platform
