#pragma once
// The process's one receiver of notices from modules: it checks the record it is handed and
// shows the text through the informer. It is never deleted.

#include "gui/app/IUINotification.h"

namespace Quillmark {

class ZRVUINotification : public IUINotification
{
public:
	// The longest text shown; a longer one is cut there.
	static constexpr int32 kMaxTextLength = 4096;
	// Durations above this many seconds are shown for this long.
	static constexpr double kMaxDurationSeconds = 3600.0;

	static ZRVUINotification& instance();
	// Makes the receiver creatable by the interface's id through the class registry.
	static void registerUINotification();

	tresult notify(const UINotificationRecord* record) override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

private:
	ZRVUINotification() = default;
};

} // namespace Quillmark
