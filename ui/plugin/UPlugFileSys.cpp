/*
 * Serves files from a plug-in's IPluginFileAccess as memory streams, for reading only. Opening
 * takes two calls to readFile: querySize passes no buffer to learn the length, then openFile
 * passes a block of that length to be filled. Calls into the plug-in go through PluginBoundary.
 */
#include "ui/plugin/UPlugFileSys.h"

#include "files/FMemoryStream.h"
#include "files/FPath.h"
#include "gui/plugview/PluginBoundary.h"
#include "ui/plugin/IPluginSkin.h"

#include <string>

namespace Quillmark {

namespace PlugFileSysDetail {

std::string platformTextOf(FPath* path)
{
	String text;
	if(!path || !path->getPlatformPath(text))
		return {};
	text.toMultiByte(kCP_UTF8);
	return text.text8() ? std::string(text.text8()) : std::string();
}

} // namespace PlugFileSysDetail

// Takes over the caller's reference: none is added here, yet the destructor releases one.
UPlugFileSys::UPlugFileSys(IPluginFileAccess* fileAccess) : access(fileAccess)
{
}

UPlugFileSys::UPlugFileSys(const UPlugFileSys& other) : FFileSystem(other), access(other.access)
{
	if(access)
		PluginBoundary::run([&] { access->addRef(); });
}

UPlugFileSys::~UPlugFileSys()
{
	if(IPluginFileAccess* old = access)
	{
		access = nullptr;
		PluginBoundary::run([&] { old->release(); });
	}
}

bool UPlugFileSys::querySize(FPath* path, int32& size)
{
	size = 0;
	if(!access || !path)
		return false;
	const std::string text = PlugFileSysDetail::platformTextOf(path);
	int32 reported = 0;
	tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return access->readFile(text.c_str(), nullptr, &reported); });
	// An empty file counts as a failure, so fileExists answers false for it and openFile returns
	// null.
	if(result != ResultOk || reported <= 0)
		return false;
	size = reported;
	return true;
}

FStream* UPlugFileSys::openFile(FPath* path, int32 mode, int32* error)
{
	if(error)
		*error = 0;
	// One mode bit outside kReadModes is enough to refuse the file.
	if((mode & ~kReadModes) != 0 || !access || !path)
		return nullptr;
	int32 size = 0;
	if(!querySize(path, size) || size > kMaxFileSize)
		return nullptr;
	// The stream owns its block, so that a stream released without closing loses nothing.
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->setSize(size);
	if(!stream->isValid() || stream->getSize() != size)
		return nullptr;
	const std::string text = PlugFileSysDetail::platformTextOf(path);
	// The second answer may only shrink the file: the block is what was asked for.
	int32 read = size;
	tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return access->readFile(text.c_str(), stream->getData(), &read); });
	if(result != ResultOk || read <= 0)
		return nullptr;
	// If 100 bytes were announced and 60 delivered, the stream is cut to 60, so that readers do
	// not run into the unfilled rest.
	if(read < size)
		stream->setSize(read);
	stream->rewind();
	// The reference passes to the caller, and closeFile gives it back.
	return stream.detach();
}

bool UPlugFileSys::closeFile(FStream* stream)
{
	auto* memory = castTo<FMemoryStream>(stream);
	if(!memory || !access)
		return false;
	memory->release();
	return true;
}

bool UPlugFileSys::fileExists(FPath* path)
{
	int32 size = 0;
	return querySize(path, size);
}

int64 UPlugFileSys::getFileSize(FPath* path)
{
	int32 size = 0;
	querySize(path, size);
	return size;
}

int64 UPlugFileSys::getStreamSize(FStream* stream)
{
	auto* memory = castTo<FMemoryStream>(stream);
	return memory ? memory->getSize() : 0;
}

} // namespace Quillmark
