#pragma once
// Window internals for outside tools, reached through the class factory by class id (each id is
// its interface's id, registered without a class name): measuring a full redraw, recording a
// window's draw commands and switching the draw visualiser, and a window's platform window. The
// desktop is registered the same way under the ids of kDesktopClassIds.

#include "base/FObject.h"

namespace Quillmark {

class IWindow;
namespace UI::Platform {
class IWindow;
}

class IWindowRedrawMeasure : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3C9A71E4, 0x5D2B4E80, 0x8F16A2C7, 0x0B94D3E1)

	// Nanoseconds a full redraw of the window took; -1 for no window, one that is no window of
	// the toolkit, or one that was never realised.
	virtual int64 measureRedraw(IWindow* window) = 0;

protected:
	~IWindowRedrawMeasure() = default;
};

class IWindowDrawRecorder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x81E5C03A, 0x27F64B9D, 0xA4D8193E, 0x6C02F5B7)

	// 2 for no window of the toolkit; 3 when the window's platform window, or the drawing
	// service, cannot record; else the platform window's answer.
	virtual int32 recordDrawCommands(IWindow* window, int32 mode) = 0;

protected:
	~IWindowDrawRecorder() = default;
};

class IWindowRedrawVisualizer : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD40B6E29, 0x9A3C4F15, 0xB7E2058D, 0x43A91C6F)

	// Switches the draw visualiser of every window on or off.
	virtual void toggle() = 0;

protected:
	~IWindowRedrawVisualizer() = default;
};

class IPlatformWindowAccess : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6F27A9D8, 0xE13B4C52, 0x9D60B4A1, 0x28C7E5F3)

	// The window's platform window (borrowed), null before it is realised or for no window of
	// the toolkit.
	virtual UI::Platform::IWindow* getPlatformWindow(IWindow* window) = 0;

protected:
	~IPlatformWindowAccess() = default;
};

// The class ids under which the class factory answers the process's desktop (its IDesktop4
// face, one reference), or nothing while there is none.
inline constexpr FUID kDesktopClassIds[4] = {{0x9B1E4C70, 0x2A5D4F83, 0x86C0D7E2, 0x51F3A9B4},
                                             {0x0E7D28A5, 0xC64B4193, 0xA2F95B1D, 0x7830E6C9},
                                             {0x5AC3F1B9, 0x7E084D26, 0x9B14C6E3, 0xF2D05A87},
                                             {0xC8264D1F, 0xB3E94A70, 0x85D7203A, 0x1E6B9FC4}};

class UWindowRedrawMeasure : public FObject, public IWindowRedrawMeasure
{
public:
	SW_OBJECT_CLASS(UWindowRedrawMeasure, FObject)
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	int64 measureRedraw(IWindow* window) override;
};

class UWindowDrawRecorder : public FObject, public IWindowDrawRecorder, public IWindowRedrawVisualizer
{
public:
	SW_OBJECT_CLASS(UWindowDrawRecorder, FObject)
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	int32 recordDrawCommands(IWindow* window, int32 mode) override;
	void toggle() override;
};

class UWindowPlatformAccess : public FObject, public IPlatformWindowAccess
{
public:
	SW_OBJECT_CLASS(UWindowPlatformAccess, FObject)
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	UI::Platform::IWindow* getPlatformWindow(IWindow* window) override;
};

} // namespace Quillmark
