/*
 * Records the open windows as a list of states and later rebuilds that arrangement. capture finds
 * each window's factory through the window manager, stores owners before the windows they own and
 * notes the stacking order as positions in the state list. restore walks the states in order to
 * reuse or create windows, asks accepted windows that no state took to close, then activates the
 * restored ones from back to front. restoreWindow may run first and pass one window to restore
 * through a slot shared by all layouts. Layouts are stored as attribute records or in a versioned
 * binary form.
 */
#include "gui/workspace/UWindowLayout.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "base/CmString.h"
#include "files/FStream.h"
#include "gui/app/UDesktop.h"
#include "gui/views/UPanel.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/ICloseWindowNotification.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowFactory.h"
#include "gui/workspace/UWindowManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(UWindowLayout, CmObject)

namespace UWindowLayoutDetail {

// The window and state that restoreWindow hands to the next restore.
struct HandOver
{
	// Guarded because the window may be gone by the time the next restore runs; restore then gets
	// null and brings back no window for that state.
	GuardedPtr<UWindow> window;
	IPtr<UWindowState> state;
};

// One slot for the whole process, made on first use. A second restoreWindow before any restore
// overwrites the first hand-over.
HandOver& handOver()
{
	static HandOver value;
	return value;
}

// Takes exactly 32 digits of either case, so a GUID with dashes or braces is refused. The cast to
// unsigned char is needed because isxdigit is undefined for negative values.
bool isHexText(const char8* text)
{
	if(!text || std::strlen(text) != 32)
		return false;
	for(const char8* c = text; *c; c++)
		if(!std::isxdigit(static_cast<unsigned char>(*c)))
			return false;
	return true;
}

// The desktop's windows of the kinds that layouts arrange: panels, then documents, then full
// screen windows, each in the desktop's order.
std::vector<UWindow*> collectWindows(UDesktop& desktop)
{
	std::vector<UWindow*> result;
	for(int32 type : {UWindow::kPanelWindow, UWindow::kDocumentWindow, UWindow::kFullScreenWindow})
		for(UWindow* window : desktop.getWindowOrder())
			if(window && window->getWindowType() == type)
				result.push_back(window);
	return result;
}

// Takes the windows that close during a restore out of the current list.
class RestoreCloseObserver : public ICloseWindowNotification
{
public:
	explicit RestoreCloseObserver(std::vector<GuardedPtr<UWindow>>& current) : current(current) {}
	void windowClosed(FUnknown* face) override
	{
		UWindow* window = face ? objectCast<UWindow>(face) : nullptr;
		// Entries are emptied, not erased: the list keeps its length, so a window that closes in
		// the middle of a restore shifts nothing.
		for(auto& entry : current)
			if(entry.address() == window)
				entry = nullptr;
	}

private:
	std::vector<GuardedPtr<UWindow>>& current;
};

void dropFrom(std::vector<GuardedPtr<UWindow>>& list, const UWindow* window)
{
	list.erase(std::remove_if(list.begin(), list.end(), [window](const GuardedPtr<UWindow>& entry) {
		           return entry.address() == window;
	           }),
	           list.end());
}

bool contains(const std::vector<GuardedPtr<UWindow>>& list, const UWindow* window)
{
	return std::any_of(list.begin(), list.end(), [window](const GuardedPtr<UWindow>& entry) {
		// get() is tested first so that an emptied entry matches nothing, not even a null window.
		return entry.get() && entry.address() == window;
	});
}

} // namespace UWindowLayoutDetail

UWindowLayout::UWindowLayout()
{
	guid.generate();
}

UWindowLayout::UWindowLayout(const UWindowLayout& other)
: CmObject(other),
  number(other.number),
  name(other.name),
  zOrder(other.zOrder),
  flags(other.flags),
  screenWidth(other.screenWidth),
  screenHeight(other.screenHeight)
{
	// The clones keep their order because the copied Z-order refers to states by position.
	for(const auto& state : other.states)
		states.push_back(owned(static_cast<UWindowState*>(state->clone())));
	guid.generate();
}

void UWindowLayout::clearHandOver()
{
	// Emptying the slot also drops the reference it holds on the state.
	UWindowLayoutDetail::handOver() = {};
}

// ---- records ----

void UWindowLayout::takeGUID(const char8* text)
{
	// Parsed into a local first, so a failed parse leaves nothing half-read in guid.
	FUID parsed;
	if(UWindowLayoutDetail::isHexText(text) && parsed.fromString(text))
		guid = parsed;
	else
		guid.generate();
}

bool UWindowLayout::writeAttributes(FAttributes& attributes)
{
	attributes.setString("Name", name);
	for(const auto& state : states)
	{
		auto* tree = new FAttributes;
		state->writeAttributes(*tree);
		attributes.addToSubList("Window States", tree);
	}
	for(int32 entry : zOrder)
		attributes.addToIntList("Z-Order", entry);
	// Sizes of zero are left out; readAttributes turns a missing size back into 0.
	if(screenWidth > 0)
		attributes.setInt64("ScreenWidth", screenWidth);
	if(screenHeight > 0)
		attributes.setInt64("ScreenHeight", screenHeight);
	// Written only when set: a record without the entry reads as unlocked.
	if(isLocked())
		attributes.setInt64("Locked", 1);
	attributes.setInt64("ID", number);
	attributes.setInt64("BelongsToProject", belongsToProject() ? 1 : 0);
	// 32 digits and the terminating zero.
	char8 text[33];
	guid.toString(text);
	attributes.setString8("GUID", text);
	return true;
}

bool UWindowLayout::readAttributes(FAttributes& attributes)
{
	states.clear();
	zOrder.clear();
	// The record does not carry this mark, and restore refuses a layout without it, so reading
	// sets it even when no states follow.
	setFlag(kCaptured, true);
	String text;
	// A missing name, ID, project mark or GUID leaves the present value as it is, while missing
	// sizes and a missing lock fall back to 0 and unlocked.
	if(attributes.getString("Name", text))
		name = text;
	// Outside data: the lists are read until they end, but no further than the binary form
	// allows.
	while(int32(states.size()) < kMaxStates)
	{
		IPtr<FAttributes> item = owned(attributes.nextFromSubList("Window States"));
		if(!item)
			break;
		auto state = owned(new UWindowState);
		state->readAttributes(*item);
		states.push_back(state);
	}
	int32 entry = 0;
	// At most one entry per state: with 3 states, a list of 5 entries is cut to its first 3. The
	// values are not checked here; restore ignores those out of range.
	while(zOrder.size() < states.size() && attributes.nextFromIntList("Z-Order", entry))
		zOrder.push_back(entry);
	int32 value = 0;
	screenWidth = attributes.getInt32("ScreenWidth", value) ? value : 0;
	screenHeight = attributes.getInt32("ScreenHeight", value) ? value : 0;
	int64 locked = 0;
	setLocked(attributes.getInt64("Locked", locked) && locked > 0);
	if(attributes.getInt32("ID", value))
		number = value;
	int64 project = 0;
	if(attributes.getInt64("BelongsToProject", project))
		setBelongsToProject(project != 0);
	if(attributes.contains("GUID"))
		takeGUID(attributes.getString8("GUID"));
	return true;
}

// ---- binary form ----

bool UWindowLayout::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && readFrom(*stream);
}

bool UWindowLayout::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && writeTo(*stream);
}

// Writes version, name, state count, states, Z-order count, Z-order, flags, screen size and GUID.
// readFrom and readStates depend on exactly this order, so a new field needs a higher version and
// a matching test there.
bool UWindowLayout::writeTo(FStream& stream)
{
	if(!stream.writeInt32(kVersion) || !writeStringToStream(name, &stream))
		return false;
	if(!stream.writeInt32(int32(std::min<size_t>(states.size(), kMaxStates))))
		return false;
	int32 written = 0;
	for(const auto& state : states)
	{
		// Must stop at the count written above. With 1001 states the count says 1000, and the loop
		// ends when written is 1000, before the last state reaches the stream.
		if(written++ == kMaxStates)
			break;
		IPtr<FAttributes> tree = owned(new FAttributes);
		state->writeAttributes(*tree);
		FBinArchive archive(&stream, FBinArchive::kWrite);
		if(!archive.writeAttributes(*tree))
			return false;
	}
	// readStates refuses more entries than states, so the list is cut to the number of states
	// really written: 1200 states and 1200 entries give 1000 of each.
	int32 count = int32(std::min<size_t>(zOrder.size(), std::min<size_t>(states.size(), kMaxStates)));
	if(!stream.writeInt32(count))
		return false;
	for(int32 i = 0; i < count; i++)
		if(!stream.writeInt32(zOrder[size_t(i)]))
			return false;
	char8 text[33];
	guid.toString(text);
	return stream.writeInt16(int16(flags)) && stream.writeInt32(screenWidth) && stream.writeInt32(screenHeight) &&
	       stream.writeString8(text, true) == 33;
}

// Reads the states, the Z-order and the flags. On false the layout may already hold some of the
// states, so the caller has to discard it.
bool UWindowLayout::readStates(FStream& stream, int32 version, int16 byteOrder)
{
	int32 count = 0;
	if(!stream.readInt32(count) || count < 0 || count > kMaxStates)
		return false;
	for(int32 i = 0; i < count; i++)
	{
		auto state = owned(new UWindowState);
		// Version 3 holds raw states; later versions hold one attribute tree per state.
		if(version == 3)
		{
			if(!state->readOld(stream))
				return false;
		}
		else
		{
			IPtr<FAttributes> tree = owned(new FAttributes);
			FBinArchive archive(&stream, FBinArchive::kRead);
			if(!archive.readAttributes(*tree))
				return false;
			state->readAttributes(*tree);
		}
		states.push_back(state);
	}
	int32 zCount = 0;
	if(!stream.readInt32(zCount) || zCount < 0 || zCount > int32(states.size()))
		return false;
	for(int32 i = 0; i < zCount; i++)
	{
		int32 entry = 0;
		if(!stream.readInt32(entry))
			return false;
		zOrder.push_back(entry);
	}
	int16 storedFlags = 0;
	if(!stream.readInt16(storedFlags))
		return false;
	flags = uint16(storedFlags);
	return true;
}

// Version 3 has an extra byte order field after the version, the screen size comes with version 5
// and the GUID with version 6. An older layout keeps the GUID made by its constructor. The old
// states are cleared early, so a failed read does not leave the former arrangement.
bool UWindowLayout::readFrom(FStream& stream)
{
	int32 version = 0;
	if(!stream.readInt32(version) || version < 3)
		return false;
	states.clear();
	zOrder.clear();
	int16 byteOrder = 0;
	// The old form's byte order applies to the raw state streams, which are kept unread.
	if(version == 3 && !stream.readInt16(byteOrder))
		return false;
	String text;
	if(!readStringFromStream(text, &stream, kMaxNameBytes))
		return false;
	name = text;
	if(!readStates(stream, version, byteOrder))
		return false;
	if(version >= 5 && (!stream.readInt32(screenWidth) || !stream.readInt32(screenHeight)))
		return false;
	if(version >= 6)
	{
		// Read into 33 bytes; readString8 terminates within them whatever the stream holds.
		char8 id[33] = {};
		// The result is ignored on purpose of the format's tolerance: a short or malformed GUID
		// does not fail the read, because takeGUID then makes a new one.
		stream.readString8(id, sizeof(id));
		takeGUID(id);
	}
	return true;
}

// ---- states ----

UWindowState* UWindowLayout::findState(const char8* factoryId) const
{
	// Several states can share a factory identifier; the first one in the list wins.
	if(!factoryId)
		return nullptr;
	for(const auto& state : states)
		if(state->getFactoryId() == factoryId)
			return state.get();
	return nullptr;
}

IPtr<FAttributes> UWindowLayout::getStateAttributes(const char8* factoryId) const
{
	UWindowState* state = findState(factoryId);
	return state ? IPtr<FAttributes>(state->getAttributes()) : IPtr<FAttributes>();
}

bool UWindowLayout::getStateRect(int32 index, Rect& rect, std::string* factoryId) const
{
	if(index < 0 || index >= int32(states.size()))
		return false;
	return states[size_t(index)]->getRect(rect, factoryId);
}

void UWindowLayout::copyRodarid(const UWindowLayout& from)
{
	setRodarid(from.states, from.zOrder, from.screenWidth, from.screenHeight);
}

void UWindowLayout::setRodarid(const std::vector<IPtr<UWindowState>>& newStates, const std::vector<int32>& newZOrder,
                               int32 width, int32 height)
{
	// The clones are built aside before states is replaced, so the call also works when newStates
	// is this layout's own list. Name, number, flags and GUID stay as they are.
	std::vector<IPtr<UWindowState>> copies;
	for(const auto& state : newStates)
		copies.push_back(owned(static_cast<UWindowState*>(state->clone())));
	states = std::move(copies);
	zOrder = newZOrder;
	screenWidth = width;
	screenHeight = height;
}

// ---- capture ----

bool UWindowLayout::capture(CmObject* context)
{
	UDesktop* desktop = UDesktop::getInstance();
	states.clear();
	zOrder.clear();
	// Set even when there is no desktop: the layout then counts as captured and is empty.
	setFlag(kCaptured, true);
	if(!desktop)
		return true;
	Rect bounds = desktop->getBounds();
	screenWidth = bounds.getWidth();
	screenHeight = bounds.getHeight();

	UWindowManager* manager = UWindowManager::getInstance();
	std::vector<UWindow*> ordered;
	std::vector<std::pair<UWindow*, UWindowFactory*>> pairs;
	for(UWindow* window : UWindowLayoutDetail::collectWindows(*desktop))
		if(UWindowFactory* factory = manager->findFactoryForWindow(window))
		{
			// ordered keeps the desktop's order for the Z-order below, while pairs is rearranged
			// by ownership. Windows without a factory enter neither list.
			ordered.push_back(window);
			pairs.emplace_back(window, factory);
		}

	// Owners first. Owner chains that loop cannot settle, so the moves are bounded.
	size_t movesLeft = pairs.size() * pairs.size();
	// A window whose owner comes later goes to the end, so that restore, which walks the states in
	// order, meets owners first. With D owned by A, the list D, B, A becomes B, A, D. Two windows
	// that own each other would swap for ever; the bound ends that after 2 * 2 = 4 moves.
	for(bool moved = true; moved && movesLeft > 0;)
	{
		moved = false;
		for(size_t i = 0; i < pairs.size(); i++)
		{
			UWindow* owner = pairs[i].first->getOwnerWindow();
			if(!owner || owner == desktop)
				continue;
			auto later = std::find_if(pairs.begin() + long(i) + 1, pairs.end(),
			                          [owner](const auto& pair) { return pair.first == owner; });
			if(later == pairs.end())
				continue;
			auto pair = pairs[i];
			pairs.erase(pairs.begin() + long(i));
			pairs.push_back(pair);
			moved = true;
			movesLeft--;
			// The erase shifted the positions, so the scan starts again from the front.
			break;
		}
	}

	std::vector<UWindow*> stored;
	for(auto& [window, factory] : pairs)
	{
		const char8* id = factory->getFactoryId();
		if(!id)
			continue;
		auto state = owned(new UWindowState(id));
		if(state->capture(factory, window, context))
		{
			// states and stored grow together, so a position in one is valid in the other.
			states.push_back(state);
			stored.push_back(window);
		}
	}
	// Turns the desktop's order into positions in states. Collected as D, B, A and stored as B, A,
	// D, the result is 2, 0, 1. Windows that were not stored are left out.
	for(UWindow* window : ordered)
	{
		auto it = std::find(stored.begin(), stored.end(), window);
		if(it != stored.end())
			zOrder.push_back(int32(it - stored.begin()));
	}
	return true;
}

// ---- restore ----

bool UWindowLayout::restore(CmObject* context)
{
	using namespace UWindowLayoutDetail;
	UDesktop* desktop = UDesktop::getInstance();
	// Refusing while the desktop is restoring keeps a window that opens during a restore from
	// starting another one.
	if(!isCaptured() || !desktop || desktop->isRestoring())
		return false;
	// Windows are created and closed below, and code they run may drop the last other reference to
	// this layout.
	IPtr<UWindowLayout> keepLayout(this);
	UWindowManager* manager = UWindowManager::getInstance();
	// Taken out of the slot at once, so the hand-over serves this restore only.
	HandOver given = std::move(handOver());
	handOver() = {};

	std::vector<GuardedPtr<UWindow>> current;
	for(UWindow* window : collectWindows(*desktop))
		current.emplace_back(window);
	RestoreCloseObserver observer(current);
	std::vector<GuardedPtr<UWindow>> observed;
	std::vector<GuardedPtr<UWindow>> reusable;
	// Walks a copy, because the steps below can close windows and the observer then changes
	// current.
	for(auto& entry : std::vector<GuardedPtr<UWindow>>(current))
	{
		IPtr<UWindow> window(entry.get());
		// The handed-over window is already prepared: it is neither offered for reuse nor closed.
		if(!window || window.get() == given.window.get())
			continue;
		// The platform's mode switch around a restore does nothing on the platforms we have.
		{
			UWindow::CollectUpdatesGuard collect(*window);
			if(window->isMaximized())
				window->maximize(false);
		}
		UWindowFactory* factory = manager->findFactoryForWindow(window.get());
		// Accepted windows may be reused by a state or closed later. The others stay open and are
		// only watched.
		if(factory && factory->acceptsWindow(window.get(), context))
			reusable.emplace_back(window.get());
		else
		{
			window->addCloseNotification(&observer);
			observed.emplace_back(window.get());
		}
	}

	desktop->setRestoring(true);
	std::vector<GuardedPtr<UWindow>> restored;
	// Copied so that the walk survives a change of states while windows are being created.
	for(const auto& state : std::vector<IPtr<UWindowState>>(states))
	{
		IPtr<UWindow> window;
		// The state that restoreWindow already applied takes its window instead of creating a
		// second one. Clearing given makes this happen once.
		if(given.state && state == given.state)
		{
			window = given.window.get();
			given = {};
		}
		else
			window = owned(state->createWindow(context));
		if(!window)
			continue;
		restored.emplace_back(window.get());
		// A factory may return an existing window. Taking it off the list keeps it from being
		// closed below.
		dropFrom(reusable, window.get());
	}

	while(!reusable.empty())
	{
		IPtr<UWindow> window(reusable.front().get());
		// Removed before the close request, so the loop ends even if a window declines to close.
		reusable.erase(reusable.begin());
		if(!window)
			continue;
		dropFrom(current, window.get());
		if(desktop->containsWindow(window.get()))
		{
			// A restored window may be a child of one that is about to close. It is detached first
			// so that it does not go down with its parent.
			for(const auto& child : std::vector<IPtr<UWindow>>(window->getChildWindows()))
			{
				if(contains(restored, child.get()))
					window->removeChildWindow(child.get());
				dropFrom(current, child.get());
			}
			window->requestClose();
		}
	}

	std::vector<IPtr<UWindow>> topList, panelList;
	auto sortIn = [&](UWindow* window) {
		if(!window || window->isMinimized())
			return;
		if(objectCast<UPanel>(static_cast<CmObject*>(window)))
			panelList.emplace_back(window);
		else
			topList.emplace_back(window);
	};
	if(!zOrder.empty())
	{
		// Stored entries are outside data: only positions of restored windows count.
		for(int32 entry : zOrder)
			if(entry >= 0 && entry < int32(restored.size()))
				sortIn(restored[size_t(entry)].get());
	}
	else
		for(auto& entry : restored)
			sortIn(entry.get());

	// The observer is a local object: a window that kept it after the return would call into dead
	// memory.
	for(auto& entry : observed)
		if(UWindow* window = entry.get())
			window->removeCloseNotification(&observer);

	// The desktop takes no activation while the mark is set: it ends before the windows come
	// to the front.
	desktop->setRestoring(false);
	// Walks backwards because each activation brings a window to the front: for A, B, C the calls
	// go C, B, A and A ends on top. Panels follow in a second pass and so lie above the other
	// windows.
	for(auto it = topList.rbegin(); it != topList.rend(); ++it)
	{
		UWindow* window = it->get();
		if(window->hasWindowFlag(UWindow::kMaximizePending))
		{
			window->setWindowFlag(UWindow::kMaximizePending, false);
			window->maximize(true);
		}
		// Tested again for each window, since activating one may close or minimise another.
		if(desktop->containsWindow(window) && !window->isMinimized())
			window->activate();
	}
	for(auto it = panelList.rbegin(); it != panelList.rend(); ++it)
	{
		UWindow* window = it->get();
		if(desktop->containsWindow(window) && !window->isMinimized())
			window->activate();
	}
	return true;
}

// Applies the stored state to a window that is already open and leaves both in the slot for the
// next restore. Returns false without touching the slot when the window has no factory, no
// identifier or no state here.
bool UWindowLayout::restoreWindow(UWindow* window)
{
	using namespace UWindowLayoutDetail;
	UDesktop* desktop = UDesktop::getInstance();
	UWindowFactory* factory = window ? UWindowManager::getInstance()->findFactoryForWindow(window) : nullptr;
	const char8* id = factory ? factory->getFactoryId() : nullptr;
	UWindowState* state = findState(id);
	if(!state || !desktop)
		return false;
	IPtr<UWindow> keep(window);
	handOver().window = window;
	handOver().state = state;
	// The earlier mark is put back at the end, so a call made during a running restore does not
	// end that restore's mark.
	bool wasRestoring = desktop->isRestoring();
	desktop->setRestoring(true);
	bool ok = state->restoreInto(window);
	if(ok && !window->isMinimized())
		window->activate();
	desktop->setRestoring(wasRestoring);
	return ok;
}

} // namespace Quillmark
