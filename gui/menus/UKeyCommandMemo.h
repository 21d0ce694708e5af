#pragma once
// A control that names one command ("category - name") and shows the keys assigned to it, or
// "Not Assigned"; a click opens the Key Commands dialog. Skins make it with the element
// "keycommandmemo" and name the command through the view attributes "commandCategory" and
// "commandName".

#include "gui/controls/UControl.h"

namespace Quillmark {

class GCommand;

class UKeyCommandMemo : public UControl
{
public:
	SW_OBJECT_CLASS(UKeyCommandMemo, UControl)

	// Without a command: the skin's form, resolved from the view attributes on attachment.
	UKeyCommandMemo(const Rect& rect, const char16* title);
	// Looks the command up in the command manager.
	UKeyCommandMemo(const Rect& rect, const char8* category, const char8* name, const char16* title);
	// Takes a reference of its own on the command.
	UKeyCommandMemo(const Rect& rect, GCommand* command, const char16* title);
	UKeyCommandMemo(const UKeyCommandMemo& other);
	~UKeyCommandMemo() override;

	// The wheel never changes the memo.
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UKeyCommandMemo(*this); }
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	bool attached(UView* parent) override;

	GCommand* getCommand() const { return command; }
	const String& getLabel() const { return label; }
	// What the right side shows: the key texts without parentheses, or "Not Assigned".
	String getKeyDisplayText(bool& assigned) const;

	// The translated text of a command without keys.
	static const char16* getNotAssignedText();

	// Scheme font roles.
	static constexpr int32 kLabelFont = 1;
	static constexpr int32 kSmallDataFont = 6;
	static constexpr int32 kKeyInset = 12;

private:
	void setCommand(GCommand* newCommand);
	void buildLabel();

	GCommand* command = nullptr;
	String label;
};

} // namespace Quillmark
