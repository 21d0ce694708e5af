#pragma once
// A text button that asks the online help for its topic when pressed (for its window's help
// id when it has no topic) and sets its window's help id to its topic.

#include "gui/controls/UPlatformControl.h"

#include <string>

namespace Quillmark {

class UHelpButton : public UPlatformTextButton
{
public:
	SW_OBJECT_CLASS(UHelpButton, UPlatformTextButton)
	SW_CLASS_RECORD

	// Without a title the button shows the translated "Help".
	UHelpButton(const Rect& rect, const char16* title = nullptr, const char8* topic = nullptr);

	CmObject* clone() const override { return nullptr; }

	// Also the window's help id while the button is in a window.
	void setHelpTopic(const char8* topic);
	const std::string& getHelpTopic() const { return topic; }

	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;

	// The translated "Help".
	static const char16* defaultTitle();

private:
	std::string topic;
};

} // namespace Quillmark
