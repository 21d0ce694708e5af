#pragma once
// A text field with a drop-down arrow: the user types a value or picks one of a list of
// choices. The bound value is the text; the choice value's range enumerates the choices and its
// text form gives each one's text. The arrow or Down Arrow opens the choices, as the menu of a
// menu value or else as a pop-up list.

#include "graphics/gtk/Font.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UUpDownBox;

class UComboBox : public UControl
{
public:
	SW_OBJECT_CLASS(UComboBox, UControl)

	enum ComboFlags : uint32
	{
		kUpdateTargetOnSelect = 0x1
	};

	static constexpr int32 kArrowWidth = 13;
	static constexpr int32 kArrowTag = 100;
	static constexpr int32 kDefaultListHeight = 100;

	// With a text edit of the style, the text value, the text and the option.
	UComboBox(const Rect& rect, int32 editStyle, Binding::Value* textValue, Binding::Value* choiceValue,
	          const char16* text, int32 editOption);
	// With the given view (null allowed) in place of a text edit; it takes the view's reference.
	UComboBox(const Rect& rect, Binding::Value* textValue, Binding::Value* choiceValue, UView* editView);
	// The same choice value, list height and flags, an arrow of its own and no edit view.
	UComboBox(const UComboBox& other);
	UComboBox& operator=(const UComboBox&) = delete;
	~UComboBox() override;

	CmObject* clone() const override { return new UComboBox(*this); }
	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	bool onKeyDown(const UKeyCode& key) override;
	// The box never takes the focus itself; its edit view does.
	UI::IFocusable* getFocusable() override { return nullptr; }

	// Takes the new view's reference; the old one is released.
	void setEditView(UView* view);
	UView* getEditView() const { return editView; }
	void setMenuValue(Binding::Value* value);
	Binding::Value* getChoiceValue() const { return choiceValue.get(); }
	virtual void setFont(const GTK::Font& font);
	void setAlignment(int32 alignment);
	void setListHeight(int32 height) { listHeight = height; }
	int32 getListHeight() const { return listHeight; }
	uint32 getComboFlags() const { return comboFlags; }
	void setComboFlags(uint32 flags) { comboFlags = flags; }

	// Opens the choices: the menu value's menu, else the pop-up list. False when nothing opened.
	bool openChoices();
	// The pop-up list of every choice; none for more choices than a menu takes.
	bool popupSelector();

	static bool registerSkinCreator();

private:
	IPtr<Binding::Value> choiceValue;
	UView* editView = nullptr;
	int32 listHeight = kDefaultListHeight;
	uint32 comboFlags = kUpdateTargetOnSelect;
	UUpDownBox* arrow = nullptr;

	void addArrow();
	Rect editRect() const;
	bool popupMenu();
};

} // namespace Quillmark
