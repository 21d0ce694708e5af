#pragma once
// Why an operation's step failed, as the alerts advise the user about it. The step that failed
// knows: the gate's refusal, the system's error number, the mover's own look at the volume. The
// cause travels beside the failure's text, which only says it.

namespace Quillmark::WQD {

enum class FailureCause
{
	kOther,
	kReadOnly, // a volume mounted read-only
	kFull,     // a full volume (or the user's quota)
	kOwner,    // an item of another owner, root's or another user's
	kInTheWay, // a file in the way
	kNoTrash,  // no trash takes the item
	kRights,   // the rights of a file or folder
	// The helper, silent, has not ended the move; never sent by the gate, whose causes end above.
	kUndecided
};

// The cause a system error number tells.
FailureCause causeOfError(int error);

} // namespace Quillmark::WQD
