#include "components/PluginBundle.h"

#include "archive/xml/XmlDocument.h"
#include "files/ReadOnlyFileStream.h"
#include "platform/host/HostExecutable.h"
#include "platform/host/HostLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace Quillmark {

namespace {

std::string bundleUtf8Of(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

std::string nameWithoutExtension(const std::string& folder)
{
	std::string path = folder;
	while(path.size() > 1 && path.back() == '/')
		path.pop_back();
	size_t slash = path.rfind('/');
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	size_t dot = name.rfind('.');
	if(dot != std::string::npos && dot > 0)
		name.resize(dot);
	return name;
}

bool isPlainFile(const std::string& path)
{
	struct stat info{};
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

PluginBundle* PluginBundle::create(const std::string& folder)
{
	struct stat info{};
	if(folder.empty() || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return nullptr;
	return new PluginBundle(folder);
}

PluginBundle::~PluginBundle()
{
	unloadExecutable();
}

bool PluginBundle::readInfo(const std::string& folder, PluginBundleInfo& info)
{
	info = PluginBundleInfo();
	std::string file = folder + "/Rodarids/Info.plist";
	// Only a plain file is read: opening a pipe would wait for a writer.
	if(!isPlainFile(file))
		return false;
	ReadOnlyFileStream* stream = ReadOnlyFileStream::open(file);
	if(!stream)
		return false;
	bool parsed = parseInfo(stream, info);
	stream->release();
	return parsed;
}

bool PluginBundle::parseInfo(IBStream* stream, PluginBundleInfo& info)
{
	info = PluginBundleInfo();
	if(!stream)
		return false;
	auto* document = new Xml::Document;
	bool loaded = document->load(stream, false);
	Xml::Element* root = loaded ? document->getRoot() : nullptr;
	Xml::Element* dict = root ? root->findChildElement(u"dict", nullptr, nullptr, false) : nullptr;
	if(!dict)
	{
		document->release();
		return false;
	}
	// Keys and values alternate among the dictionary's elements.
	std::vector<Xml::Element*> elements;
	for(int32 i = 0; i < dict->countChildren(); i++)
		if(auto* element = dynamic_cast<Xml::Element*>(dict->getChild(i)))
			elements.push_back(element);
	for(size_t i = 0; i + 1 < elements.size(); i += 2)
	{
		String key, value;
		elements[i]->getText(key);
		elements[i + 1]->getText(value);
		std::string keyText = bundleUtf8Of(key);
		if(keyText == "CFBundleVersion" && bundleUtf8Of(elements[i + 1]->name) == "string")
		{
			info.hasVersion = true;
			info.version = bundleUtf8Of(value);
		}
		else if(keyText == "CFBundleExecutable")
			info.executable = bundleUtf8Of(value);
	}
	document->release();
	return true;
}

std::string PluginBundle::executablePathOf(const std::string& folder)
{
	PluginBundleInfo info;
	std::string name;
	if(readInfo(folder, info) && !info.executable.empty())
	{
		// The dictionary is outside data: it may only name a file in the bundle's own folder.
		if(info.executable.find('/') != std::string::npos || info.executable == "." || info.executable == "..")
			return std::string();
		name = info.executable;
	}
	else
		name = nameWithoutExtension(folder) + ".so";
	return folder + "/Rodarids/MacOS/" + name;
}

bool PluginBundle::executableArchitectures(const std::string& folder, std::vector<int32>& types)
{
	std::string executable = executablePathOf(folder);
	return !executable.empty() && Host::executableCpuTypes(executable, types);
}

bool PluginBundle::loadExecutable(std::string& error)
{
	if(handle)
		return true;
	std::string executable = executablePathOf(folder);
	if(executable.empty())
	{
		error = "The bundle's information names an executable outside the bundle.";
		return false;
	}
	if(!isPlainFile(executable))
	{
		error = "The bundle's executable is missing or no plain file.";
		return false;
	}
	if(!Host::mayLoadCodeFrom(executable))
	{
		error = "The bundle's executable can be changed by users other than root, and the program runs in secure mode.";
		return false;
	}
	handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
	if(!handle)
	{
		const char* message = dlerror();
		error = message ? message : "The executable could not be loaded.";
		return false;
	}
	return true;
}

void PluginBundle::unloadExecutable()
{
	if(handle)
		dlclose(handle);
	handle = nullptr;
}

void* PluginBundle::functionPointer(const char* name) const
{
	return handle && name ? dlsym(handle, name) : nullptr;
}

} // namespace Quillmark
