#pragma once
// One saved arrangement of the application's windows: a named list of window states, one per
// window, the order in which the windows lie on top of each other, the desktop size at capture
// time and a few marks. Capturing records the open windows through their factories; restoring
// re-creates or reuses them, asks the windows that no state claims to close and brings the
// windows to the front in the saved order.

#include "base/CmObject.h"
#include "base/FString.h"
#include "base/FUnknown.h"
#include "base/Rect.h"
#include "gui/workspace/UWindowState.h"

#include <string>
#include <vector>

namespace Quillmark {

class FStream;
class UWindow;

class UWindowLayout : public CmObject
{
public:
	SW_OBJECT_CLASS(UWindowLayout, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint16
	{
		kCaptured = 0x2,
		kBelongsToProject = 0x4,
		kLocked = 0x8
	};
	// Stored layouts are outside data: more states than this are refused.
	static constexpr int32 kMaxStates = 1000;
	// The longest name read from the binary form.
	static constexpr int32 kMaxNameBytes = 0x10000;
	static constexpr int32 kVersion = 6;

	UWindowLayout();
	// A copy with cloned states and a GUID of its own.
	UWindowLayout(const UWindowLayout& other);
	UWindowLayout& operator=(const UWindowLayout&) = delete;

	CmObject* clone() const override { return new UWindowLayout(*this); }
	// The binary form on the archive's stream.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool readFrom(FStream& stream);
	bool writeTo(FStream& stream);
	// The layout record.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	bool capture(CmObject* context);
	bool restore(CmObject* context);
	bool restoreWindow(UWindow* window);

	UWindowState* findState(const char8* factoryId) const;
	// Retained, or null.
	IPtr<FAttributes> getStateAttributes(const char8* factoryId) const;
	bool getStateRect(int32 index, Rect& rect, std::string* factoryId = nullptr) const;

	void setName(const String& text) { name = text; }
	const String& getName() const { return name; }
	const FUID& getGUID() const { return guid; }
	void setGUID(const FUID& id) { guid = id; }
	int32 getNumber() const { return number; }
	void setNumber(int32 value) { number = value; }

	uint16 getFlags() const { return flags; }
	bool hasFlag(uint16 bits) const { return (flags & bits) != 0; }
	void setFlag(uint16 bits, bool on) { flags = on ? uint16(flags | bits) : uint16(flags & ~bits); }
	bool isCaptured() const { return hasFlag(kCaptured); }
	bool isLocked() const { return hasFlag(kLocked); }
	void setLocked(bool on) { setFlag(kLocked, on); }
	bool belongsToProject() const { return hasFlag(kBelongsToProject); }
	void setBelongsToProject(bool on) { setFlag(kBelongsToProject, on); }

	const std::vector<IPtr<UWindowState>>& getStates() const { return states; }
	const std::vector<int32>& getZOrder() const { return zOrder; }
	int32 getScreenWidth() const { return screenWidth; }
	int32 getScreenHeight() const { return screenHeight; }

	void copyRodarid(const UWindowLayout& from);
	void setRodarid(const std::vector<IPtr<UWindowState>>& newStates, const std::vector<int32>& newZOrder,
	                int32 width, int32 height);

	// The window and state that the next restore takes over instead of creating a window.
	static void clearHandOver();

private:
	int32 number = -1;
	String name;
	std::vector<IPtr<UWindowState>> states;
	std::vector<int32> zOrder;
	uint16 flags = 0;
	int32 screenWidth = 0;
	int32 screenHeight = 0;
	FUID guid;

	// 32 hexadecimal digits, else a new GUID.
	void takeGUID(const char8* text);
	bool readStates(FStream& stream, int32 version, int16 byteOrder);
};

} // namespace Quillmark
