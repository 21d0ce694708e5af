#include "base/FDynLibrary.h"

#include "platform/host/HostLibrary.h"

#include <string>

namespace Quillmark {

namespace {

std::string toUtf8(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	const char8* bytes = copy.text8();
	return bytes ? std::string(bytes) : std::string();
}

// The folder of the program image with its trailing "/", or empty when it is not known.
std::string moduleFolder()
{
	String modulePath;
	if(!FDynLibrary::getModulePath(modulePath))
		return {};
	std::string folder = toUtf8(modulePath);
	const size_t slash = folder.rfind('/');
	return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

FDynLibrary::FDynLibrary(const char16* path, bool addExtension)
{
	if(path)
		init(path, addExtension);
}

FDynLibrary::~FDynLibrary()
{
	unload();
}

bool FDynLibrary::getModulePath(String& path)
{
	std::string file;
	if(!Host::imagePathOf(reinterpret_cast<const void*>(&FDynLibrary::getModulePath), file))
		return false;
	path.fromUTF8(file.c_str());
	path.toWideString(kCP_UTF8);
	return true;
}

bool FDynLibrary::init(const char16* path, bool addExtension)
{
	if(loaded)
		return true;
	const std::string given = toUtf8(String(path));

	std::string name = given;
	if(addExtension)
		name += Host::kBundleSuffix;
	if(name.empty() || name.front() != '/')
		name = moduleFolder() + name;
	if(Host::Bundle* found = Host::Bundle::open(name))
	{
		if(found->loadExecutable())
		{
			handle = found;
			bundle = true;
		}
		else
			found->release();
	}

	if(!handle)
	{
		name = given;
		if(addExtension)
			name += Host::kLibrarySuffix;
		const bool relative = name.empty() || name.front() != '/';
		if(relative)
			handle = Host::openLibrary((moduleFolder() + name).c_str());
		if(!handle)
			handle = Host::openLibrary(name.c_str());
	}

	if(!handle)
		return false;
	loaded = true;
	return true;
}

void* FDynLibrary::getProcAddress(const char8* name)
{
	if(!loaded || !name)
		return nullptr;
	if(bundle)
		return static_cast<Host::Bundle*>(handle)->functionPointer(name);
	return Host::findSymbol(handle, name);
}

bool FDynLibrary::unload()
{
	if(!loaded)
		return false;
	if(bundle)
	{
		auto* held = static_cast<Host::Bundle*>(handle);
		// Another holder of the bundle may still use its code.
		if(held->retainCount() == 1)
			held->unloadExecutable();
		held->release();
	}
	handle = nullptr;
	bundle = false;
	loaded = false;
	return true;
}

} // namespace Quillmark
