#pragma once
// The colour picker models: the part that every model shares (the popup's parameters, the
// source colour value held for the model's life, the container of the component values and the
// text form of the values the model formats) and the null model, which has no values at all.
// Model::create picks the HSV, LAB or null model by the parameters' model kind.

#include "base/CmObject.h"
#include "base/IValue.h"
#include "gui/appui/colors/pickers/IModel.h"

#include <string>

namespace Quillmark {

class String;
class UColorValue;
class UValueContainer;

namespace AppUI::Colors::Pickers {

struct Params;

class Model : public CmObject, public IModel, public IValueStringRepresentation
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Colors::Pickers::Model", CmObject)

	// Kind 3 the LAB model, 2 the HSV model, any other the null model; without values until
	// createValues.
	static IPtr<IModel> create(const Params& params);

	explicit Model(const Params& params);
	Model(const Model&) = delete;
	Model& operator=(const Model&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	CmObject* getObject() override { return this; }

	Binding::Value* getSource() override;
	Binding::Value* findValue(const char8* name) override;
	Binding::Value* getValue(int32 tag) override;
	uint8 getStyle() override { return style; }
	uint8 getModelKind() override { return modelKind; }
	bool hasComponent(uint8 mask) override { return (mask & components) != 0; }
	std::string_view getTemplateName() override { return templateName; }
	Point getPosition() override { return position; }

	// The text of the model's value with the given value's tag; 0 in every case.
	int32 toString(IValue2* value, IString* result) override;
	// Parses the text into the model's value with that tag, as one edit of the source; 0 in
	// every case.
	int32 fromString(IValue2* value, const char16* text) override;

	// The values stop using the model as their text form; their owner calls this before it
	// lets the model go, since each such value holds the model.
	void removeValues();

protected:
	~Model() override;

	virtual void formatValue(Binding::Value* value, String& text);
	virtual void parseValue(Binding::Value* value, const String& text);

	// The component's float without a commit, after the source's listener had its say about the
	// component's range; represent makes the model the value's text form.
	void setComponent(int32 tag, bool represent, float x);
	// The identity under which the owner hears of its values' edits.
	static FUnknown* listenerOf(FController* owner);
	// Opaque, of the "red", "green" and "blue" values.
	uint32 componentColor() const;

	IPtr<UColorValue> source;
	IPtr<UValueContainer> values;

private:
	Point position;
	uint8 style = 0;
	uint8 components = 0;
	uint8 modelKind = 0;
	std::string templateName;
};

class NullModel : public Model
{
public:
	using Model::Model;

	uint32 getColor() override { return 0; }
	void createValues(FController*) override {}
	void readSource() override {}
	void updateValues() override {}
	void updateGamutWarning() override {}
	void beginEdit() override {}
	void endEdit() override {}
	void revert() override {}
	void apply() override {}
	void copyColor() override {}
	void pasteColor() override {}
	void resetColor() override {}
	bool isModified() override { return false; }
	IPtr<UBitmap> makeHueStrip(const Point&) override { return {}; }
	IPtr<UBitmap> makeSatStrip(const Point&) override { return {}; }
	IPtr<UBitmap> makeValStrip(const Point&) override { return {}; }
	uint32 getHueColor() override { return 0; }
	uint32 getSatColor() override { return 0; }
	uint32 getValColor() override { return 0; }
};

} // namespace AppUI::Colors::Pickers

} // namespace Quillmark
