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
	// Taken from the path itself, whole: the interface's buffer holds only part of a long path.
	String text(folder->getName());
	if(text.isEmpty())
		text = folder->getFullText();
	text.toWideString();
	attributes->set("FileName", FVariant(text.text16()), kFolderNameFlags);
	return attributes;
}

} // namespace Quillmark::QuMedia
