#pragma once
// The controller of one container line in a library row's details ("KPXSoundInfoLine"): the
// container's name, path, size, version, creation date and issues, the explanation of an issue
// with the matching repair, and the notices to its library row when the container leaves the
// library or its issues change.

#include "base/String.h"
#include "core/URI.h"
#include "gui/skin/IController.h"

#include <optional>
#include <string>

namespace Quillmark {

class WQDKPXSound;

namespace Binding {
class StringValue;
class Value;
} // namespace Binding

namespace WQD {

class ProductInfoController;

class KPXSoundInfoController : public FController
{
public:
	SW_OBJECT_CLASS(KPXSoundInfoController, FController)

	explicit KPXSoundInfoController(ProductInfoController* parent);
	~KPXSoundInfoController() override;

	CmObject* clone() const override { return nullptr; }

	// Leaves the previous container's observers, joins the new one's and shows it. Always true.
	bool setKPXSound(WQDKPXSound* container);
	WQDKPXSound* getKPXSound() const { return container; }
	void forgetParent() { parent = nullptr; }
	void updateValues();

	// "Name", "Path", "FileSize", "Version", "Date", "HasIssues", "ShowIssues", "Issues".
	Binding::Value* getValue(const char8* name) override;
	// "WQDKPXSound" shows the container again (answers 1).
	int32 notify(FMessage* message) override;
	void update(CmObject* changed, int32 message) override;

	// The archive's creation stamp with blanks where the "T" and the "Z" of its ISO form stand.
	static std::string displayDate(const std::string& stamp);

private:
	void leaveObservers();

	// What the shown texts were made from: the issue pass, which goes over every line, makes
	// them again only for a container that changed since (a move, a new version).
	struct ShownSources
	{
		Core::URI location;
		int64 size = 0;
		String version;
		String created;
		std::string longName;
	};

	ProductInfoController* parent;
	WQDKPXSound* container = nullptr;
	std::optional<ShownSources> shown;
	IPtr<Binding::StringValue> name;
	IPtr<Binding::StringValue> path;
	IPtr<Binding::StringValue> fileSize;
	IPtr<Binding::StringValue> version;
	IPtr<Binding::StringValue> date;
	IPtr<Binding::Value> hasIssues;
	IPtr<Binding::Value> showIssues;
	IPtr<Binding::StringValue> issues;
};

} // namespace WQD
} // namespace Quillmark
