#include "library/StdFolderMedium.h"

#include "files/FNPath.h"
#include "library/IAttributes.h"

namespace Quillmark::QuMedia {

namespace {

constexpr uint32 kFolderTypeFlags = 0x02;
constexpr uint32 kFolderPathFlags = 0x0A;
constexpr uint32 kFolderNameFlags = 0x08;

} // namespace

StdFolderMedium::StdFolderMedium(IPath* path)
{
	IPtr<FNPath> native;
	FNPath::fromIPath(path, native);
	if(native.get())
	{
		folder = native.get();
		folder->addRef();
	}
}

StdFolderMedium::~StdFolderMedium()
{
	if(folder)
		folder->release();
}

IAttributes* StdFolderMedium::getAttributes()
{
	if(attributes)
		return attributes;
	createAttributes();
	if(!attributes || !folder)
		return attributes;
	attributes->set("MediaType", FVariant("Folder"), kFolderTypeFlags);
	// The set takes over this reference.
	folder->addRef();
	attributes->set("FilePath", FVariant(static_cast<FUnknown*>(static_cast<IDependent*>(folder))), kFolderPathFlags);
	char16 text[IPath::kPathBufferSize] = {};
	IPath* face = folder->asIPath();
	if(face->getName(text) != ResultOk)
		text[0] = 0;
	if(text[0] == 0 && face->getPath(text) != ResultOk)
		text[0] = 0;
	attributes->set("FileName", FVariant(static_cast<const char16*>(text)), kFolderNameFlags);
	return attributes;
}

} // namespace Quillmark::QuMedia
