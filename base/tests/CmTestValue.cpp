/*
 * Stores the number as one bare int32 in the archive's stream; both directions fail if there is no
 * stream.
 */
#include "CmTestValue.h"

#include "archive/FArchive.h"
#include "files/FStream.h"

namespace Quillmark::Testing {

SW_DEFINE_CLASS(CmTestValue, CmObject)

bool CmTestValue::read(FArchive& archive)
{
	return archive.getStream() && archive.getStream()->readInt32(value);
}

bool CmTestValue::write(FArchive& archive)
{
	return archive.getStream() && archive.getStream()->writeInt32(value);
}

} // namespace Quillmark::Testing
