// A plug-in whose skin text, template name, file sizes and bytes, parameter texts and cell texts
// come from the input: a view is built from its skin (a matrix element named "rows" is bound to
// the plug-in's matrix value and its column elements describe the list, which is then drawn), a
// value is looked up through its controller and read as text, and a matrix fed by its data
// source is drawn. Nothing may crash,
// read past what the plug-in wrote, allocate what it merely claims, or hang.

#include "base/values/Value.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/app/UBaseView.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/plugview/IPlugControllerFaces.h"
#include "gui/plugview/UMatrixValue.h"
#include "gui/plugview/UPlugMatrixDef.h"
#include "gui/plugview/UPluginController.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"
#include "ui/plugin/IPluginSkin.h"
#include "ui/plugin/PluginSkinView.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

struct SkinReader
{
	const uint8_t* data;
	size_t size;

	uint8_t byte()
	{
		if(!size)
			return 0;
		size--;
		return *data++;
	}
	int32 integer()
	{
		const uint8_t kind = byte();
		if(kind < 160)
			return int32(byte()) * (kind % 8 + 1);
		if(kind < 200)
			return kind & 1 ? INT32_MAX - byte() : INT32_MIN + byte();
		uint32 raw = 0;
		for(int i = 0; i < 4; ++i)
			raw = (raw << 8) | byte();
		return int32(raw);
	}
	// A length byte, then as many bytes as remain of it.
	std::string text(size_t longest = 255)
	{
		const size_t count = std::min<size_t>(std::min<size_t>(byte(), longest), size);
		std::string bytes(reinterpret_cast<const char*>(data), count);
		data += count;
		size -= count;
		return bytes;
	}
	// The rest of the input, as the skin text.
	std::string rest()
	{
		std::string bytes(reinterpret_cast<const char*>(data), size);
		data += size;
		size = 0;
		return bytes;
	}
};

// A parameter whose text and its claimed length come from the input.
class FuzzedParameter final : public IValue
{
public:
	FuzzedParameter(std::u16string text, int32 claimed) : text(std::move(text)), claimed(claimed) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == FUnknown::iid || iid == IParameter::iid || iid == IValue::iid)
			*obj = static_cast<IValue*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override { return uint32(--references); }

	void getText128(char16 out[128]) override
	{
		const size_t n = std::min<size_t>(text.size(), 127);
		std::memcpy(out, text.data(), n * sizeof(char16));
		out[n] = 0;
	}
	void fromString(const char16*) override {}
	int32 getIntValue() override { return 0; }
	void performEdit(int32) override {}
	int32 getIntMin() override { return 0; }
	int32 getIntMax() override { return 1; }
	void setPlugTarget(FUnknown*, int32) override {}
	int32 getValueKind() override { return 3; }
	int32 getTag() override { return 0; }
	void enableNotify(bool) override {}
	void setEnabled(bool) override {}
	bool isEnabled() override { return true; }
	void beginOrEndEdit(bool) override {}
	bool inEdit() override { return false; }
	// Claims any length, writes at most what the host's capacity holds, unterminated.
	void getTextBuffer(char16* buffer, int32* size) override
	{
		if(!size)
			return;
		if(buffer)
		{
			const int32 capacity = *size;
			const size_t n = std::min<size_t>(text.size(), capacity > 0 ? size_t(capacity) : 0);
			std::memcpy(buffer, text.data(), n * sizeof(char16));
		}
		*size = claimed;
	}
	bool parseText(const char16*, bool) override { return false; }
	void setIntValue(int32, bool) override {}
	void setIntMin(int32) override {}
	void setIntMax(int32) override {}
	float getFloatValue() override { return 0; }
	void setFloatValue(float, bool) override {}
	float getFloatMin() override { return 0; }
	float getFloatMax() override { return 1; }
	void setFloatMin(float) override {}
	void setFloatMax(float) override {}
	float getNormalized() override { return 0; }
	void setNormalizedValue(float, bool) override {}

	int32 references = 1;

private:
	std::u16string text;
	int32 claimed;
};

// The plug-in: its skin, its files (with claimed sizes) and its controller's one parameter.
class FuzzedPlugin final : public IPluginSkinProvider, public IPluginFileAccess, public IPlugController
{
public:
	std::string skin;
	std::string templateName;
	int32 claimedSkinSize = 0;
	std::vector<std::pair<std::string, std::string>> files;
	std::vector<int32> claimedFileSizes;
	FuzzedParameter* parameter = nullptr;
	FUnknown* rows = nullptr;
	int32 references = 1;

	FUnknown* asUnknown() { return static_cast<IPluginSkinProvider*>(this); }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == IPluginSkinProvider::iid)
			*obj = static_cast<IPluginSkinProvider*>(this);
		else if(iid == IPluginFileAccess::iid)
			*obj = static_cast<IPluginFileAccess*>(this);
		else if(iid == IPlugController::iid)
			*obj = static_cast<IPlugController*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override { return uint32(--references); }

	tresult getController(int32, FUnknown** controller) override
	{
		addRef();
		*controller = static_cast<IPlugController*>(this);
		return ResultOk;
	}
	// Writes the whole 128-byte name, unterminated when the input says so.
	tresult getSkin(int32, char8* name, char8* text, int32* size) override
	{
		if(name)
		{
			std::memset(name, 'x', kTemplateNameBytes);
			std::memcpy(name, templateName.data(), std::min<size_t>(templateName.size(), kTemplateNameBytes));
		}
		if(size)
			*size = claimedSkinSize;
		if(text)
			std::memcpy(text, skin.data(), std::min<size_t>(skin.size(), size_t(std::max(claimedSkinSize, 0))));
		return ResultOk;
	}

	tresult reservedA() override { return ResultOk; }
	tresult reservedB() override { return ResultOk; }
	tresult readFile(const char8* path, void* buffer, int32* size) override
	{
		for(size_t index = 0; index < files.size(); index++)
		{
			if(files[index].first != path)
				continue;
			if(!buffer)
			{
				*size = claimedFileSizes[index];
				return ResultOk;
			}
			// Writes within the block the host gave, then claims any size.
			const size_t n = std::min<size_t>(files[index].second.size(), size_t(std::max(*size, 0)));
			std::memcpy(buffer, files[index].second.data(), n);
			*size = claimedFileSizes[index];
			return ResultOk;
		}
		return ResultFalse;
	}

	tresult getParameter(const char8* name, FUnknown** object) override
	{
		if(name && rows && std::strcmp(name, "rows") == 0)
			*object = rows;
		else
			*object = name && parameter ? static_cast<IValue*>(parameter) : nullptr;
		return *object ? ResultOk : ResultFalse;
	}
	tresult valueChanged(IValue2*, int32) override { return ResultOk; }
};

// A data source whose cell texts (unterminated where the input says) and states come from it.
class FuzzedSource final : public IMatrixSource
{
public:
	std::vector<std::u16string> texts;
	std::vector<uint8_t> states;
	int32 references = 1;

	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override { return uint32(--references); }
	tresult getCellText(int32 row, const char8*, const char16** text) override
	{
		if(row < 0 || size_t(row) >= texts.size())
			return ResultFalse;
		*text = texts[size_t(row)].c_str();
		return ResultOk;
	}
	tresult setCellText(int32, const char8*, const char16*) override { return ResultOk; }
	tresult getCellState(int32 row, const char8*, bool* state) override
	{
		if(row < 0 || size_t(row) >= states.size() || states[size_t(row)] > 200)
			return ResultFalse;
		*state = states[size_t(row)] & 1;
		return ResultOk;
	}
	tresult setCellState(int32, const char8*, bool) override { return ResultOk; }
};

std::u16string wideOf(const std::string& bytes)
{
	std::u16string wide;
	for(size_t i = 0; i + 1 < bytes.size(); i += 2)
		wide.push_back(char16(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
	return wide;
}

void showInWindow(UView* view)
{
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 240, 160), 0, u"plug-in"));
	window->addView(IPtr<UView>(view));
	window->open();
	window->invalid();
	if(UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController())
		controller->flush();
	window->closeAndRelease();
}

void drawMatrix(FuzzedSource& source, SkinReader& input)
{
	IPtr<UMatrixValue> value = owned(new UMatrixValue);
	UPlugMatrixDef* definition = value->getDefinition();
	definition->addColumn(new UPlugColDef("t", UPlugColDef::kText));
	definition->addColumn(new UPlugColDef("n", UPlugColDef::kRowNumber));
	definition->addColumn(new UPlugColDef("c", UPlugColDef::kCheck));
	value->setDataSource(&source);
	value->setRowCount(int32(input.byte() % 16));
	auto* columns = new UColumnList;
	for(int32 i = 0; i < 3; i++)
		columns->addColumn(60, nullptr);
	definition->addRef();
	IPtr<UMatrixView> view = owned(new UMatrixView(Rect(0, 0, 200, 120), UMatrixView::kSelectable, definition, columns, 0));
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 220, 140), 0, u"matrix"));
	window->addView(IPtr<UView>(view.get()));
	window->open();
	window->invalid();
	if(UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController())
		controller->flush();
	String tip;
	definition->getTooltip(0, 0, tip, Rect());
	window->closeAndRelease();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	SkinReader input{data, size};

	FuzzedParameter parameter(wideOf(input.text()), input.integer());
	FuzzedSource source;
	const int32 rows = input.byte() % 8;
	for(int32 row = 0; row < rows; row++)
	{
		std::u16string text = wideOf(input.text(64));
		// Most texts end; some run on to the bound and beyond.
		if(input.byte() & 1)
			text.append(size_t(kMaxMatrixText + 8), u'w');
		source.texts.push_back(text);
		source.states.push_back(input.byte());
	}

	FuzzedPlugin plugin;
	plugin.parameter = &parameter;
	plugin.templateName = input.text(200);
	const int32 fileCount = input.byte() % 4;
	for(int32 index = 0; index < fileCount; index++)
	{
		std::string name = "/res/" + std::to_string(index) + ".png";
		plugin.files.emplace_back(name, input.text());
		plugin.claimedFileSizes.push_back(input.integer());
	}
	const bool claimsOwnSize = input.byte() & 1;
	const int32 claimed = input.integer();
	plugin.skin = input.rest();
	plugin.claimedSkinSize = claimsOwnSize ? int32(plugin.skin.size()) : claimed;

	IPtr<UMatrixValue> rowsValue = owned(new UMatrixValue);
	rowsValue->setDataSource(&source);
	rowsValue->setRowCount(rows);
	plugin.rows = static_cast<IValue2*>(rowsValue.get());
	if(UBaseView* view = createPluginSkinView(plugin.asUnknown(), 1, nullptr))
	{
		// A list described by the skin is drawn with its columns.
		if(rowsValue->getView())
			showInWindow(view);
		view->release();
	}
	plugin.rows = nullptr;
	rowsValue = nullptr;

	{
		IPtr<UPluginController> controller = owned(new UPluginController(static_cast<IPlugController*>(&plugin)));
		if(Binding::Value* value = controller->getValue("level"))
		{
			String text;
			value->toString(text);
		}
	}

	SkinReader matrixInput{data, size};
	drawMatrix(source, matrixInput);
	return 0;
}
