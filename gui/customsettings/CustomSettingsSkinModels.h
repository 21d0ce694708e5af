#pragma once
// The custom-settings models declared by the skin: the "customsettings" elements of the
// resources section with their "customitem" and "customsettingsclone" children, built into
// models (cached when a description is completed), and the "customview" element's view.

#include "gui/customsettings/CustomSettingsModel.h"

namespace Quillmark {

class FCustomItemNode;
class FCustomSettingsNode;
class FTagNode;
class FViewNode;
class IController;
class UIDescription;
class UView;

namespace CustomSettings {

// A model from the node and its children; not cached.
Core::ReferencePtr<ModelImpl> createModel(FCustomSettingsNode& node);
// The completion step of a "customsettings" node: the first model of a name stays cached.
void registerModel(FCustomSettingsNode& node);
// Among the resources' direct children only; null when there is none.
FCustomSettingsNode* findSettingsNode(const UIDescription& description, const char8* name);
Core::ReferencePtr<ModelImpl> createModelByName(const UIDescription& description, const char8* name);
// The node's item with one child per direct "customitem" child, in node order.
ItemPtr createItemTree(FCustomItemNode& node);
ItemDesc readItemDesc(const FTagNode& node);
// The view of a "customview" element (one reference for the caller), null without the
// "customsettings" element it names or without a controller or model for it.
UView* createSettingsView(FViewNode& node, IController* owner, const UIDescription& description);
// Makes the wizard create "customview" elements through createSettingsView.
void registerWithUIWizard();

} // namespace CustomSettings

} // namespace Quillmark
