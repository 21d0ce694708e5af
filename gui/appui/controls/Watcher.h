#pragma once
// Shows which control an action concerns: every control built with a "command" is recorded with
// its view, and when an action of that category and name is performed through the command
// dispatcher, or added to, undone in or redone in the undo history, the control of that command
// in the current window shows its on look (product state 512) for 100 ms. Of several candidates
// the one with the fewest ancestors is lit; equally deep ones in record order.

#include "base/FUnknown.h"
#include "base/String.h"
#include "base/Timer.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/appui/controls/BuildListeners.h"
#include "gui/undo/GAction.h"
#include "ui/context/ViewListeners.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {
class UView;
class UWindow;
} // namespace Quillmark

namespace Quillmark::AppUI::Controls {

class UndoManagerAdapterBase;

// Offered by a window's controller that narrows the candidates itself.
class IWatcherCandidateFilter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3A9F61C2, 0x7D1B4E58, 0x9C02A6F3, 0x51E8B7D4)

	virtual bool accepts(UView* view, const char8* category, const char8* name) = 0;

protected:
	~IWatcherCandidateFilter() = default;
};

class Watcher
{
public:
	// Drops the undo adapter and stops watching performed actions.
	virtual void terminate() = 0;
	// Records the control's view under the command; a view keeps its first command.
	virtual void watch(UView* view, const std::string& category, const std::string& name) = 0;
	virtual void onAction(const GAction& action) = 0;
	virtual void highlight(const std::string& category, const std::string& name) = 0;
	virtual void setUndoManagerAdapter(const IPtr<UndoManagerAdapterBase>& adapter) = 0;
	virtual ~Watcher() = default;
};

class WatcherImpl : public Watcher,
                    public BuildListener,
                    public UI::ViewAdapter<UI::IViewListener>,
                    public ITimerCallback,
                    public IActionWatcher
{
public:
	class Record : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
	{
	public:
		uint64 key = 0;
		std::string category;
		std::string name;
		UView* view = nullptr; // dropped with the record when the view is destroyed
		uint64 viewKey = 0;    // the id of the view's core, which view notifications carry
		UWindow* window = nullptr;
		int32 highlighted = 0;
		int64 highlightEnd = 0;

		// The window the view was last attached in, watched: a window gone matches nothing,
		// also when another one is made at its address.
		void setWindow(UWindow* given);
		bool isInWindow(const UWindow* current) const;

	private:
		Core::ReferencePtr<Core::WeakAddressRef> windowAlive;
	};
	using RecordPtr = Core::ReferencePtr<Record>;

	// Adds itself to the build listeners, installs itself as the action watcher and listens to
	// the undo history through a default adapter.
	WatcherImpl();
	WatcherImpl(const WatcherImpl&) = delete;
	WatcherImpl& operator=(const WatcherImpl&) = delete;
	// Views, undo managers and the action dispatcher may outlive it: it leaves all of them.
	~WatcherImpl() override;

	// The one of the process, made on first use.
	static WatcherImpl& instance();

	void terminate() override;
	void watch(UView* view, const std::string& category, const std::string& name) override;
	void onAction(const GAction& action) override;
	void highlight(const std::string& category, const std::string& name) override;
	void setUndoManagerAdapter(const IPtr<UndoManagerAdapterBase>& adapter) override;

	// A built control with a "category|name" command.
	void controlBuilt(IProduct* product, const CreatorParams& params) override;
	void viewAttached(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;
	void onTimer(Timer* timer) override;
	void actionPerformed(GAction* action) override;

	// The record to light for the key in the current window; null for none.
	RecordPtr findCandidate(uint64 key);

	// Category and name joined without a separator.
	static uint64 makeKey(const std::string& category, const std::string& name);
	static constexpr int64 kHighlightMilliseconds = 100;
	static constexpr uint32 kTickMilliseconds = 10;

	const std::vector<RecordPtr>& getRecords() const { return records; }
	UndoManagerAdapterBase* getUndoManagerAdapter() const { return adapter.get(); }
	bool isTimerRunning() const { return timer != nullptr; }

private:
	void setHighlight(Record& record, bool on, int64 end);
	void removeRecordsOf(uint64 viewKey);
	void stopListening();

	IPtr<UndoManagerAdapterBase> adapter;
	std::vector<RecordPtr> records;
	IPtr<Timer> timer;
	// Beside the ordered records, so that neither an action nor a view event walks them all:
	// the records of each key in record order, and the record of each view.
	std::unordered_map<uint64, std::vector<Record*>> byKey;
	std::unordered_map<uint64, Record*> byView;
	bool actionWatcherInstalled = false;
};

} // namespace Quillmark::AppUI::Controls
