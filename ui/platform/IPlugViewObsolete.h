#pragma once
// The older plug-view interfaces, which some embedders and plug-ins still speak. Every
// operation answers a result code, 0 meaning done or handled.

#include "ui/platform/IPlugView.h"

namespace Quillmark {

class IPlugFrameObsolete;

class IPlugViewObsolete : public FUnknown
{
public:
	SW_INTERFACE_IID(0xAA3E50FF, 0xB78840EE, 0xADCD48E8, 0x094CEDB7)

	virtual tresult attached(void* parentWindow) = 0;
	virtual tresult removed() = 0;
	virtual tresult idle() = 0;
	virtual tresult onWheel(float distance) = 0;
	virtual tresult onKeyDown(int32 character, int32 virtualKey, int32 modifiers) = 0;
	virtual tresult setRect(PlugViewRect* rect) = 0;

protected:
	~IPlugViewObsolete() = default;
};

class IPlugView2Obsolete : public IPlugViewObsolete
{
public:
	SW_INTERFACE_IID(0x69BB5DEC, 0xACA84AE3, 0xAC557263, 0x9397C636)

	// 1 gained, 0 lost.
	virtual tresult onFocus(int32 gained) = 0;
	virtual tresult getRect(PlugViewRect* rect) = 0;
	virtual tresult setFrame(IPlugFrameObsolete* frame) = 0;
	virtual tresult onKeyUp(int32 character, int32 virtualKey, int32 modifiers) = 0;

protected:
	~IPlugView2Obsolete() = default;
};

class IPlugFrameObsolete : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5D47C04F, 0xFEBF47D8, 0xB98DA156, 0x9CA40721)

	virtual tresult resizeView(IPlugViewObsolete* view, PlugViewRect* rect) = 0;

protected:
	~IPlugFrameObsolete() = default;
};

} // namespace Quillmark
