#pragma once
// A plug-in that describes views in its own skin: its skin text and template, files read through
// its file access (sizes may lie on purpose), and, when asked to, a controller of its own whose
// parameters are the objects the test hands it.

#include "base/IValue.h"
#include "ui/plugin/IPluginSkin.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace Quillmark::HeadlessTesting::PluginSkinTesting {

class SkinPlugin final : public IPluginSkinProvider, public IPluginFileAccess, public IPlugController
{
public:
	std::map<std::string, std::string> files;
	// Reported in place of the real size when set.
	std::map<std::string, int32> reportedSizes;
	std::string skin;
	std::string templateName;
	bool fillWholeName = false;
	// The plug-in is its own controller, answering the parameters by name (not counted).
	bool ownController = false;
	std::map<std::string, FUnknown*> parameters;
	int32 reads = 0;
	int32 references = 1;

	FUnknown* asUnknown() { return static_cast<IPluginSkinProvider*>(this); }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == IPluginSkinProvider::iid)
			*obj = static_cast<IPluginSkinProvider*>(this);
		else if(iid == IPluginFileAccess::iid)
			*obj = static_cast<IPluginFileAccess*>(this);
		else if(iid == IPlugController::iid && ownController)
			*obj = static_cast<IPlugController*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override { return uint32(--references); }

	tresult getController(int32, FUnknown** controller) override
	{
		*controller = nullptr;
		if(ownController)
		{
			addRef();
			*controller = static_cast<IPlugController*>(this);
		}
		return ResultOk;
	}
	tresult getSkin(int32, char8* name, char8* text, int32* size) override
	{
		if(name)
		{
			if(fillWholeName)
				std::memset(name, 'n', kTemplateNameBytes);
			else
				std::strncpy(name, templateName.c_str(), kTemplateNameBytes - 1);
		}
		if(size)
			*size = int32(skin.size());
		if(text)
			std::memcpy(text, skin.data(), skin.size());
		return ResultOk;
	}

	tresult reservedA() override { return ResultOk; }
	tresult reservedB() override { return ResultOk; }
	tresult readFile(const char8* path, void* buffer, int32* size) override
	{
		auto found = files.find(path);
		if(found == files.end())
			return ResultFalse;
		if(!buffer)
		{
			auto lie = reportedSizes.find(path);
			*size = lie != reportedSizes.end() ? lie->second : int32(found->second.size());
			return ResultOk;
		}
		reads++;
		const int32 n = std::min(*size, int32(found->second.size()));
		std::memcpy(buffer, found->second.data(), size_t(n));
		*size = n;
		return ResultOk;
	}

	tresult getParameter(const char8* name, FUnknown** parameter) override
	{
		auto found = name ? parameters.find(name) : parameters.end();
		*parameter = found != parameters.end() ? found->second : nullptr;
		return *parameter ? ResultOk : ResultFalse;
	}
	tresult valueChanged(IValue2*, int32) override { return ResultOk; }
};

} // namespace Quillmark::HeadlessTesting::PluginSkinTesting
