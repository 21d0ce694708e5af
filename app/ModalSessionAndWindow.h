#pragma once
// One native modal phase of the application object (a sheet, a modal run or a modal session),
// told to the platform's modal-state handler as it begins and as it ends, so that the
// platform's count of modal phases and its modal-mode listeners follow every one of them.

#include "base/Types.h"

#include <memory>
#include <vector>

namespace Quillmark::WQD {

class ModalSessionAndWindow
{
public:
	// Window and session are keys only: neither is owned nor kept alive. A record with both
	// null is inactive and tells nothing.
	ModalSessionAndWindow(const void* window, const void* session);
	~ModalSessionAndWindow();
	ModalSessionAndWindow(const ModalSessionAndWindow&) = delete;
	ModalSessionAndWindow& operator=(const ModalSessionAndWindow&) = delete;

	const void* getWindow() const { return window; }
	const void* getSession() const { return session; }
	bool isActive() const { return window || session; }

private:
	const void* const window;
	const void* const session;
};

// The application object's running modal phases, oldest first. Removing a record ends its
// phase; a removal without a match changes nothing. The end of the list ends the phases left,
// newest first.
class ModalSessions
{
public:
	ModalSessions() = default;
	~ModalSessions();
	ModalSessions(const ModalSessions&) = delete;
	ModalSessions& operator=(const ModalSessions&) = delete;

	// A sheet or a modal run (no session), or a modal session of its window.
	void begin(const void* window, const void* session = nullptr);
	// The oldest record of the sheet or modal window that has no session.
	void endWindow(const void* window);
	// The oldest record of the session, whatever its window; a null session names none.
	void endSession(const void* session);

	int32 count() const { return static_cast<int32>(records.size()); }

private:
	std::vector<std::unique_ptr<ModalSessionAndWindow>> records;
};

} // namespace Quillmark::WQD
