#pragma once
// The controller of the common input dialog, which asks the user for one value with OK and
// Cancel: a text, an integer, a floating-point number, a password, or a name with a password.
// It publishes the value under a fixed name with a label, answers the skin's questions about the
// kind of input and widens the dialog to fit the labels and the title. The skin template
// "CommonDialog" is the dialog when the current skin has it; otherwise a small built-in view
// serves text and number input.

#include "base/String.h"
#include "gui/skin/IController.h"

#include <map>
#include <string>

namespace Quillmark {

class UValueContainer;

class UCommonDialogController : public FController
{
public:
	SW_OBJECT_CLASS(UCommonDialogController, FController)

	enum Mode : int32
	{
		kInteger = 0,
		kFloat = 1,
		kText = 2,
		kTextFromList = 3,
		kPassword = 4,
		kLogin = 5,
		kCustom = 6
	};

	// Units in which labels and titles widen the dialog, and the widest it becomes.
	static constexpr int32 kWidthUnit = 25;
	static constexpr int32 kMaxWidthUnits = 28;

	explicit UCommonDialogController(int32 mode);
	UCommonDialogController(const UCommonDialogController& other);
	~UCommonDialogController() override;

	// Each entry point answers true when confirmed; on false the outs are untouched.
	static bool runStringInput(const char16* title, const char16* label, const char16* initial, String& result);
	static bool runIntegerInput(const char16* title, const char16* label, int32& value, int32 initial, int32 minimum,
	                            int32 maximum);
	// A step of 0 is one unit of the last decimal.
	static bool runFloatInput(const char16* title, const char16* label, float& value, int32 precision, float initial,
	                          float minimum, float maximum, float step = 0.f);
	static bool runPasswordInput(const char16* title, const char16* label, const char16* initial, String& result);
	static bool runLoginInput(const char16* title, const char16* information, const char16* initialName,
	                          const char16* initialPassword, String& name, String& password);

	// Takes over the caller's reference; tags it after the values already held and keeps the
	// first non-empty label given for the name.
	void addValue(Binding::Value* value, const char8* name, const char16* label);
	// The skin's "CommonDialog", or the built-in view for the kinds that have one.
	bool run(int32 style);

	void setTitle(const char16* text) { title = text ? text : u""; }
	const String& getTitle() const { return title; }
	int32 getMode() const { return mode; }
	int32 getMaxLabelUnits() const { return maxLabelUnits; }
	UValueContainer* getValues() const { return values; }
	// The label stored for a name, empty when none.
	const std::u16string& getLabel(const char8* name) const;

	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void viewCreated(UView* view, FViewNode* node) override;
	CmObject* clone() const override { return new UCommonDialogController(*this); }

protected:
	// The content of a custom dialog (kind 6); false makes no dialog.
	virtual bool buildCustomView(UView* container) { return false; }

private:
	UValueContainer* values = nullptr;
	std::map<std::string, std::u16string> labels;
	int32 mode = kText;
	int32 firstTag = 2;
	int32 maxLabelUnits = -1;
	String title;

	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	bool runBuiltInView(int32 style);
	// The controller lives on the heap for the run: the dialog window holds it as its controller.
	static bool runWithValue(int32 mode, const char16* title, Binding::Value* value, const char8* name,
	                         const char16* label, IPtr<UCommonDialogController>& controller);
	static bool runTextInput(int32 mode, const char8* name, const char16* title, const char16* label,
	                         const char16* initial, String& result);
};

} // namespace Quillmark
