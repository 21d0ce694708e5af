#pragma once
// The faces a plug-in's controller and its parameters may offer to the host's skin: parameter
// listeners and state, persistence, sub-controllers, view factories, commands, apply and the
// skin node handed to a view factory. Result codes: 0 success; anything else counts as failure.

#include "base/FUnknown.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark {

class IAttributes;
class IPlugController;

// On a parameter: controllers that want to hear of its changes.
class IParameterListeners : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6A1937C8, 0x5B9B4C5F, 0xBAA6082C, 0xEEAB330F)

	virtual tresult addListener(IPlugController* listener) = 0;
	virtual tresult removeListener(IPlugController* listener) = 0;

protected:
	~IParameterListeners() = default;
};

// On a parameter: told of state flags the host sets on its value.
class IParameterStateSink : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAF872C18, 0x62314AFF, 0xB5865060, 0x90323835)

	virtual tresult reservedA() = 0;
	virtual tresult reservedB() = 0;
	// Code 1: the value's notifications are switched on (true) or off (false).
	virtual tresult setState(int32 code, bool on) = 0;

protected:
	~IParameterStateSink() = default;
};

// A plug-in's own state; not the archive layer's persistence face, which has an id of its own.
class IPlugPersistent : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBA1A4637, 0x3C9F46D0, 0xA65DBA0E, 0xB85DA829)

	virtual tresult getClassID(FUID* classId) = 0;
	virtual tresult saveState(IAttributes* attributes) = 0;
	virtual tresult loadState(IAttributes* attributes) = 0;

protected:
	~IPlugPersistent() = default;
};

class ISubControllerProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE9E38A1D, 0xBFA84FBF, 0xA35B5F00, 0x907B66E1)

	// 0 and the sub-controller object (not referenced for the caller) when the name is known.
	virtual tresult getSubController(const char8* name, FUnknown** controller) = 0;

protected:
	~ISubControllerProvider() = default;
};

// Views made by the plug-in for skin nodes: an older plug view in `view`, with a reference
// for the host.
class IViewFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5DB44BA4, 0xF1F741D5, 0xBD3121B9, 0x58BA994B)

	virtual tresult createView(const char8* name, const PlugViewRect* rect, FUnknown** view) = 0;
	virtual tresult checkView(const char8* argument) = 0;

protected:
	~IViewFactory() = default;
};

// `view` comes in holding the node (an IViewNode2) and goes out holding what the factory made
// (a framework view or a plug view, with a reference for the host), or unchanged.
class IViewFactory2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x53D29FE8, 0xED00400B, 0x9E6D4DD8, 0x0444B116)

	virtual tresult createView(const char8* name, const PlugViewRect* rect, FUnknown** view) = 0;

protected:
	~IViewFactory2() = default;
};

class IControllerHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4C9BD1A4, 0x68FB4D77, 0x8DEDCCF9, 0x4F01415D)

	virtual tresult check(const char8* argument) = 0;

protected:
	~IControllerHook() = default;
};

class ICommandInterpreter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9FC17BEB, 0x3A514077, 0xA25A7726, 0xD3D3D711)

	// 0 handled (or, checking only, possible); 4 refused.
	virtual tresult interpretCommand(const char8* category, const char8* name, int32 checkOnly) = 0;

protected:
	~ICommandInterpreter() = default;
};

class IApplyHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4E1CA221, 0x835F4145, 0xAA605EE8, 0x1C07BE14)

	// 4 refuses.
	virtual tresult apply() = 0;

protected:
	~IApplyHandler() = default;
};

// A skin node as a view factory sees it. Texts stay valid until the next call on the node.
class IViewNode : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA06AB933, 0xE27C4279, 0xA90D7BCB, 0x0CB10074)

	virtual const char16* getName() = 0;
	virtual const char16* getTitle() = 0;
	virtual const char16* getTooltip() = 0;
	// The empty text when absent.
	virtual const char8* getAttribute(const char8* name) = 0;
	// A "#" hexadecimal colour, else the default.
	virtual int32 getAttributeColor(const char8* name, int32 defaultColor) = 0;

protected:
	~IViewNode() = default;
};

class IViewNode2 : public IViewNode
{
public:
	SW_INTERFACE_IID(0x48F704C8, 0x3D1241C0, 0xBBEB377C, 0x42F0A69A)

	virtual int32 countProperties() = 0;
	// Null for an index out of range.
	virtual const char8* getPropertyName(int32 index) = 0;
	virtual const char8* getPropertyValueAt(int32 index) = 0;
	virtual const char8* getProperty(const char8* name) = 0;
	virtual int32 getPropertyInt(const char8* name, int32 defaultValue) = 0;
	virtual bool getPropertyBool(const char8* name, bool defaultValue) = 0;
	// 0xAARRGGBB.
	virtual uint32 getPropertyColor(const char8* name, uint32 defaultColor) = 0;
	virtual int32 getPropertyDefinition(const char8* name, int32 defaultValue) = 0;

protected:
	~IViewNode2() = default;
};

} // namespace Quillmark
