#pragma once
// Self-drawn stand-ins for the platform's eight native controls (push button, check box, radio
// button, progress bar, scroll bar, list box, text field, text editor) and the control factory
// that makes them. They behave as the native controls do towards the toolkit: plug views that
// attach to a wrapper's container, listeners told of focus and user actions, optimal sizes,
// the press focus action, UTF-16 text, selections and find. Their windows draw them over the
// views and offer them mouse and key events first.

#include "platform/headless/INativeStandIn.h"
#include "ui/platform/ITextControls.h"
#include "ui/platform/IWindowPeer.h"

#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

class StandInContainer;

// What every stand-in shares: its place in a container, its size, focus and enabled state.
class StandInControl : public CountedPlatformObject<IPlugView, IFocusSupport, IOptimalControlSize>,
                       public INativeStandIn
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- IPlugView ----
	tresult supportsPlatformType(const char8* type) override;
	// 2 for a parent this platform did not hand out, 4 when attached already.
	tresult attachToParent(void* parent, const char8* type) override;
	// 4 when not attached; a focused control loses the focus first.
	tresult detachFromParent() override;
	tresult handleWheel(float distance) override { return ResultFalse; }
	tresult handleKeyDown(char16 character, int16 keyCode, int16 modifiers) override;
	tresult handleKeyUp(char16 character, int16 keyCode, int16 modifiers) override;
	tresult querySize(PlugViewRect* size) override;
	tresult applySize(PlugViewRect* size) override;
	tresult focusChanged(bool gained) override;
	tresult assignFrame(IPlugFrame* frame) override;
	tresult allowsResize() override { return ResultOk; }
	tresult constrainSize(PlugViewRect* rect) override { return ResultOk; }

	// ---- IFocusSupport: the press ----
	tresult getFocusActions(uint32* actions, uint32& count) override;
	tresult performFocusAction(uint32 action) override;

	// ---- IOptimalControlSize: the size the content needs ----
	tresult getOptimalSize(PlugViewRect& size) override;

	// ---- INativeStandIn ----
	Geometry::Rect getStandInFrame() const override;
	// Attached to a container with room: an empty one is out of sight, as a native control
	// would be.
	bool isStandInVisible() const override;
	bool onStandInMouse(const MouseEventRecord& event) override;
	bool onStandInKey(const KeyEventRecord& event) override;
	bool hasStandInFocus() const override { return focused; }
	void drawStandIn(Graphics::IDrawDevice& device) override;

	bool isAttached() const { return container != nullptr; }
	bool isFocused() const { return focused; }
	bool isEnabled() const { return enabled; }
	const PlugViewRect& getSize() const { return size; }

protected:
	StandInControl() = default;
	~StandInControl() override;
	void beforeDestruction() override;

	bool enabled = true;
	bool focused = false;
	bool pressed = false;

	// The listener that hears focus changes, null when none.
	virtual IControlListener* focusListener() const { return nullptr; }
	virtual tresult answerInterface(const FUID& iid, void** object) { return refuse(object); }
	// What a click does; called on release inside the control.
	virtual void onClick(const MouseEventRecord& event) {}
	virtual void onPress(const MouseEventRecord& event) {}
	virtual bool onKey(const KeyEventRecord& event) { return false; }
	virtual void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) {}
	virtual PlugViewRect optimalSize() const;
	// Focus actions the control offers.
	virtual bool offersPress() const { return true; }
	// Controls that answer IControlNoKeyboardFocusTag never take the focus.
	virtual bool takesKeyboardFocus() const { return true; }
	// The native focus moves to the control, as a press does.
	void takeNativeFocus();
	// The window draws the control again at its next step.
	void redraw();
	// Local coordinates of a window point.
	Geometry::Point toLocal(const MouseEventRecord& event) const;

private:
	StandInContainer* container = nullptr;
	PlugViewRect size;
	IPlugFrame* plugFrame = nullptr;
	void removeFromWindow();
};

// The three buttons: a push button always reports kOn; a check box toggles; a radio button
// turns on.
class StandInButton : public StandInControl, public IButton, public ITextButton, public ICheckBox, public IRadioButton
{
public:
	enum Kind
	{
		kPush,
		kCheck,
		kRadio
	};

	explicit StandInButton(Kind kind);

	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

	// IButton
	tresult setTitle(const char16* text, uint32 length) override;
	tresult reserved() override { return ResultNotImplemented; }
	tresult setEnabled(bool on) override;
	tresult setState(ButtonState state) override;
	tresult getState(ButtonState& state) override;
	tresult setListener(IButtonListener* listener) override;
	// ITextButton
	tresult setDefault(bool on) override;
	tresult isDefault(int32& on) override;

	Kind getKind() const { return kind; }
	const std::u16string& getTitle() const { return title; }
	IButtonListener* getListener() const { return listener; }

protected:
	~StandInButton() override;
	IControlListener* focusListener() const override { return listener; }
	tresult answerInterface(const FUID& iid, void** object) override;
	void onClick(const MouseEventRecord& event) override;
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;
	PlugViewRect optimalSize() const override;

private:
	Kind kind;
	ButtonState state;
	bool isDefaultButton = false;
	std::u16string title;
	IPtr<IButtonListener> listener;
};

class StandInProgressBar : public StandInControl, public IProgressBar, public IControlNoKeyboardFocusTag
{
public:
	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

	tresult setMode(int32 mode) override;
	tresult getMode(int32& mode) override;
	tresult setValue(double value) override;
	tresult getValue(double& value) override;

protected:
	tresult answerInterface(const FUID& iid, void** object) override;
	bool offersPress() const override { return false; }
	bool takesKeyboardFocus() const override { return false; }
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;

private:
	int32 mode = kDeterminate;
	double value = 0.0;
};

class StandInScrollBar : public StandInControl, public IScrollBar, public IControlNoKeyboardFocusTag
{
public:
	explicit StandInScrollBar(Orientation orientation);

	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

	tresult setScrollRange(int32 minimum, int32 maximum, int32 visible, int32 position) override;
	tresult setListener(IScrollBarListener* listener) override;
	tresult handleWheel(float distance) override;

	// A user gesture as the scroller reports it: begin, the step, end.
	void performGesture(ScrollBarGesture gesture, int32 position = 0);

	int32 getMinimum() const { return minimum; }
	int32 getMaximum() const { return maximum; }
	int32 getVisible() const { return visible; }
	int32 getPosition() const { return position; }
	int32 getRangeCalls() const { return rangeCalls; }

protected:
	~StandInScrollBar() override;
	tresult answerInterface(const FUID& iid, void** object) override;
	bool offersPress() const override { return false; }
	bool takesKeyboardFocus() const override { return false; }
	void onPress(const MouseEventRecord& event) override;
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;

private:
	Orientation orientation;
	int32 minimum = 0;
	int32 maximum = 0;
	int32 visible = 0;
	int32 position = 0;
	int32 rangeCalls = 0;
	IPtr<IScrollBarListener> listener;
};

class StandInListBox : public StandInControl, public IListBox
{
public:
	static constexpr double kRowHeight = 18.0;

	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

	tresult setDataSource(IListBoxDataSource* source) override;
	tresult setListener(IListBoxListener* listener) override;
	tresult setFont(FUnknown* font) override;
	tresult scrollRowToVisible(uint32 row) override;
	tresult selectRow(uint32 row) override;
	tresult reloadData() override;

	uint32 getRowCount() const { return rowCount; }
	// Asks the data source for the row's text; empty when it answers other than 0.
	std::u16string getRowText(uint32 row);
	// -1 when no row is selected.
	int64 getSelectedRow() const { return selected; }
	uint32 getTopRow() const { return topRow; }
	int32 getReloadCount() const { return reloads; }
	IListBoxListener* getListener() const { return listener; }

protected:
	~StandInListBox() override;
	tresult answerInterface(const FUID& iid, void** object) override;
	IControlListener* focusListener() const override { return listener; }
	bool offersPress() const override { return false; }
	void onPress(const MouseEventRecord& event) override;
	bool onKey(const KeyEventRecord& event) override;
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;

private:
	IPtr<IListBoxDataSource> source;
	IPtr<IListBoxListener> listener;
	uint32 rowCount = 0;
	int64 selected = -1;
	uint32 topRow = 0;
	int32 reloads = 0;
	uint64 lastPressTime = 0;
	int64 lastPressRow = -1;

	void chooseRow(uint32 row);
};

// The editing both text controls share: UTF-16 text, a selection and typing.
class StandInText
{
public:
	const std::u16string& contents() const { return text; }
	uint32 selectionStart() const { return selStart; }
	uint32 selectionLength() const { return selLength; }

protected:
	std::u16string text;
	uint32 selStart = 0;
	uint32 selLength = 0;

	void replaceSelection(const std::u16string& with);
	void select(uint32 start, uint32 length);
};

class StandInTextField : public StandInControl, public ITextEditField, public IMacTextEditField,
                         public IPlugViewRenderScaleSupport, public StandInText
{
public:
	explicit StandInTextField(TextEditFieldStyle style);

	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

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
	tresult hideFocusRing(bool hide) override { return ResultOk; }
	tresult applyRenderScale(double factor) override;

	bool isSecure() const { return style == kSecure; }
	bool isEditing() const { return focused; }
	uint32 getAlignment() const { return alignment; }
	int32 getHorizontalOffset() const { return horizontalOffset; }
	uint32 getTextColor() const { return textColor; }
	uint32 getBackgroundColor() const { return backgroundColor; }
	double getRenderScale() const { return renderScale; }

protected:
	~StandInTextField() override;
	tresult answerInterface(const FUID& iid, void** object) override;
	IControlListener* focusListener() const override { return listener; }
	bool offersPress() const override { return true; }
	void onPress(const MouseEventRecord& event) override;
	bool onKey(const KeyEventRecord& event) override;
	PlugViewRect optimalSize() const override;
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;

private:
	TextEditFieldStyle style;
	uint32 alignment = 0;
	int32 horizontalOffset = 0;
	uint32 textColor = 0xFF000000;
	uint32 backgroundColor = 0xFFFFFFFF;
	double renderScale = 1.0;
	IPtr<ITextEditFieldListener> listener;
};

class StandInTextEditor : public StandInControl, public ITextEditor, public IPlugViewRenderScaleSupport,
                          public StandInText
{
public:
	explicit StandInTextEditor(int32 options);

	tresult queryInterface(const FUID& iid, void** object) override { return StandInControl::queryInterface(iid, object); }
	uint32 addRef() override { return StandInControl::addRef(); }
	uint32 release() override { return StandInControl::release(); }

	tresult setListener(ITextEditorListener* listener) override;
	tresult setFont(FUnknown* font) override;
	tresult setColors(uint32 textColor, uint32 backgroundColor) override;
	tresult setText(const char16* text, uint32 length) override;
	tresult insertText(const char16* text, uint32 length, uint32 position) override;
	tresult deleteRange(TextRange range) override;
	tresult getText(char16* buffer, uint32 bufferSize, TextRange range) override;
	tresult getTextLength(int32* length) override;
	tresult setSelection(TextRange range) override;
	tresult getSelection(TextRange* range) override;
	tresult getLineRange(uint32 glyphIndex, TextRange* range) override;
	tresult getCursorPosition(int32* position) override;
	tresult setCursorPosition(uint32 position) override;
	tresult find(const char16* text, uint32 length, uint32 startPosition, TextRange* found, bool backwards,
	             uint32 options) override;
	tresult performCommand(uint32 command) override;
	tresult setEditorFactor(double factor) override { return ResultNotImplemented; }
	tresult setTextInset(double width, double height) override { return ResultOk; }
	tresult applyRenderScale(double factor) override { return ResultOk; }

	int32 getOptions() const { return options; }

protected:
	~StandInTextEditor() override;
	tresult answerInterface(const FUID& iid, void** object) override;
	IControlListener* focusListener() const override { return listener; }
	bool offersPress() const override { return false; }
	void onPress(const MouseEventRecord& event) override;
	bool onKey(const KeyEventRecord& event) override;
	void drawContent(Graphics::IDrawDevice& device, const Graphics::RectF& rect) override;

private:
	int32 options;
	uint32 textColor = 0xFF000000;
	uint32 backgroundColor = 0xFFFFFFFF;
	IPtr<ITextEditorListener> listener;
	std::vector<std::u16string> undoStack;
	std::vector<std::u16string> redoStack;

	void edit(const std::u16string& newText);
};

class HeadlessControlFactory : public IControlFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	ITextButton* createTextButton() override;
	ICheckBox* createCheckBox() override;
	IRadioButton* createRadioButton() override;
	IProgressBar* createProgressBar() override;
	ITextEditField* createTextEditField(TextEditFieldStyle style) override;
	IScrollBar* createScrollBar(Orientation orientation) override;
	IListBox* createListBox() override;
	ITextEditor* createTextEditor(int32 options) override;
	tresult reserved() override { return ResultNotImplemented; }
};

} // namespace Quillmark::UI::Platform::Headless
