#pragma once
// What a plug-in module reaches of the program's skins: it loads a skin of its own and has the
// program build views from its templates. Results are 0 (done), 1 (failed) or 2 (invalid
// argument). Colours cross as 0xAARRGGBB.

#include "base/FUnknown.h"

namespace Quillmark {

class UBaseView;
class UBitmap;

class IGuiDescription : public FUnknown
{
public:
	SW_INTERFACE_IID(0x654C4283, 0x0048D3EF, 0x378C10BD, 0xD4F99904)

	virtual int32 loadFromPath(FUnknown* path) = 0;
	virtual int32 loadFromResource(FUnknown* module, const char16* name) = 0;
	virtual int32 loadArchiveFromResource(FUnknown* module, const char16* name) = 0;
	virtual int32 addDescriptionText(const char8* text) = 0;
	// The controller object answers IController.
	virtual int32 runDialog(const char8* name, FUnknown* controller) = 0;
	virtual int32 openDocumentWindow(const char8* name, FUnknown* controller, FUnknown** window) = 0;
	virtual int32 openPanel(const char8* name, FUnknown* controller, FUnknown** window) = 0;
	// The view goes to the caller with one reference.
	virtual int32 createView(const char8* name, FUnknown* controller, UBaseView** view) = 0;
	// The bitmap belongs to the skin.
	virtual int32 getBitmap(const char8* name, UBitmap** bitmap) = 0;
	virtual int32 createPlugView(const char8* name, FUnknown* controller, FUnknown** plugView) = 0;
	virtual int32 createScalablePlugView(const char8* name, FUnknown* controller, FUnknown** plugView) = 0;
	virtual int32 openPopup(const char8* name, FUnknown* controller, bool flag, FUnknown** window) = 0;
	virtual int32 openPopupWithTimeout(const char8* name, FUnknown* controller, int32 milliseconds, FUnknown** window) = 0;
	virtual int32 openFullScreenWindow(const char8* name, FUnknown* controller, int32 monitor, FUnknown** window) = 0;
	virtual int32 openFullScreen(const char8* name, FUnknown* controller, FUnknown** window) = 0;
	virtual int32 runWindowModal(FUnknown* window) = 0;

protected:
	~IGuiDescription() = default;
};

class IGuiDescription2 : public IGuiDescription
{
public:
	SW_INTERFACE_IID(0x7299694B, 0xEB410807, 0xE142CA9C, 0x2DFAF560)

protected:
	~IGuiDescription2() = default;
};

class IGuiDescription3 : public IGuiDescription2
{
public:
	SW_INTERFACE_IID(0x8DB40D8C, 0x184D972E, 0xE49A5298, 0xE7AC12F7)

protected:
	~IGuiDescription3() = default;
};

class IGuiDescription4 : public IGuiDescription3
{
public:
	SW_INTERFACE_IID(0xCBEC70E3, 0x63494C73, 0x6FA8629C, 0x032EF94B)

protected:
	~IGuiDescription4() = default;
};

class IGuiDescription5 : public IGuiDescription4
{
public:
	SW_INTERFACE_IID(0xB2B1446E, 0x1E46A57D, 0x73BA02AF, 0x9A81976F)

protected:
	~IGuiDescription5() = default;
};

// Colour groups: a skin of a module has none.
class IColorGroupInformation : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3C5E91A2, 0x6B7D4E10, 0x9A2F5C83, 0x1D0E7B46)

	virtual int32 countColorGroups() = 0;
	virtual int32 getColorGroup(int32 index, int32* group) = 0;
	virtual int32 findColorGroup(const char8* name) = 0;

protected:
	~IColorGroupInformation() = default;
};

class IColorSpecInformation : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5A0C3E77, 0x2F9B4D61, 0x8E4A1B05, 0xC7D2F938)

	// A colour resource of the skin.
	virtual int32 getColor(const char8* name, uint32* color) = 0;
	// A colour entry of the skin's scheme section.
	virtual int32 getSchemeColor(const char8* name, uint32* color, int32* index) = 0;

protected:
	~IColorSpecInformation() = default;
};

} // namespace Quillmark
