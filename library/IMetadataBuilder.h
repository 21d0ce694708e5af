#pragma once
// Makes one text entry of a container being built from its archive information and the native
// items that went into it. The program has no builder of its own; a container's owner hands
// builders to the pack.

#include "base/FUnknown.h"

#include <string>
#include <vector>

namespace Quillmark {

class String;

namespace QuMedia {

class ArchiveInfo;

class IMetadataBuilder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3F0A6C21, 0x9D7E4B58, 0xA1C2E4F6, 0x0B5D7391)

	// False: nothing to add, the next builder is asked. True with an empty text: no further
	// entries. Otherwise entryText is stored at entryPath, raw when storeUncompressed is set.
	virtual bool build(ArchiveInfo& info, const std::vector<std::string>& acceptedItems, FUnknown* context,
	                   String& entryText, String& entryPath, bool& storeUncompressed) = 0;

protected:
	~IMetadataBuilder() = default;
};

} // namespace QuMedia

} // namespace Quillmark
