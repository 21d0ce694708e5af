#pragma once
// The controller behind a path field with a Browse button in a skin template: it owns or shares
// the text value of one file or folder path, runs the file or folder chooser when Browse is
// pressed, takes a file or folder dropped onto its views, tells the skin whether the path
// exists ("NotExisting"), and remembers the last chosen path per use in the global settings
// (section "FileList", keyed by the controller's name).

#include "files/FFileType.h"
#include "gui/skin/IController.h"
#include "ui/context/ViewListeners.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmark {

class String;
class UView;

namespace Binding {
class StringValue;
}

class SingleFileSelectController : public FController, public UI::IDragObserver
{
public:
	SW_OBJECT_CLASS(SingleFileSelectController, FController)

	// The bits of the mode.
	enum ModeBits : int32
	{
		kOpenExisting = 1, // otherwise a file to save
		kChooseFolder = 2
	};
	// The settings section that remembers the chosen paths.
	static constexpr const char8* kSettingsSection = "FileList";

	// Answers whether a path text is acceptable.
	using Validator = std::function<bool(const String& path)>;

	// pathValue (may be null) is shared with one added reference; fileType (may be null) is
	// copied as the only type the chooser offers.
	SingleFileSelectController(const char8* name, Binding::StringValue* pathValue, int32 mode,
	                           const FFileType* fileType = nullptr);
	SingleFileSelectController(const SingleFileSelectController&) = delete;
	SingleFileSelectController& operator=(const SingleFileSelectController&) = delete;
	~SingleFileSelectController() override;

	CmObject* clone() const override { return nullptr; }

	// "Browse", "Path", "Reload" and "NotExisting", each made on first request.
	Binding::Value* getValue(const char8* name) override;
	void update(CmObject* changed, int32 message) override;
	// Every view made for this controller hears its drags through it.
	UView* verifyView(UView* view, FViewNode* node) override;

	// ---- drags over the bound views: accepted while they offer at least one item ----
	bool dragEnter(UI::DragEvent& event) override { return offersItems(event); }
	bool dragLeave(UI::DragEvent& event) override { return offersItems(event); }
	bool dragMove(UI::DragEvent& event) override { return offersItems(event); }
	bool canAcceptDrop(UI::DragEvent& event) override { return offersItems(event); }
	// The first item's path becomes the path (kDropToolkit); kDropRefused when the drag holds
	// no item that is a path with a text. A validator's refusal still counts as handled.
	uint8 drop(UI::DragEvent& event) override;

	void setTitle(const String& text);
	const String& getTitle() const;
	void setName(const char8* text);
	void setMode(int32 newMode) { mode = newMode; }
	int32 getMode() const { return mode; }
	void setValidator(Validator callback) { validator = std::move(callback); }
	// The only type offered: the description, with the extension as its DOS and Unix type.
	void setFileType(const char16* description, const char16* extension);
	// Committed into the path value (made when there is none yet).
	void setPath(const String& text);
	// The path text; the empty text without a path value.
	const String& getPath() const;
	// The text of the path given by its bytes on disk is committed, and the bytes are kept for
	// as long as the value shows that text: a name that is no UTF-8 has no text that keeps them.
	void setPathBytes(const std::string& bytes);
	// The bytes of the path last chosen, dropped or given by its bytes while the value still
	// shows it; nothing once the text was changed.
	std::optional<std::string> getKeptPathBytes() const;
	// The kept bytes, else the path text as UTF-8.
	std::string getPathBytes() const;
	// Run the chooser to open, or to save; a null title keeps the controller's. True when a
	// path was chosen (and taken).
	bool browse(const char16* title = nullptr) { return runChooser(false, title); }
	bool browseForSave(const char16* title = nullptr) { return runChooser(true, title); }

private:
	struct State;
	std::unique_ptr<State> state;
	int32 mode = 0;
	Validator validator;
	// The views that hear their drags through this controller; unbound when it goes.
	std::vector<IPtr<UView>> boundViews;

	Binding::StringValue* pathValue();
	// Keeps the bytes with the text, then commits the text.
	void commitPath(const String& text, const std::string& bytes);
	bool runChooser(bool save, const char16* title);
	void updateNotExisting();
	void watchPath();
	static bool offersItems(const UI::DragEvent& event);
};

} // namespace Quillmark
