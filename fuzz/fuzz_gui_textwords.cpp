// Feeds outside text to the readers of single words and short texts that skins, settings and
// the user hand over, the first byte choosing the reader: the tree viewer's option words, ID and
// zone paths, the maximum-undo text, the navigation command names and the text typed into the
// LAB picker. Each answer must be one the reader can give, and what it writes must read back.
#include "base/String.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/pickers/LABModel.h"
#include "gui/appui/colors/ColorPickerPopup.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/IController.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/undo/GMaxUndoValue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

// The words are found anywhere in the text: the flags are those of the words the text holds,
// and the words alone give the same flags again.
void optionWords(std::string text)
{
	// The skin hands the words over as a C text.
	text.resize(std::strlen(text.c_str()));
	int32 flags = 0;
	GTreeViewerBase::parseOptions(text.c_str(), flags);
	const char* const words[] = {"transparent", "hideLeaves", "hideRoot", "multiSelect", "rubberSelect",
	                             "DoubleClickNameExpand", "AllowDropOnParent"};
	std::string found;
	for(const char* word : words)
		if(text.find(word) != std::string::npos)
			found += std::string(word) + " ";
	int32 again = 0;
	GTreeViewerBase::parseOptions(found.c_str(), again);
	if(again != flags)
		std::abort();
}

// A split path joins to the same text; a zone path's parts are those of the split.
void idPaths(const std::string& text)
{
	CustomSettings::IdPath parts;
	if(CustomSettings::splitIdPath(text, parts))
	{
		std::string joined;
		CustomSettings::joinIdPath(parts, joined);
		CustomSettings::IdPath again;
		if(joined != text || !CustomSettings::splitIdPath(joined, again) || !CustomSettings::equalIdPaths(parts, again) ||
		   CustomSettings::countCommonIdPathParts(parts, again) != int32(parts.size()) ||
		   !CustomSettings::idPathStartsWith(parts, again))
			std::abort();
		for(const std::string& part : parts)
			if(!CustomSettings::findInIdPath(parts, part))
				std::abort();
	}
	CustomSettings::IdPath zone;
	if(CustomSettings::parseZonePath(text, zone) && (zone.size() < 2 || zone[0].empty()))
		std::abort();
}

// The value stays in its range, and its text reads back as the same value.
void maximumUndo(const std::u16string& text)
{
	IPtr<GMaxUndoValue> value = owned(new GMaxUndoValue(0, 1000));
	value->fromString(text.c_str());
	const int32 read = value->getValue();
	if(read < 0 || read > 1000)
		std::abort();
	String shown;
	value->toString(shown);
	shown.toWideString();
	value->setValue(500);
	value->fromString(shown.text16());
	if(value->getValue() != read)
		std::abort();
}

// A name is a navigation command or nothing: a match names an arrow key, Home or End.
void navigationName(const std::string& text)
{
	int32 key = -1;
	bool add = true;
	const bool found = GEditUnitController::parseNavigationCommand(String(text.c_str()), key, add);
	if(!found && (add || key != -1))
		std::abort();
	if(found && !UKeyCode::getKeyName(uint32(key)))
		std::abort();
}

// Typed into each of the LAB picker's components: the colour stays within the LAB form's ranges.
void labTyping(const std::u16string& text)
{
	using namespace AppUI::Colors;
	IPtr<AppUI::Values::LabColorValue> source = owned(new AppUI::Values::LabColorValue(LAB::Color{200, 40, 50, 1}));
	IPtr<FController> owner = owned(new FController);
	Pickers::Params params;
	params.style = 2;
	params.components = Pickers::Params::kHue;
	params.modelKind = Pickers::Params::kLabModel;
	params.setValue(source.get());
	IPtr<Pickers::IModel> model = Pickers::Model::create(params);
	model->createValues(owner);
	model->readSource();
	for(int32 tag : {Pickers::IModel::kHue, Pickers::IModel::kSat, Pickers::IModel::kVal})
		if(Binding::Value* value = model->getValue(tag))
			value->fromString(text.c_str());
	model->apply();
	const LAB::Color color = source->getLab();
	if(!std::isfinite(color.hue) || color.hue < 40 || color.hue > 400 || color.chroma < 0 || color.chroma > 131 ||
	   color.lightness < 0 || color.lightness > 100)
		std::abort();
	static_cast<Pickers::Model*>(model->getObject())->removeValues();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1 || size > 4096)
		return 0;
	const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
	std::u16string wide;
	for(size_t at = 0; at + 1 < text.size(); at += 2)
		wide.push_back(char16(uint8_t(text[at]) | uint8_t(text[at + 1]) << 8));
	switch(data[0] % 5)
	{
		case 0:
			optionWords(text);
			break;
		case 1:
			idPaths(text);
			break;
		case 2:
			maximumUndo(wide);
			break;
		case 3:
			navigationName(text);
			break;
		default:
			labTyping(wide);
			break;
	}
	return 0;
}
