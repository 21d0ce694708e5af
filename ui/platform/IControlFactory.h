#pragma once
// The contract between the toolkit and the platform's native controls: the factory, one
// interface per control kind, the optional abilities, and the listeners and data sources that
// the toolkit hands to a control. Every control also answers IPlugView, through which it is
// placed on screen. Text crosses the seam as UTF-16 units with an explicit length.

#include "ui/platform/IPlugView.h"

namespace Quillmark::UI::Platform {

class ITextEditField;
class ITextEditor;
class ITextEditFieldListener;
class ITextEditorListener;

enum ButtonState : int32
{
	kOn = 0, // ticked, selected, pressed
	kOff = 1
};

enum Orientation : int32
{
	kHorizontal = 0,
	kVertical = 1
};

// "Up" is towards the minimum, "down" towards the maximum.
enum ScrollBarGesture : int32
{
	kThumbTrack = 1, // the knob was dragged; a position comes with it
	kLineUp = 2,
	kLineDown = 3,
	kPageUp = 4,
	kPageDown = 5,
	kToStart = 6,
	kToEnd = 7
};

enum ProgressBarMode : int32
{
	kDeterminate = 0,
	kIndeterminate = 1
};

enum TextEditFieldStyle : int32
{
	kPlain = 0,
	kSecure = 1, // password entry
	kKeyCode = 2
};

// The action of IFocusSupport that activates a control as a click would.
constexpr uint32 kFocusActionPress = 1;

class IButton;
class ICheckBox;
class IListBox;
class IProgressBar;
class IRadioButton;
class IScrollBar;
class ITextButton;

// Callbacks of the toolkit side: they answer only FUnknown in queryInterface and are handed over
// as typed pointers. A control keeps a counted reference to its listener and data source.
class IControlListener : public FUnknown
{
public:
	virtual void onFocusChanged(IPlugView* control, bool focused) = 0;

protected:
	~IControlListener() = default;
};

class IButtonListener : public IControlListener
{
public:
	// The user clicked the button; the state is the one after the click.
	virtual void onStateChanged(IButton* button, ButtonState state) = 0;

protected:
	~IButtonListener() = default;
};

class IScrollBarListener : public FUnknown
{
public:
	virtual void onScrollBegin(IScrollBar* scrollBar) = 0;
	virtual void onScrollEnd(IScrollBar* scrollBar) = 0;
	// The position is meaningful for kThumbTrack only (0 otherwise).
	virtual void onScroll(IScrollBar* scrollBar, ScrollBarGesture gesture, int32 position) = 0;

protected:
	~IScrollBarListener() = default;
};

class IListBoxListener : public IControlListener
{
public:
	virtual void onSelectionChanged(IListBox* listBox, int32 row) = 0;
	virtual void onDoubleClick(IListBox* listBox, int32 row) = 0;

protected:
	~IListBoxListener() = default;
};

// Receives a copy of a text; a second call replaces the first. A control never owns it.
class IStringResult : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBF57CF63, 0xBC164C23, 0x8AF4A8AC, 0xB8AAEC2C)

	virtual tresult setText(const char16* text, uint32 length) = 0;

protected:
	~IStringResult() = default;
};

class IListBoxDataSource : public FUnknown
{
public:
	virtual tresult getRowCount(IListBox* listBox, uint32& count) = 0;
	// A result other than 0 leaves the row empty.
	virtual tresult getRowText(IListBox* listBox, uint32 row, IStringResult* text) = 0;

protected:
	~IListBoxDataSource() = default;
};

// A create operation answers a new object with one reference for the caller, null when the
// platform has no such control.
class IControlFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1F9FA72D, 0xA4CE024D, 0xA3938EC7, 0x414BF5DE)

	virtual ITextButton* createTextButton() = 0;
	virtual ICheckBox* createCheckBox() = 0;
	virtual IRadioButton* createRadioButton() = 0;
	virtual IProgressBar* createProgressBar() = 0;
	virtual ITextEditField* createTextEditField(TextEditFieldStyle style) = 0;
	virtual IScrollBar* createScrollBar(Orientation orientation) = 0;
	virtual IListBox* createListBox() = 0;
	virtual ITextEditor* createTextEditor(int32 options) = 0;
	// Called by no one; every platform answers 3.
	virtual tresult reserved() = 0;

protected:
	~IControlFactory() = default;
};

// The common face of push buttons, check boxes and radio buttons.
class IButton : public FUnknown
{
public:
	SW_INTERFACE_IID(0x61575F13, 0xAC8FBF46, 0x9E52C5F1, 0x7862F355)

	virtual tresult setTitle(const char16* text, uint32 length) = 0;
	// Called by no one; answers 3.
	virtual tresult reserved() = 0;
	virtual tresult setEnabled(bool enabled) = 0;
	// Values other than kOn and kOff are ignored (0).
	virtual tresult setState(ButtonState state) = 0;
	// 4 for a mixed state; a push button always reports kOn.
	virtual tresult getState(ButtonState& state) = 0;
	virtual tresult setListener(IButtonListener* listener) = 0;

protected:
	~IButton() = default;
};

class ITextButton : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7564CB26, 0x30A61A4A, 0x9D33DADB, 0x5A9EB452)

	// The default button of a window is pressed by the Return key.
	virtual tresult setDefault(bool isDefault) = 0;
	virtual tresult isDefault(int32& isDefault) = 0;

protected:
	~ITextButton() = default;
};

// Tells the kind only; the object answers IButton for everything.
class ICheckBox : public FUnknown
{
public:
	SW_INTERFACE_IID(0x53B78580, 0x21A5C04B, 0x86378482, 0xBDD77722)

protected:
	~ICheckBox() = default;
};

class IRadioButton : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA21D1CBB, 0x217D624D, 0xA40F3AEF, 0xA7DE969B)

protected:
	~IRadioButton() = default;
};

class IProgressBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0x89C87CA1, 0xC3B52F4C, 0x93E343F3, 0x0FFDF34A)

	// kIndeterminate runs an activity animation; any other value gives a determinate bar.
	virtual tresult setMode(int32 mode) = 0;
	virtual tresult getMode(int32& mode) = 0;
	// The filled fraction, 0 to 1.
	virtual tresult setValue(double value) = 0;
	virtual tresult getValue(double& value) = 0;

protected:
	~IProgressBar() = default;
};

class IScrollBar : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC0C52A98, 0xA9112E42, 0xA57F3F93, 0x911FF12F)

	// The visible part is in the units of the range.
	virtual tresult setScrollRange(int32 minimum, int32 maximum, int32 visible, int32 position) = 0;
	virtual tresult setListener(IScrollBarListener* listener) = 0;

protected:
	~IScrollBar() = default;
};

// One column of text rows with exactly one selected row.
class IListBox : public FUnknown
{
public:
	SW_INTERFACE_IID(0x71A75B48, 0x571842E0, 0x9B9389A5, 0x92229845)

	// Setting it reloads the rows.
	virtual tresult setDataSource(IListBoxDataSource* source) = 0;
	virtual tresult setListener(IListBoxListener* listener) = 0;
	// A font of the drawing layer that offers its native-font interface; 2 otherwise.
	virtual tresult setFont(FUnknown* font) = 0;
	virtual tresult scrollRowToVisible(uint32 row) = 0;
	// 2 when the row is not a row of the list.
	virtual tresult selectRow(uint32 row) = 0;
	virtual tresult reloadData() = 0;

protected:
	~IListBox() = default;
};

class IOptimalControlSize : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2D74437E, 0x6BA3D147, 0xB8CF5BD0, 0x719C8494)

	// (0, 0, width, height) that the control needs for its content.
	virtual tresult getOptimalSize(PlugViewRect& size) = 0;

protected:
	~IOptimalControlSize() = default;
};

class IFocusSupport : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8EB266A0, 0x52424EAE, 0xA6B7B6D1, 0x4995E4A2)

	// Called twice: with a null list it sets `count` to the number of actions; with a list,
	// `count` is its capacity on the way in: at most that many actions are written, and
	// `count` is set to the number written.
	virtual tresult getFocusActions(uint32* actions, uint32& count) = 0;
	// 2 for an action the control does not offer.
	virtual tresult performFocusAction(uint32 action) = 0;

protected:
	~IFocusSupport() = default;
};

// A control that answers it never takes keyboard focus.
class IControlNoKeyboardFocusTag : public FUnknown
{
public:
	SW_INTERFACE_IID(0x393C09FF, 0xD18B4BC9, 0x9A1EFB87, 0x3C23910D)

protected:
	~IControlNoKeyboardFocusTag() = default;
};

} // namespace Quillmark::UI::Platform
