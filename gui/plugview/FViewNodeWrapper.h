#pragma once
// Hands one skin node to a plug-in's view factory: the node's name, texts, attributes and
// properties, resolved through the skin wizard that builds the views. A factory may keep the
// wrapper after the call that handed it over: the wrapper holds the wizard, and once the call
// is over it answers from a copy of the node of its own.

#include "base/String.h"
#include "gui/plugview/IPlugControllerFaces.h"

#include <atomic>
#include <memory>
#include <string>

namespace Quillmark {

class FTagNode;
class FViewNode;
class UIWizard;

class FViewNodeWrapper : public IViewNode2
{
public:
	// Reference count 1; the wizard is retained, the node is borrowed until `release`d by the
	// creator through endCall.
	FViewNodeWrapper(UIWizard* wizard, FViewNode* node);

	FViewNodeWrapper(const FViewNodeWrapper&) = delete;
	FViewNodeWrapper& operator=(const FViewNodeWrapper&) = delete;

	// The borrowed node goes back to its owner: a wrapper still held by someone else keeps a
	// copy of it.
	void endCall();

	IViewNode2* asViewNode() { return this; }

	// ---- FUnknown ----
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override;
	uint32 release() override;

	// ---- IViewNode ----
	const char16* getName() override;
	const char16* getTitle() override;
	const char16* getTooltip() override;
	const char8* getAttribute(const char8* name) override;
	int32 getAttributeColor(const char8* name, int32 defaultColor) override;

	// ---- IViewNode2 ----
	int32 countProperties() override;
	const char8* getPropertyName(int32 index) override;
	const char8* getPropertyValueAt(int32 index) override;
	const char8* getProperty(const char8* name) override;
	int32 getPropertyInt(const char8* name, int32 defaultValue) override;
	bool getPropertyBool(const char8* name, bool defaultValue) override;
	uint32 getPropertyColor(const char8* name, uint32 defaultColor) override;
	int32 getPropertyDefinition(const char8* name, int32 defaultValue) override;

private:
	virtual ~FViewNodeWrapper();

	std::atomic<int32> refCount{1};
	UIWizard* wizard = nullptr;
	FViewNode* node = nullptr;
	std::unique_ptr<FTagNode> ownNode;
	String lastText;
	std::string lastProperty;

	const char8* substitute(const char8* text);
	const char16* keepText(const char8* utf8);
	const char8* keepProperty(const char8* text);
	FTagNode* propertyAt(int32 index) const;
	const char8* propertyValue(const char8* name) const;
};

} // namespace Quillmark
