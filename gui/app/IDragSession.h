#pragma once
// The drag session that tracks a drag over the application's windows: it finds the target view
// under the point, asks it whether it accepts and drops the data on it. Windows turn what it
// answers into the drop operation they report to the platform. No session is installed until
// drag tracking exists: windows then refuse every drag.

#include "base/Types.h"

namespace Quillmark {

class IDataSource;
class UWindow;

class IDragSession
{
public:
	// Flags of the session (getFlags).
	enum Flags : uint32
	{
		kSecondOperation = 0x2, // the entering drag may take the second operation
		kCopy = 0x200,          // accepted as a copy
		kDragOutAllowed = 0x1000 // dropping outside any target removes the data
	};

	virtual ~IDragSession() = default;

	// Positions are window coordinates; modifiers -1 reads them from the platform.
	virtual void dragEntered(IDataSource* data, UWindow* window, double x, double y) = 0;
	virtual void dragOver(UWindow* window, int32 modifiers, bool keepTracking, double x, double y) = 0;
	// Also called by a window that closes, which hears no leave from the platform.
	virtual void dragExited(UWindow* window, double x, double y) = 0;
	// 0 nothing, 1 moved, 2 copied, 3 removed.
	virtual int32 dragDropped(UWindow* window, int32 modifiers, double x, double y) = 0;
	// A target under the point takes the data.
	virtual bool isAccepted() = 0;
	virtual uint32 getFlags() = 0;

	// The installed session (not owned), null while none is.
	static IDragSession* get() { return installed(); }
	static void install(IDragSession* session) { installed() = session; }

private:
	static IDragSession*& installed()
	{
		static IDragSession* session = nullptr;
		return session;
	}
};

} // namespace Quillmark
