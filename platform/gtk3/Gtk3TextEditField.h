#pragma once
// The GTK one-line text field: a frameless GtkEntry (its characters hidden for kSecure). Every
// navigation and command key (Return, keypad Enter, Escape, Tab and Shift-Tab, the arrows and
// the page keys) goes to the listener's onKeyDown first and is consumed when it answers true;
// a single typed unit (plain field), or a change of at most one unit (secure field), asks it
// during the key press whether the change may happen; key releases pass the listener's filter;
// modifier changes are always delivered. Texts and positions are UTF-16 units, converted to
// GTK's character offsets. Undo and redo go through the window's field history.

#include "platform/gtk3/Gtk3ControlBase.h"
#include "platform/gtk3/Gtk3TextStyle.h"
#include "ui/platform/ITextControls.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3FieldUndo;

class Gtk3TextEditField : public Gtk3ControlBase,
                          public ITextEditField,
                          public IOptimalControlSize,
                          public IMacTextEditField,
                          public IPlugViewRenderScaleSupport
{
public:
	explicit Gtk3TextEditField(TextEditFieldStyle style);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- IPlugView: the field takes the focus for editing ----
	tresult focusChanged(bool gained) override;

	// ---- ITextEditField ----
	tresult setAlignment(uint32 alignment) override;
	tresult setHorizontalOffset(int32 points) override;
	tresult setFont(FUnknown* font) override;
	tresult setColors(uint32 textColor, uint32 backgroundColor, const uint32* selectionColor,
	                  const uint32* selectionTextColor) override;
	tresult setListener(ITextEditFieldListener* listener) override;
	tresult setText(const char16* text, uint32 length) override;
	tresult getText(char16* buffer, uint32* length) override;
	tresult setSelection(uint32 start, uint32 length) override;
	tresult getSelection(int32* start, int32* length) override;

	// ---- IOptimalControlSize: the frame, one point lower ----
	tresult getOptimalSize(PlugViewRect& size) override;

	// ---- IMacTextEditField ----
	tresult hideFocusRing(bool hide) override;

	// ---- IPlugViewRenderScaleSupport: the base font size times the scale ----
	tresult applyRenderScale(double factor) override;

	// ---- the Edit menu and the tests ----
	bool undo();
	bool redo();
	bool isSecure() const { return secure; }
	bool isEditing() const;
	std::u16string currentText() const;
	Gtk3TextStyle& getStyle() { return *style; }

	// The key code of a navigation or command key that the listener hears first (character 0),
	// or nothing for other keys.
	static std::optional<KeyCode> commandKey(uint32 keyValue, uint32 state);

protected:
	~Gtk3TextEditField() override;

private:
	bool keyPressed(const GdkEventKey& event);
	bool keyReleased(const GdkEventKey& event);
	bool keyEquivalent(const GdkEventKey& event);
	// During a key press: whether the listener lets the change of that many units happen.
	bool changeAllowed(size_t insertedUnits, size_t removedUnits);
	void inserted(const char* text, int length, int* position);
	void deleted(int start, int end);
	void changed();
	void keyDone() { pendingKey.reset(); }
	Gtk3FieldUndo* history() const;
	bool applyUndo(bool forward);

	friend struct Gtk3TextEditFieldSignals;

	bool secure;
	IPtr<ITextEditFieldListener> listener;
	std::unique_ptr<Gtk3TextStyle> style;
	// The key being pressed while GTK handles it, and the listener's answer once asked.
	std::optional<KeyCode> pendingKey;
	std::optional<bool> pendingAnswer;
	size_t selectionAtKey = 0;
	bool applying = false; // a change of our own (setText, undo): not recorded, not asked
	unsigned long changedHandler = 0;
	unsigned long insertHandler = 0;
	unsigned long deleteHandler = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
