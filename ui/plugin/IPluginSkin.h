#pragma once
// What a plug-in offers for views of its own: a skin text with the template to build and the
// controller for its views, or an older plug view; and read access to the files its skin names.
// Every size the plug-in answers is checked before it is used.

#include "base/FUnknown.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark {

class IPlugViewObsolete;

class IPluginSkinProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0466B783, 0xA08611D5, 0xBECC00A0, 0xC9A636BC)

	// The controller object, with a reference for the host.
	virtual tresult getController(int32 viewId, FUnknown** controller) = 0;
	// The template name goes into a buffer of kTemplateNameBytes; with a null text buffer the
	// size of the text is written, else the text (size bytes, no terminator needed).
	virtual tresult getSkin(int32 viewId, char8* templateName, char8* text, int32* size) = 0;

	static constexpr int32 kTemplateNameBytes = 128;

protected:
	~IPluginSkinProvider() = default;
};

class IPluginViewProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBB0E69FE, 0x9D7242C8, 0xB875F92A, 0xBE66FAAA)

	virtual tresult getViewRect(int32 viewId, PlugViewRect* rect) = 0;
	// The older plug view, with a reference for the host.
	virtual tresult getView(int32 viewId, PlugViewRect* rect, IPlugViewObsolete** view) = 0;

protected:
	~IPluginViewProvider() = default;
};

class IPluginFileAccess : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4B99140E, 0x67E44D4C, 0xA93F8F4F, 0xCEE79F70)

	virtual tresult reservedA() = 0;
	virtual tresult reservedB() = 0;
	// With a null buffer the file's size is written; else up to size bytes are read and the
	// size read is written.
	virtual tresult readFile(const char8* path, void* buffer, int32* size) = 0;

protected:
	~IPluginFileAccess() = default;
};

} // namespace Quillmark
