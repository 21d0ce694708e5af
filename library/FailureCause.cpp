/*
 * Sorts errno values into failure causes with one stateless switch.
 */
#include "library/FailureCause.h"

#include <cerrno>

namespace Quillmark::WQD {

FailureCause causeOfError(int error)
{
	switch(error)
	{
		case EROFS:
			return FailureCause::kReadOnly;
		case ENOSPC:
		case EDQUOT:
			return FailureCause::kFull;
		case EEXIST:
		case ENOTEMPTY:
			return FailureCause::kInTheWay;
		case EACCES:
		case EPERM:
			return FailureCause::kRights;
		// Zero and unlisted numbers such as ENOENT end here; kOwner, kNoTrash and kUndecided never
		// come from this switch.
		default:
			return FailureCause::kOther;
	}
}

} // namespace Quillmark::WQD
